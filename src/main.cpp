// The contest logger's start: the platform services, the shared state and
// the start-up window, then the event loop.

#include "app/app_state.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "app/startup_window.h"
#include "keying/cw_keyer.h"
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
    // The parts of the program, each there for the whole run: the
    // subsystems around the main window, then the main windows, which go
    // first. Each knows only itself; wireProgram connects them.
    reports::ReportWindows reports(state);
    keying::CwKeyer cwKeyer(state);
    keying::WinKeySupport winKey(state);
    keying::VoiceKeying voice(state);
    spots::SpotsSubsystem spots(state);
    radio::RadioControl radio(state);
    app::MainWindows mainWindows(state);
    app::wireProgram(mainWindows, {.voice = &voice,
                                   .cw = &cwKeyer,
                                   .winKey = &winKey,
                                   .rig = &radio,
                                   .spots = &spots,
                                   .reports = &reports,
                                   .application = &application,
                                   .endSignals = &endSignals});

    StartupWindow splash(state, app::UserFolderEnvironment::fromSystem());
    splash.onLoad();
    return QApplication::exec();
}
