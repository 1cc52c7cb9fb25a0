/*
 * Converts the voice keyer window's values: the repeat time text becomes a timer interval, and the
 * settings become wave2.txt, one value per line.
 */
#include "keying/voice_settings.h"

#include "platform/number_text.h"
#include "platform/settings_stream.h"

#include <cmath>

namespace keying {

std::optional<int> repeatIntervalMs(const QString& seconds)
{
    const auto s = platform::typedNumber(seconds);
    if (!s || *s < 0 || *s >= 60)
        return std::nullopt;
    // For example, 2.5 seconds gives lround(2500.0) = 2500 ms.
    return static_cast<int>(std::lround(*s * 1000.0));
}

QByteArray voiceSettingsFileBytes(const PhoneWindowSettings& s)
{
    platform::SettingsWriter w;
    for (int i = 0; i < 9; ++i)
        w.path(s.wavePathsAndPttPort[i].trimmed()).endLine();
    w.text(s.wavePathsAndPttPort[9]).endLine();
    w.integer(s.pttLineOption == 1 || s.pttLineOption == 2 ? s.pttLineOption : 0).endLine();
    w.text(s.txtPHLoop).endLine();
    w.text(s.parallelAddress).endLine();
    return w.bytes();
}

}  // namespace keying
