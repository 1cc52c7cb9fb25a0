/*
 * Builds the port table from a file of name-value lines, each a positive port number and a device
 * path, and looks up the device for a number.
 */
#include "platform/serial_port_table.h"

#include "platform/name_value_lines.h"
#include "platform/safe_file.h"

#include <QFile>

namespace platform {

SerialPortTable SerialPortTable::load(const QString& filePath)
{
    SerialPortTable table;
    const auto bytes = readWholeFile(filePath);
    // An unreadable file gives an empty table, so every lookup finds no device.
    if (!bytes)
        return table;
    for (const NameValue& line : nameValueLines(QString::fromUtf8(*bytes))) {
        bool ok = false;
        const int number = line.name.toInt(&ok);
        // A line the operator mistyped names no port rather than a wrong one.
        if (!ok || number <= 0 || line.value.isEmpty())
            continue;
        table.set(number, line.value);
    }
    return table;
}

std::optional<QString> SerialPortTable::device(int portNumber) const
{
    const auto it = m_devices.find(portNumber);
    // A number no line named gives no device; load never stores an empty path.
    if (it == m_devices.end())
        return std::nullopt;
    return it->second;
}

}  // namespace platform
