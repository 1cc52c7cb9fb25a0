// QSOpref.txt, the station preferences, read as the program reads them (a
// value with a stray quote kept whole): whatever was read, whole or in part,
// writes a file that reads back whole (a number the program writes is one it
// reads back), and a byte-order mark in front changes nothing read.

#include "app/station_prefs.h"
#include "fuzz_input.h"
#include "platform/settings_stream.h"
#include "settings_check.h"

#include <cstdlib>

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    platform::SettingsReader reader(bytes, platform::TextAfterQuote::Kept);
    app::StationPrefs prefs;
    const app::StationPrefsReading reading = app::readStationPrefs(reader, prefs);
    require(reading.taken <= reading.found && reading.found <= app::StationPrefCount);
    require(reading.taken + static_cast<int>(reading.refused.size()) == reading.found);
    const QByteArray mark("\xEF\xBB\xBF");
    if (!bytes.startsWith(mark)) {
        platform::SettingsReader marked(mark + bytes, platform::TextAfterQuote::Kept);
        app::StationPrefs withMark;
        require(app::readStationPrefs(marked, withMark).taken == reading.taken && withMark == prefs);
    }
    platform::SettingsReader again(app::formatStationPrefs(prefs), platform::TextAfterQuote::Kept);
    app::StationPrefs back;
    require(app::readStationPrefs(again, back).whole());
    return 0;
}
