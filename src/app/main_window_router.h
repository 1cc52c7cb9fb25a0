#pragma once
// Where the rig session, DX spotting and the settings windows reach the main
// window, whichever of the two setup opened: each call goes on to the
// out-of-state main window when OutOfStateFlag is set and to the in-state
// one otherwise, the flag read afresh at every call. It is no window: the
// rig session's readings and the spot feed's spots and redraws are connected
// to it (directly, so every step runs inside the tick or the event that
// brought it), and the rig interface's and the spotting window's Done write
// the preferences through it.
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

    /// Writes the preferences file, whichever main window is open.
    void SavePref();
    /// The rig's frequency in MHz and its mode, for the main window's band
    /// and mode to follow.
    void followRigFrequency(float mhz);
    void followRigMode(const QString& mode);
    /// Lays out the spot list or the band map as the spotting window says.
    void PacketResize();
    /// Redraws the band map's spot labels.
    void DisplayBandMapLabels();

private:
    AppState& m_state;
    // Guarded: a window that goes first leaves nothing behind to call.
    QPointer<MainWindowBase> m_outOfState;
    QPointer<MainWindowBase> m_inState;
};

}  // namespace app
