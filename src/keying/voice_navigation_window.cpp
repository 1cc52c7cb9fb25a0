/*
 * A modeless dialog sets how much voice navigation is spoken and plays named wave prompts from the
 * program folder. The three option buttons only announce a choice through playNavigationPrompt.
 * Only Done writes VoiceNavLevel into the preferences and saves them, and every hide resets the
 * buttons to the stored level. "Dupe", "NavEn" and "NavDis" are heard whole: any other prompt
 * asked for while one of them plays is held in m_waitingPrompt. A 10 ms timer then starts it once
 * that prompt ends or its length plus 500 ms has passed.
 */
#include "keying/voice_navigation_window.h"

#include "app/app_state.h"
#include "keying/keying_log.h"
#include "platform/controls.h"
#include "platform/line_recorder.h"
#include "platform/scaling.h"

#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using platform::ControlKind;
using platform::makeControl;

namespace keying {

namespace {

/// Beyond a prompt's own length, what a wait for its end allows.
constexpr qint64 PromptWaitMarginMs = 500;
/// How often a prompt waiting for one heard whole looks for its end.
constexpr int WaitingPromptTickMs = 10;

/// Prompts that are heard to their end, a duplicate's warning and the
/// announcements of the level: a field's name asked for meanwhile waits.
bool isHeardWhole(const QString& name)
{
    return name == QLatin1String("Dupe") || name == QLatin1String("NavEn") || name == QLatin1String("NavDis");
}

// Word wrap and top-left alignment let the long texts flow down inside the fixed twip rectangle
// each label is given.
QLabel* makeLabel(QWidget* parent, const char* name, const QRectF& twips, const QString& text,
                  bool bold = false)
{
    platform::FontSpec font;
    font.bold = bold;
    auto* l = makeControl<QLabel>(parent, name, ControlKind::Label, twips, font);
    l->setText(text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

VoiceNavigationWindow::VoiceNavigationWindow(app::AppState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("VoiceNavigationWindow"));
    setWindowTitle(QStringLiteral("Voice Navigation Settings"));
    // Sizes here and in buildControls are in twips; onLoad later passes the form to resizeForm
    // with the screen service.
    platform::setWindowTwipSize(this, 6240, 4920);
    buildControls();
    connect(levelOff, &QRadioButton::clicked, this, [this] { onLevelOffClicked(); });
    connect(levelCallOnly, &QRadioButton::clicked, this, [this] { onLevelCallOnlyClicked(); });
    connect(levelAllFields, &QRadioButton::clicked, this, [this] { onLevelAllFieldsClicked(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
    // The timer is created stopped; only playNavigationPrompt starts it, when a prompt has to
    // wait.
    m_waitingPromptTimer = new QTimer(this);
    m_waitingPromptTimer->setObjectName(QStringLiteral("waitingPromptTimer"));
    m_waitingPromptTimer->setInterval(WaitingPromptTickMs);
    connect(m_waitingPromptTimer, &QTimer::timeout, this, [this] { onWaitingPromptTick(); });
}

// The destructor runs onUnload, so the timer stops and the player is closed with the window.
VoiceNavigationWindow::~VoiceNavigationWindow() { onUnload(); }

void VoiceNavigationWindow::buildControls()
{
    introLabel = makeLabel(this, "introLabel", QRectF(240, 120, 5760, 840),
                       QStringLiteral("Choose one of the options below.  Select Off to turn the navigation "
                                      "function off, Call to indicate the Call field only and All Data "
                                      "Fields to provide verbal prompts through all the data fields."));
    backgroundHeading = makeLabel(this, "backgroundHeading", QRectF(240, 1020, 5760, 285), QStringLiteral("Background:"), true);
    backgroundLabel = makeLabel(this, "backgroundLabel", QRectF(240, 1305, 5760, 660),
                       QStringLiteral("Recorded prompts name each entry field as it gains the focus, and "
                                      "a duplicate contact is announced, so the log can be kept without "
                                      "seeing the screen."));
    enableHeading = makeLabel(this, "enableHeading", QRectF(240, 2025, 5760, 285),
                       QStringLiteral("To Enable Voice Navigation:"), true);
    // Left empty here: onLoad fills it from the program folder held in the state.
    folderLabel = makeLabel(this, "folderLabel", QRectF(240, 2310, 5760, 660), QString());

    levelGroup = makeControl<QGroupBox>(this, "levelGroup", ControlKind::Frame, QRectF(240, 3060, 4200, 1560));
    levelGroup->setTitle(QStringLiteral("Choose your preferred option:"));
    levelOff = makeControl<QRadioButton>(levelGroup, "levelOff", ControlKind::OptionButton,
                                        QRectF(240, 300, 3600, 330));
    levelOff->setText(QStringLiteral("Off"));
    levelCallOnly = makeControl<QRadioButton>(levelGroup, "levelCallOnly", ControlKind::OptionButton,
                                        QRectF(240, 690, 3600, 330));
    levelCallOnly->setText(QStringLiteral("Call Only"));
    levelAllFields = makeControl<QRadioButton>(levelGroup, "levelAllFields", ControlKind::OptionButton,
                                        QRectF(240, 1080, 3600, 330));
    levelAllFields->setText(QStringLiteral("All Data Fields"));

    doneButton = makeControl<QPushButton>(this, "doneButton", ControlKind::CommandButton,
                                        QRectF(4680, 4140, 1320, 450));
    doneButton->setText(QStringLiteral("Done"));
    platform::takeAltDForDone(doneButton);
    doneButton->setAutoDefault(true);
}

void VoiceNavigationWindow::onLoad()
{
    // showModeless calls onLoad on every showing; the flag keeps the resize and the folder text to
    // the first one, while later showings get the stored level from hideEvent.
    if (m_loaded)
        return;
    m_loaded = true;
    platform::resizeForm(this, m_state.services.screen, m_state.services.prompt, keying::keyingLog());
    folderLabel->setText(QStringLiteral("Put the audio wave files in this program's working directory: ") +
                    QDir::toNativeSeparators(m_state.folders.ProgramFolder));
    // setChecked emits no clicked signal, so selecting the stored level plays no prompt.
    selectLevel(m_state.prefs.VoiceNavLevel);
}

void VoiceNavigationWindow::selectLevel(int level)
{
    QRadioButton* options[] = {levelOff, levelCallOnly, levelAllFields};
    // Levels 0 to 2 index the buttons directly: a stored 2 checks All Data Fields.
    if (level >= 0 && level <= 2) {
        options[level]->setChecked(true);
        return;
    }
    // Any other level clears all three buttons. Auto-exclusive is switched off around
    // setChecked(false) because a checked exclusive radio button cannot be unchecked directly.
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void VoiceNavigationWindow::hideEvent(QHideEvent* event)
{
    // This runs however the window is hidden (Done, close or Esc). After Done the stored level
    // already matches the choice, since onDoneClicked writes it before hide().
    selectLevel(m_state.prefs.VoiceNavLevel);
    QDialog::hideEvent(event);
}

void VoiceNavigationWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as Done does: an operator who cannot see the window leaves
    // it without looking for Done, and the next contact typed at once goes
    // to the call box, not into these options.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        platform::clickFromKeyboard(doneButton);
        return;
    }
    QDialog::keyPressEvent(event);
}

void VoiceNavigationWindow::onUnload()
{
    // The timer is stopped and the waiting name dropped before the player closes, so no later tick
    // can start a prompt again.
    m_waitingPromptTimer->stop();
    m_waitingPrompt.clear();
    m_wholePlaying = false;
    wavPlayer.close();
}

void VoiceNavigationWindow::showModeless()
{
    onLoad();
    show();
    raise();
    activateWindow();
}

void VoiceNavigationWindow::playNavigationPrompt(const QString& name)
{
    // A later request replaces any name already waiting, so only the latest one plays. Restarting
    // the timer is harmless. A whole prompt never waits: it cuts off whatever plays, even another
    // whole prompt.
    if (!isHeardWhole(name) && wholePromptPlaying()) {
        m_waitingPrompt = name;
        m_waitingPromptTimer->start();
        return;
    }
    playNow(name);
}

void VoiceNavigationWindow::playNow(const QString& name)
{
    // A prompt started directly supersedes one that was held back.
    m_waitingPromptTimer->stop();
    m_waitingPrompt.clear();
    wavPlayer.close();
    // For example, the name "Call" opens "<program folder>/Call.wav".
    wavPlayer.open(QDir(m_state.folders.ProgramFolder).filePath(name + QStringLiteral(".wav")));
    wavPlayer.play();
    // This is set only when the player reports playing, so a prompt that did not start holds
    // nothing back.
    m_wholePlaying = isHeardWhole(name) && wavPlayer.isPlaying();
    if (m_wholePlaying) {
        m_wholeStartNs = platform::monotonicNs();
        m_wholeLimitMs = promptWaitLimitMs();
    }
}

void VoiceNavigationWindow::onWaitingPromptTick()
{
    if (wholePromptPlaying())
        return;
    // The name is copied first because playNow clears m_waitingPrompt; passing the member by
    // reference would empty the argument before it is used.
    const QString name = m_waitingPrompt;
    m_waitingPromptTimer->stop();
    // With nothing waiting, the tick only stops the timer.
    if (!name.isEmpty())
        playNow(name);
}

bool VoiceNavigationWindow::promptPlaying() const { return wavPlayer.isPlaying(); }

bool VoiceNavigationWindow::wholePromptPlaying() const
{
    // Bounded by its length and a margin: a player that never reports the
    // end keeps no prompt waiting for long.
    return m_wholePlaying && wavPlayer.isPlaying() &&
           platform::monotonicNs() - m_wholeStartNs < m_wholeLimitMs * 1'000'000;
}

// The limit is taken right after play() in playNow. An 800 ms prompt gives 800 + 500 = 1300 ms.
qint64 VoiceNavigationWindow::promptWaitLimitMs() const { return wavPlayer.lengthMs() + PromptWaitMarginMs; }

void VoiceNavigationWindow::onLevelOffClicked() { playNavigationPrompt(QStringLiteral("NavDis")); }

void VoiceNavigationWindow::onLevelCallOnlyClicked()
{
    // "Call" follows "NavEn" once that has been heard whole.
    playNavigationPrompt(QStringLiteral("NavEn"));
    // If "NavEn" did not start, "Call" plays at once; otherwise it waits in m_waitingPrompt.
    playNavigationPrompt(QStringLiteral("Call"));
}

void VoiceNavigationWindow::onLevelAllFieldsClicked() { playNavigationPrompt(QStringLiteral("NavEn")); }

void VoiceNavigationWindow::onDoneClicked()
{
    // If no button is checked (an out-of-range stored level and no click), 0 is stored.
    m_state.prefs.VoiceNavLevel = levelCallOnly->isChecked() ? 1 : levelAllFields->isChecked() ? 2 : 0;
    hide();
    app::saveQSOPref(m_state);
}

}  // namespace keying
