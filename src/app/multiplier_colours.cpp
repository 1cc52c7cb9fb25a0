/*
 * A modal dialog for choosing the text colours of worked and remaining multipliers. The
 * constructor sizes the window, builds the controls at fixed twip positions and connects the three
 * buttons. showModal makes the form on its own stack frame, runs onLoad to scale it and paint both
 * sample captions in the colours the preferences hold, then runs it through the caller's runner or
 * a modal loop. Each Change button asks the prompt service for a colour and, when one comes back,
 * writes it straight into the shared preferences and repaints its sample. Done only hides the
 * window.
 */
#include "app/multiplier_colours.h"

#include "app/app_log.h"
#include "app/app_state.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/scaling.h"
#include "platform/nested_loops.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

using platform::ControlKind;
using platform::FontSpec;
using platform::makeControl;

namespace {

const FontSpec LabelFont{QStringLiteral("MS Sans Serif"), 9.75, true};
const FontSpec ButtonFont{QStringLiteral("Arial"), 8.25, true};

// Copies the label's palette and changes only the WindowText role, so the label's other colours
// stay as they were; the stored integer colour is turned into a QColor by
// platform::vbColorToQColor.
void setTextColor(QLabel* label, qint32 color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, platform::vbColorToQColor(color));
    label->setPalette(p);
}

/// The colour dialog starts from black, whatever the current colour.
constexpr qint32 DialogInitialColor = 0;

}  // namespace

// The size is set in twips before any control exists; scaling to the screen waits for onLoad.
MultiplierColoursWindow::MultiplierColoursWindow(app::AppState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("MultiplierColoursWindow"));
    setWindowTitle(QStringLiteral(" Modify Multiplier Color Selections"));
    platform::setWindowTwipSize(this, 7440, 3180);
    buildControls();
    wireEvents();
}

// Each rectangle is left, top, width and height in twips, the unit setWindowTwipSize took.
void MultiplierColoursWindow::buildControls()
{
    // Room for the captions in the substitute fonts, which run wider than
    // the ones the window was first drawn with.
    workedSample = makeControl<QLabel>(this, "workedSample", ControlKind::Label,
                                 QRectF(240, 300, 3960, 375), LabelFont);
    workedSample->setText(QStringLiteral("Appearance of multiplier worked"));
    changeWorkedButton = makeControl<QPushButton>(this, "changeWorkedButton", ControlKind::CommandButton,
                                        QRectF(4320, 240, 2880, 495), ButtonFont);
    changeWorkedButton->setText(QStringLiteral("Change \"Worked\" Color"));

    // The two dividers span x 120 to 7320 of the 7440-twip window, at y 960 and 1920, between the
    // rows.
    workedDivider = new platform::LineControl(this);
    workedDivider->setObjectName(QStringLiteral("workedDivider"));
    workedDivider->setLine(120, 960, 7320, 960);

    remainingSample = makeControl<QLabel>(this, "remainingSample", ControlKind::Label,
                                 QRectF(240, 1260, 3960, 375), LabelFont);
    remainingSample->setText(QStringLiteral("Appearance of multiplier remaining"));
    changeRemainingButton = makeControl<QPushButton>(this, "changeRemainingButton", ControlKind::CommandButton,
                                        QRectF(4320, 1200, 2880, 495), ButtonFont);
    changeRemainingButton->setText(QStringLiteral("Change \"Remaining\" Color"));

    remainingDivider = new platform::LineControl(this);
    remainingDivider->setObjectName(QStringLiteral("remainingDivider"));
    remainingDivider->setLine(120, 1920, 7320, 1920);

    // Done is centred: 3112 plus half of 1215 is about 3720, half the window's width.
    doneButton = makeControl<QPushButton>(this, "doneButton", ControlKind::CommandButton,
                                        QRectF(3112, 2220, 1215, 495), ButtonFont);
    doneButton->setText(QStringLiteral("Done"));
    platform::takeAltDForDone(doneButton);

    // Enter presses the button that has the focus, as Space does.
    for (QPushButton* b : {changeWorkedButton, changeRemainingButton, doneButton})
        b->setAutoDefault(true);
}

void MultiplierColoursWindow::wireEvents()
{
    QObject::connect(changeRemainingButton, &QPushButton::clicked, this, [this] { onChangeRemainingClicked(); });
    QObject::connect(changeWorkedButton, &QPushButton::clicked, this, [this] { onChangeWorkedClicked(); });
    QObject::connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
}

// The form lives on this stack frame and is destroyed when the run returns; a given run replaces
// the modal loop, as a test needs.
void MultiplierColoursWindow::showModal(app::AppState& state, QWidget* parent,
                      const std::function<void(QDialog&)>& run)
{
    MultiplierColoursWindow form(state, parent);
    // onLoad runs before the run starts, so the samples already show the stored colours when the
    // window first appears.
    form.onLoad();
    if (run)
        run(form);
    else
        platform::execModal(form);
}

void MultiplierColoursWindow::onLoad()
{
    // This window's scaling has no handler of its own; a failure is reported
    // the way the shared routine reports its own, and the window still opens.
    const QString error = platform::scaleWindow(this, m_state.services.screen.metrics(),
                                                platform::ScaleRule::multiplierColors());
    // An empty string means the scaling succeeded.
    if (!error.isEmpty())
        platform::showFailure(m_state.services.prompt, app::appLog(), error, QStringLiteral("Form Resize Error"));

    setTextColor(workedSample, m_state.prefs.WorkedMultColor);
    setTextColor(remainingSample, m_state.prefs.RemainingMultColor);
}

// Cancel in the colour dialog keeps the colour the operator had; only a
// colour actually chosen replaces it.

void MultiplierColoursWindow::onChangeRemainingClicked()
{
    const auto color = m_state.services.prompt.chooseColor(DialogInitialColor);
    if (!color)
        return;
    // The preference changes at once, so any later reader of m_state.prefs sees the new colour
    // even before Done is pressed.
    m_state.prefs.RemainingMultColor = *color;
    setTextColor(remainingSample, m_state.prefs.RemainingMultColor);
}

void MultiplierColoursWindow::onChangeWorkedClicked()
{
    const auto color = m_state.services.prompt.chooseColor(DialogInitialColor);
    if (!color)
        return;
    m_state.prefs.WorkedMultColor = *color;
    setTextColor(workedSample, m_state.prefs.WorkedMultColor);
}

// Hiding the form is what ends its modal run; showModal's scope then destroys it.
void MultiplierColoursWindow::onDoneClicked() { hide(); }
