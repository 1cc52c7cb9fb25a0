#include "keying/cw_sender.h"

#include "keying/winkey_driver.h"

namespace keying {

namespace {
template <typename F, typename... A>
void call(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}
}  // namespace

void CwSender::sendCwMessage(int keyCode)
{
    m_state.CWSendBuffer.clear();
    if (m_state.CWKeyingOption != 0) {
        const int index = messageIndexForKey(keyCode);
        const QString text = (index >= 0 && m_hooks.message) ? m_hooks.message(index) : QString();
        if (keyCode == 112 && m_hooks.repeatSeconds && m_hooks.repeatSeconds() > 0)
            m_state.CWRepeatArmed = 1;
        if (!text.isEmpty()) {
            MacroValues values = m_hooks.macroValues ? m_hooks.macroValues() : MacroValues{};
            m_state.CWSendBuffer += expandCwMacros(text, values);
            call(m_hooks.messageStarts);
            m_newMessage = true;
            sendCwBuffer();
            m_newMessage = false;
        }
    }
    call(m_hooks.letEventsRun);
}

void CwSender::stopSending()
{
    m_state.CWRepeatArmed = 0;
    if (m_state.CWKeyingOption == WinKeyOption && m_state.WinKeyOpen != 0 && m_state.winKey &&
        m_state.winKey->keyerSending())
        m_state.winKey->clearKeyerBuffer();
    m_state.CWSendBuffer.clear();
}

void CwSender::sendCwBuffer()
{
    // Once the program is ending nothing is keyed: a repeat tick, a typed
    // key or a paste still waiting in the event queue finds the sender shut.
    if (m_state.programEnding) {
        m_state.CWSendBuffer.clear();
        return;
    }
    if (!m_state.CWSendBuffer.isEmpty() && m_state.CWKeyingOption != 0)
        call(m_hooks.takeTransmitter);
    if (m_state.CWKeyingOption == WinKeyOption)
        winKeyPath();
    else
        startSendingOnALine();
}

void CwSender::winKeyPath()
{
    // The keyer takes the whole message at once, so a "!" logs before any
    // of it goes out.
    if (m_state.CWSendBuffer.contains(QLatin1Char('!')))
        call(m_hooks.logStep);
    if (m_state.winKey)
        m_state.winKey->transmitToKeyer();
    else
        m_state.CWSendBuffer.clear();
    if (m_state.CWRepeatArmed == 1)
        call(m_hooks.startRepeatWhenKeyerDone);
}

bool CwSender::stopping() const
{
    return m_state.programEnding || (m_hooks.stopRequested && m_hooks.stopRequested());
}

void CwSender::startSendingOnALine()
{
    if (m_sending) {
        // The sending under way takes the text up. A new message sets the
        // line up afresh (a port that failed is tried and reported again,
        // once for this message); a line that names no port ends it.
        if (m_newMessage && m_hooks.startKeying && !m_hooks.startKeying())
            m_state.CWSendBuffer.clear();
        return;
    }
    m_sending = true;
    call(m_hooks.messageStarts);
    m_state.CWSendingFlag = 1;
    keepKeying();
}

void CwSender::keepKeying()
{
    if (stopping())
        m_state.CWSendBuffer.clear();
    if (!m_state.CWSendBuffer.isEmpty() && m_hooks.startKeying && m_hooks.startKeying())
        return;
    // Nothing to key, or no line to key it on: what is left is dropped, as
    // the keying would have dropped it character by character.
    m_state.CWSendBuffer.clear();
    endSending();
}

void CwSender::onCharacterKeyed()
{
    if (!m_sending)
        return;
    if (stopping())
        m_state.CWSendBuffer.clear();
    if (m_hooks.mirrorOn && m_hooks.mirrorOn())
        call(m_hooks.setDialog, m_state.CWSendBuffer.text());
}

void CwSender::onKeyingDrained()
{
    if (!m_sending)
        return;
    // Typed or put in the buffer after the thread had found it empty, and
    // before this report came: it goes out in this sending.
    if (!m_state.CWSendBuffer.isEmpty() && !stopping()) {
        keepKeying();
        return;
    }
    endSending();
}

void CwSender::endSending()
{
    if (m_state.CWRepeatArmed == 1)
        call(m_hooks.startRepeatTimer);
    m_state.CWSendingFlag = 0;
    m_sending = false;
    if (m_hooks.mirrorOn && m_hooks.mirrorOn()) {
        call(m_hooks.setDialog, m_state.KeyboardCWMode == 1
                                    ? QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.")
                                    : QString());
    }
    call(m_hooks.sendingEnded);
}

}  // namespace keying
