/*
 * Builds and wires the spotting setup window: the list of connection types, the choice of main
 * form display, the telnet and command-character boxes, the serial option groups, a read-only
 * monitor and a send box. Each control is placed in twips through makeControl under a fixed object
 * name. The constructor builds the controls, then wires the window's own events, then the feed.
 * The feed wiring ends by showing the feed as it stands, so a window created after the feed opened
 * still shows its monitor and listening label. Edits to the boxes write straight into the feed's
 * settings, and the feed's signals come back to refresh the monitor and the label and to tell
 * alerts.
 */
#include "spots/spotting_window.h"

#include "app/app_state.h"
#include "spots/spot_feed.h"
#include "spots/spotting_alerts.h"
#include "platform/caption_label.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "platform/paste_filter.h"
#include "platform/plain_text_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::ControlKind;
using platform::FontSpec;
using platform::makeControl;

namespace {

// A bold face for labels, frame captions, buttons and the List DX Only check box; BoxFont is the
// plain one for options and text boxes.
const FontSpec LabelFont{QStringLiteral("MS Sans Serif"), 8.25, true};
const FontSpec BoxFont{QStringLiteral("MS Sans Serif"), 8.25, false};
// A fixed-pitch face for the monitor box.
const FontSpec MonitorFont{QStringLiteral("Courier New"), 9, false};

// Sets both colour pairs, because labels paint Window and WindowText while text boxes paint Base
// and Text. Auto-fill makes a label paint its background at all.
void colour(QWidget* w, const QColor& back, const QColor& fore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// An option button inside a frame. Option buttons sharing a parent exclude one another, which is
// how each group keeps a single choice.
QRadioButton* option(QWidget* frame, const char* name, const QString& caption, const QRectF& twips)
{
    auto* o = makeControl<QRadioButton>(frame, name, ControlKind::OptionButton, twips, BoxFont);
    o->setText(caption);
    return o;
}

// A captioned frame; its option buttons are its children, which wireEvents later finds with
// findChildren.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRectF& twips)
{
    auto* f = makeControl<platform::CaptionFrame>(parent, name, ControlKind::Frame, twips, LabelFont);
    f->setTitle(caption);
    return f;
}

}  // namespace

// displayChosen is kept in a member, to run once the operator has settled on a display.
SpottingWindow::SpottingWindow(app::AppState& state, spots::SpotFeed& feed, std::function<void()> displayChosen,
                               QWidget* parent)
    : QWidget(parent), m_state(state), m_feed(feed), m_displayChosen(std::move(displayChosen))
{
    setObjectName(QStringLiteral("SpottingWindow"));
    setWindowTitle(QStringLiteral(" DX Spotting Setup"));
    // A fixed border and a caption, without a close, minimise or maximise
    // box: Done is the way out. The window manager is asked for the caption
    // alone; one that draws the boxes all the same (openbox does) has its
    // close box run Done (closeEvent).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // 8400 by 6900 twips: every control rectangle below is laid out inside this size.
    platform::setWindowTwipSize(this, 8400, 6900);
    // The order is required: wireEvents and wireFeed connect to controls, and buildControls is
    // what creates them.
    buildControls();
    wireEvents();
    wireFeed();
}

SpottingWindow::~SpottingWindow() = default;

void SpottingWindow::buildControls()
{
    typeListLabel = makeControl<QLabel>(this, "typeListLabel", ControlKind::Label, {120, 120, 2400, 255}, LabelFont);
    typeListLabel->setText(QStringLiteral("Select Option:"));
    // The connection types are picked here; a change of selection runs onTypeListClicked.
    typeList = makeControl<QListWidget>(this, "typeList", ControlKind::ListBox, {120, 390, 2400, 1035}, BoxFont);

    displayGroup = frame(this, "displayGroup", QStringLiteral("Main Form Display"), {120, 1530, 2400, 900});
    displayBandMap = option(displayGroup, "displayBandMap", QStringLiteral("Band Map"), {150, 270, 2100, 255});
    displayList = option(displayGroup, "displayList", QStringLiteral("List"), {150, 570, 2100, 255});
    // The band map is the display chosen by default.
    displayBandMap->setChecked(true);

    telnetHostLabel = makeControl<QLabel>(this, "telnetHostLabel", ControlKind::Label, {2700, 150, 1100, 255}, LabelFont);
    telnetHostLabel->setText(QStringLiteral("Telnet Host:"));
    telnetHostBox = makeControl<QLineEdit>(this, "telnetHostBox", ControlKind::TextBox,
                                           {3840, 120, 2400, 285}, BoxFont);
    telnetPortLabel = makeControl<QLabel>(this, "telnetPortLabel", ControlKind::Label, {6360, 150, 1000, 255}, LabelFont);
    telnetPortLabel->setText(QStringLiteral("Telnet Port:"));
    telnetPortBox = makeControl<QLineEdit>(this, "telnetPortBox", ControlKind::TextBox,
                                           {7380, 120, 900, 285}, BoxFont);
    // Five characters, as many as the highest TCP port, 65535, needs.
    telnetPortBox->setMaxLength(5);
    commandCharLabel = makeControl<QLabel>(this, "commandCharLabel", ControlKind::Label, {2700, 510, 2600, 255}, LabelFont);
    commandCharLabel->setText(QStringLiteral("TNC cmd mode hex character:"));
    commandCharBox = makeControl<QLineEdit>(this, "commandCharBox", ControlKind::TextBox, {5340, 480, 500, 285}, BoxFont);
    // Two characters: the command character as two hex digits.
    commandCharBox->setMaxLength(2);

    buildSerialGroups();

    listDxOnlyCheck = makeControl<QCheckBox>(this, "listDxOnlyCheck", ControlKind::CheckBox, {120, 3840, 4500, 285}, LabelFont);
    listDxOnlyCheck->setText(QStringLiteral("List DX Only (also controls main form)"));
    convertToHexCheck = makeControl<QCheckBox>(this, "convertToHexCheck", ControlKind::CheckBox,
                                          {4800, 3840, 1500, 285}, BoxFont);
    convertToHexCheck->setText(QStringLiteral("Convert to Hex"));
    // Created and hidden at once; nothing in this file shows it again.
    convertToHexCheck->hide();
    listeningLabel = makeControl<QLabel>(this, "listeningLabel", ControlKind::Label, {6900, 3840, 1380, 285}, LabelFont);
    listeningLabel->setText(QStringLiteral("Listening"));
    listeningLabel->setAlignment(Qt::AlignCenter);
    colour(listeningLabel, Qt::blue, Qt::white);
    // Hidden at first; wireFeed sets it from the feed's listening state and then from its opened
    // and closed signals.
    listeningLabel->hide();

    monitorBox = makeControl<platform::PlainTextBox>(this, "monitorBox", ControlKind::TextBox,
                                                 {120, 4200, 8160, 1500}, MonitorFont);
    monitorBox->setReadOnly(true);
    // The scroll bar is always shown, and lines wrap at the box's width, so no text runs out of
    // sight sideways.
    monitorBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    monitorBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    colour(monitorBox, QColor(0, 0, 128), Qt::white);

    sendBoxLabel = makeControl<QLabel>(this, "sendBoxLabel", ControlKind::Label, {120, 5790, 8160, 255}, LabelFont);
    sendBoxLabel->setText(QStringLiteral("Send text  (Ctrl  C or Esc for TNC Command mode):"));
    sendBox = makeControl<QLineEdit>(this, "sendBox", ControlKind::TextBox, {120, 6060, 8160, 285}, BoxFont);

    // One table drives all four command buttons. Each entry gives where to store the pointer, the
    // object name, the caption and the left edge. All of them share a row at 6450 twips and a size
    // of 1500 by 375.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        double left;
    } buttons[] = {{&openPortButton, "openPortButton", "Open Port", 120},
                   {&closePortButton, "closePortButton", "Close Port", 1800},
                   {&spotLastButton, "spotLastButton", "&Spot Last", 3480},
                   {&doneButton, "doneButton", "&Done", 6780}};
    for (const auto& b : buttons) {
        *b.button = makeControl<QPushButton>(this, b.name, ControlKind::CommandButton,
                                             {b.left, 6450, 1500, 375}, LabelFont);
        (*b.button)->setText(QString::fromLatin1(b.caption));
    }
    // Click focus only: Tab passes over Spot Last.
    spotLastButton->setFocusPolicy(Qt::ClickFocus);
}

