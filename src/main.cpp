// The contest logger's start: the platform services, the shared state and
// the start-up window, then the event loop.

#include "app/app_state.h"
#include "app/end_on_signal.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "app/startup_window.h"
#include "keying/cw_keyer.h"
#include "keying/keyer_files.h"
#include "keying/voice_keying.h"
#include "keying/winkey_support.h"
#include "platform/caret_rest.h"
#include "platform/end_signals.h"
#include "platform/fonts.h"
#include "platform/log_format.h"
#include "platform/registry.h"
#include "radio/radio_control.h"
#include "reports/report_windows.h"
#include "spots/spots_subsystem.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before anything can write: a diagnostics line into a pipe whose
    // reader has gone must not end the program.
    platform::ignoreBrokenPipes();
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
    // The subsystems around the main window, each there for the whole run
    // and made before the main windows, which go first.
    reports::ReportWindows reports(state);
    keying::CwKeyer cwKeyer(state);
    keying::WinKeySupport winKey(state, [&cwKeyer] { return cwKeyer.cwSpeedText(); });
    keying::VoiceKeying voice(state);
    spots::SpotsSubsystem spots(state);
    radio::RadioControl radio(state);
    app::MainWindows mainWindows(state);
    app::wireProgram(mainWindows, {.voice = &voice,
                                   .cw = &cwKeyer,
                                   .winKey = &winKey,
                                   .rig = &radio,
                                   .spots = &spots,
                                   .reports = &reports});
    state.openMainWindow = [&mainWindows] { mainWindows.open(); };
    // Logout, shutdown, kill, Ctrl+C or a closed terminal: the key and PTT
    // lines go up, then the program ends as closing the main window ends it.
    app::endProgramOnSignals(endSignals, mainWindows.services(), state,
                             [&mainWindows] { return mainWindows.window(); });

    StartupWindow splash(state, app::UserFolderEnvironment::fromSystem());
    splash.onLoad();
    return QApplication::exec();
}
