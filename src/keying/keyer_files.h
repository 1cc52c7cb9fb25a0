#pragma once
// The keyers' settings files read as the station setup window loads:
// wave2.txt into the voice keyer's settings, then cw.txt into the CW
// window's and the keying interface. The start of the program hands this
// reader to the setup window (AppState::readKeyerSettings), which keeps no
// knowledge of the keyers' files.

#include <QStringList>

namespace app {
struct AppState;
}

namespace keying {

/// Reads wave2.txt, then cw.txt, from the program folder into the shared
/// state. Returns, in that order, a text for each file that could not be
/// read whole (no cw.txt at all is no failure: the CW window shows its
/// defaults).
[[nodiscard]] QStringList readKeyerSettingsFiles(app::AppState& state);

}  // namespace keying
