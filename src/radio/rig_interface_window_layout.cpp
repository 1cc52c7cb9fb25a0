// The rig interface window's controls, laid out in twips on its design
// client area, with their captions.

#include "radio/rig_interface_window.h"

#include "platform/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

using platform::ControlKind;
using platform::FontSpec;
using platform::makeControl;

namespace radio {

namespace {

// Bold 8.25-point face for the captions that must stand out: the red "Polling Rig" flag and the
// frequency and mode shown from the rig.
const FontSpec BoldFont{QStringLiteral("MS Sans Serif"), 8.25, true};

// Builds one option button inside a frame; left and top are twips within the frame, not the
// window. Every option is 255 twips high and 720 wide unless the caller passes another width.
QRadioButton* option(QWidget* frame, const char* name, const char* caption, double left, double top,
                     double width = 720)
{
    // The kind passed to makeControl matters later: scaleToWorkArea rescales and refonts every
    // child except those of kind Other.
    auto* b = makeControl<QRadioButton>(frame, name, ControlKind::OptionButton,
                                        QRectF(left, top, width, 255));
    b->setText(QString::fromLatin1(caption));
    return b;
}

// A titled frame. Options built inside it share it as parent, so Qt's auto-exclusive radio buttons
// let only one per frame be checked at a time.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, const QRectF& twips)
{
    auto* f = makeControl<QGroupBox>(parent, name, ControlKind::Frame, twips);
    f->setTitle(QString::fromLatin1(caption));
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRectF& twips,
              const FontSpec& font = {})
{
    auto* l = makeControl<QLabel>(parent, name, ControlKind::Label, twips, font);
    l->setText(caption);
    return l;
}

// Word wrap with top-left alignment lets a long note run down over several lines from the top of
// its box instead of sitting centred in it.
QLabel* helpLabel(QWidget* parent, const char* name, const QString& caption, const QRectF& twips)
{
    QLabel* l = label(parent, name, caption, twips);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace
// The left column, at x 120 and 2100 twips wide, holds the rig list and, beneath it, the polling
// flag and the note area. The middle serial frames and the right side follow.
void RigInterfaceWindow::buildControls()
{
    label(this, "rigListLabel", QStringLiteral("Select Rig:"), QRectF(120, 120, 2100, 255));
    // 390 + 4035 ends the list at 4425, just above the polling label at 4530.
    rigList = makeControl<QListWidget>(this, "rigList", ControlKind::ListBox, QRectF(120, 390, 2100, 4035));

    // Red text is set through the palette's WindowText role, and the label starts hidden.
    pollingLabel = label(this, "pollingLabel", QStringLiteral("Polling Rig"), QRectF(120, 4530, 2100, 285), BoldFont);
    QPalette red = pollingLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    pollingLabel->setPalette(red);
    pollingLabel->hide();
    // Starts hidden, and shares its 4890 top with the Pegasus folder label below.
    icomAddressNote = helpLabel(this, "icomAddressNote",
                        QStringLiteral("Icom radio users will have to replace the 64 in the string with "
                                       "the ID for your particular radio.  Please check your Icom "
                                       "user's manual for details."),
                        QRectF(120, 4890, 2100, 1590));
    icomAddressNote->hide();
    // In the Icom note's place: the two never show together.
    lblPegasusFolder = label(this, "lblPegasusFolder", QStringLiteral("Pegasus files folder:"),
                             QRectF(120, 4890, 2100, 255));
    // The box sits under its label: 4890 + 255 = 5145, so 5160 leaves a 15-twip gap.
    txtPegasusFolder = makeControl<QLineEdit>(this, "txtPegasusFolder", ControlKind::TextBox,
                                              QRectF(120, 5160, 2100, 315));
    lblPegasusFolder->hide();
    txtPegasusFolder->hide();

    buildSerialFrames();
    buildRightSide();
}

// The middle column's frames all start at x 2340. Most are 2400 twips wide, with three option
// columns at 120, 870 and 1620 (750 apart) and rows at 270, 570 and 870 (300 apart).
void RigInterfaceWindow::buildSerialFrames()
{
    fraBaud = frame(this, "fraBaud", "Baud Rate (k):", QRectF(2340, 60, 2400, 1260));
    optBaud12 = option(fraBaud, "optBaud12", "1.2", 120, 270);
    optBaud24 = option(fraBaud, "optBaud24", "2.4", 870, 270);
    optBaud48 = option(fraBaud, "optBaud48", "4.8", 1620, 270);
    optBaud96 = option(fraBaud, "optBaud96", "9.6", 120, 570);
    optBaud144 = option(fraBaud, "optBaud144", "14.4", 870, 570);
    optBaud192 = option(fraBaud, "optBaud192", "19.2", 1620, 570);
    optBaud288 = option(fraBaud, "optBaud288", "28.8", 120, 870);
    optBaud384 = option(fraBaud, "optBaud384", "38.4", 870, 870);
    // The caption is in thousands, as the frame title says; baudChoices pairs this button with
    // "56000".
    optBaud560 = option(fraBaud, "optBaud560", "56", 1620, 870);

    fraParity = frame(this, "fraParity", "Parity:", QRectF(2340, 1380, 2400, 600));
    optParityOdd = option(fraParity, "optParityOdd", "Odd", 120, 270);
    optParityNone = option(fraParity, "optParityNone", "None", 870, 270);
    optParityEven = option(fraParity, "optParityEven", "Even", 1620, 270);

    // Data and stop bits share one row as two half-width frames, 1140 twips each, at x 2340 and
    // 3600.
    fraData = frame(this, "fraData", "Data Bits:", QRectF(2340, 2040, 1140, 600));
    optData7 = option(fraData, "optData7", "7", 120, 270, 450);
    optData8 = option(fraData, "optData8", "8", 600, 270, 450);

    fraStop = frame(this, "fraStop", "Stop Bits:", QRectF(3600, 2040, 1140, 600));
    optStop1 = option(fraStop, "optStop1", "1", 120, 270, 450);
    optStop2 = option(fraStop, "optStop2", "2", 600, 270, 450);

    fraPort = frame(this, "fraPort", "Comm Port:", QRectF(2340, 2700, 2400, 900));
    static const char* const portNames[] = {"optComm0", "optComm1", "optComm2", "optComm3", "optComm4",
                                            "optComm5", "optComm6", "optComm7", "optComm8", "optComm9"};
    // Ten ports in two rows of five: column i % 5 and row i / 5. So i = 7 lands at left 120 + 2 *
    // 450 = 1020 and top 270 + 300 = 570, captioned "8".
    for (int i = 0; i < 10; ++i) {
        // Captions count from 1 while the array and names count from 0: optComm[0] is port "1".
        const QByteArray caption = QByteArray::number(i + 1);
        optComm[static_cast<std::size_t>(i)] =
            option(fraPort, portNames[i], caption.constData(), 120 + (i % 5) * 450, 270 + (i / 5) * 300, 440);
    }

    fraPower = frame(this, "fraPower", "Connection Power:", QRectF(2340, 3660, 2400, 600));
    optPowerNone = option(fraPower, "optPowerNone", "None", 120, 270);
    optPowerRTS = option(fraPower, "optPowerRTS", "RTS", 870, 270);
    optPowerDTR = option(fraPower, "optPowerDTR", "DTR", 1620, 270);

    fraPoll = frame(this, "fraPoll", "Radio Polling Rate:", QRectF(2340, 4320, 2400, 900));
    optPollFast = option(fraPoll, "optPollFast", "100 ms", 120, 270, 1080);
    optPollMed = option(fraPoll, "optPollMed", "500 ms", 1260, 270, 1080);
    optPollSlow = option(fraPoll, "optPollSlow", "2 Sec", 120, 570, 1080);
    optReallySlow = option(fraPoll, "optReallySlow", "10 Sec", 1260, 570, 1080);

    // The design choices, in force until saved settings replace them.
    optBaud560->setChecked(true);
    // These are checked before wireEvents connects the toggled signals, so setting them runs no
    // handler. Each of the seven frames starts with exactly one choice.
    optParityNone->setChecked(true);
    optData8->setChecked(true);
    optStop1->setChecked(true);
    optComm[0]->setChecked(true);
    optPowerNone->setChecked(true);
    optPollMed->setChecked(true);
}

// The right side starts at x 4920: the two query boxes, the hex and frequency checks, the Mode by
// frame, the three buttons, the readings, then notes spanning both columns.
void RigInterfaceWindow::buildRightSide()
{
    label(this, "frequencyQueryLabel", QStringLiteral("String to read frequency:"), QRectF(4920, 120, 2040, 255));
    txtFreq = makeControl<QLineEdit>(this, "txtFreq", ControlKind::TextBox, QRectF(7020, 90, 1860, 315));
    label(this, "modeQueryLabel", QStringLiteral("String to read mode:"), QRectF(4920, 480, 2040, 255));
    txtMode = makeControl<QLineEdit>(this, "txtMode", ControlKind::TextBox, QRectF(7020, 450, 1860, 315));

    chkConvToHex = makeControl<QCheckBox>(this, "chkConvToHex", ControlKind::CheckBox,
                                          QRectF(4920, 840, 1860, 255));
    chkConvToHex->setText(QStringLiteral("Convert to Hex"));
    // Convert to Hex starts disabled and unchecked.
    chkConvToHex->setEnabled(false);
    chkConvFromHex = makeControl<QCheckBox>(this, "chkConvFromHex", ControlKind::CheckBox,
                                            QRectF(7020, 840, 1860, 255));
    chkConvFromHex->setText(QStringLiteral("Convert from Hex"));
    chkFrequency = makeControl<QCheckBox>(this, "chkFrequency", ControlKind::CheckBox,
                                          QRectF(4920, 1140, 1860, 255));
    chkFrequency->setText(QStringLiteral("Use Frequency"));
    // Use Frequency starts checked, and Mode by starts on Rig.
    chkFrequency->setChecked(true);

    fraModeBy = frame(this, "fraModeBy", "Mode by:", QRectF(4920, 1440, 3960, 600));
    optModeByRig = option(fraModeBy, "optModeByRig", "Rig", 120, 270, 1200);
    optModeByFrequency = option(fraModeBy, "optModeByFrequency", "Frequency", 1320, 270, 1260);
    optModeNotUsed = option(fraModeBy, "optModeNotUsed", "Don't Use", 2640, 270, 1200);
    optModeByRig->setChecked(true);

    // Every push button is built the same way. With autoDefault off, a QDialog does not make a
    // focused button its default, so Enter in a query box presses neither Test nor Done.
    const auto button = [this](const char* name, const QString& caption, const QRectF& twips) {
        auto* b = makeControl<QPushButton>(this, name, ControlKind::CommandButton, twips);
        b->setText(caption);
        b->setAutoDefault(false);
        return b;
    };
    testButton = button("testButton", QStringLiteral("Test"), QRectF(4920, 2160, 1200, 405));
    endTestButton = button("endTestButton", QStringLiteral("End Test"), QRectF(6300, 2160, 1200, 405));
    // End Test starts disabled, as no test runs yet.
    endTestButton->setEnabled(false);
    // The ampersand makes Alt+D a keyboard shortcut for Done; closeEvent also clicks this button.
    cmdDone = button("cmdDone", QStringLiteral("&Done"), QRectF(7680, 2160, 1200, 405));

    label(this, "frequencyLabel", QStringLiteral("Frequency:"), QRectF(4920, 2700, 1080, 255));
    // The frequency and mode readings start empty.
    lblFreq = label(this, "lblFreq", QString(), QRectF(6060, 2700, 1560, 255), BoldFont);
    label(this, "modeLabel", QStringLiteral("Mode:"), QRectF(4920, 3000, 1080, 255));
    lblMode = label(this, "lblMode", QString(), QRectF(6060, 3000, 900, 255), BoldFont);
    label(this, "modeNote", QStringLiteral("Should be PH or CW"), QRectF(7020, 3000, 1860, 255));
    label(this, "repliesLabel", QStringLiteral("Unprocessed data returned:"), QRectF(4920, 3330, 3960, 255));
    lblUnProcess = helpLabel(this, "lblUnProcess", QString(), QRectF(4920, 3600, 3960, 540));
    lblUnProcess->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Plain text, so a raw reply holding characters such as < or & is shown as received and never
    // read as rich text.
    lblUnProcess->setTextFormat(Qt::PlainText);

    changeFrequencyButton = button("changeFrequencyButton", QStringLiteral("Change Frequency"), QRectF(4920, 4260, 3960, 405));
    copyRepliesButton = button("copyRepliesButton", QStringLiteral("Copy unprocessed data to clipboard"),
                      QRectF(4920, 4740, 3960, 405));

    // The three notes stack at 5280, 5700 and 6120, each 420 high. The last ends at 6540, within
    // the 6600-twip design height.
    helpLabel(this, "testNote",
              QStringLiteral("Choose your rig, check the settings and click Test: the rig's frequency and "
                             "mode show above. Done saves them, and the band follows the rig."),
              QRectF(2340, 5280, 6540, 420));
    helpLabel(this, "otherRigNote",
              QStringLiteral("This rig interface is a test version. With \"Other\" you can send commands "
                             "from your radio's manual and watch what it returns."),
              QRectF(2340, 5700, 6540, 420));
    helpLabel(this, "bandMapNote",
              QStringLiteral("A right-click on a band-map spot tunes the radio; Change Frequency tests "
                             "that for other rigs."),
              QRectF(2340, 6120, 6540, 420));
}

}  // namespace radio
