#pragma once
// Voice keying as the main window meets it (app::VoiceKeyingServices): the
// voice keyer and voice navigation, each window made on first use and kept
// until the main window unloads it; the phone F-keys, Esc and the repeat,
// the field and "Dupe" prompts, Ctrl+P and the Voice Setup and Voice
// Navigation menu items, the closing and File > Exit; and what the other
// keyers and the setup window ask of it.

#include "app/main_window_services.h"

#include <QString>
#include <functional>
#include <memory>

namespace app {
struct AppState;
}  // namespace app
namespace platform {
class WavPlayer;
}

namespace keying {

class VoiceNavigationWindow;
class VoiceKeyerWindow;

class VoiceKeying final : public app::VoiceKeyingServices {
public:
    explicit VoiceKeying(app::AppState& state);
    ~VoiceKeying() override;
    VoiceKeying(const VoiceKeying&) = delete;
    VoiceKeying& operator=(const VoiceKeying&) = delete;

    VoiceKeyerWindow& phone();
    VoiceNavigationWindow& blind();
    [[nodiscard]] VoiceKeyerWindow* phoneIfLoaded() const { return m_phone.get(); }
    [[nodiscard]] VoiceNavigationWindow* blindIfLoaded() const { return m_blind.get(); }

    // ----- app::VoiceKeyingServices --------------------------------------
    void playNavigationPrompt(const QString& promptName) override;
    [[nodiscard]] bool wholePromptPlaying() const override;
    void playVoiceMessage(int keyCode) override;
    void stopVoiceRepeatTimer() override;
    [[nodiscard]] bool voicePlaying() const override;
    void stopVoicePlayback() override;
    void showVoiceKeyer() override;
    void showVoiceSetup() override;
    void showVoiceNavigation() override;
    void unloadVoiceKeyer() override;
    void unloadVoiceNavigation() override;
    /// Drops PTT, stops both players and closes the PTT port.
    void release() override;
    /// The CW keying port and the WinKey take the serial ports from the
    /// push-to-talk port before they open theirs.
    void closePttPort() override;
    /// A CW message about to be keyed ends the voice message first.
    void endVoiceMessage() override;
    [[nodiscard]] QStringList readVoiceSettingsFile() override;

    /// Runs on each window's player when the window is made (tests make
    /// them silent and give them a recorder).
    std::function<void(platform::WavPlayer&)> preparePlayer;

private:
    app::AppState& m_state;
    std::unique_ptr<VoiceKeyerWindow> m_phone;
    std::unique_ptr<VoiceNavigationWindow> m_blind;
};

}  // namespace keying
