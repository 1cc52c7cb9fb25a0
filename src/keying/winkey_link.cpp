#include "keying/winkey_link.h"

#include "keying/keying_log.h"
#include "keying/winkey_settings.h"

#include "platform/hardware.h"
#include "platform/line_recorder.h"
#include "platform/serial_link.h"

#include <algorithm>

namespace keying {

namespace {

// Host protocol bytes. Admin commands start with 0x00.
constexpr char Admin = 0x00;
constexpr char AdminHostOpen = 0x02;
constexpr char AdminHostClose = 0x03;
constexpr char AdminEcho = 0x04;
constexpr char CmdSpeed = 0x02;
constexpr char CmdWeight = 0x03;
constexpr char CmdLeadTail = 0x04;
constexpr char CmdBackspace = 0x08;
constexpr char CmdPinConfig = 0x09;
constexpr char CmdClearBuffer = 0x0A;
constexpr char CmdMode = 0x0E;
constexpr char CmdStatus = 0x15;
constexpr char CmdRatio = 0x17;

constexpr std::uint8_t EchoProbe = 0x55;
constexpr int OpenAnswerMs = 500;
/// While the keyer holds the sender back, or holds text of ours, and says
/// nothing, it is asked for its status this often, so that a keyer that
/// went away is noticed.
constexpr int AskIntervalMs = 500;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(static_cast<std::uint8_t>(v)));
    return out;
}

std::int64_t msSince(std::int64_t ns) { return (platform::monotonicNs() - ns) / 1'000'000; }

}  // namespace

std::optional<QString> winKeyResultText(int code)
{
    switch (code) {
    case WkSuccess: return QStringLiteral("WK Success!");
    case WkNoEchoResponse: return QStringLiteral("No Echo Response");
    case WkEchoMismatch: return QStringLiteral("Echo Mismatch");
    case WkNoOpenResponse: return QStringLiteral("No Open Response");
    case WkComOpenFailed: return QStringLiteral("Com Open Failed");
    case WkGetComStateFailed: return QStringLiteral("Get Com ST Failed");
    case WkSetComStateFailed: return QStringLiteral("Set Com ST Failed");
    case WkAlreadyOpen: return QStringLiteral("WK Already Open");
    case WkNotOpen: return QStringLiteral("WK Not Open");
    default: return std::nullopt;
    }
}

WinKeyLink::~WinKeyLink() { closeKeyerPort(); }

bool WinKeyLink::isOpen() const { return m_link && m_link->connection() == m_connection; }

int WinKeyLink::portNumber() const { return m_link ? m_port : 0; }

int WinKeyLink::openKeyerPort(int& version, int port)
{
    version = 0;
    if (m_link)
        return WkAlreadyOpen;
    m_portFailureText.clear();
    platform::SerialLink& link = m_hardware.serial(port);
    platform::SerialSettings settings;
    settings.baudRate = Baud;
    settings.dataBits = 8;
    settings.parity = 'N';
    settings.stopBits = 2;
    // The rig or the TNC may be on that port: the link refuses it rather
    // than cut them off, and says who has it.
    const bool opened = link.open(port, settings, QStringLiteral("the WinKey keyer"));
    logSerialOpening(QStringLiteral("the WinKey keyer"), port, link, opened);
    if (!opened) {
        m_portFailureText = link.errorText();
        return WkComOpenFailed;
    }
    m_link = &link;
    m_connection = link.connection();
    m_port = port;
    m_lost = false;
    m_reports.reset();
    m_statusAskedNs = 0;
    m_textUnanswered = 0;
    m_textAsked = 0;
    link.discardInput();

    if (!send(bytes({Admin, AdminEcho, EchoProbe})))
        return failOpen(WkComOpenFailed);
    const auto echo = awaitAnswer(OpenAnswerMs);
    if (!echo)
        return failOpen(WkNoEchoResponse);
    if (*echo != EchoProbe)
        return failOpen(WkEchoMismatch);
    send(bytes({Admin, AdminHostOpen}));
    const auto answer = awaitAnswer(OpenAnswerMs);
    if (!answer || *answer == 0)
        return failOpen(WkNoOpenResponse);
    qCDebug(keyingLog).noquote() << "WinKey keyer on port" << port << "open, version" << *answer;
    version = *answer;
    m_lastHeardNs = platform::monotonicNs();
    return WkSuccess;
}

int WinKeyLink::failOpen(int result)
{
    qCWarning(keyingLog).noquote() << "the WinKey keyer on port" << m_port << "was not opened:"
                                   << winKeyResultText(result).value_or(QString::number(result));
    if (isOpen())
        m_link->close();
    m_link = nullptr;
    return result;
}

void WinKeyLink::markLost(const char* why)
{
    if (!m_lost)
        qCWarning(keyingLog).noquote() << "the WinKey keyer on port" << m_port << "is lost:" << why;
    m_lost = true;
}

void WinKeyLink::closeKeyerPort()
{
    if (!m_link)
        return;
    // A port closed under the keyer may have been opened since by another
    // window: that connection is not the keyer's to write to or close.
    if (isOpen()) {
        // The keyer leaves host mode and keys from its paddle again. What it
        // still holds it would key to the end on its own, with nobody left
        // to stop it: its buffer is emptied first.
        const QByteArray goodbye = bytes({CmdClearBuffer, Admin, AdminHostClose});
        logKeyerBytes(m_port, true, goodbye);
        m_link->write(goodbye);
        m_link->drainOutput(200);
        m_link->close();
    }
    m_link = nullptr;
    m_reports.reset();
    m_statusAskedNs = 0;
    m_textUnanswered = 0;
    m_textAsked = 0;
}

