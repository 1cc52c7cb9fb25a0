/*
 * Reads and writes the keyers' settings files value by value through the settings reader and
 * writer. loadCwSettings counts each value it stores and stops at the first that is missing or
 * refused, so its return tells how far the file got. cwSettingsFileBytes writes the same values in
 * the same order.
 */
#include "keying/keyer_settings.h"

#include "keying/morse.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"
#include "platform/settings_stream.h"

#include <cmath>

namespace keying {

namespace {
// Rounds seconds to whole milliseconds: 1.5 gives 1500. A NaN fails the ms >= 0 test, so it gives
// 0, as do negatives and anything above the int range.
int toMs(double seconds)
{
    const double ms = std::round(seconds * 1000.0);
    if (!(ms >= 0) || ms > 2147483647.0)
        return 0;
    return static_cast<int>(ms);
}
}  // namespace

int loadCwSettings(const QString& path, CwWindowSettings& s, int& CWKeyingOption)
{
    auto reader = platform::SettingsReader::open(path, platform::TextAfterQuote::Kept);
    if (!reader)
        return 0;
    // One per value stored: a file that ends after the speed returns 11, the nine messages, the
    // port and the speed.
    int count = 0;
    auto text = [&](QString& into) {
        auto v = reader->readText();
        if (!v)
            return false;
        into = *v;
        ++count;
        return true;
    };
    for (int i = 0; i < 9; ++i) {
        if (!text(s.messagesF1ToF9[i]))
            return count;
    }
    // Filled in only once all nine messages were read; a file cut before the ninth leaves it as it
    // was.
    if (s.messagesF1ToF9[8].isEmpty())
        s.messagesF1ToF9[8] = QStringLiteral("VVV DE ");
    if (!text(s.serialPort) || !text(s.speed))
        return count;
    // The speed keyed, as the window will show it.
    s.speed = keyedSpeedText(s.speed);
    if (!text(s.messageF10) || !text(s.messageF11) || !text(s.txtSpace))
        return count;
    auto option = reader->readNumber();
    // The keying interface is a byte; a number outside it is refused, not
    // converted into whatever an out-of-range cast happens to give.
    if (!option || !(std::nearbyint(*option) >= 0 && std::nearbyint(*option) <= 255))
        return count;
    CWKeyingOption = static_cast<int>(std::nearbyint(*option));
    ++count;
    if (!text(s.parallelAddress))
        return count;
    auto check = reader->readNumber();
    if (!check)
        return count;
    // Any nonzero number, 2 or -1 as well as 1, is stored as 1.
    s.showTextOnMain = *check != 0 ? 1 : 0;
    ++count;
    if (!text(s.txtCWLoop))
        return count;
    // A loop interval that is not a number gives 0 ms, while the text itself stays in txtCWLoop as
    // typed.
    s.repeatIntervalMs = toMs(platform::typedNumber(s.txtCWLoop).value_or(0));
    // Only a whole file selects the interface's button; a short one leaves
    // None selected even when it held the interface's number.
    s.keyingOptionButton = CWKeyingOption;
    return count;
}

QByteArray cwSettingsFileBytes(const CwWindowSettings& s, int CWKeyingOption)
{
    platform::SettingsWriter w;
    for (const QString& t : s.messagesF1ToF9)
        w.text(t).endLine();
    w.text(s.serialPort).endLine().text(s.speed).endLine().text(s.messageF10).endLine();
    w.text(s.messageF11).endLine().text(s.txtSpace).endLine();
    w.integer(CWKeyingOption).endLine();
    w.text(s.parallelAddress).endLine().integer(s.showTextOnMain).endLine().text(s.txtCWLoop).endLine();
    return w.bytes();
}

platform::FileWriteResult saveCwSettings(const QString& path, const CwWindowSettings& s, int CWKeyingOption)
{
    return platform::writeFileSafely(path, cwSettingsFileBytes(s, CWKeyingOption));
}

bool readVoiceKeyerSettings(platform::SettingsReader& reader, PhoneWindowSettings& s)
{
    for (int i = 0; i < 10; ++i) {
        // The nine wave files, then the PTT port.
        auto v = i < 9 ? reader.readPath() : reader.readText();
        if (!v)
            return false;
        s.wavePathsAndPttPort[i] = *v;
    }
    auto line = reader.readNumber();
    if (!line)
        return false;
    // A line number other than 0, 1 or 2, say 3 or 1.5, is kept as -1 rather than failing the
    // file.
    s.pttLineOption = (*line == 0 || *line == 1 || *line == 2) ? static_cast<int>(*line) : -1;
    auto loop = reader.readText();
    if (!loop)
        return false;
    s.txtPHLoop = *loop;
    auto seconds = platform::typedNumber(*loop);
    // A blank interval is accepted as 0 ms; text that is neither blank nor a number fails the
    // file.
    if (!seconds && !loop->trimmed().isEmpty())
        return false;
    s.repeatIntervalMs = toMs(seconds.value_or(0));
    auto address = reader.readText();
    if (!address)
        return false;
    s.parallelAddress = *address;
    return true;
}

}  // namespace keying
