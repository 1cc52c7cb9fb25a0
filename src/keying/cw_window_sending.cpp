// The CW window's sender: function-key messages, the sender's hooks
// (message boxes, wildcards, the main window's call box and dialog line),
// the keying thread's line, settings and reports, the CW serial port and
// the F1 repeat.

#include "keying/cw_window.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "platform/number_text.h"
#include "keying/key_lines.h"
#include "keying/keying_log.h"
#include "keying/morse.h"
#include "keying/winkey_driver.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/failure_box.h"
#include "platform/parallel_port.h"
#include "platform/serial_link.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

keying::CwSenderHooks CwWindow::senderHooks()
{
    keying::CwSenderHooks h;
    h.message = [this](int i) { return messageText(i); };
    h.repeatSeconds = [this] { return platform::typedNumber(txtCWLoop->text()).value_or(0); };
    h.macroValues = [this] {
        contactlog::LogState& log = m_state.log;
        const bool inState = m_state.prefs.OutOfStateFlag == 0;
        return keying::MacroValues{log.CurrentCallText, log.NextSerialText, &log.RstSentText,
                                   inState ? log.OperatorCountyText : QString(), &m_state.counties};
    };
    h.startKeying = [this] { return startKeying(); };
    h.logStep = [this] { logStep(); };
    h.mirrorOn = [this] { return showTextOnMainCheck->isChecked(); };
    h.setDialog = [this](const QString& t) { setMainDialog(t); };
    h.startRepeatTimer = [this] {
        if (tmrRepeat->interval() > 0)
            tmrRepeat->start();
    };
    h.startRepeatWhenKeyerDone = [this] {
        if (tmrRepeat->interval() > 0)
            keyerDoneWatch->start();
    };
    h.letEventsRun = [] { platform::letPendingEventsRun(); };
    h.messageStarts = [this] { m_portFailureShown = false; };
    h.sendingEnded = [this] { onSendingEnded(); };
    h.stopRequested = [] { return platform::endRequested(); };
    h.takeTransmitter = [this] {
        if (const auto& endVoice = m_state.keying.endMessage.voiceMessage)
            endVoice();
    };
    return h;
}

QString CwWindow::messageText(int index) const
{
    if (index >= 0 && index < 9)
        return messageBoxesF1ToF9[static_cast<std::size_t>(index)]->text();
    if (index == 9)
        return messageBoxF10->text();
    if (index == 10)
        return messageBoxF11->text();
    return {};
}

void CwWindow::sendCwMessage(int keyCode) { m_sender->sendCwMessage(keyCode); }

void CwWindow::sendCwBuffer() { m_sender->sendCwBuffer(); }

void CwWindow::logStep()
{
    // Exactly one main window is open: the one of OutOfStateFlag.
    app::CwMessageView* window = m_mainWindow ? m_mainWindow() : nullptr;
    if (window && window->callEntered())
        window->logEnteredContact();
}

void CwWindow::handOnKeysTypedMeanwhile()
{
    if (app::CwMessageView* window = m_mainWindow ? m_mainWindow() : nullptr)
        window->takeKeysKeptBack();
}

void CwWindow::setMainDialog(const QString& text)
{
    if (app::CwMessageView* window = m_mainWindow ? m_mainWindow() : nullptr)
        window->showOnDialogLine(text);
}

keying::UnitTiming CwWindow::unitTiming()
{
    keying::UnitTiming t;
    t.wpm = m_keyedWpm;
    t.method = optLoop->isChecked()    ? keying::TimingMethod::Loop
               : optSleep->isChecked() ? keying::TimingMethod::Sleep
                                       : keying::TimingMethod::Timer;
    t.loopsPer60ms = m_loopsPer60ms;
    // Never a Loop without its bound: the machine is measured first.
    if (t.method == keying::TimingMethod::Loop)
        t.loopCalibration = loopCalibration();
    return t;
}

bool CwWindow::portOpen() const { return m_comm && m_comm->isOpen(); }

