#include "keying/cw_keyer.h"

#include "app/app_state.h"
#include "keying/cw_window.h"
#include "keying/keyer_files.h"
#include "keying/winkey_driver.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace keying {

CwKeyer::CwKeyer(app::AppState& state) : m_state(state) {}

CwKeyer::~CwKeyer()
{
    // The keying state outlives the keyer: what the wiring put there for it
    // asks nothing of it from now on.
    m_state.keying.closePort.cwKeyingPort = nullptr;
    m_state.keying.endMessage.cwMessage = nullptr;
}

CwWindow& CwKeyer::window()
{
    if (!m_window) {
        m_window = std::make_unique<CwWindow>(m_state, [this] { return mainWindow(); });
        m_window->onLoad();
        // The settings chose the WinKey: its window loads now, reading the
        // speed box of this window, which is whole by now.
        if (m_window->keyLineWinKey->isChecked() && m_state.keying.winKey)
            m_state.keying.winKey->loadWindow();
    }
    return *m_window;
}

void CwKeyer::sendCwMessage(int keyCode) { window().sendCwMessage(keyCode); }

void CwKeyer::cwSpeedUp() { window().onSpeedUp(); }

void CwKeyer::cwSpeedDown() { window().onSpeedDown(); }

QString CwKeyer::cwSpeedText() { return window().speedBox->text(); }

void CwKeyer::sendCwBuffer() { window().sendCwBuffer(); }

void CwKeyer::stopCwRepeatTimer()
{
    if (CwWindow* w = existing())
        w->stopRepeatTimer();
}

void CwKeyer::showCwKeyer()
{
    CwWindow& w = window();
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.show();
    w.raise();
    w.activateWindow();
}

void CwKeyer::showCwSetup()
{
    CwWindow& w = window();
    w.runModal(w);
}

void CwKeyer::unloadCwWindow()
{
    if (!m_window)
        return;
    m_window->stopRepeatTimer();
    m_window->releaseLine();
    m_window->endKeyingThread();
    m_window->hide();
    // Closing from inside a handler of the window: it is still on the stack.
    m_window.release()->deleteLater();
}

void CwKeyer::closeKeyingPort()
{
    if (CwWindow* w = existing())
        w->releaseLine();
}

void CwKeyer::endCwMessage()
{
    if (CwWindow* w = existing())
        w->stopSendingAtOnce();
}

QStringList CwKeyer::readCwSettingsFile() { return readCwSettingsFileInto(m_state); }

void CwKeyer::release()
{
    if (CwWindow* w = existing()) {
        w->releaseLine();
        w->endKeyingThread();
    }
}

}  // namespace keying
