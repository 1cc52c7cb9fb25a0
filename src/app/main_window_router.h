#pragma once
// The one way the subsystems reach the main window, whichever of the two
// setup opened: each call goes on to the out-of-state main window when
// OutOfStateFlag is set and to the in-state one otherwise, the flag read
// afresh at every call. It is no window: app::wireProgram connects the rig's
// readings and DX spotting's redraws and layout to it (directly, so every
// step runs inside the tick or the event that brought it), and hands its
// mainWindow() to the subsystems that draw on the main window or log
// through it (the spot display, the CW window's "!").
//
// MainWindows owns it for the whole run. It knows the main window from
// setup's hand-over until the main window's closing unloads it; a call
// before or after has nowhere to go and is dropped.

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindowBase;

namespace app {

struct AppState;

class MainWindowRouter : public QObject {
public:
    explicit MainWindowRouter(AppState& state);

    /// The two main windows; either may be null while it does not exist.
    void setMainWindows(MainWindowBase* outOfState, MainWindowBase* inState);

    /// The main window that calls go to now; null when it is missing.
    [[nodiscard]] MainWindowBase* mainWindow() const;

    /// The rig's frequency in MHz and its mode, for the main window's band
    /// and mode to follow.
    void followRigFrequency(float mhz);
    void followRigMode(const QString& mode);
    /// Lays out the spot list or the band map as the spotting window says.
    void layOutSpotDisplay();
    /// Redraws the band map's spot labels.
    void displayBandMapLabels();

private:
    AppState& m_state;
    // Guarded: a window that goes first leaves nothing behind to call.
    QPointer<MainWindowBase> m_outOfState;
    QPointer<MainWindowBase> m_inState;
};

}  // namespace app
