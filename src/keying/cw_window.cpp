/*
 * Builds the CW settings dialog: eleven message boxes, keying-line and timing choices, speed,
 * word-space and repeat fields, and legends, all placed in twips by the platform helpers. The
 * constructor builds the controls and creates the CwSender on the shared keying state with this
 * window's hooks. It then wires the events and fills the controls from the saved settings, so the
 * fill's text changes already reach the keying-box handlers. onLoad later scales the window to the
 * work area and restores the loop count and timing choice from the registry. Key and paste filters
 * hold each box to the characters it accepts, and message boxes shed double quotes.
 */
#include "keying/cw_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "platform/parallel_port.h"
#include "platform/paste_filter.h"
#include "platform/number_text.h"
#include "keying/morse.h"
#include "keying/work_area.h"
#include "platform/nested_loops.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using platform::ControlKind;
using platform::makeControl;

namespace {

// The window's size in twips, passed to setWindowTwipSize; every control rectangle below uses the
// same units.
constexpr double DesignWidth = 9480;
constexpr double DesignHeight = 6960;

// The right-hand column of settings.
constexpr double Col = 5520;
// The left edge of the value boxes in the right-hand column; the labels start at Col.
constexpr double FieldX = 6660;

}  // namespace

// The main window comes through a function rather than a pointer, so each use asks for the current
// one.
CwWindow::CwWindow(app::AppState& state, std::function<app::CwMessageView*()> mainWindow, QWidget* parent)
    : QDialog(parent), m_state(state), m_mainWindow(std::move(mainWindow))
{
    setObjectName(QStringLiteral("CwWindow"));
    setWindowTitle(QStringLiteral("CW String Selections"));
    platform::setWindowTwipSize(this, DesignWidth, DesignHeight);
    // A replaceable function object for showing the dialog modally; by default it runs
    // platform::execModal.
    runModal = [](QDialog& d) { platform::execModal(d); };
    buildControls();
    buildLegends();
    // The sender needs the keying state and the hooks before wireEvents connects handlers that can
    // start a sending.
    m_sender = std::make_unique<keying::CwSender>(m_state.keying, senderHooks());
    wireEvents();
    // The fill runs after wireEvents, so each text it sets fires the textChanged handlers already
    // connected.
    fillFromSettings();
}

CwWindow::~CwWindow()
{
    // The keying line is released before the keying thread is ended.
    releaseLine();
    endKeyingThread();
}

