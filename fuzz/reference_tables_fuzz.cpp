// The country prefix table and the state positions.

#include "log/reference_tables.h"
#include "fuzz_input.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One input file feeds both the prefix table reader and the state position reader; only the
    // absence of a crash is checked.
    const QString path = fuzzing::inputFile(QStringLiteral("table.txt"), data, size);
    contactlog::CountryPrefixTable prefixes;
    (void)contactlog::loadCountryPrefixTable(prefixes, QStringList{path});
    contactlog::StateLocationTable states;
    (void)contactlog::loadStateLocationTable(states, path);
    return 0;
}
