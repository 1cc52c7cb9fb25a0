/*
 * Reads a band plan with SettingsReader: a date, then rows of band, licence class, mode, and low
 * and high edges in MHz, keeping only one licence class's rows when one is asked for. The first
 * problem ends the parse and is set in the plan's problem, with the rows read before it kept. The
 * rows then tell which sideband a frequency takes and whether a retune leaves its band.
 */
#include "radio/band_plan.h"

#include "platform/safe_file.h"
#include "platform/settings_stream.h"

#include <algorithm>

namespace radio {

BandPlan parseBandPlan(const QByteArray& bytes, const QString& keepClass)
{
    BandPlan plan;
    platform::SettingsReader reader(bytes);
    const auto date = reader.readText();
    // With no date, the plan is ShortRow, with dateRead false and no rows.
    if (!date) {
        plan.problem = BandPlan::Problem::ShortRow;
        return plan;
    }
    plan.EffectiveDate = *date;
    plan.dateRead = true;
    // The end of the file is looked for only between rows: a row is the next
    // five values whatever the line breaks.
    while (!reader.atEnd()) {
        BandPlanEntry row;
        const auto band = reader.readText();
        const auto licence = reader.readText();
        const auto mode = reader.readText();
        const auto low = reader.readNumber();
        const auto high = reader.readNumber();
        // A row that runs out partway ends the parse, and the rows before it stay.
        if (!band || !licence || !mode || !low || !high) {
            plan.problem = BandPlan::Problem::ShortRow;
            return plan;
        }
        // Rows of other classes are read whole before being skipped, so they never count toward
        // MaxRows.
        if (!keepClass.isEmpty() && *licence != keepClass)
            continue;
        // Only kept rows count: one more kept row past MaxRows sets TooManyRows and keeps the
        // first MaxRows.
        if (static_cast<int>(plan.rows.size()) >= BandPlan::MaxRows) {
            plan.problem = BandPlan::Problem::TooManyRows;
            return plan;
        }
        row.Band = *band;
        row.LicenceClass = *licence;
        row.Mode = *mode;
        row.LowMHz = static_cast<float>(*low);
        row.HighMHz = static_cast<float>(*high);
        plan.rows.push_back(row);
    }
    return plan;
}

BandPlan readBandPlanFile(const QString& path, const QString& keepClass)
{
    // An unreadable file gives an empty plan marked Missing.
    const auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        BandPlan plan;
        plan.problem = BandPlan::Problem::Missing;
        return plan;
    }
    return parseBandPlan(*bytes, keepClass);
}

namespace {

/// The first row whose edges enclose the frequency (strictly); null with none.
const BandPlanEntry* enclosingRow(const std::vector<BandPlanEntry>& rows, float frequency)
{
    // Both edges are strict, so a frequency exactly on an edge, such as 7.0 in a 7.0 to 7.3 row,
    // belongs to no row.
    const auto row = std::find_if(rows.begin(), rows.end(), [frequency](const BandPlanEntry& r) {
        return r.LowMHz < frequency && r.HighMHz > frequency;
    });
    return row == rows.end() ? nullptr : &*row;
}

}  // namespace

std::optional<QString> sidebandFromBandPlan(const std::vector<BandPlanEntry>& rows, float frequency)
{
    // The enclosing row, not its band name, says whether one was found: a
    // row may name no band.
    const BandPlanEntry* row = enclosingRow(rows, frequency);
    if (!row)
        return std::nullopt;
    const QString& band = row->Band;
    // An empty string still means a row was found, unlike nullopt.
    if (band == QLatin1String("160"))
        return QString();
    // Phone rows give LSB on 80, 60 and 40 and USB on every other band; any other mode is returned
    // as written.
    if (row->Mode == QLatin1String("PH")) {
        const bool lower = band == QLatin1String("80") || band == QLatin1String("60") ||
                           band == QLatin1String("40");
        return lower ? QStringLiteral("LSB") : QStringLiteral("USB");
    }
    return row->Mode;
}

bool tuneChangesBand(const std::vector<BandPlanEntry>& rows, float fromMHz, float toMHz)
{
    // A from-frequency of 0 or less, or either frequency in no row, always counts as a change of
    // band; rows are compared by band name, so two rows of one band are not a change.
    const BandPlanEntry* from = fromMHz > 0 ? enclosingRow(rows, fromMHz) : nullptr;
    const BandPlanEntry* to = enclosingRow(rows, toMHz);
    return !from || !to || from->Band != to->Band;
}

}  // namespace radio
