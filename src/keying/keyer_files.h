#pragma once
// The keyers' settings files read as the station setup window loads:
// wave2.txt into the voice keyer's settings, then cw.txt into the CW
// window's and the keying interface. The wiring hands each keyer's reader
// to the setup window (AppState::readKeyerSettings), which keeps no
// knowledge of the keyers' files.

#include <QStringList>

namespace app {
struct AppState;
}

namespace keying {

/// Reads wave2.txt from the program folder into the voice keyer's settings;
/// a text for the operator when it could not be read whole.
[[nodiscard]] QStringList readVoiceSettingsFileInto(app::AppState& state);

/// Reads cw.txt from the program folder into the CW window's settings and
/// the keying interface; a text for the operator when a cw.txt that is
/// there could not be read whole (no cw.txt at all is no failure: the CW
/// window shows its defaults).
[[nodiscard]] QStringList readCwSettingsFileInto(app::AppState& state);

/// Both, wave2.txt then cw.txt: the texts in that order.
[[nodiscard]] QStringList readKeyerSettingsFiles(app::AppState& state);

}  // namespace keying
