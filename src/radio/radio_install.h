#pragma once
// Rig control's place in the program: one RadioControl owns the rig session
// (the port, the poll loop and tuning, for the whole run) and the rig
// interface window (created on first use, kept until the main window
// closes), and is what other windows call to tune the rig. It connects the
// session's readings once to the main window router, which hands them to
// the main window that is open. installRadio plugs it into the main windows' seam: rig polling at
// start-up, Ctrl+R and Options > Rig Interface, the closing of the main
// window and File > Exit; and the privileges chart (Ctrl+F, Band >
// Privileges).
//
// Tuning from elsewhere: windows of this folder call
// RadioControl::ChangeFrequency / ChangeMode; windows of other subsystems
// go through app::MainWindowServices::ChangeFrequency / ChangeMode, which
// installRadio routes here.

#include "radio/rig_interface_window.h"
#include "radio/rig_session.h"
#include "radio/rig_waits.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace app {
struct AppState;
class MainWindowRouter;
class MainWindows;
class ProgramServices;
}  // namespace app

namespace radio {

class TuneWindow;

class RadioControl {
public:
    /// router must outlive the control's windows; the readings' connection
    /// ends with whichever of the two goes first.
    RadioControl(app::AppState& state, app::MainWindowRouter& router);
    ~RadioControl();
    RadioControl(const RadioControl&) = delete;
    RadioControl& operator=(const RadioControl&) = delete;

    /// The rig interface window, created and loaded on first use (loading
    /// reads RigCntrl.txt and the band plan; it does not start polling).
    RigInterfaceWindow& rigWindow();
    /// The window when it exists, else null.
    [[nodiscard]] RigInterfaceWindow* loadedRigWindow() const { return m_window.get(); }
    /// The rig session, there for the whole run.
    [[nodiscard]] RigSession& session() { return *m_session; }

    /// The tuning operations (see RigSession), made once the rig interface
    /// window is loaded: a frequency in MHz, put in the band plan's sideband
    /// first; a mode, or the sideband for the frequency when mode is empty.
    /// Both do nothing while no rig is polled.
    void ChangeFrequency(float& qChangeFreq);
    void ChangeMode(float qChangeFrequency, QString& ModeToChangeTo);

    /// The main window's start: the rig interface's Test.
    void startPolling();
    /// Ctrl+R and Options > Rig Interface: shows the window modelessly.
    void showRigWindow();
    /// The main window closes: the session ends (the rig's closing bytes,
    /// the port closed), then the window goes. A tune that waits finishes
    /// without sending anything further.
    void unloadRigWindow();
    /// File > Exit and the end signals: polling stops and the port closes
    /// at once, after the rig's closing bytes.
    void release();

    /// Ctrl+G: the tune and scan window, shown modally and discarded when
    /// it is hidden.
    void showTuneWindow();

    /// Shows a window modally until it is hidden; tests replace it.
    std::function<void(QDialog&)> runModal;
    /// The waits of tuning; tests replace them.
    void setWaits(std::unique_ptr<RigWaits> waits);

private:
    /// The session's frequency and mode go to the main window.
    void connectReadings();

    app::AppState& m_state;
    app::MainWindowRouter& m_router;
    std::unique_ptr<RigWaits> m_waits;
    std::unique_ptr<RigSession> m_session;
    std::unique_ptr<RigInterfaceWindow> m_window;
    /// The tune window while it is shown.
    QPointer<TuneWindow> m_tuneWindow;
};

/// Creates the program's RadioControl and fills the main windows' slots
/// with it; the services keep it alive.
std::shared_ptr<RadioControl> installRadio(app::ProgramServices& services, app::AppState& state,
                                           app::MainWindows& mainWindows);

}  // namespace radio
