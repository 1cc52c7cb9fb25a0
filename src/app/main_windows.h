#pragma once
// The hand-over from the setup window to the main window of the operator's
// location, which lives for the rest of the run, together with what it meets
// the subsystems by: their interfaces (MainWindowServices) and the router
// through which they reach it. app::wireProgram wires the subsystems to
// both.

#include "app/main_window_router.h"
#include "app/main_window_services.h"

#include <memory>

class MainWindowBase;

namespace app {

struct AppState;

class MainWindows {
public:
    explicit MainWindows(AppState& state);
    ~MainWindows();

    /// The state the main window is opened on.
    [[nodiscard]] AppState& state() const { return m_state; }

    /// What the main window asks of the other subsystems, there for the
    /// whole run; each subsystem left unplugged does nothing. Plugged
    /// before open() (app::wireProgram).
    [[nodiscard]] MainWindowServices& services() { return m_services; }

    /// Creates, loads and shows the out-of-state window when OutOfStateFlag
    /// is set and the in-state window otherwise, and hands it to the router.
    /// Called once.
    void open();

    /// The main window that open() created; null before. It stays after
    /// the router has let go of it, until the program ends (the end signals
    /// close it).
    [[nodiscard]] MainWindowBase* window() const { return m_window.get(); }

    /// The router to the main window, there for the whole run. It knows the
    /// window from open(), before the window starts rig polling, until the
    /// window's closing order unloads it.
    [[nodiscard]] MainWindowRouter& router() { return m_router; }

private:
    AppState& m_state;
    MainWindowServices m_services;
    MainWindowRouter m_router;
    std::unique_ptr<MainWindowBase> m_window;
};

}  // namespace app
