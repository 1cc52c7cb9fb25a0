/*
 * Turns each contact into one comma-separated export line and joins the lines into the whole file.
 * daybookPlace derives the country and state from the contact's section, call and state.
 * daybookLine writes each text field through the quoted helpers, which drop double quotes.
 * writeDaybookExport appends the lines in log order.
 */
#include "reports/daybook_export.h"

namespace reports {

namespace {

// A text value in double quotes. The form has no escape for a quote, so one
// typed into the power box is dropped rather than breaking the line.
void quoted(QByteArray& out, QByteArrayView bytes)
{
    out += '"';
    // Copies the bytes before each quote and skips the quote itself, so 5"W is written as "5W".
    for (qsizetype quote = bytes.indexOf('"'); quote >= 0; quote = bytes.indexOf('"')) {
        out += bytes.first(quote);
        bytes = bytes.sliced(quote + 1);
    }
    out += bytes;
    out += '"';
}

void quoted(QByteArray& out, const QString& value) { quoted(out, QByteArrayView(value.toLatin1())); }

// A log's text is Latin-1 already: its bytes are written as they are.
void quoted(QByteArray& out, QLatin1StringView value) { quoted(out, QByteArrayView(value.data(), value.size())); }

}  // namespace

DaybookPlace daybookPlace(const contactlog::ContactView& r, const QString& partyState)
{
    DaybookPlace p;
    // The branches run in order and later ones override earlier ones. Call K6ABC with section OR
    // gives USA, OR, and VE3XYZ with ON gives Canada with no state. A section of four or more
    // characters becomes the country itself. An empty call has no first letter and counts as
    // Canada.
    if (r.LogSPC().size() < 4) {
        const QChar first = r.LogCall().isEmpty() ? QChar() : r.LogCall().at(0);
        if (first == u'A' || first == u'K' || first == u'N' || first == u'W') {
            p.state = r.LogSPC();
            p.country = QStringLiteral("USA");
        } else {
            p.country = QStringLiteral("Canada");
        }
    }
    if (r.LogSPC().size() > 3)
        p.country = r.LogSPC();
    // An empty section keeps the country set above and takes the party state as its state. A
    // non-empty LogState then overrides any state.
    if (r.LogSPC().isEmpty())
        p.state = partyState;
    if (!r.LogState().isEmpty())
        p.state = r.LogState();
    if (p.state == QStringLiteral("AK"))
        p.country = QStringLiteral("Alaska");
    if (p.state == QStringLiteral("HI"))
        p.country = QStringLiteral("Hawaii");
    return p;
}

QByteArray daybookLine(const contactlog::ContactView& r, const QString& partyState, const QString& power)
{
    const DaybookPlace place = daybookPlace(r, partyState);
    QString mode = QStringLiteral("SSB");
    // Any mode other than CW or DG is written as SSB.
    if (r.LogMode() == QStringLiteral("CW") || r.LogMode() == QStringLiteral("DG"))
        mode = r.LogMode();
    QByteArray out;
    out.reserve(128);
    quoted(out, r.LogCall());
    out += ',';
    quoted(out, r.LogDate());
    out += ',';
    quoted(out, r.LogBand());
    out += ',';
    quoted(out, mode);
    out += ',';
    quoted(out, power);
    out += ',';
    quoted(out, r.LogTime());
    out += ',';
    quoted(out, r.LogRstSent());
    out += ',';
    quoted(out, r.LogRstRcvd());
    out += ",,";
    quoted(out, place.country);
    out += ',';
    quoted(out, place.state);
    out += ',';
    quoted(out, r.LogCountyRcvd());
    out += ",,,,";
    quoted(out, QStringLiteral("QSO Party Contest"));
    out += "\r\n";
    return out;
}

QByteArray writeDaybookExport(const contactlog::ContactLog& log, const QString& partyState, const QString& power)
{
    QByteArray out;
    out.reserve(log.contactCount() * 128);
    for (const contactlog::ContactView r : log.records())
        out += daybookLine(r, partyState, power);
    return out;
}

}  // namespace reports