void SpottingWindow::buildSerialGroups()
{
    // Ten ports in one row, each option 540 twips right of the one before it.
    fraPort = frame(this, "fraPort", QStringLiteral("Comm Port"), {2700, 870, 5580, 570});
    for (int i = 0; i < 10; ++i) {
        // The object names run optComm(0) to optComm(9) like the array's indexes, while the
        // captions read 1 to 10, so option i stands for port i + 1.
        const QByteArray name = "optComm(" + QByteArray::number(i) + ")";
        optComm[static_cast<std::size_t>(i)] =
            option(fraPort, name.constData(), QString::number(i + 1), {120 + i * 540.0, 240, 520, 255});
    }
    // The defaults until the settings choose otherwise: port 1, 19.2k baud, no parity, 8 data
    // bits, 1 stop bit, no power and no handshaking.
    optComm[0]->setChecked(true);

    fraBaud = frame(this, "fraBaud",
                    QStringLiteral("Baud Rate of Com Port to TNC (not necessarily transmitted baud rate)"),
                    {2700, 1530, 5580, 570});
    // Three parallel arrays in one order: the pointer to fill, the object name and the caption.
    // Index i of each belongs to the same option.
    QRadioButton** bauds[] = {&optBaud12, &optBaud24, &optBaud48, &optBaud96, &optBaud144, &optBaud192};
    const char* baudNames[] = {"optBaud12", "optBaud24", "optBaud48", "optBaud96", "optBaud144", "optBaud192"};
    const char* baudCaptions[] = {"1.2k", "2.4k", "4.8k", "9.6k", "14.4k", "19.2k"};
    for (int i = 0; i < 6; ++i)
        *bauds[i] = option(fraBaud, baudNames[i], QString::fromLatin1(baudCaptions[i]),
                           {120 + i * 900.0, 240, 860, 255});
    optBaud192->setChecked(true);

    fraParity = frame(this, "fraParity", QStringLiteral("Parity"), {2700, 2190, 2700, 570});
    optParityOdd = option(fraParity, "optParityOdd", QStringLiteral("Odd"), {120, 240, 800, 255});
    optParityNone = option(fraParity, "optParityNone", QStringLiteral("None"), {960, 240, 800, 255});
    optParityEven = option(fraParity, "optParityEven", QStringLiteral("Even"), {1800, 240, 800, 255});
    optParityNone->setChecked(true);

    fraData = frame(this, "fraData", QStringLiteral("Data Bits"), {5520, 2190, 1300, 570});
    optData7 = option(fraData, "optData7", QStringLiteral("7"), {120, 240, 500, 255});
    optData8 = option(fraData, "optData8", QStringLiteral("8"), {660, 240, 500, 255});
    optData8->setChecked(true);

    fraStop = frame(this, "fraStop", QStringLiteral("Stop Bits"), {6900, 2190, 1380, 570});
    optStop1 = option(fraStop, "optStop1", QStringLiteral("1"), {120, 240, 500, 255});
    optStop2 = option(fraStop, "optStop2", QStringLiteral("2"), {660, 240, 500, 255});
    optStop1->setChecked(true);

    fraPower = frame(this, "fraPower", QStringLiteral("Connection Power"), {2700, 2850, 2700, 570});
    optPowerNone = option(fraPower, "optPowerNone", QStringLiteral("None"), {120, 240, 800, 255});
    optPowerRTS = option(fraPower, "optPowerRTS", QStringLiteral("RTS"), {960, 240, 800, 255});
    optPowerDTR = option(fraPower, "optPowerDTR", QStringLiteral("DTR"), {1800, 240, 800, 255});
    optPowerNone->setChecked(true);

    // Four options in two rows of two, so this frame is taller (870 twips) than the others.
    handshakingGroup = frame(this, "handshakingGroup", QStringLiteral("Handshaking"), {5520, 2850, 2760, 870});
    handshakeNone = option(handshakingGroup, "handshakeNone", QStringLiteral("None"), {120, 240, 1200, 255});
    handshakeXonXoff = option(handshakingGroup, "handshakeXonXoff", QStringLiteral("Xon Xoff"), {1380, 240, 1300, 255});
    handshakeRts = option(handshakingGroup, "handshakeRts", QStringLiteral("RTS"), {120, 540, 1200, 255});
    handshakeRtsXonXoff = option(handshakingGroup, "handshakeRtsXonXoff", QStringLiteral("RTS OnOff"), {1380, 540, 1300, 255});
    handshakeNone->setChecked(true);
}

