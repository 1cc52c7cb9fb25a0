/*
 * WinKeySupport owns the keyer object built on state.hardware and creates the WinKey window on
 * first use; each call forwards either to that window or to the keyer. installWinKey makes one
 * shared instance and stores its raw pointer in state.keying.winKey. The status, clear and
 * backspace callbacks hold it by shared pointer. The port-close and release hooks hold only a weak
 * pointer and do nothing once it is gone. unload and closeKeyer go through the window when it
 * exists, otherwise close the keyer directly, and both set WinKeyOpen to 0.
 */
#include "keying/winkey_install.h"

#include "app/app_state.h"
#include "app/main_window_services.h"
#include "app/program_services.h"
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
    // The window holds a reference to m_keyer, so it is destroyed while the keyer still exists,
    // and the keyer is closed only afterwards.
    m_window.reset();
    m_keyer.wk_close();
}

WinKeyWindow& WinKeySupport::window()
{
    if (!m_window) {
        m_window = std::make_unique<WinKeyWindow>(m_state, m_keyer, m_cwSpeedText);
        m_window->onLoad();
    }
    return *m_window;
}

void WinKeySupport::WKTransmit() { window().WKTransmit(); }

bool WinKeySupport::keyerSending()
{
    // A closed, lost or never-opened keyer reports not sending without being asked, so a caller
    // waiting for the end cannot hang.
    if (m_state.keying.WinKeyOpen == 0 || !m_keyer.isOpen() || m_keyer.keyerLost())
        return false;
    return m_keyer.wk_getstatus() > WinKeyIdle;
}

void WinKeySupport::wk_clearbuf() { m_keyer.wk_clearbuf(); }

void WinKeySupport::wk_wpm(int wordsPerMinute)
{
    // The WinKey window's speed box shows the speed the keyer has.
    if (m_keyer.wk_wpm(wordsPerMinute) && m_window)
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

void WinKeySupport::unload()
{
    if (m_window)
        m_window->onUnload();
    else
        m_keyer.wk_close();
    m_state.keying.WinKeyOpen = 0;
}

void WinKeySupport::closeKeyer()
{
    if (m_window)
        m_window->onCloseClicked();
    else
        m_keyer.wk_close();
    m_state.keying.WinKeyOpen = 0;
}

void installWinKey(app::ProgramServices& services, app::AppState& state, app::MainWindows& windows)
{
    (void)windows;
    (void)installWinKey(services, state);
}

std::shared_ptr<WinKeySupport> installWinKey(app::ProgramServices& services, app::AppState& state)
{
    // The lambda captures services and state by reference, so both must outlive the support that
    // keeps it.
    auto speed = [&services, &state] {
        // Without a CW window the speed is the one the setup window read.
        return services.onCwSpeedText ? services.cwSpeedText() : state.cwSettings.speed;
    };
    auto support = std::make_shared<WinKeySupport>(state, speed);
    std::weak_ptr<WinKeySupport> weak = support;
    state.keying.winKey = support.get();
    state.keying.closePort.winKey = [weak] {
        if (auto s = weak.lock())
            s->closeKeyer();
    };
    services.onWkGetStatus = [support] { return support->keyer().wk_getstatus(); };
    services.onWkClearBuf = [support] { support->keyer().wk_clearbuf(); };
    services.onWkBackspace = [support] { support->keyer().wk_backspace(); };
    services.unloaders[app::SatelliteWindow::WinKeyWindow] = [support](MainWindowBase&) { support->unload(); };
    services.releaseHooks.push_back([weak] {
        if (auto s = weak.lock())
            s->closeKeyer();
    });
    return support;
}

}  // namespace keying