void CwWindow::buildControls()
{
    auto label = [this](const char* name, const QRectF& twips, const QString& caption) {
        auto* l = makeControl<QLabel>(this, name, ControlKind::Label, twips);
        l->setText(caption);
        return l;
    };
    auto box = [this](const char* name, const QRectF& twips) {
        return makeControl<QLineEdit>(this, name, ControlKind::TextBox, twips);
    };
    auto button = [this](const char* name, const QRectF& twips, const QString& caption) {
        auto* b = makeControl<QPushButton>(this, name, ControlKind::CommandButton, twips);
        b->setText(caption);
        b->setAutoDefault(false);
        return b;
    };

    // The eleven messages, F1 to F11 in key order.
    static const char* const names[] = {"messageBoxF1", "messageBoxF2", "messageBoxF3", "messageBoxF4", "messageBoxF5", "messageBoxF6",
                                        "messageBoxF7", "messageBoxF8", "messageBoxF9", "messageBoxF10", "messageBoxF11"};
    static const char* const captions[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                           "F7", "F8", "F9", "F10", "F11"};
    for (int i = 0; i < 11; ++i) {
        // The rows are 375 twips apart: box 0 starts at 570, and box 10 starts at 570 + 10 * 375 =
        // 4320 and ends at 4635, above the prosign legend at 4710.
        const double top = 570 + i * 375;
        label(captions[i], QRectF(120, top + 30, 480, 255), QString::fromLatin1(captions[i]));
        QLineEdit* b = box(names[i], QRectF(660, top, 4680, 315));
        // Indexes 0 to 8 fill the F1 to F9 array, 9 is F10 and 10 is F11, the same numbering
        // messageIndexForKey returns.
        if (i < 9)
            messageBoxesF1ToF9[static_cast<std::size_t>(i)] = b;
        else if (i == 9)
            messageBoxF10 = b;
        else
            messageBoxF11 = b;
    }

    // The five keying radio buttons are children of this group box, so their rectangles are
    // measured from its corner, not the window's.
    keyingOptionsGroup = makeControl<QGroupBox>(this, "keyingOptionsGroup", ControlKind::Frame, QRectF(Col, 120, 3840, 1050));
    keyingOptionsGroup->setTitle(QStringLiteral("Keying Options"));
    auto option = [this](const char* name, const QRectF& twips, const QString& caption) {
        auto* o = makeControl<QRadioButton>(keyingOptionsGroup, name, ControlKind::OptionButton, twips);
        o->setText(caption);
        return o;
    };
    keyLineRts = option("keyLineRts", QRectF(120, 270, 1100, 255), QStringLiteral("RTS"));
    keyLineDtr = option("keyLineDtr", QRectF(120, 540, 1100, 255), QStringLiteral("DTR"));
    keyLinePrinter = option("keyLinePrinter", QRectF(120, 780, 1100, 255), QStringLiteral("Printer"));
    keyLineNone = option("keyLineNone", QRectF(1440, 270, 1100, 255), QStringLiteral("None"));
    keyLineWinKey = option("keyLineWinKey", QRectF(1440, 540, 1100, 255), QStringLiteral("WinKey"));
    // None is the starting choice; fillFromSettings may check another.
    keyLineNone->setChecked(true);

    label("serialPortLabel", QRectF(Col, 1290, 1080, 255), QStringLiteral("Serial"));
    serialPortBox = box("serialPortBox", QRectF(FieldX, 1260, 600, 315));
    label("parallelAddressLabel", QRectF(7440, 1290, 720, 255), QStringLiteral("Parallel"));
    parallelAddressBox = box("parallelAddressBox", QRectF(8220, 1260, 1140, 315));

    label("speedLabel", QRectF(Col, 1710, 1080, 255), QStringLiteral("WPM"));
    speedBox = box("speedBox", QRectF(FieldX, 1680, 600, 315));
    fasterButton = button("fasterButton", QRectF(7440, 1665, 900, 345), QStringLiteral("Faster"));
    slowerButton = button("slowerButton", QRectF(8460, 1665, 900, 345), QStringLiteral("Slower"));

    label("wordSpaceLabel", QRectF(Col, 2130, 1080, 255), QStringLiteral("Word Space"));
    txtSpace = box("txtSpace", QRectF(FieldX, 2100, 600, 315));
    lessSpaceButton = button("lessSpaceButton", QRectF(7440, 2085, 900, 345), QStringLiteral("Less"));
    moreSpaceButton = button("moreSpaceButton", QRectF(8460, 2085, 900, 345), QStringLiteral("More"));

    label("repeatSecondsLabel", QRectF(Col, 2550, 1080, 255), QStringLiteral("Loop (Sec)"));
    txtCWLoop = box("txtCWLoop", QRectF(FieldX, 2520, 600, 315));

    showTextOnMainCheck = makeControl<QCheckBox>(this, "showTextOnMainCheck", ControlKind::CheckBox, QRectF(Col, 2940, 3840, 285));
    showTextOnMainCheck->setText(QStringLiteral("Display CW text on main form (NA for WinKey)."));
    // Checked at first; fillFromSettings sets it from showTextOnMain.
    showTextOnMainCheck->setChecked(true);

    label("timingLabel", QRectF(Col, 3330, 1800, 255), QStringLiteral("Timing Options: "));
    auto timing = [this](const char* name, double left, const QString& caption) {
        auto* o = makeControl<QRadioButton>(this, name, ControlKind::OptionButton, QRectF(left, 3600, 1000, 255));
        o->setText(caption);
        return o;
    };
    optTimer = timing("optTimer", Col, QStringLiteral("Timer"));
    optLoop = timing("optLoop", Col + 1080, QStringLiteral("Loop"));
    optSleep = timing("optSleep", Col + 2160, QStringLiteral("Sleep"));
    optTimer->setChecked(true);
    // One choice in each set, whether or not the window has been shown yet.
    auto* keyingGroup = new QButtonGroup(this);
    // A QButtonGroup is exclusive by default, so checking one button unchecks the others in its
    // set.
    for (QRadioButton* o : {keyLineRts, keyLineDtr, keyLinePrinter, keyLineNone, keyLineWinKey})
        keyingGroup->addButton(o);
    auto* timingGroup = new QButtonGroup(this);
    for (QRadioButton* o : {optTimer, optLoop, optSleep})
        timingGroup->addButton(o);

    lblLoop = label("lblLoop", QRectF(Col, 4020, 1080, 255), QStringLiteral("Loop Delay"));
    txtLoop = box("txtLoop", QRectF(FieldX, 3990, 1140, 315));
    txtLoop->setToolTip(QStringLiteral("Loops per 60 ms"));
    cmdLoopFaster = button("cmdLoopFaster", QRectF(7920, 3975, 420, 345), QStringLiteral("F"));
    cmdLoopFaster->setToolTip(QStringLiteral("Speed up CW"));
    cmdLoopSlower = button("cmdLoopSlower", QRectF(8400, 3975, 420, 345), QStringLiteral("S"));
    cmdLoopSlower->setToolTip(QStringLiteral("Slow Down CW"));
    // The loop-delay controls start disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{lblLoop, txtLoop, cmdLoopFaster, cmdLoopSlower})
        w->setEnabled(false);
    label("timingAdviceLabel", QRectF(Col, 4410, 3840, 255), QStringLiteral("Timer is the preferred option on most systems. "));

    testButton = button("testButton", QRectF(Col, 4770, 1200, 420), QStringLiteral("&Test"));
    sendingLabel = label("sendingLabel", QRectF(Col + 1320, 4845, 1200, 285), QStringLiteral("Sending!"));
    sendingLabel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    sendingLabel->hide();
    codePracticeButton = button("codePracticeButton", QRectF(Col, 5310, 2280, 420), QStringLiteral("Send Code Practice"));
    cmdConfWinkey = button("cmdConfWinkey", QRectF(Col + 2400, 5310, 1440, 420), QStringLiteral("Configure Winkey"));
    // The WinKey configuration button starts hidden.
    cmdConfWinkey->hide();
    doneButton = button("doneButton", QRectF(7560, 6240, 1800, 540), QStringLiteral("Done"));
    platform::takeAltDForDone(doneButton);

    tmrRepeat = new QTimer(this);
    tmrRepeat->setObjectName(QStringLiteral("tmrRepeat"));
    // An interval of 0 lasts only until fillFromSettings sets the saved repeat interval.
    tmrRepeat->setInterval(0);
    // The pause is the operator's time to listen: a coarse timer may end it
    // up to a twentieth early.
    tmrRepeat->setTimerType(Qt::PreciseTimer);
    keyerDoneWatch = new QTimer(this);
    keyerDoneWatch->setObjectName(QStringLiteral("keyerDoneWatch"));
    // Ticks every 10 ms into onKeyerDoneWatchTick while it runs; nothing here starts it.
    keyerDoneWatch->setInterval(10);
    keyerDoneWatch->setTimerType(Qt::PreciseTimer);
}

