#pragma once
// How start-up loads the reference tables of the log's lookups
// (log/reference_tables.h): as the log's loaders do, and a table that
// cannot be read whole is noted under zqp.app (app/app_log.h).

#include "log/reference_tables.h"

#include <QStringList>

namespace app {

/// contactlog::loadCountryPrefixTable, noting a failure with its file.
[[nodiscard]] bool loadCountryPrefixTable(contactlog::CountryPrefixTable& table, const QStringList& candidates);

/// contactlog::loadStateLocationTable, noting a failure with its file.
[[nodiscard]] bool loadStateLocationTable(contactlog::StateLocationTable& table, const QString& path);

}  // namespace app
