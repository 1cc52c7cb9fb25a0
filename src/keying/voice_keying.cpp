/*
 * Holds the voice keyer and voice navigation windows, each made lazily by phone() or blind() and
 * kept until unloaded. Calls that play or show go through those makers and so create the window on
 * first use. Calls that query or stop use phoneIfLoaded() or blindIfLoaded() and do nothing when
 * no window exists yet. Unloading the keyer saves its boxes into the shared state, so a later
 * phone() refills from them.
 */
#include "keying/voice_keying.h"

#include "app/app_state.h"
#include "keying/keyer_files.h"
#include "keying/voice_navigation_window.h"
#include "keying/voice_keyer_window.h"

namespace keying {

VoiceKeying::VoiceKeying(app::AppState& state) : m_state(state) {}

VoiceKeying::~VoiceKeying()
{
    // The keying state outlives the windows: what the wiring put there for
    // them asks nothing of them from now on.
    m_state.keying.closePort.voicePttPort = nullptr;
    m_state.keying.endMessage.voiceMessage = nullptr;
    // The keyer goes first: its unload drops PTT and closes the PTT port before its settings are
    // saved and the window freed.
    unloadVoiceKeyer();
    unloadVoiceNavigation();
}

VoiceKeyerWindow& VoiceKeying::phone()
{
    if (!m_phone) {
        m_phone = std::make_unique<VoiceKeyerWindow>(m_state);
        // The player is prepared before fill() and onLoad(), so no use of it can come before
        // preparePlayer has run.
        if (preparePlayer)
            preparePlayer(m_phone->wavPlayer);
        m_phone->fill(m_state.phoneSettings);
        m_phone->onLoad();
    }
    return *m_phone;
}

VoiceNavigationWindow& VoiceKeying::blind()
{
    if (!m_blind) {
        m_blind = std::make_unique<VoiceNavigationWindow>(m_state);
        if (preparePlayer)
            preparePlayer(m_blind->wavPlayer);
        m_blind->onLoad();
    }
    return *m_blind;
}

void VoiceKeying::playNavigationPrompt(const QString& promptName) { blind().playNavigationPrompt(promptName); }

bool VoiceKeying::wholePromptPlaying() const
{
    const VoiceNavigationWindow* b = blindIfLoaded();
    return b && b->wholePromptPlaying();
}

void VoiceKeying::playVoiceMessage(int keyCode) { phone().playVoiceMessage(keyCode); }

void VoiceKeying::stopVoiceRepeatTimer()
{
    // Stopping never builds a window: with none loaded there is no repeat to stop.
    if (VoiceKeyerWindow* p = phoneIfLoaded())
        p->tmrRepeat.stop();
}

bool VoiceKeying::voicePlaying() const
{
    const VoiceKeyerWindow* p = phoneIfLoaded();
    // False while the keyer has never been made.
    return p && p->wavPlayer.mode() == platform::WavPlayer::ModePlaying;
}

void VoiceKeying::stopVoicePlayback()
{
    if (VoiceKeyerWindow* p = phoneIfLoaded())
        p->wavPlayer.stop();
}

void VoiceKeying::showVoiceKeyer() { phone().showModeless(); }

void VoiceKeying::showVoiceSetup() { phone().showModal(); }

void VoiceKeying::showVoiceNavigation() { blind().showModeless(); }

void VoiceKeying::unloadVoiceKeyer()
{
    if (!m_phone)
        return;
    m_phone->onUnload();
    // Should the window be wanted again, it comes back as the operator left it.
    m_state.phoneSettings = m_phone->settings();
    m_phone.reset();
}

void VoiceKeying::unloadVoiceNavigation()
{
    if (!m_blind)
        return;
    m_blind->onUnload();
    m_blind.reset();
}

void VoiceKeying::closePttPort()
{
    if (VoiceKeyerWindow* p = phoneIfLoaded())
        p->closePttPort();
}

void VoiceKeying::endVoiceMessage()
{
    if (VoiceKeyerWindow* p = phoneIfLoaded())
        p->endMessage();
}

QStringList VoiceKeying::readVoiceSettingsFile() { return readVoiceSettingsFileInto(m_state); }

void VoiceKeying::release()
{
    // Unlike unloadVoiceKeyer(), the windows stay loaded and their settings are not copied back.
    if (m_phone) {
        m_phone->releasePtt();
        m_phone->closePttPort();
    }
    if (m_blind)
        m_blind->wavPlayer.close();
}

}  // namespace keying
