#include "radio/radio_install.h"

#include "app/app_state.h"
#include "app/main_window_router.h"
#include "app/main_windows.h"
#include "app/main_window_base.h"
#include "app/program_services.h"
#include "radio/privileges_window.h"
#include "radio/tune_window.h"
#include "platform/nested_loops.h"

namespace radio {

RadioControl::RadioControl(app::AppState& state, app::MainWindowRouter& router)
    : m_state(state),
      m_router(router),
      m_waits(std::make_unique<RigWaits>()),
      m_session(std::make_unique<RigSession>(state, *m_waits))
{
    connectReadings();
}

RadioControl::~RadioControl()
{
    // The window shows the session: it goes first.
    m_window.reset();
    m_session.reset();
}

void RadioControl::connectReadings()
{
    // Direct: the main window's band and mode follow inside the poll's tick,
    // as its own menu handlers would, and it defers them itself while a
    // contact is being logged. A reading that comes while no main window
    // is open has nowhere to go: the router drops it.
    QObject::connect(m_session.get(), &RigSession::frequencyRead, &m_router,
                     &app::MainWindowRouter::followRigFrequency, Qt::DirectConnection);
    QObject::connect(m_session.get(), &RigSession::modeRead, &m_router, &app::MainWindowRouter::followRigMode,
                     Qt::DirectConnection);
}

void RadioControl::setWaits(std::unique_ptr<RigWaits> waits)
{
    m_session->setWaits(*waits);
    m_waits = std::move(waits);
}

RigInterfaceWindow& RadioControl::rigWindow()
{
    if (!m_window) {
        RigWindowLinks links;
        links.router = &m_router;
        links.runModal = [this](QDialog& d) {
            if (runModal)
                runModal(d);
            else
                platform::execModal(d);
        };
        m_window = std::make_unique<RigInterfaceWindow>(m_state, *m_session, std::move(links));
        m_window->onLoad();
    }
    return *m_window;
}

void RadioControl::ChangeFrequency(float& qChangeFreq)
{
    (void)rigWindow();
    m_session->ChangeFrequency(qChangeFreq);
}

void RadioControl::ChangeMode(float qChangeFrequency, QString& ModeToChangeTo)
{
    (void)rigWindow();
    m_session->ChangeMode(qChangeFrequency, ModeToChangeTo);
}

void RadioControl::startPolling() { rigWindow().onTestClicked(); }

void RadioControl::showRigWindow()
{
    RigInterfaceWindow& w = rigWindow();
    w.show();
    // The window has no minimise box of its own, but a window manager may
    // add one: a minimised window comes back here, or it would be lost.
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.raise();
    w.activateWindow();
}

void RadioControl::unloadRigWindow()
{
    // A tune that waits runs in the session, which stays: the window can go.
    m_session->shutDown();
    m_window.reset();
}

void RadioControl::release()
{
    if (m_tuneWindow)
        m_tuneWindow->stopScan();
    m_session->shutDown();
    if (m_window)
        m_window->hide();
}

void RadioControl::showTuneWindow()
{
    RigTuneLinks links;
    links.ChangeFrequency = [this](float& mhz) { ChangeFrequency(mhz); };
    links.ChangeMode = [this](float mhz, QString& mode) { ChangeMode(mhz, mode); };
    TuneWindow tune(m_state, std::move(links));
    m_tuneWindow = &tune;
    tune.onLoad();
    if (runModal)
        runModal(tune);
    else
        platform::execModal(tune);
}

std::shared_ptr<RadioControl> installRadio(app::ProgramServices& services, app::AppState& state,
                                           app::MainWindows& mainWindows)
{
    auto radio = std::make_shared<RadioControl>(state, mainWindows.router());
    services.onStartRigPolling = [radio] { radio->startPolling(); };
    services.onChangeFrequency = [radio](float& mhz) { radio->ChangeFrequency(mhz); };
    services.onChangeMode = [radio](float mhz, QString& mode) { radio->ChangeMode(mhz, mode); };
    const auto show = [radio](MainWindowBase&) { radio->showRigWindow(); };
    services.shortcutWindows[app::ShortcutWindow::RigInterface] = show;
    services.menuWindows[app::MenuWindow::RigInterface] = show;
    services.shortcutWindows[app::ShortcutWindow::RigTune] = [radio](MainWindowBase&) { radio->showTuneWindow(); };
    services.unloaders[app::SatelliteWindow::RigInterfaceWindow] = [radio](MainWindowBase&) {
        radio->unloadRigWindow();
    };
    services.releaseHooks.push_back([radio] { radio->release(); });
    // The privileges chart needs no rig: it only reads the band plan.
    const auto privileges = [&state](MainWindowBase& window) {
        PrivilegesWindow::showModal(state, &window, [&window](QDialog& d) {
            if (window.runModal)
                window.runModal(d);
            else
                platform::execModal(d);
        });
        window.activateWindow();
    };
    services.shortcutWindows[app::ShortcutWindow::Privileges] = privileges;
    services.menuWindows[app::MenuWindow::Privileges] = privileges;
    return radio;
}

}  // namespace radio
