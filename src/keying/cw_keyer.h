#pragma once
// CW keying as the main window meets it (app::CwKeyingServices): the
// function keys, the speed arrows, keyboard CW, the repeat stop, the CW
// window's shortcut, menu item and unloading, and the release of the key
// line on Exit; what the other keyers and the setup window ask of it. The CW
// window logs a contact at a message's "!" in its view of the main window,
// which the wiring hands over.

#include "app/main_window_services.h"

#include <memory>

class CwWindow;

namespace app {
struct AppState;
}  // namespace app

namespace keying {

/// The CW window, created hidden at its first use from the settings the
/// setup window read, and kept until the main window unloads it.
class CwKeyer final : public app::CwKeyingServices {
public:
    explicit CwKeyer(app::AppState& state);
    ~CwKeyer() override;
    CwKeyer(const CwKeyer&) = delete;
    CwKeyer& operator=(const CwKeyer&) = delete;

    CwWindow& window();
    [[nodiscard]] CwWindow* existing() const { return m_window.get(); }

    // ----- app::CwKeyingServices -----------------------------------------
    void sendCwMessage(int keyCode) override;
    void cwSpeedUp() override;
    void cwSpeedDown() override;
    [[nodiscard]] QString cwSpeedText() override;
    void sendCwBuffer() override;
    void stopCwRepeatTimer() override;
    void showCwKeyer() override;
    void showCwSetup() override;
    /// Key line up, port closed, repeat stopped, window discarded.
    void unloadCwWindow() override;
    /// The program is ending: the line goes up and the keying thread ends
    /// before the program does.
    void release() override;
    /// The voice keyer or the WinKey takes the serial ports.
    void closeKeyingPort() override;
    /// A voice message about to go out ends the CW message first, as Esc
    /// would, and the character being keyed with it: the transmitter is the
    /// voice keyer's from now on.
    void endCwMessage() override;
    [[nodiscard]] QStringList readCwSettingsFile() override;

private:
    app::AppState& m_state;
    std::unique_ptr<CwWindow> m_window;
};

}  // namespace keying