keying::KeyingThread& CwWindow::keyingThread()
{
    if (!m_keying) {
        // The reports are handed to this window's thread without making the
        // keying thread wait (keying_reports.h); the thread is ended before
        // this window goes, so none is handed to a window that is no more.
        m_keyingReports = std::make_unique<keying::KeyingReports>(
            [this](const keying::KeyingThread::Report& report) { onKeyingReport(report); });
        m_keying = std::make_unique<keying::KeyingThread>(m_state.keying.CWSendBuffer, m_keyingReports->reporter());
    }
    return *m_keying;
}

void CwWindow::publishKeyingSettings()
{
    if (m_keying)
        m_keying->setSettings({unitTiming(), wordSpace()});
}

bool CwWindow::startKeying()
{
    const keying::KeyingState& k = m_state.keying;
    // None keys nothing and takes no time.
    if (k.CWKeyingOption == 0 || k.programEnding)
        return false;
    keying::KeyingThread& thread = keyingThread();
    thread.setSettings({unitTiming(), wordSpace()});
    if (!prepareLine())
        return false;
    m_keyingRun = thread.start();
    return true;
}

bool CwWindow::prepareLine()
{
    const keying::KeyingState& k = m_state.keying;
    if ((k.CWKeyingOption == 1 || k.CWKeyingOption == 2) && !portOpen()) {
        if (!m_portFailureShown)
            setUpKeyingPort();
        // A port that cannot be opened keys nothing: the message stops (the
        // operator has been told why), rather than go out timed on no line.
        // Port 0 is none, chosen: its characters are timed.
        if (!portOpen() && platform::typedNumber(m_keyedPort).value_or(0) > 0)
            return false;
    }
    if (keyLinePrinter->isChecked() && !platform::ParallelPort::parseBaseAddress(m_keyedAddress)) {
        // An address that names no port keys nothing, as a port that
        // cannot be opened keys nothing: the message stops and says so.
        stopOnLineFailure(platform::ParallelPort::addressErrorText(m_keyedAddress));
        return false;
    }
    // With the serial port not open, the characters are still timed.
    keyingThread().setLine(chosenLine());
    return true;
}

std::unique_ptr<keying::KeyLine> CwWindow::chosenLine()
{
    // The selected option button decides the line.
    if ((keyLineRts->isChecked() || keyLineDtr->isChecked()) && portOpen()) {
        return std::make_unique<keying::SerialKeyLine>(
            *m_comm, keyLineRts->isChecked() ? keying::SerialKeyLine::Which::Rts : keying::SerialKeyLine::Which::Dtr,
            m_commInUse);
    }
    if (keyLinePrinter->isChecked()) {
        if (const auto base = platform::ParallelPort::parseBaseAddress(m_keyedAddress)) {
            m_parallelBase = *base;
            return std::make_unique<keying::ParallelKeyLine>(m_state.hardware.parallel(), *base);
        }
    }
    return nullptr;
}

void CwWindow::onKeyLineChanged()
{
    if (m_sender->sendingOnALine() && m_keying)
        m_keying->setLine(chosenLine());
    // A port whose line was waiting to be taken, replaced now, is free.
    closeRetiredPorts();
}

bool CwWindow::keyingOnALine() const { return m_sender->sendingOnALine() && m_keying && m_keying->running(); }

void CwWindow::closeRetiredPorts()
{
    std::erase_if(m_retiredPorts, [](const RetiredPort& port) {
        if (!port.inUse.expired())
            return false;
        port.link->close();
        return true;
    });
}

bool CwWindow::closePortNow()
{
    // The keying thread lets go of the line before the port closes under
    // it; a thread that could not (a line change hung in the driver) keeps
    // the port as it is.
    if (m_keying && !m_keying->dropLine())
        return false;
    if (m_comm)
        m_comm->close();
    m_comm = nullptr;
    m_commInUse.reset();
    closeRetiredPorts();
    return true;
}

