#pragma once
// Read-only reference tables that the log's lookups read: the call-sign
// prefix table (arrlpre2.txt) and the state position table (states.txt),
// with the readers of their files. Longitudes are positive west, like the
// operator's own. Start-up loads them through app/table_loading.h, which notes a
// table it cannot read whole.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace contactlog {

struct CountryPrefixRow {
    QString CountryPrefix;
    QString CountryName;
    QString CountryContinent;
    float CountryLongitude = 0;
    float CountryLatitude = 0;
};

/// Rows in file order: ascending by the prefix's first character, digits
/// before letters, which the country lookups rely on.
struct CountryPrefixTable {
    static constexpr int MaxRows = 10000;
    std::vector<CountryPrefixRow> rows;  ///< row n is rows[n - 1]
    [[nodiscard]] int countryCount() const { return static_cast<int>(rows.size()); }
};

struct StateLocationRow {
    QString StateLocAbbrev;
    float StateLocLatitude = 0;
    float StateLocLongitude = 0;
};

struct StateLocationTable {
    static constexpr int StateCount = 50;
    std::array<StateLocationRow, StateCount> rows;  ///< row n is rows[n - 1]
};

/// Loads the prefix table from the first of the given paths that exists,
/// and names that file in readFrom (left empty when none exists). None
/// existing is not an error (the table stays empty). Returns false on a load
/// failure: a short or damaged record, or more than 10,000 records (the
/// first 10,000 stay loaded).
[[nodiscard]] bool loadCountryPrefixTable(CountryPrefixTable& table, const QStringList& candidates,
                                          QString* readFrom = nullptr);

/// Loads the first 50 records of states.txt; false when the file is missing,
/// short or damaged (the rows read so far stay).
[[nodiscard]] bool loadStateLocationTable(StateLocationTable& table, const QString& path);

}  // namespace contactlog
