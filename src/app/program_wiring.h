#pragma once
// The one place where the program's parts are wired together, read top to
// bottom: what the main window asks of each subsystem, what each subsystem
// sees of the main window (its view), what each subsystem tells the main
// window, what one subsystem asks of another (signals, and the hooks in
// AppState between the keyers), and how the program starts its main window
// and ends. main() makes the parts and calls it once, before the setup
// window opens; no part connects itself to another or installs a hook.
//
// A part left out is not wired: what the main window asks of it does
// nothing, and the hooks it would fill stay as they are, so a test wires the
// parts it has. Wiring again with more parts adds them; what was wired stays.

class QCoreApplication;

namespace platform {
class EndSignals;
}

namespace app {

struct AppState;
class CwKeyingServices;
class MainWindowRouter;
class MainWindows;
class MainWindowServices;
class ReportServices;
class RigServices;
class SpotServices;
class VoiceKeyingServices;
class WinKeyServices;

/// The parts of the program around the main window; each given must
/// outlive the main windows (it is made before them).
struct ProgramParts {
    VoiceKeyingServices* voice = nullptr;
    CwKeyingServices* cw = nullptr;
    WinKeyServices* winKey = nullptr;
    RigServices* rig = nullptr;
    SpotServices* spots = nullptr;
    ReportServices* reports = nullptr;
    /// The program's event loop: the program ends by leaving it
    /// (AppState::endProgram). Left out, the state's own ending stays.
    QCoreApplication* application = nullptr;
    /// The end signals (SIGTERM, SIGINT, SIGHUP): each ends the program as
    /// closing the main window does (app/end_on_signal.h).
    platform::EndSignals* endSignals = nullptr;
};

/// The program's wiring: the subsystems to the main window that windows
/// opens, the setup window's hand-over to windows.open()
/// (AppState::openMainWindow), and the program's ending.
void wireProgram(MainWindows& windows, const ProgramParts& parts);

/// The subsystems' wiring alone: to the main window the router holds and
/// the services the main window asks, with the hooks between them in state.
/// For a test that makes its main window itself and hands it to the router
/// (MainWindowRouter::setMainWindow).
void wireProgram(AppState& state, MainWindowServices& services, MainWindowRouter& router, const ProgramParts& parts);

}  // namespace app
