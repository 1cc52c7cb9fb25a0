/*
 * Turns the bytes a source received into text and picks spot lines out of it. receivedText filters
 * the bytes, crLfLines cuts lines, isSpotUnit and spotUnitIn find the spot, and cutSpotLine reads
 * its fixed columns. isRepeatOfMonitor and trimmedMonitor work on the monitor's text.
 */
#include "spots/spot_line.h"

namespace spots {

QString receivedText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        // Each kept byte becomes the code point of the same number, so 0xE9 gives U+00E9.
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\t')
            text.append(u' ');
        else if (b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F) || b >= 0xA0)
            text.append(QChar(b));
    }
    return text;
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

bool isSpotUnit(const QString& unit)
{
    return unit.size() >= 2 && (unit.at(0) == u'D' || unit.at(0) == u'd')
           && (unit.at(1) == u'X' || unit.at(1) == u'x');
}

QString spotUnitIn(const QString& line)
{
    if (isSpotUnit(line))
        return line;
    const qsizetype start = line.indexOf(QLatin1String("DX de"), 0, Qt::CaseInsensitive);
    // -1 means no "DX de" at all; 0 cannot be a glued spot, since such a line was already accepted
    // above.
    if (start <= 0)
        return {};
    // A line that only begins with blanks before it stays no spot.
    if (trimBlanks(line.left(start)).isEmpty())
        return {};
    return line.mid(start);
}

QStringList crLfLines(const QString& text)
{
    QStringList lines;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype end = text.indexOf(QLatin1String("\r\n"), from);
        if (end < 0) {
            lines.append(text.mid(from));
            break;
        }
        // The piece runs through its CR LF, hence end + 2: "a\r\nb" gives "a\r\n", then "b".
        lines.append(text.mid(from, end + 2 - from));
        from = end + 2;
    }
    return lines;
}

ClusterSpotLine cutSpotLine(const QString& unit)
{
    ClusterSpotLine s;
    // Column 16 is index 15. mid returns a shorter or empty text past the end, so a short line
    // gives empty fields rather than failing.
    s.frequency = trimBlanks(unit.mid(15, 9));
    s.call = trimBlanks(unit.mid(26, 13));
    s.record = trimBlanks(unit.mid(3));
    return s;
}

bool isRepeatOfMonitor(const QString& monitor, const QString& unit)
{
    // With a 1,000-character monitor, from is 1000 - 800 - 1 = 199, so the last 801 characters are
    // searched.
    const qsizetype from = std::max<qsizetype>(0, monitor.size() - RepeatWindow - 1);
    return QStringView(monitor).mid(from).contains(unit, Qt::CaseInsensitive);
}

QString trimmedMonitor(const QString& monitor)
{
    // A monitor of 10,001 characters keeps its last 9,000; one of exactly 10,000 stays whole.
    if (monitor.size() > MonitorLimit)
        return monitor.right(MonitorKeep);
    return monitor;
}

}  // namespace spots
