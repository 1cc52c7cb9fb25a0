#include "radio/radio_control.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "radio/privileges_window.h"
#include "radio/tune_window.h"
#include "platform/nested_loops.h"

#include <QMainWindow>

namespace radio {

RadioControl::RadioControl(app::AppState& state)
    : m_state(state),
      m_waits(std::make_unique<RigWaits>()),
      m_session(std::make_unique<RigSession>(state, *m_waits))
{
    // The session's readings are the rig control's: passed on directly, so
    // that whoever takes them does so inside the poll's tick.
    connect(m_session.get(), &RigSession::frequencyRead, this, &RigServices::frequencyRead, Qt::DirectConnection);
    connect(m_session.get(), &RigSession::modeRead, this, &RigServices::modeRead, Qt::DirectConnection);
}

RadioControl::~RadioControl()
{
    // The window shows the session: it goes first.
    m_window.reset();
    m_session.reset();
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

void RadioControl::changeFrequency(float mhz)
{
    (void)rigWindow();
    m_session->changeFrequency(mhz);
}

QString RadioControl::changeMode(float mhz, const QString& mode)
{
    (void)rigWindow();
    return m_session->changeMode(mhz, mode);
}

void RadioControl::startRigPolling() { rigWindow().onTestClicked(); }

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
    links.changeFrequency = [this](float mhz) { changeFrequency(mhz); };
    // The tune window's mode buttons name their mode: no sideband is looked up.
    links.changeMode = [this](const QString& mode) { (void)changeMode(0, mode); };
    TuneWindow tune(m_state, std::move(links));
    m_tuneWindow = &tune;
    tune.onLoad();
    if (runModal)
        runModal(tune);
    else
        platform::execModal(tune);
}

void RadioControl::showPrivileges()
{
    app::ModalOwnerView* window = mainWindow();
    if (!window)
        return;
    PrivilegesWindow::showModal(m_state, &window->widget(), [window](QDialog& d) { window->showModally(d); });
    window->widget().activateWindow();
}

}  // namespace radio
