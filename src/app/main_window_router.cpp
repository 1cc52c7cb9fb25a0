#include "app/main_window_router.h"

#include "app/app_state.h"
#include "app/main_window_base.h"

namespace app {

MainWindowRouter::MainWindowRouter(AppState& state) : m_state(state)
{
    setObjectName(QStringLiteral("MainWindowRouter"));
}

void MainWindowRouter::setMainWindow(MainWindowBase* window)
{
    if (window && window->kind() == contactlog::WindowKind::InState)
        setMainWindows(nullptr, window);
    else
        setMainWindows(window, nullptr);
}

void MainWindowRouter::setMainWindows(MainWindowBase* outOfState, MainWindowBase* inState)
{
    m_outOfState = outOfState;
    m_inState = inState;
}

MainWindowBase* MainWindowRouter::mainWindow() const
{
    return m_state.prefs.OutOfStateFlag != 0 ? m_outOfState.data() : m_inState.data();
}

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

void MainWindowRouter::layOutSpotDisplay()
{
    if (MainWindowBase* window = mainWindow())
        window->layOutSpotDisplay();
}

void MainWindowRouter::displayBandMapLabels()
{
    if (MainWindowBase* window = mainWindow())
        window->displayBandMapLabels();
}

}  // namespace app
