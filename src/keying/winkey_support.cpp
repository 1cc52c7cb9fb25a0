/*
 * Owns the WinKey link and the setup window, which is built on first need, and serves both the CW
 * window (WinKeyDriver) and the main window (app::WinKeyServices) from them. Calls that only touch
 * the keyer go straight to m_keyer. Showing, transmitting and speed display go through window(),
 * which builds and loads the window the first time. The closing paths hand off to the window when
 * it exists and otherwise close the port themselves; either way they clear WinKeyOpen in the
 * shared state.
 */
#include "keying/winkey_support.h"

#include "app/app_state.h"
#include "keying/winkey_window.h"
#include "platform/nested_loops.h"

#include <algorithm>

namespace keying {

WinKeySupport::WinKeySupport(app::AppState& state, std::function<QString()> cwSpeedText)
    : m_state(state), m_keyer(state.hardware), m_cwSpeedText(std::move(cwSpeedText))
{
}

WinKeySupport::~WinKeySupport()
{
    // The keying state outlives the support: what the wiring put there for
    // it asks nothing of it from now on.
    if (m_state.keying.winKey == this)
        m_state.keying.winKey = nullptr;
    m_state.keying.closePort.winKey = nullptr;
    // The window is destroyed first because it refers to m_keyer; the port is closed last.
    m_window.reset();
    m_keyer.closeKeyerPort();
}

WinKeyWindow& WinKeySupport::window()
{
    if (!m_window) {
        m_window = std::make_unique<WinKeyWindow>(m_state, m_keyer, [this] {
            // The lambda reads m_cwSpeedText each time it runs, so a later takeCwSpeedFrom still
            // takes effect. While it is empty, the setup speed from the shared state is used.
            return m_cwSpeedText ? m_cwSpeedText() : m_state.cwSettings.speed;
        });
        m_window->onLoad();
    }
    return *m_window;
}

void WinKeySupport::transmitToKeyer() { window().transmitToKeyer(); }

bool WinKeySupport::keyerSending()
{
    // Each of these three checks on its own makes the keyer count as not sending; the status is
    // read only when all three pass.
    if (m_state.keying.WinKeyOpen == 0 || !m_keyer.isOpen() || m_keyer.keyerLost())
        return false;
    return m_keyer.keyerStatus() > WinKeyIdle;
}

void WinKeySupport::clearKeyerBuffer() { m_keyer.clearKeyerBuffer(); }

void WinKeySupport::setKeyerSpeed(int wordsPerMinute)
{
    // The WinKey window's speed box shows the speed the keyer has.
    if (m_keyer.setKeyerSpeed(wordsPerMinute) && m_window)
        m_window->keyerSpeedChanged(std::clamp(wordsPerMinute, WinKeyMinWpm, WinKeyMaxWpm));
}

void WinKeySupport::loadWindow() { (void)window(); }

void WinKeySupport::showWindowModally()
{
    WinKeyWindow& w = window();
    if (w.runModal)
        w.runModal(w);
    else
        platform::execModal(w);
}

long WinKeySupport::keyerStatus() { return m_keyer.keyerStatus(); }

void WinKeySupport::keyerBackspace() { m_keyer.keyerBackspace(); }

void WinKeySupport::release() { closeKeyer(); }

void WinKeySupport::takeCwSpeedFrom(std::function<QString()> cwSpeedText) { m_cwSpeedText = std::move(cwSpeedText); }

void WinKeySupport::unloadWinKeyWindow()
{
    // The window's own unload hides it and closes the port; without a window there is only the
    // port to close.
    if (m_window)
        m_window->onUnload();
    else
        m_keyer.closeKeyerPort();
    m_state.keying.WinKeyOpen = 0;
}

void WinKeySupport::closeKeyer()
{
    if (m_window)
        m_window->onCloseClicked();
    else
        m_keyer.closeKeyerPort();
    m_state.keying.WinKeyOpen = 0;
}

}  // namespace keying
