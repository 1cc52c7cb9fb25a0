#pragma once
// The rig control's diagnostics: one logging category, "zqp.radio". A port
// refused, a rig that gives no reading, a tune that failed and a
// RigCntrl.txt that could not be read or written are warnings, written to
// the program's error output whatever the settings. An operator reporting
// a rig that misbehaves switches the traffic on with Qt's own rules,
// QT_LOGGING_RULES="zqp.radio.debug=true": every opening of the rig's port,
// every command sent to it, and one line for each poll with its question
// and all that came back.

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
