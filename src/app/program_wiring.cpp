#include "app/program_wiring.h"

#include "app/app_state.h"
#include "app/end_on_signal.h"
#include "app/main_window_base.h"
#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/main_windows.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {

namespace {

/// A subsystem's view of the main window the router holds: null while it
/// holds none, and once the router itself is gone.
template <class View>
std::function<View*()> viewThrough(MainWindowRouter& router)
{
    return [router = QPointer<MainWindowRouter>(&router)]() -> View* {
        return router ? router->mainWindow() : nullptr;
    };
}

/// Direct, so that each step runs inside the tick or the event that brought
/// it, as the main window's own handlers would; and once, however often the
/// parts are wired.
constexpr auto DirectOnce = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);

}  // namespace

void wireProgram(AppState& state, MainWindowServices& services, MainWindowRouter& router, const ProgramParts& parts)
{
    VoiceKeyingServices* const voice = parts.voice;
    CwKeyingServices* const cw = parts.cw;
    WinKeyServices* const winKey = parts.winKey;
    RigServices* const rig = parts.rig;
    SpotServices* const spots = parts.spots;
    ReportServices* const reports = parts.reports;

    // What the main window asks: each subsystem through its own interface.
    if (voice)
        services.plug(*voice);
    if (cw)
        services.plug(*cw);
    if (winKey)
        services.plug(*winKey);
    if (rig)
        services.plug(*rig);
    if (spots)
        services.plug(*spots);
    if (reports)
        services.plug(*reports);

    // What each subsystem sees of the main window: its own view of the one
    // the router holds. A CW message's "!" logs the contact in it and its
    // text shows on its dialog line; the spot display draws each spot on it
    // and a clicked spot's call goes to its call box; the reports' dialogs
    // and the privileges chart open over it.
    if (cw)
        cw->reachMainWindowBy(viewThrough<CwMessageView>(router));
    if (spots)
        spots->reachMainWindowBy(viewThrough<SpotDisplayView>(router));
    if (reports)
        reports->reachMainWindowBy(viewThrough<ReportView>(router));
    if (rig)
        rig->reachMainWindowBy(viewThrough<ModalOwnerView>(router));

    // What the rig tells the main window: its readings, through the router;
    // the main window itself defers a band or mode while a contact is logged.
    if (rig) {
        QObject::connect(rig, &RigServices::frequencyRead, &router, &MainWindowRouter::followRigFrequency, DirectOnce);
        QObject::connect(rig, &RigServices::modeRead, &router, &MainWindowRouter::followRigMode, DirectOnce);
    }

    // What one subsystem asks of another: a clicked spot tunes the rig, and
    // the click goes on (the call to the call box) once the tune returns.
    if (spots && rig)
        QObject::connect(spots, &SpotServices::tuneRequested, rig, &RigServices::changeFrequency, DirectOnce);
    // The WinKey keys at the CW window's speed.
    if (winKey && cw)
        winKey->takeCwSpeedFrom([cw] { return cw->cwSpeedText(); });

    // The keyers share the serial ports and the transmitter: each closes
    // the others' ports before it opens its own, and ends the other's
    // message before it keys its own (keying::KeyingState). A keyer's
    // destructor empties its own places again.
    keying::KeyingState& keying = state.keying;
    if (cw) {
        keying.closePort.cwKeyingPort = [cw] { cw->closeKeyingPort(); };
        keying.endMessage.cwMessage = [cw] { cw->endCwMessage(); };
    }
    if (voice) {
        keying.closePort.voicePttPort = [voice] { voice->closePttPort(); };
        keying.endMessage.voiceMessage = [voice] { voice->endVoiceMessage(); };
    }
    if (winKey) {
        keying.closePort.winKey = [winKey] { winKey->closeKeyer(); };
        // The CW window's WinKey interface sends through it.
        keying.winKey = winKey->cwDriver();
    }

    // The setup window reads the keyers' settings files as it loads,
    // wave2.txt then cw.txt, knowing nothing of them.
    if (voice || cw)
        state.readKeyerSettings = [voice, cw] {
            QStringList problems;
            if (voice)
                problems << voice->readVoiceSettingsFile();
            if (cw)
                problems << cw->readCwSettingsFile();
            return problems;
        };
}

void wireProgram(MainWindows& windows, const ProgramParts& parts)
{
    AppState& state = windows.state();
    wireProgram(state, windows.services(), windows.router(), parts);

    // The setup window's Done opens the main window of the operator's
    // location, which hands itself to the router before it loads.
    state.openMainWindow = [&windows] { windows.open(); };

    // The program ends by leaving its event loop; an end signal first ends
    // it as closing the main window does (or at once, before one is open).
    if (parts.application)
        state.endProgram = [] { QCoreApplication::exit(0); };
    if (parts.endSignals)
        endProgramOnSignals(*parts.endSignals, windows.services(), state, [&windows] { return windows.window(); });
}

}  // namespace app
