#pragma once
// The keying's diagnostics: one logging category, "zqp.keying". A port
// refused and a WinKey keyer that does not answer are warnings, written
// whatever the settings; what is only traffic is written when the operator
// switches it on with Qt's own rules
// (QT_LOGGING_RULES="zqp.keying.debug=true"): every keying port opened
// (the CW key line, the voice keyer's PTT, the WinKey keyer, a parallel
// port) and every byte sent to the WinKey keyer and received from it, for
// a report of a keyer that does not key.

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

namespace platform {
class ParallelPort;
class SerialLink;
}  // namespace platform

namespace keying {

Q_DECLARE_LOGGING_CATEGORY(keyingLog)

/// Notes holder's opening of serial port number port on link: opened, or
/// refused and why.
void logSerialOpening(const QString& holder, int port, const platform::SerialLink& link, bool opened);

/// Notes bytes sent to the WinKey keyer on port, or received from it
/// (sent false), as spaced hexadecimal pairs: its host protocol is binary.
void logKeyerBytes(int port, bool sent, QByteArrayView bytes);

/// Notes a write to the parallel port at baseAddress that found it closed
/// (wasOpen false): the port opened, or was refused and why. Any thread.
void logParallelOpening(const QString& holder, int baseAddress, const platform::ParallelPort& port, bool wasOpen,
                        bool written);

}  // namespace keying
