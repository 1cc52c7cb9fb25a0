#pragma once
// Our driver of the WinKey keyer's host protocol on a serial port: the
// operations the WinKey window, the CW window and the main windows call
// (openKeyerPort, sendKeyerCharacter, keyerStatus, ...), with the results they rely on.
//
// The keyer talks back without being asked: a status byte when its state
// changes (0xC0 | flags), the speed pot's position (0x80 | value) and, with
// serial echo on, each character as it goes out. Every call first takes in
// whatever has arrived, so keyerStatus answers at once from what the keyer
// last said, without waiting on the port.
//
// The status the callers see is mapped onto the thresholds they use: 0 the
// keyer is idle, 1 it is sending (or has text it has not reported on yet)
// and takes more, 5 the sender must wait; WinKeyNotOpen (-9) while no keyer
// is open.
//
// The sender is paced by what the keyer says, never by what it has not
// said. It waits while the keyer's last word was XOFF (buffer nearly full),
// and while the text written since the keyer last answered a status request
// (0x15) has reached TextOnItsWayMax: the driver then asks, and writes no
// more text until the answer comes. A keyer that hangs (or a stalled
// adapter) therefore never finds more than that waiting on the line when it
// runs again, however long it was away, so its buffer cannot overflow; and
// a request left unanswered for the answer time marks the keyer lost, so
// the sender gives up instead of waiting for ever.

#include "keying/winkey_reports.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {
class Hardware;
class SerialLink;
}  // namespace platform

namespace keying {

/// Results of openKeyerPort, as the WinKey window shows them.
enum WinKeyResult : int {
    WkSuccess = 0,
    WkNoEchoResponse = -1,
    WkEchoMismatch = -2,
    WkNoOpenResponse = -3,
    WkComOpenFailed = -4,
    WkGetComStateFailed = -5,
    WkSetComStateFailed = -6,
    WkAlreadyOpen = -8,
    WkNotOpen = -9,
};

/// The status line's text for a result code; nullopt for a code without one.
[[nodiscard]] std::optional<QString> winKeyResultText(int code);

/// keyerStatus values (see the header comment).
constexpr long WinKeyIdle = 0;
constexpr long WinKeyBusy = 1;
constexpr long WinKeyFull = 5;

class WinKeyLink {
public:
    /// The keyer's serial settings: 1200 baud, 8 data bits, no parity, 2 stop bits.
    static constexpr int Baud = 1200;
    /// The most text written that the keyer has not answered for. The keyer
    /// says XOFF with a third of its buffer still free (tens of characters),
    /// so one that last answered without XOFF has room for this much, and
    /// for as much again should a status it sent unasked be taken for its
    /// answer. Sixteen characters are seconds of Morse even at 99 WPM, so
    /// the question, a byte each way, never leaves the keyer short of text.
    static constexpr int TextOnItsWayMax = 16;
    /// How long a status request may stay unanswered before the keyer is
    /// taken for lost (ms). The answer is a byte each way at 1200 baud,
    /// under 20 ms, and a USB adapter adds tens of ms at most: two seconds
    /// never take a working keyer for lost, yet the operator hears about a
    /// hung one within a few characters of the message.
    static constexpr int AnswerTimeoutMs = 2000;

    explicit WinKeyLink(platform::Hardware& hardware) : m_hardware(hardware) {}
    ~WinKeyLink();
    WinKeyLink(const WinKeyLink&) = delete;
    WinKeyLink& operator=(const WinKeyLink&) = delete;

