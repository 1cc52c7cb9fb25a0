#include "radio/rig_interface_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "platform/paste_filter.h"
#include "platform/scaling.h"
#include "radio/rig_session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using platform::ControlKind;

namespace radio {

namespace {

constexpr double DesignWidth = 9000;
constexpr double DesignHeight = 6600;

}  // namespace

RigInterfaceWindow::RigInterfaceWindow(app::AppState& state, RigSession& session, RigWindowLinks links,
                                       QWidget* parent)
    : QDialog(parent), m_state(state), m_session(session), m_links(std::move(links))
{
    setObjectName(QStringLiteral("RigInterfaceWindow"));
    setWindowTitle(QStringLiteral(" Rig Interface Setup"));
    // A fixed border and a caption, without a close, minimise or maximise
    // box: Done is the way out. The window manager is asked for the caption
    // alone; one that draws the boxes all the same (openbox does) has its
    // close box run Done (closeEvent).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    platform::setWindowTwipSize(this, DesignWidth, DesignHeight);
    buildControls();
    wireEvents();
}

RigInterfaceWindow::~RigInterfaceWindow() = default;

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::baudChoices() const
{
    return {{optBaud12, "1200"},   {optBaud24, "2400"},   {optBaud48, "4800"},
            {optBaud96, "9600"},   {optBaud144, "14400"}, {optBaud192, "19200"},
            {optBaud288, "28800"}, {optBaud384, "38400"}, {optBaud560, "56000"}};
}

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::parityChoices() const
{
    return {{optParityOdd, "O"}, {optParityNone, "N"}, {optParityEven, "E"}};
}

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::dataChoices() const
{
    return {{optData7, "7"}, {optData8, "8"}};
}

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::stopChoices() const
{
    return {{optStop1, "1"}, {optStop2, "2"}};
}

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::powerChoices() const
{
    return {{optPowerNone, "N"}, {optPowerRTS, "R"}, {optPowerDTR, "D"}};
}

std::vector<RigInterfaceWindow::Choice> RigInterfaceWindow::pollChoices() const
{
    return {{optPollFast, "F"}, {optPollMed, "M"}, {optPollSlow, "S"}, {optReallySlow, "R"}};
}

void RigInterfaceWindow::wireEvents()
{
    connect(rigList, &QListWidget::currentRowChanged, this, [this](int) { onRigListClicked(); });
    std::vector<QRadioButton*> serialOptions;
    for (const auto& group : {baudChoices(), parityChoices(), dataChoices(), stopChoices(), powerChoices(),
                              pollChoices()})
        for (const Choice& c : group)
            serialOptions.push_back(c.button);
    serialOptions.insert(serialOptions.end(), optComm.begin(), optComm.end());
    for (QRadioButton* b : serialOptions)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                onSerialOptionClicked();
        });
    for (QRadioButton* b : {OptRig, OptFreq, OptDont})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                onModeByClicked();
        });
    connect(txtFreq, &QLineEdit::textChanged, this, [this] { onFrequencyQueryChanged(); });
    connect(txtMode, &QLineEdit::textChanged, this, [this] { onModeQueryChanged(); });
    connect(chkFrequency, &QCheckBox::toggled, this, [this] { onUseFrequencyClicked(); });
    connect(chkConvToHex, &QCheckBox::toggled, this, [this] { onConvertToHexClicked(); });
    connect(txtPegasusFolder, &QLineEdit::textChanged, this, [this] { onPegasusFolderChanged(); });
    connect(ChkConvHex, &QCheckBox::toggled, this, [this] { showReply(m_session.pollState().RigReplyText); });
    connect(testButton, &QPushButton::clicked, this, [this] { onTestClicked(); });
    connect(endTestButton, &QPushButton::clicked, this, [this] { onEndTestClicked(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { onDoneClicked(); });
    connect(changeFrequencyButton, &QPushButton::clicked, this, [this] { onChangeFrequencyClicked(); });
    connect(copyRepliesButton, &QPushButton::clicked, this, [this] { onCopyRepliesClicked(); });
    wireSession();

    m_keys = new platform::KeyRouter(this);
    m_keys->onGotFocus(txtFreq, [this] { onQueryBoxGotFocus(); });
    m_keys->onGotFocus(txtMode, [this] { onQueryBoxGotFocus(); });
    // The texts are polled with as they stand and stored in RigCntrl.txt,
    // which holds a text in double quotes on one line: a box keeps no double
    // quote and no control character (the paste filter's part), so what the
    // session polls with is what the next start reads back.
    const auto settingsTextKey = [](int& KeyAscii) {
        if (KeyAscii == '"')
            KeyAscii = 0;
    };
    for (QLineEdit* box : {txtFreq, txtMode, txtPegasusFolder}) {
        m_keys->onKeyPress(box, settingsTextKey);
        platform::filterPastes(box, settingsTextKey);
    }
    m_keys->attachAll();
}

void RigInterfaceWindow::reject()
{
    // Esc must not take the window away unsaved: Done is the way out.
}

void RigInterfaceWindow::closeEvent(QCloseEvent* event)
{
    // A close box the window manager adds is the way out too: it clicks
    // Done, rather than doing nothing or hiding the window unsaved. At once:
    // the next contact typed right after the click reaches this window
    // until it is hidden, and waits for the click's end to go on to the
    // call box (closing_keys.h).
    event->ignore();
    if (m_session.isShutDown() || !isVisible())
        return;
    platform::clickFromKeyboard(cmdDone);
}

void RigInterfaceWindow::scaleToWorkArea()
{
    // The window fills its share of the work area (the screen less the
    // taskbar); fonts grow with the screen's width, at most by half.
    const platform::ScreenMetrics screen = m_state.services.screen.metrics();
    const QRectF work = screen.workAreaTwips;
    const double W = work.width() / 9600.0;
    const double H = work.height() / 7200.0;
    const double fontFactor = std::min(screen.widthTwips / 9600.0, 1.5);
    if (!(W > 0) || !(H > 0))
        return;
    const QRectF g = platform::windowTwipGeometry(this);
    const double width = g.width() * W;
    const double height = g.height() * H;
    platform::setWindowTwipSize(this, width, height);
    platform::placeWindow(this, screen, platform::WindowPlacement::ExactCentre);
    for (QWidget* c : findChildren<QWidget*>()) {
        if (platform::kindOf(c) == ControlKind::Other)
            continue;
        const QRectF t = platform::twipGeometry(c);
        platform::setTwipGeometry(c, QRectF(t.left() * W, t.top() * H, t.width() * W, t.height() * H));
        QFont f = c->font();
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * fontFactor);
            c->setFont(f);
        }
    }
    setFixedSize(size());
}

void RigInterfaceWindow::onLoad()
{
    scaleToWorkArea();
    for (const RigModel& m : rigModels())
        rigList->addItem(QString::fromLatin1(m.name));
    LoadingRigSettings = 1;
    loadRigSettings();
    loadBandPlan();
    LoadingRigSettings = 0;
    m_session.prepareRig();
    const QString folder = m_session.settings().PegasusFolder;
    txtPegasusFolder->setText(folder.isEmpty() ? m_session.defaultPegasusFolder() : folder);
    showPegasusFolder();
}

}  // namespace radio
