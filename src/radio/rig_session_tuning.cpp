// Tuning the rig for the other windows: changeFrequency puts the rig on a
// frequency, first in the band plan's sideband for it; changeMode sets a
// mode. Both wait between their commands, letting events run, so a key or
// a poll can be handled meanwhile; the session may even be shut down then,
// or polling stopped, and the tune ends without sending anything further.
// A tune that fails leaves polling running: the poll ticks open a port that
// went away again, as they do for a rig unplugged while it is polled.

#include "radio/rig_session.h"

#include "app/app_state.h"
#include "platform/events.h"
#include "platform/serial_link.h"
#include "radio/radio_log.h"
#include "radio/rig_waits.h"

#include <QTimer>

namespace radio {

void RigSession::waitForOutputDrain()
{
    m_waits->waitForOutputDrain([this] { return m_port.outputPending(); });
}

bool RigSession::tuneGoesOn() const
{
    return !m_shutDown && (!m_tuning || m_pollingRun == m_tunedRun);
}

void RigSession::changeFrequency(float qChangeFreq)
{
    if (!m_pollTimer->isActive() || m_shutDown)
        return;
    platform::ReentryGuard guard(m_tuning);
    if (!guard.entered())
        return;
    m_tunedRun = m_pollingRun;
    m_pollTimer->stop();
    tune(qChangeFreq);
    // However the tune ended, failed too, polling goes on as it was: a port
    // that went away is tried again by the poll ticks, and the rig is
    // followed again once it is back. Polling stopped meanwhile (End Test,
    // the way out) stays stopped; polling started afresh runs.
    if (!m_shutDown && m_pollingOn)
        m_pollTimer->start();
}

void RigSession::tune(float frequency)
{
    // Where the rig was, as far as its answers tell (not known while it is
    // silent).
    const float fromFrequency = m_loop.rigSilent() ? 0.0f : m_loop.RigFrequency;
    m_loop.setRigType(m_state.prefs.RigType);
    m_port.setLogInHex(binaryCommandSet());
    const RigModel* model = m_loop.model();
    const RigFamily* family = m_loop.family();

    if (usesPort()) {
        if (!m_port.isOpen()) {
            // Lost and not back yet: the last try to open it again says why.
            const QString why =
                platform::withPortFailure(QStringLiteral("The rig's serial port is not open."), m_portError);
            qCWarning(radioLog).noquote() << "tuning refused:" << why;
            emit tuneFailed(why);
            return;
        }
        m_port.discardInput();
    }
    m_loop.forgetInput();

    const QString sideband = changeMode(frequency, QString());
    if (!tuneGoesOn())
        return;
    waitForOutputDrain();
    if (!sendFrequency(frequency, model, family))
        return;
    waitForOutputDrain();
    // A rig that keeps a memory per band has just recalled the new band's
    // own mode: the sideband goes again, with the same waits as before the
    // frequency, so that the rig ends in the mode asked for.
    if (family && family->recallsBandModeWhenTuned() && !sideband.isEmpty() && tuneGoesOn() &&
        tuneChangesBand(m_bandPlan, fromFrequency, frequency)) {
        changeMode(frequency, sideband);
    }
}

bool RigSession::sendFrequency(float frequency, const RigModel* model, const RigFamily* family)
{
    if (!model || !family)
        return true;
    bool first = true;
    for (int pause : model->setFrequencyPauseMs) {
        if (pause <= 0)
            continue;
        if (!first)
            m_waits->letEventsRun();
        first = false;
        m_waits->waitMilliseconds(pause);
        if (!tuneGoesOn())
            return false;
    }
    if (!family->usesSerialPort()) {
        if (const auto problem = family->setFrequencyWithoutPort(frequency, m_loop.RigMode, m_loop.rig)) {
            qCWarning(radioLog).noquote() << "tuning failed:" << *problem;
            emit tuneFailed(*problem);
            return false;
        }
    } else if (const auto command = family->setFrequencyCommand(frequency, m_loop.rig)) {
        if (!m_port.write(*command)) {
            // The device went away: the poll ticks open it again.
            if (m_port.isOpen())
                m_portLost = true;
            emit tuneFailed(QStringLiteral("The rig's serial port could not be written to."));
            return false;
        }
    }
    return true;
}

QString RigSession::changeMode(float qChangeFrequency, const QString& mode)
{
    QString ModeToChangeTo = mode;
    if (m_state.prefs.RigType == QLatin1String("None") || !tuneGoesOn())
        return ModeToChangeTo;
    if (ModeToChangeTo.isEmpty())
        ModeToChangeTo = sidebandFromBandPlan(m_bandPlan, qChangeFrequency).value_or(QString());
    if (ModeToChangeTo.isEmpty()) {
        waitForOutputDrain();
        return ModeToChangeTo;
    }
    m_waits->letEventsRun();
    if (!tuneGoesOn())
        return ModeToChangeTo;
    waitForOutputDrain();
    m_waits->waitMilliseconds(99);
    if (!tuneGoesOn())
        return ModeToChangeTo;
    m_loop.setRigType(m_state.prefs.RigType);
    m_port.setLogInHex(binaryCommandSet());
    const RigFamily* family = m_loop.family();
    const auto command = family && family->usesSerialPort()
                             ? family->setModeCommand(ModeToChangeTo, m_loop.rig)
                             : std::nullopt;
    if (command && !m_port.write(*command)) {
        // The device went away: the poll ticks open it again.
        if (m_port.isOpen())
            m_portLost = true;
        emit modeChangeFailed(QStringLiteral("The rig's serial port could not be written to.") +
                              QLatin1Char(' ') + ModeToChangeTo);
        return ModeToChangeTo;
    }
    waitForOutputDrain();
    return ModeToChangeTo;
}

}  // namespace radio
