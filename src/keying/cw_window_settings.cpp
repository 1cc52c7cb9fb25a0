// The CW window's boxes and buttons: the input rules of each box, Done
// (cw.txt and the registry), the interface and timing option buttons, the
// speed and word-space buttons, the loop count, Test and code practice.

#include "keying/cw_window.h"

#include "app/app_state.h"
#include "keying/box_number.h"
#include "keying/code_practice_window.h"
#include "keying/keyer_settings.h"
#include "keying/keying_log.h"
#include "keying/morse.h"
#include "keying/winkey_driver.h"
#include "platform/events.h"
#include "platform/failure_box.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> numberIn(const QLineEdit* box) { return keying::boxNumber(box->text()); }

}  // namespace

void CwWindow::onMessageBoxKeyPress(int& KeyAscii)
{
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    else if (KeyAscii == '"')
        KeyAscii = 0;  // a quote would cut the message short in cw.txt
}

// Each step starts from the speed keyed, so the box never leaves the range
// the engine keys. A box without a number is left as it is.
void CwWindow::onSpeedUp()
{
    if (const auto v = numberIn(speedBox))
        setKeyingBoxText(speedBox, QString::number(keying::steppedWpm(*v, +1)));
}

void CwWindow::onSpeedDown()
{
    if (const auto v = numberIn(speedBox))
        setKeyingBoxText(speedBox, QString::number(keying::steppedWpm(*v, -1)));
}

void CwWindow::onSpeedLostFocus() { onKeyingBoxLeft(speedBox); }

void CwWindow::onKeyingBoxEdited(QLineEdit* box)
{
    if (std::find(m_boxesBeingTyped.begin(), m_boxesBeingTyped.end(), box) == m_boxesBeingTyped.end())
        m_boxesBeingTyped.push_back(box);
}

void CwWindow::onKeyingBoxChanged(QLineEdit* box)
{
    // A number being typed is no number yet: "2" on the way to "25" would
    // key a character at 5 WPM, "5" on the way to a loop count of 5,000,000
    // pulses of microseconds.
    if (std::find(m_boxesBeingTyped.begin(), m_boxesBeingTyped.end(), box) == m_boxesBeingTyped.end())
        takeKeyingBox(box);
}

void CwWindow::setKeyingBoxText(QLineEdit* box, const QString& text)
{
    std::erase(m_boxesBeingTyped, box);
    if (box->text() == text)
        takeKeyingBox(box);
    else
        box->setText(text);
}

void CwWindow::onKeyingBoxLeft(QLineEdit* box)
{
    const bool typed =
        std::find(m_boxesBeingTyped.begin(), m_boxesBeingTyped.end(), box) != m_boxesBeingTyped.end();
    // The box's own tidying: a text it changes is taken at once when nothing
    // was typed, with the typing below when something was.
    if ((box == serialPortBox || box == txtSpace) && !numberIn(box)) {
        box->setText(QStringLiteral("0"));
    } else if (box == speedBox) {
        // The box shows the speed that is keyed: a speed outside the range
        // the keyer can time is brought inside it.
        const QString shown = keying::keyedSpeedText(speedBox->text());
        if (shown != speedBox->text())
            speedBox->setText(shown);
    }
    if (typed) {
        std::erase(m_boxesBeingTyped, box);
        takeKeyingBox(box);
    }
    if (box == serialPortBox) {
        setUpKeyingPort();
    } else if (typed && box == txtLoop) {
        // The box shows the count in force: a count beyond what this
        // machine can use is refused, as the beep says.
        const auto count = numberIn(txtLoop);
        if (count != m_loopsPer60ms) {
            if (count)
                m_state.services.beeper.beep();
            txtLoop->setText(QString::number(m_loopsPer60ms, 'f', 0));
        }
    }
}

