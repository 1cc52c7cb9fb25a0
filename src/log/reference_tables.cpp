/*
 * Fills the two reference tables from text files through platform::SettingsReader, reading each
 * record field by field in a fixed order. loadCountryPrefixTable picks the first candidate path
 * that exists and hands it to readPrefixRows. loadStateLocationTable fills the 50 fixed rows in
 * place. After a failure, the rows read before it stay in the table.
 */
#include "log/reference_tables.h"

#include "platform/file_system.h"
#include "platform/settings_stream.h"

namespace contactlog {

namespace {
// Narrows the number read to float. When no number can be read, into is left as it was.
bool readFloat(platform::SettingsReader& r, float& into)
{
    auto v = r.readNumber();
    if (!v)
        return false;
    into = static_cast<float>(*v);
    return true;
}

// The rows of the prefix table at path; false when the file cannot be read
// or a row is damaged (the rows before it stay).
bool readPrefixRows(CountryPrefixTable& table, const QString& path)
{
    auto reader = platform::SettingsReader::open(path);
    if (!reader)
        return false;
    while (!reader->atEnd()) {
        // Blank lines at the end of the file end the read normally instead of failing as a short
        // record.
        if (reader->onlyBlankLinesLeft())
            break;
        // The limit is checked before a record is read, so a 10,001st record returns false with
        // the first 10,000 kept.
        if (table.countryCount() >= CountryPrefixTable::MaxRows)
            return false;
        CountryPrefixRow row;
        auto prefix = reader->readText();
        auto name = reader->readText();
        auto continent = reader->readText();
        if (!prefix || !name || !continent)
            return false;
        row.CountryPrefix = *prefix;
        row.CountryName = *name;
        row.CountryContinent = *continent;
        if (!readFloat(*reader, row.CountryLongitude) || !readFloat(*reader, row.CountryLatitude))
            return false;
        // Three more text fields of each record are read and discarded. If any of them is missing,
        // the load fails.
        for (int i = 0; i < 3; ++i)
            if (!reader->readText())
                return false;
        // A row is appended only after every one of its fields has been read.
        table.rows.push_back(row);
    }
    return true;
}

}  // namespace

bool loadCountryPrefixTable(CountryPrefixTable& table, const QStringList& candidates, QString* readFrom)
{
    // Cleared first, so that a reload never keeps rows from an earlier file.
    table.rows.clear();
    QString found;
    for (const QString& c : candidates) {
        if (auto real = platform::existingPath(c); real && platform::fileExists(*real)) {
            found = *real;
            break;
        }
    }
    if (readFrom)
        *readFrom = found;
    // When no candidate exists, the empty table counts as success.
    if (found.isEmpty())
        return true;
    return readPrefixRows(table, found);
}

bool loadStateLocationTable(StateLocationTable& table, const QString& path)
{
    auto reader = platform::SettingsReader::open(path);
    if (!reader)
        return false;
    // Each record is an abbreviation, then latitude, then longitude, the reverse of the prefix
    // file's order. Only 50 records are read, and any further records are ignored.
    for (StateLocationRow& row : table.rows) {
        auto abbrev = reader->readText();
        if (!abbrev)
            return false;
        row.StateLocAbbrev = *abbrev;
        if (!readFloat(*reader, row.StateLocLatitude) || !readFloat(*reader, row.StateLocLongitude))
            return false;
    }
    return true;
}

}  // namespace contactlog
