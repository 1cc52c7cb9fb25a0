/*
 * Resolves a call sign to a row of the country prefix table and turns that row into what the entry
 * window shows: box text, continent, bearing and distance. portableLookupCall() picks the part of
 * the call to look up, and findLongestPrefix() finds the best row for it. lookupCallCountry()
 * applies the USA/Canada, Guantanamo, Alaska and Hawaii rules, and callCountryDisplay() maps the
 * outcome to display fields, with distanceBearing() giving the great-circle figures. Rows are
 * counted from 1, and 0 stands for no row throughout.
 */
#include "log/country_lookup.h"

#include "log/grouped_number.h"
#include "log/same_text.h"

#include <cmath>

namespace contactlog {

namespace {

constexpr double DegreesPerRadian = 57.29577951;
constexpr double MilesPerRadian = 3955.75791314991;

Qt::CaseSensitivity sensitivity(PrefixCompare compare)
{
    return compare == PrefixCompare::IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

/// The code a first character sorts by; -1 for an empty text, which sorts
/// before everything.
int sortCode(const QString& text, PrefixCompare compare)
{
    if (text.isEmpty())
        return -1;
    const QChar ch = text.at(0);
    return compare == PrefixCompare::IgnoreCase ? ch.toUpper().unicode() : ch.unicode();
}

// Searches only the first countryCount() rows.
int firstRowOfCountry(const CountryPrefixTable& table, const char16_t* country)
{
    for (int i = 0; i < table.countryCount(); ++i)
        if (sameText(table.rows[i].CountryName, country))
            return i + 1;
    return 0;
}

}  // namespace

// The part after the slash is used only when it has at least two characters and is shorter than
// half the call. "W1ABC/KH6" (3 after the slash, 3 < 4.5) gives "KH6", while "W1ABC/P" and
// "KH6/W1ABC" (5 after, not under 4.5) stay whole.
QString portableLookupCall(const QString& call)
{
    const qsizetype slash = call.indexOf(u'/');
    if (slash < 0)
        return call;
    const qsizetype after = call.size() - slash - 1;
    if (after > 1 && static_cast<double>(after) < call.size() / 2.0)
        return call.right(after);
    return call;
}

// A longer prefix replaces the best so far only when strictly longer, so a tie keeps the row found
// first, and an empty prefix never matches. The walk relies on rows grouped by first character in
// ascending order.
PrefixMatch findLongestPrefix(const CountryPrefixTable& table, const QString& lookupCall,
                              PrefixCompare compare)
{
    PrefixMatch best;
    const int count = table.countryCount();
    if (lookupCall.isEmpty() || count == 0)
        return best;
    const int first = sortCode(lookupCall, compare);
    auto rowFirst = [&](int row) { return sortCode(table.rows[row - 1].CountryPrefix, compare); };

    // The table spreads roughly evenly over the 26 letters, so the call's
    // first letter estimates where its group ends. Digits and anything below
    // A count as A; anything beyond Z lies past the data, where no prefix
    // can match.
    const int c = first < 65 ? 65 : first;
    // With 260 rows, a call starting with K (code 75) gives 260 * 11 / 26 = 110. Under an exact
    // compare, a lowercase "k" (107) gives 430, beyond the table, so there is no match.
    const long long estimate = static_cast<long long>(count) * (c - 64) / 26;
    if (estimate > count)
        return best;
    int start = estimate < 1 ? 1 : static_cast<int>(estimate);

    // Back out of the group, so that the walk covers it all.
    while (start > 1 && rowFirst(start) == first)
        start = start - 5 < 1 ? 1 : start - 5;

    // The walk goes down when the row reached sorts after the call's first character and up
    // otherwise. It ends on the first row whose first character lies past the call's in that
    // direction.
    const int step = rowFirst(start) > first ? -1 : 1;
    const Qt::CaseSensitivity cs = sensitivity(compare);
    for (int row = start; row >= 1 && row <= count; row += step) {
        const QString& prefix = table.rows[row - 1].CountryPrefix;
        if (prefix.size() > best.length && lookupCall.startsWith(prefix, cs))
            best = {row, static_cast<int>(prefix.size())};
        const int f = rowFirst(row);
        if (step > 0 ? f > first : f < first)
            break;
    }
    return best;
}

CallCountry lookupCallCountry(const CountryPrefixTable& table, const QString& callBoxText)
{
    CallCountry r;
    r.lookupCall = portableLookupCall(callBoxText);
    if (r.lookupCall.isEmpty())
        return r;
    const PrefixMatch match = findLongestPrefix(table, r.lookupCall, PrefixCompare::IgnoreCase);
    if (match.row == 0) {
        r.outcome = CallCountry::Outcome::NotFound;
        return r;
    }
    const QString country = table.rows[match.row - 1].CountryName;
    if (sameText(country, u"USA") || sameText(country, u"Canada")) {
        r.outcome = CallCountry::Outcome::UsaOrCanada;
        r.row = match.row;
        return r;
    }
    r.outcome = CallCountry::Outcome::Dx;
    r.row = match.row;
    r.boxText = country;
    // Guantanamo Bay's KG4 prefix is shared with stateside calls: only the
    // five-character KG4 calls are the base's.
    const qsizetype length = callBoxText.size();
    // Tests the typed text, not the portable part: "KG4AB" (5 characters) keeps the country found,
    // while "KG4A" or "KG4ABC" switch to the first USA row with an empty box.
    if (callBoxText.startsWith(QStringLiteral("KG4"), Qt::CaseInsensitive)
        && (length == 4 || length > 5)) {
        r.boxText.clear();
        r.row = firstRowOfCountry(table, u"USA");
    } else if (sameText(country, u"Alaska")) {
        r.boxText = QStringLiteral("AK");
    } else if (sameText(country, u"Hawaii")) {
        r.boxText = QStringLiteral("HI");
    }
    // Continent and position come from the final row, so with no USA row in the table a switched
    // KG4 call gets neither.
    if (r.row > 0) {
        const CountryPrefixRow& row = table.rows[r.row - 1];
        r.continent = row.CountryContinent;
        r.position = GeoPoint{row.CountryLatitude, row.CountryLongitude};
    }
    return r;
}

// Spherical law of cosines: x is the cosine of the arc between the points. Identical or antipodal
// points (x at ±1), or an own point on a pole (divisor 0), give no result.
std::optional<DistanceBearing> distanceBearing(GeoPoint own, GeoPoint other)
{
    const double R = DegreesPerRadian;
    const double lat1 = own.latitude / R, lon1 = own.longitude / R;
    const double lat2 = other.latitude / R, lon2 = other.longitude / R;

    const double x = std::sin(lat1) * std::sin(lat2)
                     + std::cos(lat2) * std::cos(lat1) * std::cos(lon1 - lon2);
    // The arc cosine is taken through the arc tangent, which has no value
    // where the cosine reaches +-1 (or passes it by rounding).
    const double xRest = 1 - x * x;
    if (!(xRest > 0))
        return std::nullopt;
    // 2 * atan(1.0) is π/2, so this equals acos(x).
    const double arc = std::atan(-x / std::sqrt(xRest)) + 2 * std::atan(1.0);
    const double arcDegrees = arc * R;

    const double divisor = std::cos(lat1) * std::sin(arcDegrees / R);
    if (divisor == 0)
        return std::nullopt;
    const double c = (std::sin(lat2) - x * std::sin(lat1)) / divisor;
    const double cRest = 1 - c * c;
    if (!(cRest > 0))
        return std::nullopt;
    const double course = std::atan(-c / std::sqrt(cRest)) + 2 * std::atan(1.0);

    DistanceBearing result;
    // The course lies between 0 and 180 degrees; the sign of sin(lon1 - lon2) decides whether it
    // stands or becomes 360 minus it.
    result.bearing = std::sin(lon1 - lon2) > 0 ? course * R : 360 - course * R;
    result.miles = arc * MilesPerRadian;
    if (!std::isfinite(result.bearing) || !std::isfinite(result.miles))
        return std::nullopt;
    return result;
}

DistanceBearingText distanceBearingText(GeoPoint own, GeoPoint other)
{
    const auto db = distanceBearing(own, other);
    if (!db)
        return {};
    return {wholeNumberText(db->bearing, false, ZeroShows::Nothing) + u' ',
            wholeNumberText(db->miles, true, ZeroShows::Nothing) + u' '};
}

// The box keeps boxTextNow unless a Dx or not-found outcome sets it. If it then reads as
// NotFoundText, continent, bearing and distance are blanked, so a USA call typed while the box
// still shows not found gets no "NA".
CountryDisplay callCountryDisplay(const CountryPrefixTable& table, const QString& callBoxText,
                                 const QString& boxTextNow, GeoPoint own)
{
    const CallCountry found = lookupCallCountry(table, callBoxText);
    CountryDisplay d;
    QString boxAfter = boxTextNow;
    switch (found.outcome) {
    case CallCountry::Outcome::NoCall:
        break;
    case CallCountry::Outcome::Dx: {
        d.box = found.boxText;
        boxAfter = found.boxText;
        d.continent = found.continent;
        const DistanceBearingText texts =
            found.position ? distanceBearingText(own, *found.position) : DistanceBearingText{};
        d.bearing = texts.bearing;
        d.distance = texts.distance;
        d.selectBox = true;
        break;
    }
    case CallCountry::Outcome::UsaOrCanada:
        d.continent = QStringLiteral("NA");
        d.bearing = QString();
        d.distance = QString();
        d.selectBox = true;
        break;
    case CallCountry::Outcome::NotFound:
        d.box = QString::fromUtf16(NotFoundText);
        boxAfter = *d.box;
        d.continent = QString();
        d.bearing = QString();
        d.distance = QString();
        d.selectBox = true;
        break;
    }
    if (sameText(boxAfter, NotFoundText)) {
        d.continent = QString();
        d.bearing = QString();
        d.distance = QString();
    }
    return d;
}

std::optional<GeoPoint> statePosition(const StateLocationTable& table, const QString& abbrev)
{
    if (abbrev.isEmpty())
        return std::nullopt;
    for (const StateLocationRow& row : table.rows)
        if (sameText(row.StateLocAbbrev, abbrev))
            return GeoPoint{row.StateLocLatitude, row.StateLocLongitude};
    return std::nullopt;
}

QString canadianProvinceCode(const QString& call)
{
    struct Province {
        const char16_t* code;
        std::initializer_list<const char16_t*> prefixes;
    };
    static const Province provinces[] = {
        {u"MR", {u"VE1", u"VE9", u"VO1", u"VO2", u"VY2", u"VA1", u"VA9"}},
        {u"QC", {u"VE2", u"VA2"}},
        {u"ON", {u"VE3", u"VA3"}},
        {u"MB", {u"VE4", u"VA4"}},
        {u"SK", {u"VE5", u"VA5"}},
        {u"AB", {u"VE6", u"VA6"}},
        {u"BC", {u"VE7", u"VA7"}},
        {u"NT", {u"VE8", u"VY0", u"VY1", u"VA8"}},
    };
    // Only the first three characters count: "VE3ABC" gives "ON", "VY2XYZ" gives "MR", and a
    // shorter call or an unlisted prefix gives empty text.
    if (call.size() < 3)
        return {};
    const QString lead = call.left(3);
    for (const Province& p : provinces)
        for (const char16_t* prefix : p.prefixes)
            if (sameText(lead, prefix))
                return QString::fromUtf16(p.code);
    return {};
}

int countryCompletionRow(const CountryPrefixTable& table, const QString& typedPrefix)
{
    if (typedPrefix.isEmpty())
        return 0;
    // Walks from the last row down, so when several names start with the typed text the last such
    // row wins.
    for (int row = table.countryCount(); row >= 1; --row)
        if (table.rows[row - 1].CountryName.startsWith(typedPrefix, Qt::CaseInsensitive))
            return row;
    return 0;
}

QString lookupSpotCountry(const CountryPrefixTable& table, const QString& call)
{
    const QString lookup = portableLookupCall(call);
    const PrefixMatch match = findLongestPrefix(table, lookup, PrefixCompare::Exact);
    if (match.row == 0)
        return {};
    // This check uses the portable part and a case-sensitive compare, and sends only calls longer
    // than five characters to USA; it comes after the match, so an unmatched KG4 call still gives
    // empty text.
    if (lookup.startsWith(QStringLiteral("KG4")) && lookup.size() > 5)
        return QStringLiteral("USA");
    return table.rows[match.row - 1].CountryName;
}

}  // namespace contactlog
