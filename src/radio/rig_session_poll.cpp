// The rig's port and the poll loop: opening the port, the timer's send and
// read ticks, and what each read tick emits.

#include "radio/rig_session.h"

#include "app/app_state.h"
#include "platform/line_recorder.h"
#include "radio/radio_log.h"
#include "radio/rig_text.h"

#include <QTimer>
#include <utility>

namespace radio {

namespace {

constexpr std::int64_t ReopenIntervalNs = 1'000'000'000;

}  // namespace

bool RigSession::usesPort() const
{
    const RigFamily* family = m_loop.family();
    return !family || family->usesSerialPort();
}

bool RigSession::binaryCommandSet() const
{
    const RigModel* model = m_loop.model();
    return model && (model->queriesInHex || (model->operatorMayConvert && m_loop.rig.convertToHex));
}

bool RigSession::openPortQuietly(bool reopening)
{
    // A port opened again after it was lost stays the rig's all the while
    // (another part that took it meanwhile would leave the rig without it
    // once the device is back); any other opening starts afresh.
    if (!reopening) {
        releaseRig();
        m_port.close();
    }
    const RigModel* model = m_loop.model();
    QString error;
    bool ok = m_port.open(m_settings.Port, m_settings.PortSettings, model && model->rtsHandshake, error);
    m_portError = error;
    if (!ok) {
        // A port that stays gone is tried again every second: only the
        // first refusal is news.
        if (reopening && m_reopenRefusedLogged)
            qCDebug(radioLog).noquote() << "rig port" << m_settings.Port << "still refused:" << error;
        else
            qCWarning(radioLog).noquote() << "rig port" << m_settings.Port << "refused:" << error;
        m_reopenRefusedLogged = reopening;
    } else if (reopening) {
        qCInfo(radioLog).noquote() << "rig port" << m_settings.Port << "opened again";
        m_reopenRefusedLogged = false;
    }
    if (ok) {
        // A pty has no modem lines; a line that cannot be raised does not
        // stop the rig from answering, so it is no reason to give up.
        if (m_settings.Power == QLatin1String("R"))
            m_port.setRts(true);
        else if (m_settings.Power == QLatin1String("D"))
            m_port.setDtr(true);
        if (model && *model->openBytes) {
            if (const auto bytes = packedHexToBytes(QString::fromLatin1(model->openBytes))) {
                ok = m_port.write(*bytes);
                if (!ok && m_port.link())
                    m_portError = m_port.link()->errorText();
                // Bytes that lock the rig are owed their release.
                if (ok && *model->closeBytes)
                    m_releaseOwed = packedHexToBytes(QString::fromLatin1(model->closeBytes)).value_or(QByteArray());
            }
        }
    }
    m_loop.forgetInput();
    m_loop.setCharacterTime(m_port.nsPerCharacter());
    if (!ok && reopening)
        m_port.closeKeepingPort();
    else if (!ok)
        m_port.close();
    m_portLost = false;
    return ok;
}

bool RigSession::openRigPort()
{
    if (openPortQuietly())
        return true;
    emit portRefused(m_portError);
    return false;
}

void RigSession::startPollTimer()
{
    const QString& rate = m_settings.PollRate;
    if (rate == QLatin1String("F"))
        m_pollTimer->setInterval(50);
    else if (rate == QLatin1String("M"))
        m_pollTimer->setInterval(250);
    else if (rate == QLatin1String("S"))
        m_pollTimer->setInterval(1000);
    else if (rate == QLatin1String("R"))
        m_pollTimer->setInterval(5000);
    // A tune holds the timer; it starts it again when it ends.
    if (!m_shutDown && !m_tuning)
        m_pollTimer->start();
}

void RigSession::onPollTick()
{
    // One tick at a time: a main-window handler run by the hand-over may let
    // events run, and the timer must not start a tick inside this one.
    if (m_inTick || m_shutDown)
        return;
    m_inTick = true;
    m_loop.setRigType(m_state.prefs.RigType);
    m_port.setLogInHex(binaryCommandSet());
    if (m_loop.ReadTickNext == 0)
        sendTick();
    else
        readTick();
    m_inTick = false;
}

void RigSession::sendTick()
{
    const RigFamily* family = m_loop.family();
    if (usesPort()) {
        if (m_portLost && !reopenLostPort()) {
            m_loop.countUnreadPoll();
            noteSilence();
            return;
        }
        // A port that is not open while polling runs (closed under it, or a
        // tune found it gone) is opened again as a lost one is.
        const std::optional<int> pending = m_port.outputPending();
        if (!pending) {
            m_portLost = true;
            return;
        }
        takeArrivals();
        if (*pending == 0 && family) {
            // A block still coming in is never cut in two by the next
            // question: it waits, and what has arrived stays to be read.
            const std::int64_t now = platform::monotonicNs();
            if (m_loop.questionWaits(now)) {
                m_loop.ReadTickNext = 1;
                return;
            }
            const QByteArray queries = m_loop.sendTickBytes(now);
            if (!queries.isEmpty() && !m_port.write(queries, RigPort::Traffic::LoggedByCaller)) {
                m_portLost = true;
                return;
            }
            m_pollSent = queries;
        }
    }
    m_loop.ReadTickNext = 1;
}

bool RigSession::reopenLostPort()
{
    // A USB adapter pulled out and plugged in again comes back as a new
    // device: the port is opened afresh (the port table is read again) about
    // once a second, without a word, until the rig is there again.
    const std::int64_t now = platform::monotonicNs();
    if (now - m_lastReopenNs < ReopenIntervalNs)
        return false;
    m_lastReopenNs = now;
    if (openPortQuietly(true))
        return true;
    m_portLost = true;
    return false;
}

void RigSession::takeArrivals()
{
    for (const ArrivedBytes& piece : m_port.takeArrivals())
        m_loop.takeArrived(piece.bytes, piece.ns);
}

void RigSession::readTick()
{
    if (usesPort()) {
        if (!m_port.isOpen()) {
            // Nothing to read from a port that is not open: the next tick
            // is the send tick that opens it again.
            m_portLost = true;
            m_loop.ReadTickNext = 0;
            return;
        }
        takeArrivals();
    }
    const PollLoop::ReadOutcome outcome = m_loop.readTick(platform::monotonicNs());
    if (usesPort()) {
        // One line for each poll, its question and what came back, however
        // many pieces the answer came in.
        const QByteArray sent = std::exchange(m_pollSent, {});
        if (!sent.isEmpty() || !m_loop.RigReplyText.isEmpty())
            qCDebug(radioLog).noquote() << "rig port" << m_port.portNumber() << "poll: sent" << m_port.forLog(sent)
                                        << "- received" << m_port.forLog(m_loop.RigReplyText);
    }
    if (outcome.heard && m_settings.ModeBy == 2)
        m_loop.setModeFromFrequency();
    PollReading reading;
    reading.heard = outcome.heard;
    reading.answered = outcome.answered;
    reading.frequencyRead = outcome.frequencyRead;
    reading.frequency = m_loop.RigFrequency;
    reading.mode = m_loop.RigMode;
    reading.reply = m_loop.RigReplyText;
    reading.problem = outcome.problem;
    emit pollRead(reading);
    if (outcome.heard)
        handOver(outcome);
    else
        // Bytes that gave no reading are a poll of a rig that does not
        // answer: nothing is handed over as read.
        noteSilence();
    m_loop.RigReplyText.clear();
    m_loop.ReadTickNext = 0;
}

void RigSession::handOver(const PollLoop::ReadOutcome& outcome)
{
    if (std::exchange(m_silenceLogged, false))
        qCInfo(radioLog).noquote() << "the rig answers again";
    // Only a frequency that a whole reply of this poll gave: an old one, or
    // the 0 of a rig not read yet, must never reach a logged contact.
    if (m_settings.UseFrequency != 0 && outcome.frequencyRead && m_loop.RigFrequency > 0)
        emit frequencyRead(m_loop.RigFrequency);
    if (m_settings.ModeBy != 3)
        emit modeRead(m_loop.RigMode);
}

void RigSession::noteSilence()
{
    // A rig switched off or unplugged, or one whose answers cannot be read:
    // polling goes on, and the rig's first reading puts it right.
    if (!m_loop.rigSilent())
        return;
    if (!std::exchange(m_silenceLogged, true))
        qCWarning(radioLog).noquote() << QStringLiteral("the rig gives no reading: %1 polls without one (%2, %3)")
                                             .arg(m_loop.unreadPolls())
                                             .arg(m_state.prefs.RigType,
                                                  usesPort() ? QStringLiteral("port %1 at %2")
                                                                   .arg(m_settings.Port)
                                                                   .arg(m_settings.PortSettings)
                                                             : QStringLiteral("its files"));
    emit rigSilent();
}

}  // namespace radio
