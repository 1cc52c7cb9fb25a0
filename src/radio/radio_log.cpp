/*
 * Defines the radio logging category, which shows info and above by default, and turns rig bytes
 * into log text, either as uppercase spaced hex or as escaped characters.
 */
#include "radio/radio_log.h"

namespace radio {

Q_LOGGING_CATEGORY(radioLog, "zqp.radio", QtInfoMsg)

QString bytesForLog(QByteArrayView bytes, bool hex)
{
    if (hex)
        return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // A backslash is escaped too, so a real backslash is never mistaken for an escape; byte
        // 0x0D, for example, becomes \x0D.
        if (u >= 0x20 && u < 0x7F && u != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

}  // namespace radio
