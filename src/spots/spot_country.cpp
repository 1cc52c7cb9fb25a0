/*
 * Guards the shared country lookup by checking the call's portable part first. Only a part that
 * begins with a capital letter or a digit goes on to the prefix table.
 */
#include "spots/spot_country.h"

#include "log/reference_tables.h"
#include "log/country_lookup.h"

namespace spots {

QString spotCountry(const contactlog::CountryPrefixTable& table, const QString& call)
{
    const QString lookup = contactlog::portableLookupCall(call);
    if (lookup.isEmpty())
        return {};
    const QChar first = lookup.at(0);
    if (!((first >= u'A' && first <= u'Z') || (first >= u'0' && first <= u'9')))
        return {};
    return contactlog::lookupSpotCountry(table, call);
}

}  // namespace spots
