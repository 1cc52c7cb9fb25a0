// The spotting window's buttons and keys: Open Port, Close Port, Done,
// Spot Last, the send box, Esc / Ctrl+C, activation and unloading. Each asks
// the spot feed to act; the window shows what the feed then tells.

#include "spots/spotting_window.h"

#include "app/app_state.h"
#include "platform/fresh_text.h"
#include "platform/key_events.h"
#include "platform/number_text.h"
#include "spots/spot_feed.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

bool SpottingWindow::listening() const { return m_feed.listening(); }

void SpottingWindow::onOpenPortClicked()
{
    // A serial source opens with what the option groups show.
    if (const spots::SpotKind* kind = m_feed.kind(); kind && (kind->needs & spots::NeedsSerialPort))
        readSerialOptions();
    m_feed.open();
}

void SpottingWindow::onClosePortClicked() { m_feed.close(); }

void SpottingWindow::onDoneClicked()
{
    if (!m_feed.sourceIsNone() && !listening())
        onOpenPortClicked();
    app::saveQSOPref(m_state);
    saveSpotSettings();
    if (m_displayChosen)
        m_displayChosen();
    hide();
}

void SpottingWindow::onSpotLastClicked()
{
    const auto& log = m_state.log.contacts;
    const QString last = log.contactCount() > 0 ? log.record(log.contactCount()).LogCall() : QString();
    sendBox->setText(QStringLiteral("DX Frequency in kHz ") + last);
    sendBox->setFocus();
    sendBox->setSelection(3, 16);
}

void SpottingWindow::onActivate()
{
    // With no type chosen yet the send box is disabled; the focus stays put.
    if (m_feed.sourceIsNone() || connectionType().isEmpty())
        return;
    m_feed.trimMonitor();
    if (sendBox->isEnabled())
        sendBox->setFocus();
}

void SpottingWindow::onKeyDown(int& KeyCode, int Shift)
{
    const bool esc = KeyCode == platform::vbkey::Escape;
    const bool ctrlC = KeyCode == 'C' && Shift == platform::CtrlMask;
    if (!esc && !ctrlC)
        return;
    listDxOnlyCheck->setChecked(false);
    if (!listening())
        onOpenPortClicked();
    if (m_feed.takesCommandCharacter()) {
        // The box holds the code's hexadecimal digits alone ("03").
        const auto code = platform::typedNumber(QStringLiteral("&H") + commandCharBox->text().trimmed());
        if (!code || *code > 255)
            return;
        m_feed.sendCommandCharacter(static_cast<char>(*code));
        KeyCode = 0;
        m_cancelKeyPress = true;
        sendBox->setFocus();
    }
    if (sendBox->text().isEmpty() && sendBox->isEnabled())
        sendBox->setFocus();
}

void SpottingWindow::onKeyPress(int& KeyAscii)
{
    if (m_cancelKeyPress) {
        m_cancelKeyPress = false;
        KeyAscii = 0;
    }
}

void SpottingWindow::onSendBoxKeyPress(int& KeyAscii)
{
    const spots::SpotKind* kind = m_feed.kind();
    if (KeyAscii == 27 && kind && kind->escapeTypes)
        KeyAscii = kind->escapeTypes;
    if (KeyAscii == 27) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    const QString text = sendBox->text();
    if (!listening())
        onOpenPortClicked();
    m_feed.sendTyped(text);
    // Emptied for good: Ctrl+Z brings back nothing for Enter to send again.
    platform::setTextAfresh(sendBox);
}

void SpottingWindow::onSendBoxChanged()
{
    // A source that sends as the operator types takes each piece as it is
    // ready; the piece is gone from the box for good once it is sent.
    if (m_sendingPiece)
        return;
    const std::optional<QString> piece = m_feed.pieceToSend(sendBox->text());
    if (!piece)
        return;
    m_sendingPiece = true;
    sendBox->setText(*piece);
    m_feed.sendTyped(*piece);
    platform::setTextAfresh(sendBox);
    m_sendingPiece = false;
}

void SpottingWindow::showModeless()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void SpottingWindow::onUnload()
{
    m_unloading = true;
    hide();
}