void SpottingWindow::wireEvents()
{
    connect(openPortButton, &QPushButton::clicked, this, [this] { onOpenPortClicked(); });
    connect(closePortButton, &QPushButton::clicked, this, [this] { onClosePortClicked(); });
    connect(spotLastButton, &QPushButton::clicked, this, [this] { onSpotLastClicked(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
    connect(typeList, &QListWidget::itemSelectionChanged, this, [this] { onTypeListClicked(); });
    connect(sendBox, &QLineEdit::textChanged, this, [this] { onSendBoxChanged(); });
    // The boxes and the check box are the settings as the operator edits
    // them: the feed opens with what they show.
    connect(telnetHostBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_feed.settings().TelnetHost = text; });
    connect(telnetPortBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_feed.settings().TelnetPort = text; });
    connect(commandCharBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_feed.settings().TncCommandHex = text; });
    // The check box goes through the feed's setter, unlike the text boxes, which write the
    // settings fields directly.
    connect(listDxOnlyCheck, &QCheckBox::toggled, this, [this](bool on) { m_feed.setListDxOnly(on); });
    // Every option of the serial groups closes an open connection when it
    // becomes selected, by a click or by the program.
    for (QGroupBox* group : {fraPort, fraBaud, fraParity, fraData, fraStop, fraPower, handshakingGroup})
        for (QRadioButton* o : group->findChildren<QRadioButton*>())
            connect(o, &QRadioButton::toggled, this, [this](bool on) {
                // Only the option being selected reacts. toggled also fires for the option losing
                // its check, and without this test one change would close the connection twice.
                if (on)
                    onSerialOptionClicked();
            });

    // Parented to the window, so the router is deleted with it. The handlers take the key code by
    // reference, so each one can change or clear the key.
    m_keys = new platform::KeyRouter(this);
    m_keys->setFormKeyDown([this](int& KeyCode, int Shift) { onKeyDown(KeyCode, Shift); });
    m_keys->setFormKeyPress([this](int& KeyAscii) { onKeyPress(KeyAscii); });
    // The send box has a key-press handler of its own, next to the form-wide ones.
    m_keys->onKeyPress(sendBox, [this](int& k) { onSendBoxKeyPress(k); });
    m_keys->attachAll();
    // Typing puts any character but a control character into the send box
    // and the host box (Enter and Esc act, they type nothing): a pasted line
    // break would send two lines for one Enter, or name no host. The port
    // and command-character boxes go to PackSpot.txt, which holds no line
    // break and no character outside its 8-bit code page.
    for (QLineEdit* box : {sendBox, telnetHostBox, telnetPortBox, commandCharBox})
        platform::filterPastes(box, platform::TypedKeyRule());
}