void CwWindow::buildLegends()
{
    // Legends default to 8.25-point type; the two setup notes pass 7 to fit their wrapped text.
    auto legend = [this](const char* name, const QRectF& twips, const QString& text, double points = 8.25) {
        auto* l = makeControl<QLabel>(this, name, ControlKind::Label, twips, platform::FontSpec{QStringLiteral("MS Sans Serif"), points, false});
        l->setText(text);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    legend("wildcardsNote", QRectF(120, 60, 5280, 450),
           QStringLiteral("Wildcards are $ for Call, * for RST  # for Num and ^ for County (where applicable)."));
    legend("prosignsHeading", QRectF(120, 4710, 900, 255), QStringLiteral("Prosigns"));
    legend("prosignsNote", QRectF(1080, 4710, 4260, 255),
           QStringLiteral("AR  [      CL  \\      SK  ]      KN  ;      BT  ="));
    legend("f12Heading", QRectF(120, 5010, 900, 255), QStringLiteral("F12"));
    legend("f12Note", QRectF(1080, 5010, 4260, 255), QStringLiteral("Keyboard"));
    legend("speedKeysNote", QRectF(120, 5310, 5220, 255), QStringLiteral("Up / Down arrows on main form change speed."));
    legend("cwModeNote", QRectF(120, 5610, 5220, 255), QStringLiteral("You must be in CW mode."));
    legend("setupNote", QRectF(120, 5910, 3600, 1020),
           QStringLiteral("Setup: Build a keying switch (a transistor or an opto-isolator) from the "
                          "chosen line to the transmitter's key jack. Choose RTS or DTR and enter the "
                          "serial port number, or choose Printer and enter the parallel port address "
                          "(&H378 is the usual address of the first parallel port)."),
           7);
    legend("useNote", QRectF(3840, 5910, 3600, 1020),
           QStringLiteral("To Use: Test with the F9 message. There is no sidetone: listen on the "
                          "transmitter. A ! in the string enters the contact. Word Space: 0 is "
                          "standard, -8 is no spacing."),
           7);
}

void CwWindow::wireEvents()
{
    m_keys = new platform::KeyRouter(this);
    for (QLineEdit* b : messageBoxesF1ToF9)
        m_keys->onKeyPress(b, [this](int& k) { onMessageBoxKeyPress(k); });
    for (QLineEdit* b : {messageBoxF10, messageBoxF11})
        m_keys->onKeyPress(b, [this](int& k) { onMessageBoxKeyPress(k); });
    for (QLineEdit* b : messageBoxesF1ToF9)
        connect(b, &QLineEdit::textChanged, this, [b](const QString& t) {
            // The setText fires textChanged again, but the new text holds no quote, so the handler
            // stops there; the quote is checked first so ordinary edits do not reset the text.
            if (t.contains(QLatin1Char('"')))
                b->setText(keying::withoutDoubleQuotes(t));
        });
    for (QLineEdit* b : {messageBoxF10, messageBoxF11})
        connect(b, &QLineEdit::textChanged, this, [b](const QString& t) {
            if (t.contains(QLatin1Char('"')))
                b->setText(keying::withoutDoubleQuotes(t));
        });

    auto digitsOnly = [](int& k) {
        // Accepts backspace (8), tab (9) and the digits; any other character code is set to 0.
        if (k != 8 && k != 9 && (k < '0' || k > '9'))
            k = 0;
    };
    auto wordSpaceKey = [](int& k) {
        // The range '-' to '9' takes in '-', '.', '/' and the digits, so a negative word space
        // such as -8 can be typed.
        if (k != 8 && k != 9 && (k < '-' || k > '9'))
            k = 0;
    };
    auto repeatSecondsKey = [](int& k) {
        // Digits and one kind of separator, '.', so the repeat pause can hold a fraction of a
        // second, e.g. 2.5.
        if (k != 8 && k != 9 && k != '.' && (k < '0' || k > '9'))
            k = 0;
    };
    m_keys->onKeyPress(serialPortBox, digitsOnly);
    m_keys->onKeyPress(speedBox, digitsOnly);
    m_keys->onKeyPress(txtSpace, wordSpaceKey);
    m_keys->onKeyPress(txtCWLoop, repeatSecondsKey);
    // A paste gives each box what typing the same characters gives it.
    for (QLineEdit* b : messageBoxesF1ToF9)
        platform::filterPastes(b, [this](int& k) { onMessageBoxKeyPress(k); });
    for (QLineEdit* b : {messageBoxF10, messageBoxF11})
        platform::filterPastes(b, [this](int& k) { onMessageBoxKeyPress(k); });
    platform::filterPastes(serialPortBox, digitsOnly);
    platform::filterPastes(speedBox, digitsOnly);
    platform::filterPastes(txtSpace, wordSpaceKey);
    platform::filterPastes(txtCWLoop, repeatSecondsKey);
    // Selecting all on focus lets a typed number replace the old one instead of adding to it.
    m_keys->onGotFocus(serialPortBox, [this] { serialPortBox->selectAll(); });
    m_keys->onGotFocus(speedBox, [this] { speedBox->selectAll(); });
    m_keys->onLostFocus(serialPortBox, [this] { onSerialPortLostFocus(); });
    m_keys->onLostFocus(speedBox, [this] { onSpeedLostFocus(); });
    m_keys->onLostFocus(txtSpace, [this] { onWordSpaceLostFocus(); });
    m_keys->onLostFocus(txtCWLoop, [this] { onRepeatSecondsLostFocus(); });
    // These two boxes have no handler of their own: leaving them goes straight to the keying-box
    // step.
    m_keys->onLostFocus(txtLoop, [this] { onKeyingBoxLeft(txtLoop); });
    m_keys->onLostFocus(parallelAddressBox, [this] { onKeyingBoxLeft(parallelAddressBox); });
    m_keys->attachAll();

    connect(txtSpace, &QLineEdit::textChanged, this, [this] { onWordSpaceChanged(); });
    // The keying thread reads no control: what it keys by is handed to it
    // when a keying box's number is whole (see onKeyingBoxChanged), and acts
    // from the next character. Enter in a box makes its number whole, as
    // leaving it does.
    for (QLineEdit* box : {serialPortBox, speedBox, txtSpace, txtLoop, parallelAddressBox}) {
        // textEdited fires only for the operator's edits, while textChanged fires for setText as
        // well, so the fill and program changes reach only the second handler.
        connect(box, &QLineEdit::textEdited, this, [this, box] { onKeyingBoxEdited(box); });
        connect(box, &QLineEdit::textChanged, this, [this, box] { onKeyingBoxChanged(box); });
        m_keys->onKeyDown(box, [this, box](int& keyCode, int) {
            // Return is treated as leaving the box, so the number is taken without moving focus.
            if (keyCode == platform::vbkey::Return)
                onKeyingBoxLeft(box);
        });
    }

    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
    connect(fasterButton, &QPushButton::clicked, this, [this] { onSpeedUp(); });
    connect(slowerButton, &QPushButton::clicked, this, [this] { onSpeedDown(); });
    connect(testButton, &QPushButton::clicked, this, [this] { onTestClicked(); });
    connect(lessSpaceButton, &QPushButton::clicked, this, [this] { onLessSpaceClicked(); });
    connect(moreSpaceButton, &QPushButton::clicked, this, [this] { onMoreSpaceClicked(); });
    connect(codePracticeButton, &QPushButton::clicked, this, [this] { onCodePracticeClicked(); });
    connect(cmdConfWinkey, &QPushButton::clicked, this, [this] { onConfigureWinKeyClicked(); });
    connect(cmdLoopFaster, &QPushButton::clicked, this, [this] { onLoopFasterClicked(); });
    connect(cmdLoopSlower, &QPushButton::clicked, this, [this] { onLoopSlowerClicked(); });

    // The values match the saved keyingOptionButton in fillFromSettings; 5 is
    // CwSender::WinKeyOption.
    const std::pair<QRadioButton*, int> options[] = {{keyLineRts, 1}, {keyLineDtr, 2}, {keyLinePrinter, 3}, {keyLineNone, 0}, {keyLineWinKey, 5}};
    for (const auto& [button, value] : options) {
        // clicked fires only for the operator's choice, not for setChecked; program changes reach
        // the toggled handlers below.
        connect(button, &QRadioButton::clicked, this, [this, v = value] { onKeyingOptionClicked(v); });
    }
    connect(optTimer, &QRadioButton::clicked, this, [this] { onTimingTimerClicked(); });
    connect(optLoop, &QRadioButton::clicked, this, [this] { onTimingLoopClicked(); });
    connect(optSleep, &QRadioButton::clicked, this, [this] { onTimingSleepClicked(); });
    connect(tmrRepeat, &QTimer::timeout, this, [this] { onRepeatTick(); });
    connect(keyerDoneWatch, &QTimer::timeout, this, [this] { onKeyerDoneWatchTick(); });

    for (QRadioButton* button : {optTimer, optLoop, optSleep})
        connect(button, &QRadioButton::toggled, this, [this] { publishKeyingSettings(); });
    for (QRadioButton* button : {keyLineRts, keyLineDtr, keyLinePrinter, keyLineNone, keyLineWinKey})
        connect(button, &QRadioButton::toggled, this, [this] { onKeyLineChanged(); });

    // The address box holds a port's base address, as the voice keyer's
    // does: what reaches cw.txt is what typing an address gives, never a
    // tab, a line break or a character the file cannot hold.
    m_keys->onKeyPress(parallelAddressBox, platform::ParallelPort::addressKey);
    platform::filterPastes(parallelAddressBox, platform::ParallelPort::addressKey);
}

void CwWindow::fillFromSettings()
{
    const keying::CwWindowSettings& s = m_state.cwSettings;
    for (std::size_t i = 0; i < 9; ++i)
        messageBoxesF1ToF9[i]->setText(s.messagesF1ToF9[i]);
    serialPortBox->setText(s.serialPort);
    // The saved speed is a number; keyedSpeedText gives the box its text form.
    speedBox->setText(keying::keyedSpeedText(s.speed));
    messageBoxF10->setText(s.messageF10);
    messageBoxF11->setText(s.messageF11);
    txtSpace->setText(s.txtSpace);
    parallelAddressBox->setText(s.parallelAddress);
    showTextOnMainCheck->setChecked(s.showTextOnMain != 0);
    txtCWLoop->setText(s.txtCWLoop);
    tmrRepeat->setInterval(s.repeatIntervalMs);
    // Taken whether or not the text differs from the box's empty start.
    m_keyedWpm = keying::keyingWpm(platform::typedNumber(speedBox->text()).value_or(0));
    m_keyedWordSpace = keying::keyedWordSpace(txtSpace->text());
    m_keyedAddress = parallelAddressBox->text();
    m_keyedPort = serialPortBox->text();
    // setChecked does not emit clicked, so only the WinKey case calls chooseKeyingOption itself;
    // the other cases reach only the toggled handler.
    switch (s.keyingOptionButton) {
    case 1: keyLineRts->setChecked(true); break;
    case 2: keyLineDtr->setChecked(true); break;
    case 3: keyLinePrinter->setChecked(true); break;
    case 5:
        // The WinKey window is loaded by whoever loads this window, once it
        // has loaded: the WinKey window reads this window's speed box.
        keyLineWinKey->setChecked(true);
        chooseKeyingOption(5);
        break;
    // Any saved value other than 1, 2, 3 or 5, including 0, leaves None checked.
    default: keyLineNone->setChecked(true); break;
    }
}

void CwWindow::onLoad()
{
    // Scales the window to the screen's work area before the saved values are read.
    keying::scaleToWorkArea(this, m_state.services.screen.metrics());

    bool ok = false;
    const double loops = m_state.services.registry
                             .readSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset"), QStringLiteral("0"))
                             .toDouble(&ok);
    // A value that does not parse, or that isLoopCount rejects, leaves m_loopsPer60ms unchanged.
    if (ok && keying::isLoopCount(loops))
        m_loopsPer60ms = loops;
    // Shown with no decimals, rounded: for example, 1234.6 shows as 1235.
    txtLoop->setText(QString::number(m_loopsPer60ms, 'f', 0));

    const QString selection = m_state.services.registry.readSetting(
        QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Timer"));
    // Each match checks its button and then calls its handler, because setChecked does not emit
    // clicked. Any other saved text leaves the timing controls as they were.
    if (selection == QLatin1String("Timer")) {
        optTimer->setChecked(true);
        onTimingTimerClicked();
    } else if (selection == QLatin1String("Sleep")) {
        optSleep->setChecked(true);
        onTimingSleepClicked();
    } else if (selection == QLatin1String("Loop")) {
        optLoop->setChecked(true);
        onTimingLoopClicked();
    }
}
