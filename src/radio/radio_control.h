#pragma once
// Rig control as the main window meets it (app::RigServices): one
// RadioControl owns the rig session (the port, the poll loop and tuning, for
// the whole run) and the rig interface window (created on first use, kept
// until the main window closes). It passes the session's readings on as its
// own signals, which app::wireProgram connects to the main window router;
// it opens the rig's windows for the main window's shortcuts and menus (the
// rig interface, the tune window, the privileges chart, which needs no
// rig), and ends the session when the main window closes or the program
// ends. DX spotting tunes the rig through changeFrequency, connected by the
// same wiring.

#include "app/main_window_services.h"
#include "radio/rig_interface_window.h"
#include "radio/rig_session.h"
#include "radio/rig_waits.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace app {
struct AppState;
}  // namespace app

namespace radio {

class TuneWindow;

class RadioControl final : public app::RigServices {
public:
    explicit RadioControl(app::AppState& state);
    ~RadioControl() override;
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
    /// first; a mode, or the sideband for the frequency when mode is empty
    /// (the mode it was to put is returned). Both do nothing while no rig
    /// is polled.
    void changeFrequency(float mhz) override;
    QString changeMode(float mhz, const QString& mode);

    // ----- app::RigServices ------------------------------------------------
    /// The main window's start: the rig interface's Test.
    void startRigPolling() override;
    /// Ctrl+R and Options > Rig Interface: shows the window modelessly.
    void showRigWindow() override;
    /// Ctrl+G: the tune and scan window, shown modally and discarded when
    /// it is hidden.
    void showTuneWindow() override;
    /// Ctrl+F and Band > Privileges: the chart, modal over the main window.
    void showPrivileges() override;
    /// The main window closes: the session ends (a locked rig's closing
    /// bytes, the port closed), then the window goes. A tune that waits
    /// finishes without sending anything further.
    void unloadRigWindow() override;
    /// File > Exit and the end signals: polling stops and the port closes
    /// at once, after a locked rig's closing bytes.
    void release() override;

    /// Shows a window modally until it is hidden; tests replace it.
    std::function<void(QDialog&)> runModal;
    /// The waits of tuning; tests replace them.
    void setWaits(std::unique_ptr<RigWaits> waits);

private:
    app::AppState& m_state;
    std::unique_ptr<RigWaits> m_waits;
    std::unique_ptr<RigSession> m_session;
    std::unique_ptr<RigInterfaceWindow> m_window;
    /// The tune window while it is shown.
    QPointer<TuneWindow> m_tuneWindow;
};

}  // namespace radio