void CwWindow::onKeyingReport(const keying::KeyingThread::Report& report)
{
    using Kind = keying::KeyingThread::Report::Kind;
    // A port given up is closed whichever run let go of it.
    if (report.kind == Kind::LineLetGo) {
        closeRetiredPorts();
        return;
    }
    if (report.kind == Kind::Drained && !m_retiredPorts.empty() && m_keying && !m_keying->running() &&
        m_keying->dropLine())
        closeRetiredPorts();
    if (report.kind == Kind::LogStep) {
        // Every "!" reached is answered, logged or not: the keys typed while
        // it was ahead go on once it is, to the next contact.
        if (report.run == m_keyingRun)
            logStep();
        m_state.keying.CWSendBuffer.logStepActedOn();
        handOnKeysTypedMeanwhile();
        return;
    }
    if (report.run != m_keyingRun)
        return;
    switch (report.kind) {
    case Kind::CharacterKeyed: {
        m_sender->onCharacterKeyed();
        // A copy: a watcher may stop watching from inside its call.
        const std::vector<SendingWatch> watches = m_sendingWatches;
        for (const SendingWatch& w : watches)
            if (w.context && w.keyed)
                w.keyed(report.character);
        break;
    }
    case Kind::LogStep: break;    // taken above
    case Kind::LineFailed: onLineFailed(report.why); break;
    case Kind::LineLetGo: break;  // taken above
    case Kind::Drained: m_sender->onKeyingDrained(); break;
    }
    // The message may have been stopped before its "!" (Esc, a line that
    // failed): the keys typed meanwhile go to the boxes they were typed for.
    handOnKeysTypedMeanwhile();
}

void CwWindow::onLineFailed(const QString& why)
{
    // The thread has let the line up as far as it could and let it go. The
    // port is let go too, so that the next message tries it afresh (a port
    // that failed would otherwise still count as open and key nothing for
    // ever).
    if (keyLineRts->isChecked() || keyLineDtr->isChecked()) {
        closePortNow();
    } else {
        m_state.hardware.parallel().close();
    }
    stopOnLineFailure(why);
}

void CwWindow::onSendingEnded()
{
    handOnKeysTypedMeanwhile();
    if (m_testSending) {
        m_testSending = false;
        sendingLabel->hide();
    }
    const std::vector<SendingWatch> watches = m_sendingWatches;
    for (const SendingWatch& w : watches)
        if (w.context && w.ended)
            w.ended();
}

void CwWindow::watchSending(QObject* context, std::function<void(QChar)> keyed, std::function<void()> ended)
{
    unwatchSending(context);
    m_sendingWatches.push_back({context, std::move(keyed), std::move(ended)});
}

void CwWindow::unwatchSending(QObject* context)
{
    std::erase_if(m_sendingWatches, [context](const SendingWatch& w) { return !w.context || w.context == context; });
}

void CwWindow::stopOnLineFailure(const QString& why)
{
    // A line that cannot be set keys nothing for the rest of the message:
    // the message stops here, does not repeat, and the operator is told why.
    keying::KeyingState& k = m_state.keying;
    m_portFailureShown = true;
    k.CWSendBuffer.clear();
    k.CWRepeatArmed = 0;
    tmrRepeat->stop();
    m_state.services.beeper.beep();
    platform::showFailure(m_state.services.prompt, keying::keyingLog(),
                          QStringLiteral("The CW key line could not be keyed: ") + why, QStringLiteral("Invalid port."));
}