    /// Opens the port, checks that a keyer answers the echo test and opens
    /// the keyer for the host; version receives the keyer's version byte (0
    /// when none answered). A port that another window holds open is never
    /// taken from it (WkComOpenFailed, and portFailureText() says who has it).
    int openKeyerPort(int& version, int port);
    /// Empties the keyer's buffer, so that it keys nothing more, and closes
    /// the keyer for the host and the port; nothing when closed.
    void closeKeyerPort();
    /// Queues one character to be keyed. Only the characters the keyer
    /// takes as text (blank to tilde) are written: any other byte would be
    /// a command to it. False when nothing was written. The sender writes
    /// one only when keyerStatus lets it.
    bool sendKeyerCharacter(int code);
    /// Takes in what the keyer said and answers from it (see the header
    /// comment). While the sender must wait for the keyer's answer, or the
    /// keyer has text and has said nothing for a while, it asks the keyer
    /// for its status; a request unanswered for the answer time marks the
    /// keyer lost.
    [[nodiscard]] long keyerStatus();
    void clearKeyerBuffer();
    void keyerBackspace();
    /// Settings; each is brought within the range the keyer accepts. The
    /// calls do nothing while no keyer is open. setKeyerSpeed (within
    /// WinKeyMinWpm..WinKeyMaxWpm) is true when the speed was written.
    bool setKeyerSpeed(int wordsPerMinute);
    void setKeyerWeight(int weight);
    void setKeyerPttLeadTail(int leadIn, int tail);
    void setKeyerDitDahRatio(int ratio);
    void setKeyerPinConfiguration(int configuration);
    void setKeyerMode(int mode);

    [[nodiscard]] bool isOpen() const;
    /// Why the last openKeyerPort could not open its port: another part of the
    /// program holds it ("Serial port 3 is in use by the rig interface."),
    /// or the device and the system's reason; empty when the port opened.
    [[nodiscard]] QString portFailureText() const { return m_portFailureText; }
    /// The port number the keyer is open on (0 while closed).
    [[nodiscard]] int portNumber() const;
    /// The keyer asked for its status and said nothing for longer than the
    /// answer time, or the port failed or was closed under it: it is gone,
    /// and waiting for it would never end.
    [[nodiscard]] bool keyerLost() const { return m_lost || portLost(); }
    /// The keyer's port was closed under it (the keyer itself was not closed).
    [[nodiscard]] bool portLost() const { return m_link && !isOpen(); }
    /// How long the keyer may take to answer a question (ms).
    void setAnswerTimeoutMs(int ms) { m_answerTimeoutMs = ms; }
    /// The keyer has answered for every character written to it: it holds
    /// them, or has keyed them. A keyer that stopped reading never does.
    [[nodiscard]] bool textAnsweredFor() const { return m_textUnanswered == 0; }
    /// Asks the keyer for its status when text written to it is not yet
    /// answered for and no request is open (the end of a message: the
    /// sender hears that the keyer took it).
    void askAboutText();
    /// Waits, without letting events run, until the keyer says something,
    /// at most ms.
    void waitForWord(int ms);

    // What the keyer last reported.
    [[nodiscard]] int statusByte() const { return m_reports.statusByte(); }
    [[nodiscard]] int speedPot() const { return m_reports.speedPot(); }
    /// The characters the keyer echoed as it sent them (the last few hundred).
    [[nodiscard]] const QByteArray& echoed() const { return m_reports.echoed(); }

private:
    bool send(const QByteArray& bytes);
    /// Takes in what has arrived: reports, or noise that changes nothing.
    void takeReports();
    /// A status request goes to the keyer.
    void ask();
    /// Waits (no events run) for the first byte that is not a status or
    /// speed-pot report, at most timeoutMs.
    std::optional<std::uint8_t> awaitAnswer(int timeoutMs);
    /// Lets go of a port whose keyer did not open; returns result.
    int failOpen(int result);
    /// The keyer is gone (logged the first time).
    void markLost(const char* why);

    platform::Hardware& m_hardware;
    platform::SerialLink* m_link = nullptr;  ///< the port the keyer is open on
    WinKeyReports m_reports;
    /// The link's connection the keyer was opened on: once the port has been
    /// closed (and perhaps opened again by someone else), it is not ours.
    quint64 m_connection = 0;
    int m_port = 0;
    QString m_portFailureText;
    bool m_lost = false;
    std::int64_t m_lastHeardNs = 0;
    std::int64_t m_statusAskedNs = 0;  ///< 0 when no question is open
    int m_answerTimeoutMs = AnswerTimeoutMs;
    /// Text written that no answer of the keyer has covered yet.
    int m_textUnanswered = 0;
    /// Of that, the text written before the open question: its answer covers it.
    int m_textAsked = 0;
};

}  // namespace keying
