// The rig session's settings, RigCntrl.txt and the band plan, the start and
// stop of a test, and the way out with the rig's closing bytes.

#include "radio/rig_session.h"

#include "app/app_state.h"
#include "platform/file_kind.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "radio/radio_log.h"
#include "radio/rig_models.h"
#include "radio/rig_text.h"
#include "radio/rig_waits.h"

#include <QDir>
#include <QTimer>
#include <utility>

namespace radio {

RigSession::RigSession(app::AppState& state, RigWaits& waits, QObject* parent)
    : QObject(parent), m_state(state), m_waits(&waits), m_port(state.hardware)
{
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer->setInterval(1000);
    connect(m_pollTimer, &QTimer::timeout, this, &RigSession::onPollTick);
    settingsChanged();
}

RigSession::~RigSession()
{
    m_pollTimer->stop();
    releaseRig();
    m_port.close();
}

// ----- settings -------------------------------------------------------------

void RigSession::settingsChanged()
{
    m_loop.rig.frequencyQuery = m_settings.FrequencyQuery;
    m_loop.rig.modeQuery = m_settings.ModeQuery;
    m_loop.rig.convertToHex = m_settings.ConvertToHex != 0;
    m_loop.rig.filesFolder = m_settings.PegasusFolder.isEmpty() ? defaultPegasusFolder() : m_settings.PegasusFolder;
    m_port.setLogInHex(binaryCommandSet());
}

QString RigSession::defaultPegasusFolder() const
{
    return platform::joinPath(m_state.folders.UserDataFolder, QStringLiteral("Pegasus"));
}

RigSettingsLoad RigSession::loadSettings()
{
    RigSettingsLoad load;
    const QString path = m_state.folders.programFile(QString::fromLatin1(RigSettings::FileName));
    load.notAFile = platform::notAFileText(path);
    const platform::FileReadResult file = platform::readFileLimited(path);
    if (!file.bytes) {
        if (file.missing)
            qCDebug(radioLog).noquote() << "RigCntrl.txt not found:" << path << "- the design settings stay";
        else
            qCWarning(radioLog).noquote() << "RigCntrl.txt refused:" << file.error;
        return load;
    }
    load.read = true;
    const platform::SettingsFileReading read = readRigSettings(*file.bytes, m_settings);
    constexpr int RigTypeValue = 11;
    if (read.gaveValue(RigTypeValue))
        m_state.prefs.RigType = m_settings.RigType;
    if (!read.whole()) {
        load.problem = read.problemText();
        qCWarning(radioLog).noquote() << "RigCntrl.txt read in part:" << load.problem;
    }
    settingsChanged();
    return load;
}

std::optional<QString> RigSession::saveSettings()
{
    const QString path = m_state.folders.programFile(QString::fromLatin1(RigSettings::FileName));
    const auto result = platform::writeFileSafely(path, formatRigSettings(m_settings));
    if (result.ok)
        return std::nullopt;
    qCWarning(radioLog).noquote() << "RigCntrl.txt not written:" << result.error;
    return result.error;
}

BandPlan::Problem RigSession::loadBandPlan()
{
    const BandPlan plan = readBandPlanFile(m_state.folders.programFile(QString::fromLatin1(BandPlan::FileName)),
                                           QStringLiteral("E"));
    m_bandPlan = plan.rows;
    return plan.problem;
}

void RigSession::chooseRigType(const QString& rigType)
{
    m_state.prefs.RigType = rigType;
    m_loop.setRigType(rigType);
    m_state.log.RigFrequencyText.clear();
    m_port.setLogInHex(binaryCommandSet());
}

void RigSession::prepareRig()
{
    m_loop.setRigType(m_state.prefs.RigType);
    m_loop.rig.vfoDigit = 10;
    settingsChanged();
}

// ----- Test and End Test ----------------------------------------------------

void RigSession::beginTest()
{
    m_loop.RigMode.clear();
    m_loop.restartSilenceCount();
}

bool RigSession::startPolling()
{
    if (m_shutDown)
        return false;
    ++m_pollingRun;
    m_pollingOn = false;
    m_loop.setRigType(m_state.prefs.RigType);
    m_port.setLogInHex(binaryCommandSet());
    const bool portless = !usesPort();
    if (!portless)
        openRigPort();
    else if (m_settings.PegasusFolder.isEmpty())
        // The default folder is made for the operator to point the control
        // program at; a folder of the operator's own is left as it is.
        QDir().mkpath(defaultPegasusFolder());
    if (!m_port.isOpen() && !portless)
        return false;
    m_pollingOn = true;
    onPollTick();
    startPollTimer();
    return true;
}

void RigSession::stopPolling()
{
    ++m_pollingRun;
    m_pollingOn = false;
    m_pollTimer->stop();
    releaseRig();
    m_port.close();
    m_portLost = false;
}

bool RigSession::pollingRunning() const { return m_pollTimer->isActive(); }

void RigSession::forgetMode() { m_loop.RigMode.clear(); }

void RigSession::writeCommand(const QByteArray& bytes) { (void)m_port.write(bytes); }

// ----- the way out ------------------------------------------------------------

void RigSession::releaseRig()
{
    // The bytes sent when the port opened lock a Yaesu's front panel; these
    // release it. A rig left locked keeps its dial and keys from the
    // operator until it is switched off, so every stop of its polling
    // releases it, before the port closes. A port that went away takes
    // nothing: the bytes are given up with it, and the next opening locks
    // the rig afresh.
    const QByteArray release = std::exchange(m_releaseOwed, {});
    if (!release.isEmpty())
        (void)m_port.write(release);
}

void RigSession::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    ++m_pollingRun;
    m_pollingOn = false;
    m_pollTimer->stop();
    releaseRig();
    m_port.close();
}

}  // namespace radio
