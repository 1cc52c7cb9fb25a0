/*
 * Reads the AGW engine's host and port from a name-value text file. A field keeps its default when
 * its line is absent, when a host is blank, or when a port is out of range.
 */
#include "spots/agw_engine_address.h"

#include "platform/name_value_lines.h"
#include "platform/safe_file.h"

#include <QFile>

namespace spots {

AgwEngineAddress parseAgwEngineAddress(const QString& text)
{
    AgwEngineAddress address;
    for (const platform::NameValue& line : platform::nameValueLines(text)) {
        const QString name = line.name.toLower();
        const QString& value = line.value;
        if (name == QStringLiteral("host") && !value.isEmpty()) {
            address.host = value;
        } else if (name == QStringLiteral("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            // A port such as "8000" is taken, while "0", "70000" or "abc" leave the value
            // unchanged, so a later valid port line still counts.
            if (ok && port >= 1 && port <= 65535)
                address.port = port;
        }
    }
    return address;
}

AgwEngineAddress loadAgwEngineAddress(const QString& filePath)
{
    const auto bytes = platform::readFileLimited(filePath, 65536).bytes;
    // When no bytes come back, the address keeps all its defaults.
    if (!bytes)
        return {};
    return parseAgwEngineAddress(QString::fromUtf8(*bytes));
}

}  // namespace spots