void SpottingWindow::wireFeed()
{
    using spots::SpotFeed;
    // Any change in the feed's monitor text redraws the whole box from the feed.
    connect(&m_feed, &SpotFeed::monitorChanged, this, [this] { refreshMonitorBox(); });
    connect(&m_feed, &SpotFeed::opened, this, [this] {
        listeningLabel->show();
        // Focus moves to the send box only while the window is shown and the box takes input; an
        // open while the window is hidden leaves focus where it is.
        if (isVisible() && sendBox->isEnabled())
            sendBox->setFocus();
    });
    connect(&m_feed, &SpotFeed::closed, this, [this] { listeningLabel->hide(); });
    // The beep and the box of a failure, and the AGW Packet Engine's
    // notices, are the window's to tell.
    connect(&m_feed, &SpotFeed::alertRaised, this,
            [this](const spots::SpotAlert& alert) { spots::tellAlert(alert, m_state.services); });
    // A source that cannot be opened at load finds the window hidden: the
    // operator must see why.
    connect(&m_feed, &SpotFeed::failed, this, [this](const QString&, bool mustBeSeen) {
        // Only a failure marked mustBeSeen brings up a hidden window, and a window already shown
        // is left as it is.
        if (mustBeSeen && !isVisible())
            showModeless();
    });
    // The station's call goes to onStationChanged.
    connect(&m_feed, &SpotFeed::stationChanged, this, [this](const QString& call) { onStationChanged(call); });
    // The window shows the feed as it stands, whatever it did before.
    listeningLabel->setVisible(m_feed.listening());
    refreshMonitorBox();
}

void SpottingWindow::closeEvent(QCloseEvent* event)
{
    // The window goes away with the main window alone. A close box the
    // window manager adds is the way out Done is: it clicks Done, rather
    // than doing nothing.
    if (m_unloading)
        return;
    // Ignoring the event keeps the window open, whatever asked for the close.
    event->ignore();
    // A hidden window has no Done to click, so a close request then does nothing.
    if (!isVisible())
        return;
    // At once: the keys typed right after the click wait for its end and
    // go on to the call box (closing_keys.h).
    platform::clickFromKeyboard(doneButton);
}

// Every activation of the window runs onActivate before the normal handling, which goes on
// unchanged.
bool SpottingWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        onActivate();
    return QWidget::event(event);
}
