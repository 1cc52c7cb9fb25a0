#pragma once
// The WinKey keyer in the program: the CW window's WinKey interface (the
// sender, the speed, loading and showing the WinKey window), and the WinKey
// as the main window meets it (app::WinKeyServices): its Esc and Backspace
// and status reads, the window's unloading when the main window closes, and
// the keyer's closing on Exit; and the other keyers taking the port. The
// wiring installs it as the CW window's WinKey interface.

#include "app/main_window_services.h"
#include "keying/winkey_driver.h"
#include "keying/winkey_link.h"

#include <functional>
#include <memory>

class WinKeyWindow;

namespace app {
struct AppState;
}  // namespace app

namespace keying {

/// The WinKey window, created hidden at its first use, and the driver of
/// the keyer it opens; both live until the program ends.
class WinKeySupport final : public WinKeyDriver, public app::WinKeyServices {
public:
    /// cwSpeedText gives the text of the CW window's speed box (the wiring
    /// gives it by takeCwSpeedFrom); without it the speed is the one the
    /// setup window read.
    WinKeySupport(app::AppState& state, std::function<QString()> cwSpeedText = {});
    WinKeySupport(const WinKeySupport&) = delete;
    WinKeySupport& operator=(const WinKeySupport&) = delete;
    ~WinKeySupport() override;

    // ----- the CW window's side (WinKeyDriver) --------------------------
    void transmitToKeyer() override;
    bool keyerSending() override;
    /// Empties the keyer's buffer: the CW window's and the main window's
    /// Esc alike (WinKeyDriver and app::WinKeyServices).
    void clearKeyerBuffer() override;
    void setKeyerSpeed(int wordsPerMinute) override;
    /// Loads the window, hidden, when it is not loaded yet.
    void loadWindow() override;
    void showWindowModally() override;

    /// The window, created and loaded when it does not exist yet.
    WinKeyWindow& window();
    [[nodiscard]] WinKeyWindow* existing() const { return m_window.get(); }
    WinKeyLink& keyer() { return m_keyer; }

    // ----- app::WinKeyServices -------------------------------------------
    [[nodiscard]] long keyerStatus() override;
    void keyerBackspace() override;
    /// The main window closes: the window unloads and closes the keyer.
    void unloadWinKeyWindow() override;
    /// Exit and the end signals: the keyer is closed.
    void release() override;
    [[nodiscard]] WinKeyDriver* cwDriver() override { return this; }
    /// Exit, or another keyer taking the port: the keyer is closed.
    void closeKeyer() override;
    void takeCwSpeedFrom(std::function<QString()> cwSpeedText) override;

private:
    app::AppState& m_state;
    WinKeyLink m_keyer;
    std::function<QString()> m_cwSpeedText;
    std::unique_ptr<WinKeyWindow> m_window;
};

}  // namespace keying
