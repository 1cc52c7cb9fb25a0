/*
 * Maps function-key codes to message boxes and expands a message's wildcards before it is keyed.
 * expandCwMacros runs replacePass once per wildcard kind, in the order call, serial, report,
 * county. Text inserted by one pass is still scanned by the later passes: a call holding "#" gets
 * the serial. The county value comes from abbreviateCounty.
 */
#include "keying/cw_macros.h"

#include "log/county_table.h"

#include <functional>

namespace keying {

int messageIndexForKey(int keyCode)
{
    // Codes 112 to 120 map in order to boxes 0 to 8; for example, 115 gives 3.
    if (keyCode >= 112 && keyCode <= 120)
        return keyCode - 112;
    if (keyCode == 124)
        return 9;
    if (keyCode == 122)
        return 10;
    return -1;
}

namespace {

// Replaces every wildcard of one kind from left to right; the value inserted
// is passed over, so a value holding the wildcard is not expanded again.
QString replacePass(const QString& text, QChar wildcard, const std::function<QString()>& value)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // value() is called at each occurrence, so a message with two "*" reads the report twice,
        // and may write it twice.
        if (c == wildcard)
            out += value().trimmed();
        else
            out += c;
    }
    return out;
}

}  // namespace

QString expandCwMacros(const QString& message, MacroValues& v)
{
    QString text = replacePass(message, QLatin1Char('$'), [&] { return v.call; });
    text = replacePass(text, QLatin1Char('#'), [&] { return v.serial; });
    text = replacePass(text, QLatin1Char('*'), [&] {
        QString local;
        // With no shared report, the 5NN rule rewrites a local copy that is then dropped; with
        // one, the shared mirror itself is rewritten.
        QString& rst = v.rstSent ? *v.rstSent : local;
        if (rst.isEmpty() || rst == QLatin1String("599"))
            rst = QStringLiteral("5NN");
        return rst;
    });
    text = replacePass(text, QLatin1Char('^'),
                       [&] { return abbreviateCounty(v.operatorCounty, v.counties); });
    return text;
}

QString abbreviateCounty(const QString& county, const contactlog::CountyTable* counties)
{
    if (county.isEmpty() || !counties)
        return county;
    const contactlog::CountyRow* row = counties->find(county);
    // For example, a 3-letter abbreviation replaces an 8-letter name. An abbreviation as long as
    // the name, or no matching row, leaves the name as it is.
    if (row && !row->CountyAbbrev.isEmpty() && row->CountyAbbrev.size() < county.size())
        return row->CountyAbbrev;
    return county;
}

QString withoutDoubleQuotes(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    return out;
}

}  // namespace keying
