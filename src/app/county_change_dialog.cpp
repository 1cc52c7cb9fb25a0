/*
 * Runs the own-county dialog: the constructor builds the controls and key hooks, onLoad scales the
 * window and fills the box, and the Done button, Enter and the rover button all end in
 * onDoneClicked, which takes only a county found in the table and then hides the dialog. Leaving
 * the box checks the text as well, and refuseCounty beeps, shows the mark and queues the focus
 * back into the box. m_refusedOnLeaving ties the two checks together, so a text refused on the way
 * out of the box to Done is not refused a second time by Done.
 */
#include "app/county_change_dialog.h"

#include "app/app_log.h"
#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/key_events.h"
#include "platform/scaling.h"
#include "app/county_check.h"
#include "app/rover_county_change_dialog.h"
#include "platform/nested_loops.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using platform::ControlKind;
using platform::makeControl;

CountyChangeDialog::CountyChangeDialog(app::AppState& state, RoverCountyWindow& rover, QWidget* parent)
    : QDialog(parent), m_state(state), m_rover(rover)
{
    setObjectName(QStringLiteral("CountyChangeDialog"));
    setWindowTitle(QStringLiteral("County Change"));
    platform::setWindowTwipSize(this, 4935, 2235);
    buildControls();
    wireEvents();
}

void CountyChangeDialog::buildControls()
{
    promptLabel = makeControl<QLabel>(this, "promptLabel", ControlKind::Label, QRectF(120, 120, 4215, 255));
    promptLabel->setText(QStringLiteral("Please enter your current county:"));

    countyBox = makeControl<QLineEdit>(this, "countyBox", ControlKind::TextBox,
                                   QRectF(120, 480, 2895, 315));

    countyInvalidMark = makeControl<QLabel>(this, "countyInvalidMark", ControlKind::Label,
                                 QRectF(3120, 480, 1215, 315));
    app::styleInvalidMark(countyInvalidMark);

    doneButton = makeControl<QPushButton>(this, "doneButton", ControlKind::CommandButton,
                                        QRectF(1440, 960, 1455, 450));
    doneButton->setText(QStringLiteral("&Done"));

    cmdMultipleCounties = makeControl<QPushButton>(this, "cmdMultipleCounties",
                                                   ControlKind::CommandButton,
                                                   QRectF(120, 1560, 4695, 495));
    cmdMultipleCounties->setText(
        QStringLiteral("&Rovers on County Lines Click to Add Multiple Counties"));

    // With auto-default off, no button becomes the dialog's default when it gets the focus, so
    // Enter in the box goes to onCountyKeyPress rather than clicking a button.
    for (QPushButton* b : {doneButton, cmdMultipleCounties})
        b->setAutoDefault(false);
    setTabOrder(countyBox, doneButton);
    setTabOrder(doneButton, cmdMultipleCounties);
}

void CountyChangeDialog::wireEvents()
{
    m_keys = new platform::KeyRouter(this);
    m_keys->onKeyPress(countyBox, [this](int& KeyAscii) { onCountyKeyPress(KeyAscii); });
    app::filterCountyPastes(countyBox);
    m_keys->onGotFocus(countyBox, [this] { onCountyGotFocus(); });
    m_keys->onLostFocus(countyBox, [this] { onCountyLostFocus(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
    connect(cmdMultipleCounties, &QPushButton::clicked, this,
            [this] { onMultipleCountiesClicked(); });
}

void CountyChangeDialog::execModal(QDialog& window) { platform::execModal(window); }

void CountyChangeDialog::showModal(app::AppState& state, RoverCountyWindow& rover, QWidget* parent,
                                const ModalRunner& runner)
{
    // The dialog lives on the stack and is destroyed when the runner returns. onLoad comes first
    // so the box already holds the stored county when the dialog is shown.
    CountyChangeDialog dialog(state, rover, parent);
    dialog.onLoad();
    runner(dialog);
}

void CountyChangeDialog::onLoad()
{
    const QString error = platform::scaleWindow(this, m_state.services.screen.metrics(),
                                                platform::ScaleRule::countyChange(false));
    if (!error.isEmpty())
        platform::showFailure(m_state.services.prompt, app::appLog(), error, QStringLiteral("Form Resize Error"));
    countyBox->setText(m_state.prefs.MyCounty);
}

void CountyChangeDialog::onDoneClicked()
{
    // The own county goes out with every later contact and into the
    // submission file: only a county of the table is taken, in the table's
    // spelling. Leaving the box for Done has just refused the same text
    // with its beep; it is not refused twice.
    if (!m_state.counties.contains(countyBox->text())) {
        // This counts as already refused only while the mark still shows and the text is unchanged
        // since leaving the box stored it. The stored text is cleared either way, so a second
        // press of Done on the same text beeps again.
        const bool refusedOnLeaving = !countyInvalidMark->isHidden() && countyBox->text() == m_refusedOnLeaving;
        m_refusedOnLeaving.clear();
        if (!refusedOnLeaving)
            refuseCounty();
        return;
    }
    m_refusedOnLeaving.clear();
    countyInvalidMark->hide();
    CountyInvalidFlag = 0;
    // The lookup ignores letter case, so a typed county is stored in the table's spelling, not as
    // typed.
    m_state.prefs.MyCounty = m_state.counties.spelling(countyBox->text());
    app::saveQSOPref(m_state);
    // Hiding the dialog ends the modal run, so the runner in showModal returns.
    hide();
}

void CountyChangeDialog::onMultipleCountiesClicked()
{
    // The rover window is pointed at this box only while it is shown and is unhooked afterwards,
    // so it never keeps a pointer to a box that has been destroyed. onDoneClicked then takes
    // whatever the rover window left in the box, or refuses it.
    RoverCountyChangeDialog& rover = m_rover.window();
    rover.countyChangeBox = countyBox;
    showRoverModally(rover);
    rover.countyChangeBox = nullptr;
    onDoneClicked();
}

void CountyChangeDialog::onCountyGotFocus() { countyBox->selectAll(); }

void CountyChangeDialog::onCountyKeyPress(int& KeyAscii)
{
    // Setting KeyAscii to 0 swallows the Enter key. The type-ahead below then does nothing,
    // because it returns at once for 0.
    if (KeyAscii == 13) {
        // Enter is Done: a county not in the table is refused there.
        KeyAscii = 0;
        onDoneClicked();
    }
    app::applyCountyTypeAhead(m_state.counties, countyBox, KeyAscii);
}

void CountyChangeDialog::onCountyLostFocus()
{
    // Clearing first keeps an older refused text from matching later; the text is stored again
    // only when this check fails.
    m_refusedOnLeaving.clear();
    if (m_state.counties.contains(countyBox->text())) {
        countyInvalidMark->hide();
        CountyInvalidFlag = 0;
        return;
    }
    m_refusedOnLeaving = countyBox->text();
    refuseCounty();
}

void CountyChangeDialog::refuseCounty()
{
    // The mark is hidden and the table checked once more, so the flag reflects the text as it is
    // now.
    CountyInvalidFlag = app::checkCountyBox(m_state, countyBox, countyInvalidMark) ? 0 : 1;
    // The focus may be on its way out of the box; send it back once it has
    // arrived, unless the dialog has closed in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            countyBox->setFocus();
    });
}
