/*
 * Reads and writes WK.txt as lines through the platform settings streams, and turns box texts into
 * the bytes the keyer is given. readWinKeySettings and formatWinKeySettings walk the fields in the
 * same order (port, the five box texts, pin configuration, keyer mode), so a written file reads
 * back field for field. readWinKeySettingsFile puts the missing-file case in front of the parse.
 * boxByte is the range rule the window's boxes share, and winKeyBoxSpeed adds the keyer's speed
 * limits on top of it.
 */
#include "keying/winkey_settings.h"

#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"
#include "platform/settings_stream.h"

#include <algorithm>
#include <cmath>

namespace keying {

namespace {

/// A byte line: a number that rounds to 0..255.
std::optional<int> readByte(platform::SettingsReader& reader)
{
    const auto v = reader.readWhole(0, 255);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

}  // namespace

WinKeyFileRead readWinKeySettings(const QByteArray& bytes, WinKeySettings& s)
{
    platform::SettingsReader reader(bytes, platform::TextAfterQuote::Kept);
    const auto port = readByte(reader);
    if (!port)
        return WinKeyFileRead::Broken;
    s.WinKeyComPort = *port;
    // Each value is stored as soon as it is read, so a Broken return leaves the fields before the
    // failure updated and the rest as the caller had them.
    for (QString* box : {&s.txtWKWPM, &s.txtWeight, &s.txtLeadIn, &s.txtTail, &s.txtRatio}) {
        const auto text = reader.readText();
        if (!text)
            return WinKeyFileRead::Broken;
        *box = *text;
    }
    // Files written before the pin and mode settings end here.
    for (int* value : {&s.WinKeyPinConfig, &s.WinKeyKeyerMode}) {
        // Trailing blank lines count as the end of the file: six lines followed by empty ones read
        // as Complete, with pin and mode untouched.
        if (reader.onlyBlankLinesLeft())
            return WinKeyFileRead::Complete;
        const auto b = readByte(reader);
        if (!b)
            return WinKeyFileRead::Broken;
        *value = *b;
    }
    return WinKeyFileRead::Complete;
}

WinKeyFileRead readWinKeySettingsFile(const QString& path, WinKeySettings& settings)
{
    if (!platform::fileExists(path))
        return WinKeyFileRead::Missing;
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        return WinKeyFileRead::Broken;
    return readWinKeySettings(*bytes, settings);
}

QByteArray formatWinKeySettings(const WinKeySettings& s)
{
    platform::SettingsWriter w;
    w.integer(s.WinKeyComPort).endLine();
    for (const QString* box : {&s.txtWKWPM, &s.txtWeight, &s.txtLeadIn, &s.txtTail, &s.txtRatio})
        w.text(*box).endLine();
    w.integer(s.WinKeyPinConfig).endLine();
    w.integer(s.WinKeyKeyerMode).endLine();
    return w.bytes();
}

std::optional<int> boxByte(const QString& text, int low, int high)
{
    const auto v = platform::typedNumber(text);
    // The range test is made on the value before rounding, and the bounds are inclusive: with
    // 0..255, "255" passes and "256" is refused.
    if (!v || !(*v >= low && *v <= high))
        return std::nullopt;
    return static_cast<int>(std::nearbyint(*v));
}

std::optional<int> winKeyBoxSpeed(const QString& text)
{
    const auto v = boxByte(text, 0, 99);
    if (!v)
        return std::nullopt;
    // Example: "3" passes 0..99 and is raised to 5; "120" fails boxByte and gives nullopt rather
    // than 99.
    return std::clamp(*v, WinKeyMinWpm, WinKeyMaxWpm);
}

}  // namespace keying
