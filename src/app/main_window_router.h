#pragma once
// The one way to the main window, whichever of the two setup opened: it
// names the main window that is open, and each call goes on to the
// out-of-state main window when OutOfStateFlag is set and to the in-state
// one otherwise, the flag read afresh at every call (setup opens the window
// by the same flag and nothing changes it afterwards). It is no window.
//
// app::wireProgram connects the rig's readings to it (directly, so every
// step runs inside the poll's tick), and hands each subsystem its view of
// the window it names (app/main_window_views.h). It knows the main window
// from setup's hand-over (MainWindows::open, before the window loads) until
// the main window's closing lets go of it; a call before or after has
// nowhere to go and is dropped, and every view is null then.

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindowBase;

namespace app {

struct AppState;

class MainWindowRouter : public QObject {
public:
    explicit MainWindowRouter(AppState& state);

    /// The main window setup opened, in its location's place (by its kind);
    /// null lets go of it.
    void setMainWindow(MainWindowBase* window);
    /// The two main windows; either may be null while it does not exist.
    void setMainWindows(MainWindowBase* outOfState, MainWindowBase* inState);

    /// The main window that calls go to now; null when it is missing.
    [[nodiscard]] MainWindowBase* mainWindow() const;

    /// The rig's frequency in MHz and its mode, for the main window's band
    /// and mode to follow.
    void followRigFrequency(float mhz);
    void followRigMode(const QString& mode);
    /// The main window lays out its spot display, and redraws its band
    /// map's spot labels, by asking DX spotting (which does both on its view
    /// of the window without the router).
    void layOutSpotDisplay();
    void displayBandMapLabels();

private:
    AppState& m_state;
    // Guarded: a window that goes first leaves nothing behind to call.
    QPointer<MainWindowBase> m_outOfState;
    QPointer<MainWindowBase> m_inState;
};

}  // namespace app
