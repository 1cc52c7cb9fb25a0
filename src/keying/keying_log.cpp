/*
 * Writes the keying's port openings and keyer traffic into one logging category. Refusals go out
 * as warnings, while successful openings and byte traces go out as debug messages, which the
 * category holds back unless switched on.
 */
#include "keying/keying_log.h"

#include "platform/parallel_port.h"
#include "platform/serial_link.h"

namespace keying {

// The QtInfoMsg threshold leaves debug messages off and info and above on by default.
Q_LOGGING_CATEGORY(keyingLog, "zqp.keying", QtInfoMsg)

void logSerialOpening(const QString& holder, int port, const platform::SerialLink& link, bool opened)
{
    if (opened)
        qCDebug(keyingLog).noquote() << holder << "opened serial port" << port << "at" << link.devicePath();
    else
        qCWarning(keyingLog).noquote() << holder << "refused serial port" << port << "-" << link.errorText();
}

void logKeyerBytes(int port, bool sent, QByteArrayView bytes)
{
    // Checked first so the hex text is not built when debug is off; bytes 0x0A 0x1F come out as
    // "0A 1F".
    if (bytes.isEmpty() || !keyingLog().isDebugEnabled())
        return;
    qCDebug(keyingLog).noquote() << "WinKey port" << port << (sent ? "sent" : "received") << bytes.size()
                                 << "bytes:" << QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

void logParallelOpening(const QString& holder, int baseAddress, const platform::ParallelPort& port, bool wasOpen,
                        bool written)
{
    // Only a write that found the port closed counts as an opening.
    if (wasOpen)
        return;
    const QString address = QStringLiteral("0x") + QString::number(baseAddress, 16).toUpper();
    // A write that succeeded but left the port closed logs nothing.
    if (written && port.isOpen())
        qCDebug(keyingLog).noquote() << holder << "opened the parallel port at" << address;
    else if (!written)
        qCWarning(keyingLog).noquote() << holder << "refused the parallel port at" << address << "-"
                                     << port.errorText();
}

}  // namespace keying
