/*
 * Builds the ADIF export as Latin-1 bytes. writeAdif writes the header and then, for each contact
 * in log order, the output of adifRecord. adifRecord derives the country, continent and state from
 * the contact's call, SPC and received county, and looks up the DXCC number in an AdifCountryTable
 * read by parse. Every field passes through field, which counts the length on the bytes actually
 * appended.
 */
#include "reports/adif_writer.h"

#include "platform/settings_stream.h"
#include "reports/log_date_time.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace reports {

namespace {

// Every line of the file ends in CR LF.
const QByteArray Eol = QByteArrayLiteral("\r\n");

template <class Text>
Text trimEnd(const Text& s)
{
    // Only trailing blanks are removed; a value that is all blanks becomes empty.
    qsizetype n = s.size();
    while (n > 0 && QChar(s.at(n - 1)) == u' ')
        --n;
    return s.left(n);
}

// <Name:length>value then what follows it. The length is counted on the
// bytes written, so it is right whatever the value holds.
void field(QByteArray& out, const char* name, QByteArrayView bytes, const char* after, const char* type = nullptr)
{
    // The tag is put together first: a file of 11,000 contacts has a
    // hundred thousand of them.
    char tag[64];
    std::size_t used = 0;
    auto put = [&](std::string_view part) {
        std::memcpy(tag + used, part.data(), part.size());
        used += part.size();
    };
    put("<");
    put(name);
    put(":");
    // to_chars writes the value's byte count in decimal, and used is recomputed from where it
    // stopped. A 5-byte call gives "<Call:5".
    used = static_cast<std::size_t>(std::to_chars(tag + used, tag + sizeof tag, bytes.size()).ptr - tag);
    // A type adds one more part, so an 8-byte date gives "<Qso_Date:8:d>".
    if (type) {
        put(":");
        put(type);
    }
    put(">");
    out.append(tag, static_cast<qsizetype>(used));
    out += bytes;
    out += after;
}

void field(QByteArray& out, const char* name, const QString& value, const char* after,
           const char* type = nullptr)
{
    // The length is counted after conversion to Latin-1, on the bytes written.
    field(out, name, QByteArrayView(value.toLatin1()), after, type);
}

// A log's text is Latin-1 already: its bytes are written as they are.
void field(QByteArray& out, const char* name, QLatin1StringView value, const char* after)
{
    field(out, name, QByteArrayView(value.data(), value.size()), after);
}

bool beginsUsCall(const QString& call)
{
    if (call.isEmpty())
        return false;
    const QChar c = call.at(0);
    // An empty call is never taken as a US call.
    return c == u'A' || c == u'K' || c == u'N' || c == u'W';
}

}  // namespace

std::optional<AdifCountryTable> AdifCountryTable::parse(const QByteArray& bytes, QString& error)
{
    AdifCountryTable table;
    platform::SettingsReader reader(bytes);
    // Trailing blank lines end the loop and are not read as a country.
    while (!reader.atEnd() && !reader.onlyBlankLinesLeft()) {
        // The count is checked before a row is read, so exactly MaxPairs rows pass and one more
        // fails.
        if (table.m_rows >= MaxPairs) {
            error = QStringLiteral("ADIFCnt.txt holds more than %1 countries.").arg(MaxPairs);
            return std::nullopt;
        }
        const auto name = reader.readText();
        const auto numberText = reader.readText();
        if (!name || !numberText) {
            error = QStringLiteral("ADIFCnt.txt ends in the middle of a country.");
            return std::nullopt;
        }
        bool ok = false;
        const int number = numberText->trimmed().toInt(&ok);
        // A number must fit a signed 16-bit range.
        if (!ok || number < -32768 || number > 32767) {
            error = QStringLiteral("ADIFCnt.txt: the number of %1 is not a country number: %2")
                        .arg(*name, *numberText);
            return std::nullopt;
        }
        // Every row counts toward size(), duplicates included, but only a name's first number is
        // kept.
        ++table.m_rows;
        if (!table.m_numbers.contains(*name))
            table.m_numbers.insert(*name, number);
    }
    return table;
}

QString adifTime(const QString& logTime)
{
    QString t = logTime.trimmed();
    const qsizetype colon = t.indexOf(u':');
    // "16:02:41" becomes "16" + "02" = "1602". "9:05" becomes "905" and is padded to "0905", and
    // an empty time gives "0000".
    if (colon >= 0)
        t = t.left(colon) + t.mid(colon + 1, 2);
    t = t.left(4);
    while (t.size() < 4)
        t.prepend(u'0');
    return t;
}

