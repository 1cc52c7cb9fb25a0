/*
 * Wraps the two contactlog table loaders: a table not read whole is logged as a warning under its
 * native path before false returns, and success passes straight through.
 */
#include "app/table_loading.h"

#include "app/app_log.h"

#include <QDir>

namespace app {

bool loadCountryPrefixTable(contactlog::CountryPrefixTable& table, const QStringList& candidates)
{
    // Filled by the loader with the path it reports, so the warning names that file.
    QString found;
    if (contactlog::loadCountryPrefixTable(table, candidates, &found))
        return true;
    qCWarning(appLog).noquote() << QDir::toNativeSeparators(found) << "not read whole:" << table.countryCount()
                                << "prefixes taken";
    return false;
}

bool loadStateLocationTable(contactlog::StateLocationTable& table, const QString& path)
{
    if (contactlog::loadStateLocationTable(table, path))
        return true;
    qCWarning(appLog).noquote() << QDir::toNativeSeparators(path) << "not read whole";
    return false;
}

}  // namespace app
