#pragma once
// The rig control's diagnostics: one logging category, "zqp.radio", off by
// default. An operator reporting a rig that misbehaves switches it on with
// Qt's own rules, QT_LOGGING_RULES="zqp.radio.debug=true", and the program
// then writes to its error output every byte sent to the rig and received
// from it, every opening of the rig's port (and why one was refused) and
// every RigCntrl.txt that could not be read or written.

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

namespace radio {

Q_DECLARE_LOGGING_CATEGORY(radioLog)

/// Bytes as a log line shows them: the binary command sets' as spaced
/// hexadecimal pairs ("FE FE 64 E0 03 FD"), the text ones' as their
/// characters, a byte that is no printable character as \xNN.
[[nodiscard]] QString bytesForLog(QByteArrayView bytes, bool hex);

}  // namespace radio
