#pragma once
// The one way to the main window: it holds the main window that is open,
// the one setup opened for the operator's location, and passes the rig's
// readings on to it. It is no window.
//
// app::wireProgram connects the rig's readings to it (directly, so every
// step runs inside the poll's tick), and hands each subsystem its view of
// the window it holds (app/main_window_views.h). It holds the main window
// from setup's hand-over (MainWindows::open, before the window loads) until
// the main window's closing lets go of it; a call before or after has
// nowhere to go and is dropped, and every view is null then.

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindowBase;

namespace app {

class MainWindowRouter : public QObject {
public:
    MainWindowRouter();

    /// The main window that is open; null lets go of it.
    void setMainWindow(MainWindowBase* window);

    /// The main window that calls go to now; null when there is none.
    [[nodiscard]] MainWindowBase* mainWindow() const;

    /// The rig's frequency in MHz and its mode, for the main window's band
    /// and mode to follow.
    void followRigFrequency(float mhz);
    void followRigMode(const QString& mode);

private:
    // Guarded: a window that goes first leaves nothing behind to call.
    QPointer<MainWindowBase> m_window;
};

}  // namespace app