void CwWindow::takeKeyingBox(QLineEdit* box)
{
    if (box == speedBox) {
        const auto v = numberIn(speedBox);
        m_keyedWpm = keying::keyingWpm(v.value_or(0));
        keying::KeyingState& k = m_state.keying;
        if (v && *v > 4 && *v < 100 && k.WinKeyOpen != 0 && k.CWKeyingOption == keying::CwSender::WinKeyOption &&
            k.winKey)
            k.winKey->setKeyerSpeed(static_cast<int>(std::lround(*v)));
        publishKeyingSettings();
    } else if (box == txtSpace) {
        m_keyedWordSpace = keying::keyedWordSpace(txtSpace->text());
        publishKeyingSettings();
    } else if (box == txtLoop) {
        const auto v = numberIn(txtLoop);
        if (v && keying::isLoopCount(*v) && *v <= keying::maxLoopCount(m_loopCalibration))
            m_loopsPer60ms = *v;
        publishKeyingSettings();
    } else if (box == parallelAddressBox) {
        m_keyedAddress = parallelAddressBox->text();
        onKeyLineChanged();
    } else if (box == serialPortBox) {
        // Set up when the box is left (setUpKeyingPort), or by the next message.
        m_keyedPort = serialPortBox->text();
    }
}

double CwWindow::loopCalibration()
{
    if (m_loopCalibration <= 0)
        m_loopCalibration = keying::MorseEngine::calibrateLoop();
    return m_loopCalibration;
}

void CwWindow::onSerialPortLostFocus() { onKeyingBoxLeft(serialPortBox); }

void CwWindow::onWordSpaceChanged()
{
    // Out of range, the number is brought back at once, as typed: a pasted
    // "2147483648" becomes the longest word space there is.
    const auto v = numberIn(txtSpace);
    if (v && *v < keying::MinWordSpace)
        txtSpace->setText(QString::number(keying::MinWordSpace));
    else if (v && *v > keying::MaxWordSpace)
        txtSpace->setText(QString::number(keying::MaxWordSpace));
}

void CwWindow::onWordSpaceLostFocus() { onKeyingBoxLeft(txtSpace); }

void CwWindow::onLessSpaceClicked()
{
    const auto v = numberIn(txtSpace);
    setKeyingBoxText(txtSpace, v ? platform::localNumberText(*v - 1) : QStringLiteral("0"));
}

void CwWindow::onMoreSpaceClicked()
{
    const auto v = numberIn(txtSpace);
    setKeyingBoxText(txtSpace, v ? platform::localNumberText(*v + 1) : QStringLiteral("0"));
}

void CwWindow::onRepeatSecondsLostFocus()
{
    const auto v = numberIn(txtCWLoop);
    if (v && *v >= 0 && *v < 60) {
        tmrRepeat->setInterval(static_cast<int>(std::lround(*v * 1000)));
    } else {
        txtCWLoop->setText(QStringLiteral("0"));
        tmrRepeat->setInterval(0);
    }
}

void CwWindow::onLoopFasterClicked()
{
    if (const auto v = numberIn(txtLoop))
        setKeyingBoxText(txtLoop, QString::number(std::nearbyint(*v * 0.9), 'f', 0));
    doneButton->setFocus();
}

void CwWindow::onLoopSlowerClicked()
{
    // Never beyond the largest count this machine can use.
    if (const auto v = numberIn(txtLoop)) {
        const double slower = std::min(std::nearbyint(*v * 1.111111111111), keying::maxLoopCount(m_loopCalibration));
        setKeyingBoxText(txtLoop, QString::number(slower, 'f', 0));
    }
    doneButton->setFocus();
}

void CwWindow::onKeyingOptionClicked(int keyingOption)
{
    chooseKeyingOption(keyingOption);
    keying::KeyingState& k = m_state.keying;
    if (keyingOption == keying::CwSender::WinKeyOption && k.winKey)
        k.winKey->loadWindow();
}

void CwWindow::chooseKeyingOption(int keyingOption)
{
    m_state.keying.CWKeyingOption = keyingOption;
    if (keyingOption == keying::CwSender::WinKeyOption)
        cmdConfWinkey->show();
}

void CwWindow::onConfigureWinKeyClicked()
{
    if (m_state.keying.winKey)
        m_state.keying.winKey->showWindowModally();
    doneButton->setFocus();
}

void CwWindow::onTimingTimerClicked()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblLoop, txtLoop, cmdLoopFaster, cmdLoopSlower})
        w->setEnabled(false);
}

void CwWindow::onTimingSleepClicked() { onTimingTimerClicked(); }

