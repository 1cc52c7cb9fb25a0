#include "reports/cabrillo_writer.h"

#include "log/contest_bands.h"
#include "log/instate_score.h"
#include "log/log_totals.h"
#include "reports/log_date_time.h"

#include <QHash>

namespace reports {

namespace {

const QString Blank = QStringLiteral(" ");

// A typed value on one header line: a line break pasted into a box would
// start a line the robot cannot read.
QString oneLine(QString s)
{
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Puts text so that it starts in column (1-based). A line already reaching
// that column, or whose last value fills the column just before it, gets one
// blank first instead: the log checker reads a QSO line as blank-separated
// fields, and two values written edge to edge would read as one.
template <class Text>
void placeAt(QString& line, int column, const Text& text)
{
    const int start = column - 1;
    if (line.size() < start || (line.size() == start && (line.isEmpty() || line.back() == u' ')))
        line += QString(start - line.size(), u' ');
    else
        line += Blank;
    line += text;
}

// Puts text so that its last character stands in column endColumn.
template <class Text>
void placeEndingAt(QString& line, int endColumn, const Text& text)
{
    placeAt(line, std::max(1, endColumn - static_cast<int>(text.size()) + 1), text);
}

QString sentExchange(const contactlog::ContactView& r, const CabrilloStation& station,
                     const CountyAbbreviations* abbrevs)
{
    QString sent;
    if (station.outOfState) {
        sent = station.MySPC;
    } else {
        sent = r.LogCountySent();
        if (abbrevs)
            if (const QString* a = abbrevs->find(sent))
                sent = *a;
    }
    // The sent exchange keeps its nine columns: a county name with no
    // abbreviation is cut there, as the submission format has always had it.
    return sent.left(9).trimmed();
}

// A station that sent no county sent its state or province, or is a DX
// station, whose exchange is "DX": its country's name would be several
// fields of the line (blanks in it), and is no exchange the contest knows.
QString stateProvinceOrDx(const QString& spc)
{
    const QString sent = spc.trimmed();
    if (sent.isEmpty() || contactlog::findStateProvRow(sent) > 0)
        return sent;
    return QStringLiteral("DX");
}

QString receivedExchange(const contactlog::ContactView& r, const CountyAbbreviations* abbrevs)
{
    const QString county = r.LogCountyRcvd();
    QString rcvd = county.isEmpty() ? stateProvinceOrDx(r.LogSPC()) : county.trimmed();
    if (abbrevs)
        if (const QString* a = abbrevs->find(county))
            rcvd = a->trimmed();
    return rcvd;
}

}  // namespace

char32_t firstNonCabrilloCharacter(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (c < 32 || c > 126)
            return c;
    return 0;
}

namespace {
// A contact's frequency column holds its band's lower edge: in kilohertz
// below 30 MHz, in megahertz above, right-aligned in five characters.
// Made once, since every contact line asks for one.
const std::array<QString, contactlog::ContestBands.size()>& bandEdgeColumns()
{
    static const auto columns = [] {
        std::array<QString, contactlog::ContestBands.size()> c;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const double low = contactlog::ContestBands[i].low;
            c[i] = QStringLiteral("%1").arg(qRound(low < 30 ? low * 1000 : low), 5);
        }
        return c;
    }();
    return columns;
}

template <class Text>
QString bandFrequency(Text band)
{
    const int i = contactlog::contestBandIndexOf(band);
    return i < 0 ? QString() : bandEdgeColumns()[static_cast<std::size_t>(i)];
}
}  // namespace

QString cabrilloBandFrequency(const QString& band) { return bandFrequency(QStringView(band)); }

QString cabrilloBandFrequency(QLatin1StringView band) { return bandFrequency(band); }

CountyAbbreviations::CountyAbbreviations(const contactlog::CountyTable& table)
{
    for (const contactlog::CountyRow& row : table.rows) {
        const QString key = row.CountyName.toCaseFolded();
        if (!m_byName.contains(key))
            m_byName.insert(key, row.CountyAbbrev);
    }
}

const QString* CountyAbbreviations::find(const QString& name) const
{
    const auto it = m_byName.constFind(name.toCaseFolded());
    return it == m_byName.constEnd() ? nullptr : &it.value();
}

QString cabrilloQsoLine(const contactlog::ContactView& r, const CabrilloStation& station,
                        const CountyAbbreviations* abbrevs)
{
    QString line;
    line.reserve(96);
    line += QStringLiteral("QSO:");
    placeAt(line, 6, cabrilloBandFrequency(r.LogBand()));
    placeAt(line, 12, r.LogMode());
    const auto date = readLogDate(r.LogDate());
    placeAt(line, 15, date ? date->toString(QStringLiteral("yyyy-MM-dd")) : r.LogDate());
    // hhmm from hh:mm:ss
    placeAt(line, 26, r.LogTime().mid(0, 2));
    line += r.LogTime().mid(3, 2);
    // A call longer than its columns is written whole and shifts the rest
    // of its line: a call cut short is a wrong one, and costs the contact
    // when the log is checked.
    placeAt(line, 31, station.MyCall);
    placeEndingAt(line, 44, r.LogSerialSent());
    placeAt(line, 46, sentExchange(r, station, abbrevs));
    placeAt(line, 56, r.LogCall());
    placeEndingAt(line, 69, r.LogSerialRcvd());
    placeAt(line, 71, receivedExchange(r, abbrevs));
    return line;
}

qint64 claimedScoreOf(const contactlog::LogState& log, bool outOfState)
{
    const int multipliers = outOfState ? static_cast<int>(log.counties.worked.size()) : log.MultiplierCount;
    return static_cast<qint64>(contactlog::claimedScore(multipliers, log.totals.QSOPoints));
}

QByteArray writeCabrillo(const contactlog::ContactLog& log, const contactlog::CountyTable& counties,
                         const CabrilloStation& station, const CabrilloEntry& entry)
{
    QString text;
    text.reserve(200 + log.contactCount() * 100);
    auto line = [&text](const QString& s) {
        text += s;
        text += QStringLiteral("\r\n");
    };
    line(QStringLiteral("START-OF-LOG: 2.0"));
    line(QStringLiteral("CREATED-BY: Ostrel's ") + station.PartyState + QStringLiteral(" State QSO Party Program ") +
         station.programVersion);
    line(QStringLiteral("CALLSIGN: ") + station.MyCall);
    line(QStringLiteral("ARRL-SECTION: ") + station.MyArrlSection);
    line(QStringLiteral("CONTEST: NCCC-CQP"));
    line(QStringLiteral("CATEGORY: ") + entry.category + QStringLiteral(" ALL ") + entry.power + Blank + entry.mode);
    line(QStringLiteral("CLUB-NAME: ") + oneLine(entry.clubName));
    line(QStringLiteral("CLAIMED-SCORE:  ") + QString::number(station.claimedScore) + Blank);
    line(QStringLiteral("OPERATORS: ") + (entry.operators.isEmpty() ? station.MyCall : oneLine(entry.operators)));
    line(QStringLiteral("NAME: ") + oneLine(entry.name));
    line(QStringLiteral("ADDRESS: ") + oneLine(entry.address1));
    line(QStringLiteral("ADDRESS: ") + oneLine(entry.address2));
    line(QStringLiteral("ADDRESS: (e-mail) ") + oneLine(entry.email));
    line(QStringLiteral("SOAPBOX: ") + oneLine(entry.soapbox));
    const CountyAbbreviations abbrevs(counties);
    const CountyAbbreviations* use = entry.useCountyAbbrevs ? &abbrevs : nullptr;
    for (const contactlog::ContactView r : log.records())
        line(cabrilloQsoLine(r, station, use));
    line(QStringLiteral("END-OF-LOG:"));
    return text.toLatin1();
}

}  // namespace reports
