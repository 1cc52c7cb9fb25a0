#pragma once
// The CW sender: a function key's message into the shared send buffer
// (sendCwMessage), and the sending of the buffer (sendCwBuffer): character
// by character by the keying thread on a serial or parallel line, or all at
// once to the WinKey keyer.
//
// On a line the sender runs on the window's thread but loops nowhere: it
// starts the keying thread and returns, and the thread's reports (each
// character keyed, the buffer drained) come back as events of the window's
// thread, which mirror the text and, at the end, run the end steps. Between
// the start and the end steps CWSendingFlag is 1; text added to the buffer
// meanwhile (keyboard CW, a new message) goes out in the same sending. A
// new message asked for meanwhile (a function key, the Test button) replaces
// the buffer and goes out from the next character boundary: the old
// remainder is dropped and the flag drops to 0 once, at the very end.
//
// The sender knows no window: what it reads and does outside the keying
// state comes through its hooks, which the CW window fills.

#include "keying/cw_macros.h"
#include "app/keying_state.h"

#include <QString>
#include <functional>

namespace keying {

struct CwSenderHooks {
    /// The text of message box 0 to 10 (F1 to F9, F10, F11).
    std::function<QString(int index)> message;
    /// The F1 repeat pause in seconds (0 when the box holds no number).
    std::function<double()> repeatSeconds;
    /// The wildcards' values, read when a message is expanded.
    std::function<MacroValues()> macroValues;
    /// Sets up the line and the keying settings and starts the keying
    /// thread on the buffer; false when nothing can be keyed (the sending
    /// ends at once: a line that names no port has been reported).
    std::function<bool()> startKeying;
    /// The "!" action on the WinKey path: logs the contact in the open
    /// main window when its call box is not empty.
    std::function<void()> logStep;
    /// "Display CW text on main form" is ticked.
    std::function<bool()> mirrorOn;
    /// Sets the open main window's dialog line.
    std::function<void(const QString&)> setDialog;
    /// Starts the F1 repeat pause: at the end of a sending on a line, once
    /// the message has been keyed.
    std::function<void()> startRepeatTimer;
    /// sendCwMessage lets pending events run once before it returns.
    std::function<void()> letEventsRun;
    /// A new message starts (its port failures are reported afresh).
    std::function<void()> messageStarts;
    /// Starts the F1 repeat pause after the WinKey path, which returns once
    /// the keyer holds the message: the pause is counted from the moment the
    /// keyer reports it has sent it all.
    std::function<void()> startRepeatWhenKeyerDone;
    /// A sending on a line has ended (after its end steps).
    std::function<void()> sendingEnded;
    /// The program is ending: nothing more is keyed.
    std::function<bool()> stopRequested;
    /// Text is about to be keyed: whatever else keys the transmitter (a
    /// voice message playing) ends first.
    std::function<void()> takeTransmitter;
};

class CwSender {
public:
    static constexpr int WinKeyOption = 5;

    CwSender(KeyingState& state, CwSenderHooks hooks) : m_state(state), m_hooks(std::move(hooks)) {}

    /// The message of a function key (see messageIndexForKey); empties the
    /// buffer first, whatever follows.
    void sendCwMessage(int keyCode);
    /// Sends what is in CWSendBuffer: with the WinKey keyer, returns once
    /// the keyer holds it; on a line, starts the keying thread on it and
    /// returns at once (a sending already under way takes it up).
    void sendCwBuffer();

    /// The keying thread has keyed a character: the mirror follows.
    void onCharacterKeyed();
    /// The keying thread found the buffer empty and stopped: text added
    /// since starts it again, else the sending ends.
    void onKeyingDrained();

    /// Stops what is being sent and its F1 repeat: the repeat is disarmed,
    /// a busy WinKey keyer drops what it holds, and the buffer is emptied,
    /// so a sending on a line ends after the character being keyed. The
    /// caller stops the repeat's timers.
    void stopSending();

    /// A sending on a line is under way (CWSendingFlag is 1).
    [[nodiscard]] bool sendingOnALine() const { return m_sending; }

private:
    void startSendingOnALine();
    /// Starts the keying thread, or ends the sending when nothing is left
    /// or nothing can be keyed.
    void keepKeying();
    void endSending();
    [[nodiscard]] bool stopping() const;
    void winKeyPath();

    KeyingState& m_state;
    CwSenderHooks m_hooks;
    bool m_sending = false;
    bool m_newMessage = false;  ///< sendCwMessage is handing a message over
};

}  // namespace keying
