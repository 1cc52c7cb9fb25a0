/*
 * Lays out the modal test dialog in twips, routes the frequency box's keys and pastes through one
 * key rule, and connects the two Send buttons. onLoad must be called after construction: it scales
 * the window to the screen, then fixes the scaled size and fills in the default frequency. A
 * command is written raw to the rig session, either as its Latin-1 text or as the bytes its hex
 * pairs give. A frequency goes through tune::frequencyToTune and then the session's
 * changeFrequency, so the session's command set builds the frame.
 */
#include "radio/frequency_test_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "platform/number_text.h"
#include "platform/paste_filter.h"
#include "platform/scaling.h"
#include "radio/rig_session.h"
#include "radio/rig_text.h"
#include "radio/rig_tune.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ControlKind;
using platform::makeControl;

namespace radio {

namespace {

// Word wrap and top-left alignment keep a multi-line note inside its fixed rectangle; the
// rectangle is given in twips, as for every control here.
QLabel* instruction(QWidget* parent, const char* name, const char* text, const QRectF& twips)
{
    auto* l = makeControl<QLabel>(parent, name, ControlKind::Label, twips);
    l->setText(QString::fromLatin1(text));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// All four control kinds used on this window are both resized and refonted, and the window is
// placed at the exact centre.
platform::ScaleRule frequencyTestRule()
{
    using K = ControlKind;
    platform::ScaleRule r;
    r.placement = platform::ScaleRule::Placement::ExactCentre;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::CheckBox};
    r.fonted = r.sized;
    r.controlFont = platform::ScaleRule::ControlFont::WCappedAt15;
    return r;
}

}  // namespace

FrequencyTestWindow::FrequencyTestWindow(app::AppState& state, RigSession& rig, QWidget* parent)
    : QDialog(parent), m_state(state), m_rig(rig)
{
    setObjectName(QStringLiteral("frmFrequencyTest"));
    setWindowTitle(QStringLiteral("Test Change Frequency Function"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // 5535 by 3975 twips is the designed size; onLoad scales it before the size is fixed.
    platform::setWindowTwipSize(this, 5535, 3975);
    buildControls();
    wireEvents();
}

void FrequencyTestWindow::buildControls()
{
    commandNote = instruction(this, "commandNote",
                         "Please use the text box below to enter a complete command to send to your "
                         "radio.  The default example is the command used for Kenwood radios.",
                         QRectF(120, 120, 5295, 435));
    hexNote = instruction(this, "hexNote",
                         "If your radio requires a hexidecimal format, please enter in the format of XX XX "
                         "XX (using spaces between each two digits) and click the Convert to Hex check box "
                         "below.",
                         QRectF(120, 600, 5295, 615));
    commandBox = makeControl<QLineEdit>(this, "commandBox", ControlKind::TextBox, QRectF(120, 1290, 2880, 315));
    commandBox->setText(QStringLiteral("FA00028475000;"));
    convertToHexCheck = makeControl<QCheckBox>(this, "convertToHexCheck", ControlKind::CheckBox, QRectF(3120, 1320, 1380, 255));
    convertToHexCheck->setText(QStringLiteral("Convert to Hex"));
    sendCommandButton = makeControl<QPushButton>(this, "sendCommandButton", ControlKind::CommandButton,
                                        QRectF(4560, 1260, 855, 375));
    sendCommandButton->setText(QStringLiteral("Send"));
    reportNote = instruction(this, "reportNote",
                         "Once you have a working command, please e-mail me the exact command and the "
                         "frequency (in Mhz) specified in the command.",
                         QRectF(120, 1740, 5295, 435));
    dividerLine = new platform::LineControl(this);
    dividerLine->setObjectName(QStringLiteral("dividerLine"));
    dividerLine->setLine(60, 2280, 5475, 2280);
    frequencyNote = instruction(this, "frequencyNote",
                         "Most Elecrafts, Icoms, Kenwoods and Yaesus are now supported. For any supported "
                         "radio, you should be able to enter a frequency in Mhz, click send and your radio "
                         "should switch to the specified frequency.",
                         QRectF(120, 2400, 5295, 795));
    frequencyBox = makeControl<QLineEdit>(this, "frequencyBox", ControlKind::TextBox, QRectF(120, 3390, 2880, 315));
    sendFrequencyButton = makeControl<QPushButton>(this, "sendFrequencyButton", ControlKind::CommandButton,
                                        QRectF(4560, 3360, 855, 375));
    sendFrequencyButton->setText(QStringLiteral("Send"));
    // In a QDialog an auto-default button takes Enter, so without this, pressing Enter in a text
    // box could send a command or frequency.
    for (QPushButton* b : {sendCommandButton, sendFrequencyButton})
        b->setAutoDefault(false);
    // What reaches the rig is what typing gives: a pasted line break or
    // control byte would end or garble the command on the line. The
    // frequency box holds a frequency in MHz: digits and a point.
    platform::filterPastes(commandBox, platform::TypedKeyRule());
    // Pasted text meets the same per-character rule as typed keys, so a paste cannot bring in
    // letters that typing would refuse.
    platform::filterPastes(frequencyBox, frequencyKey);
    setTabOrder(commandBox, convertToHexCheck);
    setTabOrder(convertToHexCheck, sendCommandButton);
    setTabOrder(sendCommandButton, frequencyBox);
    setTabOrder(frequencyBox, sendFrequencyButton);
}

void FrequencyTestWindow::frequencyKey(int& KeyAscii)
{
    // Only 8 (Backspace), '.' and '0' to '9' pass; any other key is zeroed, which rejects it, so
    // '-' (45) becomes 0 while '5' stays. The rule is per character: whether the whole text is a
    // frequency is decided at send time by frequencyToTune.
    if (KeyAscii != 8 && KeyAscii != '.' && (KeyAscii < '0' || KeyAscii > '9'))
        KeyAscii = 0;
}

void FrequencyTestWindow::wireEvents()
{
    // The router is parented to the window and sends the frequency box's key presses through
    // frequencyKey, the same rule the paste filter uses.
    m_keys = new platform::KeyRouter(this);
    m_keys->onKeyPress(frequencyBox, frequencyKey);
    m_keys->attachAll();
    connect(sendCommandButton, &QPushButton::clicked, this, [this] { onSendCommandClicked(); });
    connect(sendFrequencyButton, &QPushButton::clicked, this, [this] { onSendFrequencyClicked(); });
}

// Scaling comes first so that setFixedSize locks the scaled size rather than the designed one.
void FrequencyTestWindow::onLoad()
{
    (void)platform::scaleWindow(this, m_state.services.screen.metrics(), frequencyTestRule());
    setFixedSize(size());
    // This matches the command box's default: FA followed by 00028475000 is 28,475,000 Hz, which
    // is 28.475 MHz in 11 digits.
    frequencyBox->setText(QStringLiteral("28.475"));
    commandBox->setFocus();
}

// In hex mode the trimmed text is converted instead of taken as Latin-1 bytes. An empty result,
// whether from an empty box or from a conversion that gives no bytes, sends nothing.
void FrequencyTestWindow::onSendCommandClicked()
{
    // Sent exactly as given: no line end is added.
    QByteArray bytes = commandBox->text().trimmed().toLatin1();
    if (convertToHexCheck->isChecked())
        bytes = hexPairsToBytes(commandBox->text().trimmed());
    if (bytes.isEmpty())
        return;
    m_rig.writeCommand(bytes);
}

// An empty optional from frequencyToTune means the text names no frequency a rig can be put on,
// and the click does nothing.
void FrequencyTestWindow::onSendFrequencyClicked()
{
    // Only a frequency a rig can be put on goes to the rig interface (none
    // above what single precision holds, none at 0); a command set refuses
    // one its command cannot carry.
    const auto mhz = tune::frequencyToTune(frequencyBox->text());
    if (!mhz)
        return;
    m_rig.changeFrequency(*mhz);
}

}  // namespace radio