void CwWindow::onTimingLoopClicked()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblLoop, txtLoop, cmdLoopFaster, cmdLoopSlower})
        w->setEnabled(true);
    platform::letPendingEventsRun();
    // The machine is measured once a run, whatever the count: it bounds the
    // count. A count of 0 (never calibrated), or one beyond what this machine
    // can use (kept from another machine, typed before it was measured),
    // becomes the machine's own.
    const double calibration = loopCalibration();
    if (m_loopsPer60ms == 0 || m_loopsPer60ms > keying::maxLoopCount(calibration))
        m_loopsPer60ms = calibration;
    setKeyingBoxText(txtLoop, QString::number(m_loopsPer60ms, 'f', 0));
}

int CwWindow::selectedOptionButton() const
{
    if (keyLineRts->isChecked())
        return 1;
    if (keyLineDtr->isChecked())
        return 2;
    if (keyLinePrinter->isChecked())
        return 3;
    if (keyLineWinKey->isChecked())
        return 5;
    return 0;
}

QString CwWindow::timingSelection() const
{
    if (optLoop->isChecked())
        return QStringLiteral("Loop");
    if (OptSleep->isChecked())
        return QStringLiteral("Sleep");
    return QStringLiteral("Timer");
}

void CwWindow::saveSettingsToState()
{
    keying::CwWindowSettings& s = m_state.cwSettings;
    for (std::size_t i = 0; i < 9; ++i)
        s.messagesF1ToF9[i] = messageBoxesF1ToF9[i]->text();
    s.serialPort = serialPortBox->text();
    s.speed = speedBox->text();
    s.messageF10 = messageBoxF10->text();
    s.messageF11 = messageBoxF11->text();
    s.txtSpace = txtSpace->text();
    s.parallelAddress = parallelAddressBox->text();
    s.showTextOnMain = showTextOnMainCheck->isChecked() ? 1 : 0;
    s.txtCWLoop = txtCWLoop->text();
    s.repeatIntervalMs = tmrRepeat->interval();
    s.keyingOptionButton = selectedOptionButton();
}

void CwWindow::onDoneClicked()
{
    saveSettingsToState();
    // One file, whatever the letter case of the name it already has.
    const QString path = m_state.folders.programFile(QStringLiteral("cw.txt"));
    const platform::FileWriteResult written =
        keying::saveCwSettings(path, m_state.cwSettings, m_state.keying.CWKeyingOption);
    if (written.ok) {
        platform::Registry& r = m_state.services.registry;
        const bool saved =
            r.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), timingSelection()) &&
            r.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset"),
                          QString::number(m_loopsPer60ms, 'f', 0));
        if (!saved) {
            m_state.services.beeper.beep();
            platform::showFailure(
                m_state.services.prompt, keying::keyingLog(),
                QStringLiteral("The CW timing method and loop count could not be saved: %1").arg(r.lastError()),
                QStringLiteral("File Error"));
        }
    } else {
        m_state.services.beeper.beep();
        platform::showFailure(
            m_state.services.prompt, keying::keyingLog(),
            QStringLiteral("The CW settings could not be saved to %1: %2").arg(path, written.error),
            QStringLiteral("File Error"));
    }
    hide();
}

void CwWindow::onTestClicked()
{
    keying::KeyingState& k = m_state.keying;
    if ((k.CWKeyingOption == 1 || k.CWKeyingOption == 2) && keying::boxNumber(m_keyedPort).value_or(0) < 1) {
        m_state.services.beeper.beep();
        m_state.services.prompt.message(QStringLiteral("Please enter a com port for CW rig interface."),
                                        QStringLiteral("A com port is required."));
        serialPortBox->setFocus();
        return;
    }
    sendingLabel->show();
    platform::letPendingEventsRun();
    int key = 120;
    sendCwMessage(key);
    // "Sending!" shows until the keying thread has sent the message.
    if (m_sender->sendingOnALine())
        m_testSending = true;
    else
        sendingLabel->hide();
    if (isVisible())
        messageBoxesF1ToF9[0]->setFocus();
}

void CwWindow::onCodePracticeClicked()
{
    // On the heap and watched, not on this handler's stack: the window is a
    // child of this one, and a child on the stack would be deleted twice if
    // this window went while the practice ran. Its Send runs inside the
    // modal loop, so once that loop has returned nothing of it is running.
    QPointer<CodePracticeWindow> practice = new CodePracticeWindow(m_state, *this, this);
    practice->onLoad();
    runModal(*practice);
    if (practice) {
        practice->onUnload();
        delete practice.data();
    }
    m_state.keying.CWSendBuffer.clear();
}
