/*
 * Finds counties in the loaded table with letter case ignored, fills that table from the county
 * file, and expands typed abbreviations. readCountyTable empties the rows before it reads
 * anything, so after a failed read the table holds only the rows read before the failure. find,
 * contains and spelling share one scan in row order.
 */
#include "log/county_table.h"

#include "log/log_log.h"
#include "log/same_text.h"
#include "platform/settings_stream.h"

#include <QDir>

namespace contactlog {

// The first matching row wins, so a name that appears twice in the file always resolves to its
// earlier row.
const CountyRow* CountyTable::find(const QString& name) const
{
    for (const CountyRow& r : rows)
        if (sameText(r.CountyName, name))
            return &r;
    return nullptr;
}

bool CountyTable::contains(const QString& name) const { return find(name) != nullptr; }

QString CountyTable::spelling(const QString& name) const
{
    const CountyRow* r = find(name);
    return r ? r->CountyName : name;
}

CountyLoadResult readCountyTable(CountyTable& table, const QString& path, const QString& partyState)
{
    table.rows.clear();
    auto reader = platform::SettingsReader::open(path);
    if (!reader) {
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << "not read";
        return CountyLoadResult::Missing;
    }
    while (!reader->atEnd()) {
        // Trailing blank lines end the read as Ok instead of being read as a record cut short.
        if (reader->onlyBlankLinesLeft())
            break;
        auto first = reader->readText();
        auto second = reader->readText();
        if (!first || !second) {
            qCWarning(logLog).noquote() << QDir::toNativeSeparators(path)
                                        << "read in part: a record ends short on line" << reader->line();
            return CountyLoadResult::Damaged;
        }
        // The first value holds the state code in its first two characters and the county name
        // after them: with partyState "NY", a first value "NYKings" stores the name "Kings". An
        // empty partyState takes no record.
        if (first->left(2) != partyState || partyState.isEmpty())
            continue;
        // The limit is tested before the push, so the 1,001st matching record returns TooMany with
        // rows 1 to 1,000 kept.
        if (table.countyCount() >= CountyTable::MaxCounties) {
            qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << "read in part: more than"
                                        << CountyTable::MaxCounties << "counties of" << partyState
                                        << "- the first are taken";
            return CountyLoadResult::TooMany;
        }
        table.rows.push_back({first->mid(2), *second});
    }
    return CountyLoadResult::Ok;
}

void expandCountyAbbreviation(const CountyTable& table, QString& result, QString& typed)
{
    // typed is upper-cased even when no abbreviation matches, and the box keeps that text.
    typed = typed.toUpper();
    result.clear();
    for (const CountyRow& r : table.rows) {
        if (r.CountyAbbrev == typed) {
            result = r.CountyName;
            return;
        }
    }
}

}  // namespace contactlog
