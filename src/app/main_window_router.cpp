/*
 * Keeps a guarded pointer to the open main window and passes the rig's frequency and mode readings
 * on to it.
 */
#include "app/main_window_router.h"

#include "app/main_window_base.h"

namespace app {

MainWindowRouter::MainWindowRouter() { setObjectName(QStringLiteral("MainWindowRouter")); }

void MainWindowRouter::setMainWindow(MainWindowBase* window) { m_window = window; }

MainWindowBase* MainWindowRouter::mainWindow() const { return m_window.data(); }

// A reading that arrives while no window is held, or after the held window was destroyed, is
// dropped without effect.
void MainWindowRouter::followRigFrequency(float mhz)
{
    if (MainWindowBase* window = mainWindow())
        window->followRigFrequency(mhz);
}

void MainWindowRouter::followRigMode(const QString& mode)
{
    if (MainWindowBase* window = mainWindow())
        window->followRigMode(mode);
}

}  // namespace app