QByteArray adifRecord(const contactlog::ContactView& r, const AdifOptions& options,
                      const AdifCountryTable& countries)
{
    const auto date = readLogDate(r.LogDate());
    const QString time = adifTime(r.LogTime());

    QString country, continent, state;
    // An SPC under four characters means USA (Hawaii or Alaska for HI or AK) for a call starting
    // A, K, N or W, and Canada otherwise. A longer SPC is taken as the country's name.
    if (r.LogSPC().size() < 4) {
        if (beginsUsCall(r.LogCall())) {
            country = QStringLiteral("USA");
            continent = QStringLiteral("NA");
            state = r.LogSPC();
            if (state == QStringLiteral("HI"))
                country = QStringLiteral("Hawaii");
            if (state == QStringLiteral("AK"))
                country = QStringLiteral("Alaska");
        } else {
            country = QStringLiteral("Canada");
        }
    }
    if (r.LogSPC().size() > 3)
        country = r.LogSPC();
    // An SPC of zero or one characters falls back to the party's own state.
    if (r.LogSPC().size() < 2)
        state = options.partyState;
    state = state.left(2);
    // A received county always makes the contact USA in NA, overriding the SPC.
    if (!r.LogCountyRcvd().isEmpty()) {
        country = QStringLiteral("USA");
        continent = QStringLiteral("NA");
    }
    // A country missing from the table gives 0, and then no DXCC field is written.
    const int dxcc = countries.number(country.trimmed());

    QString mode = QString(r.LogMode()).toUpper();
    if (mode == QStringLiteral("PH"))
        mode = QStringLiteral("SSB");

    QByteArray out;
    out.reserve(320);
    if (!r.LogCall().isEmpty())
        field(out, "Call", r.LogCall(), " ");
    if (date)
        field(out, "Qso_Date", date->toString(QStringLiteral("yyyyMMdd")), " ", "d");
    if (!r.LogBand().isEmpty())
        field(out, "Band", QString(r.LogBand()) + u'M', " ");
    if (!r.LogFrequency().isEmpty())
        field(out, "Freq", r.LogFrequency().trimmed(), " ");
    // Mode and Comment end their line with CR LF, while the other fields are separated by a blank.
    if (!mode.isEmpty())
        field(out, "Mode", mode, "\r\n");
    if (!options.power.isEmpty())
        field(out, "Tx_Pwr", trimEnd(options.power), " ");
    if (time >= QStringLiteral("0000"))
        field(out, "Time_On", time, " ");
    if (dxcc != 0)
        field(out, "DXCC", QString::number(dxcc), " ");
    if (!state.isEmpty())
        field(out, "State", state, " ");
    // The county field is written as the state, a comma, then the received county.
    if (!r.LogCountyRcvd().isEmpty())
        field(out, "Cnty", state + u',' + r.LogCountyRcvd(), " ");
    if (!continent.isEmpty())
        field(out, "Cont", continent, " ");
    if (!r.LogRstRcvd().isEmpty())
        field(out, "RST_Rcvd", trimEnd(r.LogRstRcvd()), " ");
    if (!r.LogRstSent().isEmpty())
        field(out, "RST_Sent", trimEnd(r.LogRstSent()), " ");
    if (!options.comment.isEmpty())
        field(out, "Comment", options.comment, "\r\n");
    // Each record ends with "<eor>" and an empty line.
    out += "<eor>";
    out += Eol;
    out += Eol;
    return out;
}

QByteArray writeAdif(const contactlog::ContactLog& log, const AdifOptions& options,
                     const AdifCountryTable& countries)
{
    QByteArray out;
    // The reserve assumes about 260 bytes per record.
    out.reserve(200 + log.contactCount() * 260);
    out += (QStringLiteral("Exported from Ostrel's ") + options.partyState +
            QStringLiteral(" State QSO Party Logging Program ") + options.programVersion)
               .toLatin1();
    out += Eol;
    out += (QStringLiteral("Log exported on: ") + options.exportDateText).toLatin1();
    out += Eol;
    out += Eol;
    out += "<EOH>";
    out += Eol;
    out += Eol;
    for (const contactlog::ContactView r : log.records())
        out += adifRecord(r, options, countries);
    return out;
}

}  // namespace reports
