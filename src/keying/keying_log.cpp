#include "keying/keying_log.h"

#include "platform/parallel_port.h"
#include "platform/serial_link.h"

namespace keying {

Q_LOGGING_CATEGORY(keyingLog, "zqp.keying", QtWarningMsg)

void logSerialOpening(const QString& holder, int port, const platform::SerialLink& link, bool opened)
{
    if (opened)
        qCDebug(keyingLog).noquote() << holder << "opened serial port" << port << "at" << link.devicePath();
    else
        qCDebug(keyingLog).noquote() << holder << "refused serial port" << port << "-" << link.errorText();
}

void logParallelOpening(const QString& holder, int baseAddress, const platform::ParallelPort& port, bool wasOpen,
                        bool written)
{
    if (wasOpen)
        return;
    const QString address = QStringLiteral("0x") + QString::number(baseAddress, 16).toUpper();
    if (written && port.isOpen())
        qCDebug(keyingLog).noquote() << holder << "opened the parallel port at" << address;
    else if (!written)
        qCDebug(keyingLog).noquote() << holder << "refused the parallel port at" << address << "-"
                                     << port.errorText();
}

}  // namespace keying