void CwWindow::setUpKeyingPort()
{
    const double port = platform::typedNumber(m_keyedPort).value_or(0);
    // Once the program is ending the port stays closed: nothing may key it.
    const bool wanted = port > 0 && !m_state.keying.programEnding;
    const int number = wanted ? static_cast<int>(std::lround(std::min(port, 32767.0))) : 0;
    if (m_comm) {
        if (!keyingOnALine()) {
            if (!closePortNow())
                return;
        } else if (wanted && m_comm == &m_state.hardware.serial(number)) {
            // The message goes on, on the port it is keyed on.
            return;
        } else {
            // The character being keyed ends on this port; the port is
            // closed once the keying thread has let go of it, at the next
            // character boundary, where the new line takes over.
            m_retiredPorts.push_back({m_comm, m_commInUse});
            m_comm = nullptr;
            m_commInUse.reset();
        }
    }
    if (wanted) {
        keying::KeyerPortClosers::run(m_state.keying.closePort.voicePttPort);
        platform::SerialLink& link = m_state.hardware.serial(number);
        // A port given up a moment ago and still keyed on is taken back.
        const auto retired = std::find_if(m_retiredPorts.begin(), m_retiredPorts.end(),
                                          [&link](const RetiredPort& r) { return r.link == &link; });
        if (retired != m_retiredPorts.end()) {
            m_commInUse = retired->inUse.lock();
            m_retiredPorts.erase(retired);
            m_comm = &link;
        } else {
            platform::SerialSettings settings;  // both lines off; no data is ever sent
            const bool opened = link.open(number, settings, QStringLiteral("CW keying"));
            keying::logSerialOpening(QStringLiteral("CW keying"), number, link, opened);
            if (opened)
                m_comm = &link;
        }
        if (m_comm && !m_commInUse)
            m_commInUse = std::make_shared<char>();
        if (!m_comm) {
            // A message being keyed stops here, at once, its line up: none
            // of it goes out on the port it was on while the box shows, nor
            // is the rest timed on no line and lost without a word.
            if (m_sender->sendingOnALine())
                stopSendingAtOnce();
            // A port the rig, the TNC or the WinKey keyer holds stays with it;
            // the box says who holds it, or which device failed and why.
            reportInvalidPort(link.errorText());
        }
    }
    // A message being keyed goes on from its next character on the line now
    // chosen (none: the characters are still timed).
    onKeyLineChanged();
}

bool CwWindow::sendFailed() const
{
    const keying::KeyingState& k = m_state.keying;
    // The WinKey sender reports its own failures and leaves the keyer closed.
    if (k.CWKeyingOption == keying::CwSender::WinKeyOption)
        return k.WinKeyOpen == 0;
    return m_portFailureShown;
}

void CwWindow::reportInvalidPort(const QString& why)
{
    // Once per message: a message of forty characters would otherwise bring
    // forty boxes.
    m_portFailureShown = true;
    m_state.services.beeper.beep();
    m_state.services.prompt.message(
        platform::withPortFailure(
            QStringLiteral(
                "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none."),
            why),
        QStringLiteral("Invalid port."));
    if (!isVisible())
        runModal(*this);
}

void CwWindow::releaseLine()
{
    // A line let go ends the message being keyed on it: the rest would
    // otherwise open the port again. (The WinKey keyer's message, which
    // opening the keyer comes here for, is not on this line.)
    if (m_sender->sendingOnALine())
        m_state.keying.CWSendBuffer.clear();
    closePortNow();  // closing lowers both lines
    if (m_parallelBase >= 0) {
        keying::ParallelKeyLine(m_state.hardware.parallel(), m_parallelBase).setKey(false);
        // Up now: a later release (the window's own deletion, which the
        // main window's closing defers) has nothing left to let up.
        m_parallelBase = -1;
    }
}

void CwWindow::endKeyingThread()
{
    if (m_keying)
        m_keying->end();
}

void CwWindow::stopRepeatTimer()
{
    keyerDoneWatch->stop();
    tmrRepeat->stop();
}

void CwWindow::stopSending()
{
    m_sender->stopSending();
    stopRepeatTimer();
}

void CwWindow::stopSendingAtOnce()
{
    stopSending();
    // The line is taken from the thread, which gives up the character in
    // progress with the line up; the next message sets it again.
    if (m_keying)
        m_keying->dropLine();
}

void CwWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // A copy: taking a box's value may change the list.
        const std::vector<QLineEdit*> typed = m_boxesBeingTyped;
        for (QLineEdit* box : typed)
            onKeyingBoxLeft(box);
    }
    QDialog::changeEvent(event);
}

void CwWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        stopSending();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CwWindow::onKeyerDoneWatchTick()
{
    keying::KeyingState& k = m_state.keying;
    // The repeat was stopped meanwhile, or the keyer went away: there is no
    // sending whose end could start the pause.
    if (k.CWRepeatArmed != 1 || k.CWKeyingOption != keying::CwSender::WinKeyOption || !k.winKey ||
        k.WinKeyOpen == 0) {
        keyerDoneWatch->stop();
        return;
    }
    if (k.winKey->keyerSending())
        return;
    keyerDoneWatch->stop();
    tmrRepeat->start();
}

void CwWindow::onRepeatTick()
{
    tmrRepeat->stop();
    int key = 112;
    sendCwMessage(key);
}
