/*
 * Forwards each MainWindowServices call to the slot a subsystem filled. A call whose slot is empty
 * does nothing, and one that returns a value gives false, 0 or an empty string instead. Opening
 * and unloading windows look up a handler in a map keyed by the window, and a missing key is
 * skipped the same way. Release hooks run in the order they were added.
 */
#include "app/program_services.h"

namespace app {

namespace {

// Shared by the three map lookups. find on a const map never inserts, so a window no subsystem
// registered is simply skipped, and so is an entry that is present but holds an empty function.
template <typename Map, typename Key>
void runHandler(const Map& handlers, Key which, MainWindowBase& window)
{
    const auto it = handlers.find(which);
    if (it != handlers.end() && it->second)
        it->second(window);
}

}  // namespace

void ProgramServices::BlindKeyPhone(const QString& promptName)
{
    if (onBlindKeyPhone)
        onBlindKeyPhone(promptName);
}

// With no handler this reports false, as if no prompt were playing.
bool ProgramServices::wholePromptPlaying() const
{
    return onWholePromptPlaying ? onWholePromptPlaying() : false;
}

void ProgramServices::startRigPolling()
{
    if (onStartRigPolling)
        onStartRigPolling();
}

// The frequency is passed by reference, so the handler can change the caller's value; with no
// handler it stays as given.
void ProgramServices::ChangeFrequency(float& qChangeFreq)
{
    if (onChangeFrequency)
        onChangeFrequency(qChangeFreq);
}

void ProgramServices::ChangeMode(float qChangeFrequency, QString& ModeToChangeTo)
{
    if (onChangeMode)
        onChangeMode(qChangeFrequency, ModeToChangeTo);
}

void ProgramServices::SetBandMapScale(MainWindowBase& window)
{
    if (onSetBandMapScale)
        onSetBandMapScale(window);
}

void ProgramServices::DisplayBandMapLabels(MainWindowBase& window)
{
    if (onDisplayBandMapLabels)
        onDisplayBandMapLabels(window);
}

void ProgramServices::PacketResize(MainWindowBase& window)
{
    if (onPacketResize)
        onPacketResize(window);
}

void ProgramServices::spotListClicked(MainWindowBase& window)
{
    if (onSpotListClick)
        onSpotListClick(window);
}

void ProgramServices::spotLabelPressed(MainWindowBase& window, int Index, int Button)
{
    if (onSpotLabelMouseDown)
        onSpotLabelMouseDown(window, Index, Button);
}

void ProgramServices::editContact(MainWindowBase& window, int recordIndex)
{
    if (onEditContact)
        onEditContact(window, recordIndex);
}

void ProgramServices::unload(MainWindowBase& window, SatelliteWindow which)
{
    runHandler(unloaders, which, window);
}

void ProgramServices::open(MainWindowBase& window, MenuWindow which)
{
    runHandler(menuWindows, which, window);
}

void ProgramServices::open(MainWindowBase& window, ShortcutWindow which)
{
    runHandler(shortcutWindows, which, window);
}

void ProgramServices::FKeyCW(int& keyCode)
{
    if (onFKeyCW)
        onFKeyCW(keyCode);
}

void ProgramServices::FKeyPhone(int& keyCode)
{
    if (onFKeyPhone)
        onFKeyPhone(keyCode);
}

void ProgramServices::cwSpeedUp()
{
    if (onSpeedUp)
        onSpeedUp();
}

void ProgramServices::cwSpeedDown()
{
    if (onSpeedDown)
        onSpeedDown();
}

QString ProgramServices::cwSpeedText() const
{
    return onCwSpeedText ? onCwSpeedText() : QString();
}

void ProgramServices::LoopThroughCWBuffer()
{
    if (onLoopThroughCWBuffer)
        onLoopThroughCWBuffer();
}

void ProgramServices::stopCwRepeatTimer()
{
    if (onStopCwRepeatTimer)
        onStopCwRepeatTimer();
}

void ProgramServices::stopVoiceRepeatTimer()
{
    if (onStopVoiceRepeatTimer)
        onStopVoiceRepeatTimer();
}

bool ProgramServices::voicePlaying() const
{
    return onVoicePlaying ? onVoicePlaying() : false;
}

void ProgramServices::stopVoicePlayback()
{
    if (onStopVoicePlayback)
        onStopVoicePlayback();
}

// An empty slot reports status 0.
long ProgramServices::wk_getstatus()
{
    return onWkGetStatus ? onWkGetStatus() : 0;
}

void ProgramServices::wk_clearbuf()
{
    if (onWkClearBuf)
        onWkClearBuf();
}

void ProgramServices::wk_backspace()
{
    if (onWkBackspace)
        onWkBackspace();
}

// Runs every hook in list order and skips empty ones. An empty list does nothing, and a hook added
// twice runs twice.
void ProgramServices::releaseKeyingAndPorts()
{
    for (const auto& release : releaseHooks)
        if (release)
            release();
}

}  // namespace app
