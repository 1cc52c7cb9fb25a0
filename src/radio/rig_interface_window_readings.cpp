// What the rig session reports, as the rig interface window shows it: what
// it found in RigCntrl.txt and the band plan, the frequency, mode and raw
// reply of each poll, a rig that does not answer, a port that was refused,
// and a tune that failed.

#include "radio/rig_interface_window.h"

#include "app/app_state.h"
#include "platform/failure_box.h"
#include "platform/nested_loops.h"
#include "platform/serial_link.h"
#include "radio/radio_log.h"
#include "radio/rig_session.h"
#include "radio/rig_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace radio {

// ----- RigCntrl.txt and the band plan ----------------------------------------

void RigInterfaceWindow::loadRigSettings()
{
    const RigSettingsLoad load = m_session.loadSettings();
    if (load.notAFile)
        m_state.services.prompt.message(*load.notAFile, QStringLiteral("File Error"),
                                        platform::MsgIcon::Exclamation);
    if (!load.read)
        return;
    if (!load.problem.isEmpty()) {
        // Named before Done can save over it; what the file gave is shown
        // and kept, so that Done saves it again.
        m_state.services.prompt.message(
            load.problem +
                QStringLiteral("\n\nThe rig interface shows the settings it could read, and Done saves them."),
            QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
    }
    // A value the file did not give holds the window's design choice.
    applyLoadedSettings();
}

void RigInterfaceWindow::saveRigSettings()
{
    m_session.editSettings([this](RigSettings& s) {
        s.ModeBy = modeByChosen();
        s.RigType = m_state.prefs.RigType;
        s.ConvertToHex = chkConvToHex->isChecked() ? 1 : 0;
        s.UseFrequency = chkFrequency->isChecked() ? 1 : 0;
    });
    if (const auto error = m_session.saveSettings())
        m_state.services.prompt.message(
            QStringLiteral("The rig interface settings could not be saved to RigCntrl.txt in the working "
                           "directory:\n") +
                *error,
            QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
}

void RigInterfaceWindow::loadBandPlan()
{
    const BandPlan::Problem problem = m_session.loadBandPlan();
    // Without the plan no sideband is set when tuning; the operator should
    // know that before the contest rather than wonder during it.
    if (problem == BandPlan::Problem::Missing)
        platform::showFailure(
            m_state.services.prompt, radioLog(),
            QStringLiteral("Band data not available.  BandPlan.txt was not found in the working "
                           "directory, so tuning the rig will not set its sideband."),
            QStringLiteral("Band Data Not Available."), platform::MsgIcon::Exclamation);
    else if (problem == BandPlan::Problem::TooManyRows)
        platform::showFailure(
            m_state.services.prompt, radioLog(),
            QStringLiteral("BandPlan.txt holds more than 200 Extra class rows.  The first 200 are used; "
                           "the sideband for frequencies in the rows after them is not set."),
            QStringLiteral("Band Data"), platform::MsgIcon::Exclamation);
}

// ----- the polls -------------------------------------------------------------

void RigInterfaceWindow::wireSession()
{
    connect(&m_session, &RigSession::pollRead, this, &RigInterfaceWindow::onPollRead);
    connect(&m_session, &RigSession::rigSilent, this, &RigInterfaceWindow::onRigSilent);
    connect(&m_session, &RigSession::portRefused, this, &RigInterfaceWindow::onPortRefused);
    connect(&m_session, &RigSession::tuneFailed, this, &RigInterfaceWindow::onTuneFailed);
    connect(&m_session, &RigSession::modeChangeFailed, this, &RigInterfaceWindow::onModeChangeFailed);
}

void RigInterfaceWindow::onPollRead(const PollReading& reading)
{
    if (!isVisible())
        return;
    if (reading.heard) {
        // Only a frequency this reply carried: after "No Response" the one
        // the rig had before it fell silent is no news of where it is now.
        if (reading.frequencyRead && reading.frequency > 0)
            lblFreq->setText(frequencyCaption(reading.frequency));
        lblMode->setText(reading.mode);
        showReply(reading.reply);
        return;
    }
    // Bytes that gave no reading show as they came, so that the operator
    // sees what the rig sends.
    if (reading.answered)
        showReply(reading.reply);
    // A rig reached through files says what is wrong with them.
    if (!reading.problem.isEmpty())
        lblUnProcess->setText(reading.problem);
}

void RigInterfaceWindow::showReply(const QByteArray& reply)
{
    lblUnProcess->setText(ChkConvHex->isChecked() ? bytesToHexText(reply) : QString::fromLatin1(reply));
}

void RigInterfaceWindow::onRigSilent()
{
    // The captions say so again, as after Test, instead of showing what the
    // rig said last; its first reading puts them right.
    lblFreq->setText(QStringLiteral("No Response"));
    lblMode->setText(QStringLiteral("No Response"));
}

void RigInterfaceWindow::onPortRefused(const QString& reason)
{
    m_state.services.beeper.beep();
    m_state.services.prompt.messageBox(
        platform::withPortFailure(
            QStringLiteral("The comm port that you selected for rig interface is either in use, invalid or the "
                           "settings that you have selected are invalid.  Please select another combination "
                           "or choose None for your rig selection."),
            reason),
        platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Invalid Comm Settings."));
    // At start-up the window is not on the screen yet: it comes up so that
    // the operator can correct the settings.
    if (!isVisible() && !m_session.isShutDown()) {
        if (m_links.runModal)
            m_links.runModal(*this);
        else
            platform::execModal(*this);
    }
}

void RigInterfaceWindow::onTuneFailed(const QString& description)
{
    // Polling goes on after the error (a port that went away is opened
    // again when it is back), so the window still shows it running.
    m_state.services.prompt.messageBox(description, platform::MsgButtons::Ok, platform::MsgIcon::None,
                                       QStringLiteral("Error Changing Frequency"));
}

void RigInterfaceWindow::onModeChangeFailed(const QString& description)
{
    m_state.services.prompt.messageBox(description, platform::MsgButtons::Ok, platform::MsgIcon::None,
                                       QStringLiteral("Error Changing Mode"));
}

}  // namespace radio
