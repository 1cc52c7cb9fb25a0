// The contest logger's start: the platform services, the shared state and
// the start-up window, then the event loop.

#include "app/app_state.h"
#include "app/end_on_signal.h"
#include "app/startup_window.h"
#include "app/main_windows.h"
#include "app/program_services.h"
#include "keying/install_cw_keying.h"
#include "keying/keyer_files.h"
#include "keying/voice_install.h"

#include "keying/winkey_install.h"
#include "platform/caret_rest.h"
#include "platform/end_signals.h"
#include "platform/fonts.h"
#include "platform/log_format.h"
#include "platform/registry.h"
#include "radio/radio_install.h"
#include "reports/reports_install.h"
#include "reports/views_install.h"
#include "spots/install_spots.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // First, before the toolkit, so that a signal that comes while the
    // toolkit starts (it connects to the display and reads the fonts) ends
    // the program its own way, and so that its watchdog outlives everything
    // else main() owns: a program stuck anywhere after an end signal, in its
    // start, its event loop or its ending, is still ended with its lines up.
    platform::EndSignals endSignals;
    // Before anything can write a diagnostics line.
    platform::installLogFormat();
    QApplication application(argc, argv);
    endSignals.reportThroughEventLoop();
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutions();
    // An idle program sleeps: no caret blinks on with nothing to do.
    const platform::CaretRest caretRest;

    const platform::PrivateToolkitSettings toolkitSettings;
    platform::WidgetPrompt prompt;
    platform::Beeper beeper;
    platform::SystemClock clock;
    platform::Screen screen;
    platform::Registry registry;
    platform::Services services{prompt, beeper, clock, screen, registry};

    app::AppState state(services);
    state.endProgram = [] { QCoreApplication::exit(0); };
    state.readKeyerSettings = [&state] { return keying::readKeyerSettingsFiles(state); };
    // Each subsystem plugs its windows and keyers into the main windows
    // here; the services outlive the main windows that call them.
    app::ProgramServices programServices;
    app::MainWindows mainWindows(state);
    reports::installViews(programServices, state, mainWindows);
    reports::installReports(programServices, state, mainWindows);
    keying::installWinKey(programServices, state, mainWindows);
    mainWindows.setServices(programServices);
    keying::installVoice(programServices, state, mainWindows);
    spots::installSpots(programServices, state, mainWindows);
    state.openMainWindow = [&mainWindows] { mainWindows.open(); };
    keying::installCwKeying(programServices, state, mainWindows);
    // After the keyers: on Exit or a signal their lines go up first, and
    // only then does the rig's port wait for its closing bytes.
    radio::installRadio(programServices, state, mainWindows);
    // Logout, shutdown, kill, Ctrl+C or a closed terminal: the key and PTT
    // lines go up, then the program ends as closing the main window ends it.
    app::endProgramOnSignals(endSignals, programServices, state, [&mainWindows] { return mainWindows.window(); });

    StartupWindow splash(state, app::UserFolderEnvironment::fromSystem());
    splash.onLoad();
    return QApplication::exec();
}
