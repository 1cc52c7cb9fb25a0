#include "app/program_wiring.h"

#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/main_windows.h"

#include <QPointer>

namespace app {

void wireProgram(MainWindows& windows, const ProgramParts& parts)
{
    // What the main window asks: each subsystem through its own interface.
    MainWindowServices& services = windows.services();
    if (parts.voice)
        services.plug(*parts.voice);
    if (parts.cw)
        services.plug(*parts.cw);
    if (parts.winKey)
        services.plug(*parts.winKey);
    if (parts.rig)
        services.plug(*parts.rig);
    if (parts.spots)
        services.plug(*parts.spots);
    if (parts.reports)
        services.plug(*parts.reports);

    // How the subsystems reach the main window: through the router, which
    // hands each call to the main window that is open (out-of-state or
    // in-state, as setup opened it) and drops it while none is. Every
    // connection is direct: each step runs inside the poll's tick or the
    // event that brought it, as the main window's own handlers would, and
    // the main window itself defers a band or mode while a contact is logged.
    MainWindowRouter& router = windows.router();
    const auto openMainWindow = [router = QPointer<MainWindowRouter>(&router)] {
        return router ? router->mainWindow() : nullptr;
    };
    if (parts.rig) {
        QObject::connect(parts.rig, &RigServices::frequencyRead, &router, &MainWindowRouter::followRigFrequency,
                         Qt::DirectConnection);
        QObject::connect(parts.rig, &RigServices::modeRead, &router, &MainWindowRouter::followRigMode,
                         Qt::DirectConnection);
    }
    if (parts.spots) {
        QObject::connect(parts.spots, &SpotServices::bandMapRedrawDue, &router,
                         &MainWindowRouter::displayBandMapLabels, Qt::DirectConnection);
        QObject::connect(parts.spots, &SpotServices::displayChosen, &router, &MainWindowRouter::layOutSpotDisplay,
                         Qt::DirectConnection);
        // The spot display draws each spot on it, and a clicked spot's call
        // goes to its call box.
        parts.spots->reachMainWindowBy(openMainWindow);
    }
    // A CW message's "!" logs the contact in it, and the message's text
    // shows on its dialog line.
    if (parts.cw)
        parts.cw->reachMainWindowBy(openMainWindow);

    // What one subsystem asks of another: a clicked spot tunes the rig, and
    // the click goes on (the call to the call box) once the tune returns.
    if (parts.spots && parts.rig)
        QObject::connect(parts.spots, &SpotServices::tuneRequested, parts.rig, &RigServices::changeFrequency,
                         Qt::DirectConnection);
}

}  // namespace app