bool WinKeyLink::send(const QByteArray& data)
{
    if (!isOpen())
        return false;
    logKeyerBytes(m_port, true, data);
    if (!m_link->write(data)) {
        markLost("its port could not be written to");
        return false;
    }
    return true;
}

bool WinKeyLink::sendKeyerCharacter(int code)
{
    takeReports();
    if (code < 0x20 || code > 0x7E)
        return false;
    if (!send(bytes({code})))
        return false;
    m_reports.textSent();
    ++m_textUnanswered;
    return true;
}

long WinKeyLink::keyerStatus()
{
    if (!isOpen())
        return WkNotOpen;
    takeReports();
    const bool mustHear = m_textUnanswered >= TextOnItsWayMax;
    // Text no answered request has covered yet may still wait in the keyer,
    // whatever a report it sent before taking that text said: an "idle"
    // on its way as the text went out is no word about the text, and
    // believing it would take a keyer that hung with the text in hand for
    // one that has keyed it all. Such a report is checked at once.
    const bool textInHand = m_textUnanswered > 0;
    const bool reportedBusy = m_reports.full() || m_reports.busy();
    if (m_statusAskedNs != 0) {
        if (msSince(m_statusAskedNs) > m_answerTimeoutMs)
            markLost("it did not answer a status request");
    } else if (mustHear || (textInHand && !reportedBusy) ||
               (reportedBusy && msSince(m_lastHeardNs) >= AskIntervalMs)) {
        ask();
    }
    if (m_reports.full() || mustHear)
        return WinKeyFull;
    if (reportedBusy || textInHand)
        return WinKeyBusy;
    return WinKeyIdle;
}

void WinKeyLink::askAboutText()
{
    takeReports();
    if (m_textUnanswered > 0 && m_statusAskedNs == 0)
        ask();
}

void WinKeyLink::ask()
{
    if (!send(bytes({CmdStatus})))
        return;
    m_statusAskedNs = platform::monotonicNs();
    m_textAsked = m_textUnanswered;
}

void WinKeyLink::waitForWord(int ms)
{
    if (isOpen())
        m_link->waitForBytes(1, ms);
}

void WinKeyLink::clearKeyerBuffer()
{
    takeReports();
    if (!send(bytes({CmdClearBuffer})))
        return;
    m_reports.bufferCleared();
    // The keyer takes the clear after the text before it: once it does,
    // none of that text is in its buffer. An open request is still
    // answered, and still tells whether the keyer is there.
    m_textUnanswered = 0;
    m_textAsked = 0;
}

void WinKeyLink::keyerBackspace()
{
    takeReports();
    send(bytes({CmdBackspace}));
}

bool WinKeyLink::setKeyerSpeed(int wordsPerMinute)
{
    return send(bytes({CmdSpeed, std::clamp(wordsPerMinute, WinKeyMinWpm, WinKeyMaxWpm)}));
}

void WinKeyLink::setKeyerWeight(int weight) { send(bytes({CmdWeight, std::clamp(weight, 10, 90)})); }

void WinKeyLink::setKeyerPttLeadTail(int leadIn, int tail)
{
    send(bytes({CmdLeadTail, std::clamp(leadIn, 0, 255), std::clamp(tail, 0, 255)}));
}

void WinKeyLink::setKeyerDitDahRatio(int ratio) { send(bytes({CmdRatio, std::clamp(ratio, 33, 66)})); }

void WinKeyLink::setKeyerPinConfiguration(int configuration) { send(bytes({CmdPinConfig, configuration & 0xFF})); }

void WinKeyLink::setKeyerMode(int mode) { send(bytes({CmdMode, mode & 0xFF})); }

void WinKeyLink::takeReports()
{
    if (!isOpen())
        return;
    bool reported = false;
    bool status = false;
    const QByteArray in = m_link->readAll();
    logKeyerBytes(m_port, false, in);
    for (char c : in) {
        const auto b = static_cast<std::uint8_t>(c);
        reported = m_reports.take(b) || reported;
        status = status || WinKeyReports::isStatus(b);
    }
    // Noise on the line is not the keyer answering: a keyer that went away
    // behind a noisy line must still be noticed.
    if (reported)
        m_lastHeardNs = platform::monotonicNs();
    // Only a status byte answers the request: the keyer sent it after it
    // took every byte written before the request, the text among them. The
    // speed pot and the echo say it is there, not what it has taken.
    if (status && m_statusAskedNs != 0) {
        m_statusAskedNs = 0;
        m_textUnanswered = std::max(0, m_textUnanswered - m_textAsked);
        m_textAsked = 0;
    }
}

std::optional<std::uint8_t> WinKeyLink::awaitAnswer(int timeoutMs)
{
    const std::int64_t deadline = platform::monotonicNs() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        const QByteArray in = m_link->readAll();
        logKeyerBytes(m_port, false, in);
        if (!in.isEmpty())
            m_lastHeardNs = platform::monotonicNs();
        if (const auto answer = m_reports.takeAnswer(in))
            return answer;
        const std::int64_t left = deadline - platform::monotonicNs();
        if (left <= 0)
            return std::nullopt;
        m_link->waitForBytes(1, static_cast<int>((left + 999'999) / 1'000'000));
    }
}

}  // namespace keying
