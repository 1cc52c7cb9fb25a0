/*
 * Builds the rover county dialog and keeps its list. Enter in the county box checks the county and
 * adds it at its alphabetical place only if the invalid mark stays hidden; clicking a listed
 * county removes it. Done copies the list's first county into the box the County Change dialog
 * set, when both exist, then only hides the dialog. RoverCountyWindow creates and loads the dialog
 * at the first window() call and keeps it until unload(), so until then its readers give an empty
 * list and false.
 */
#include "app/rover_county_change_dialog.h"

#include "app/app_log.h"
#include "app/app_state.h"
#include "log/instate_score.h"
#include "platform/controls.h"
#include "platform/failure_box.h"
#include "platform/fresh_text.h"
#include "platform/key_events.h"
#include "platform/scaling.h"
#include "app/county_check.h"
#include "app/county_typeahead.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using platform::ControlKind;
using platform::makeControl;

RoverCountyChangeDialog::RoverCountyChangeDialog(app::AppState& state, QWidget* parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("RoverCountyChangeDialog"));
    setWindowTitle(QStringLiteral("County Change for Rovers"));
    platform::setWindowTwipSize(this, 4935, 3945);
    buildControls();
    wireEvents();
}

void RoverCountyChangeDialog::buildControls()
{
    promptLabel = makeControl<QLabel>(this, "promptLabel", ControlKind::Label, QRectF(120, 120, 4695, 495));
    promptLabel->setText(QStringLiteral(
        "Please enter your current counties.  Click on listed counties to remove."));
    promptLabel->setWordWrap(true);

    hintLabel = makeControl<QLabel>(this, "hintLabel", ControlKind::Label, QRectF(120, 660, 4695, 255));
    hintLabel->setText(QStringLiteral("Type the county and the press enter to add to the list."));

    countyBox = makeControl<QLineEdit>(this, "countyBox", ControlKind::TextBox,
                                   QRectF(120, 1020, 2895, 315));

    countyInvalidMark = makeControl<QLabel>(this, "countyInvalidMark", ControlKind::Label,
                                 QRectF(3120, 1020, 1215, 315));
    app::styleInvalidMark(countyInvalidMark);

    countyList = makeControl<QListWidget>(this, "countyList", ControlKind::ListBox,
                                     QRectF(120, 1440, 2895, 1950));

    doneButton = makeControl<QPushButton>(this, "doneButton", ControlKind::CommandButton,
                                        QRectF(3240, 2940, 1455, 450));
    doneButton->setText(QStringLiteral("&Done"));
    // Not auto-default, so Enter in the county box is not taken as a press of Done.
    doneButton->setAutoDefault(false);

    incrementSerialCheck = makeControl<QCheckBox>(this, "incrementSerialCheck", ControlKind::CheckBox,
                                    QRectF(120, 3510, 3495, 315));
    incrementSerialCheck->setText(QStringLiteral("Increment serial # sent for each"));

    setTabOrder(countyBox, countyList);
    setTabOrder(countyList, doneButton);
    setTabOrder(doneButton, incrementSerialCheck);
}

void RoverCountyChangeDialog::wireEvents()
{
    m_keys = new platform::KeyRouter(this);
    m_keys->onKeyPress(countyBox, [this](int& KeyAscii) { onCountyKeyPress(KeyAscii); });
    app::filterCountyPastes(countyBox);
    m_keys->onGotFocus(countyBox, [this] { onCountyGotFocus(); });
    connect(countyList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { onCountyListClicked(item); });
    connect(incrementSerialCheck, &QCheckBox::clicked, this, [this] { onIncrementSerialClicked(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { onDoneClicked(); });
}

void RoverCountyChangeDialog::onLoad()
{
    const QString error = platform::scaleWindow(this, m_state.services.screen.metrics(),
                                                platform::ScaleRule::countyChange(true));
    // A scaling failure is shown but does not stop the load: the box is still filled with the
    // operator's county.
    if (!error.isEmpty())
        platform::showFailure(m_state.services.prompt, app::appLog(), error, QStringLiteral("Form Resize Error"));
    countyBox->setText(m_state.prefs.MyCounty);
}

QStringList RoverCountyChangeDialog::counties() const
{
    QStringList names;
    // Row order, which addRoverCounty keeps by inserting each county at
    // contactlog::alphabeticalInsertIndex of the current list.
    for (int i = 0; i < countyList->count(); ++i)
        names << countyList->item(i)->text();
    return names;
}

bool RoverCountyChangeDialog::incrementSerial() const { return incrementSerialCheck->isChecked(); }

void RoverCountyChangeDialog::onCountyGotFocus() { countyBox->selectAll(); }

void RoverCountyChangeDialog::onCountyKeyPress(int& KeyAscii)
{
    // Enter (13) is consumed by setting KeyAscii to 0, so the type-ahead below gets 0 rather than
    // Enter. Any other key reaches the type-ahead unchanged.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        validateRoverCounty();
        if (countyInvalidMark->isHidden())
            addRoverCounty();
    }
    app::applyCountyTypeAhead(m_state.counties, countyBox, KeyAscii);
}

void RoverCountyChangeDialog::validateRoverCounty()
{
    // checkCountyBox gives true for a good county and the flag stores the inverse; for example, a
    // failed check leaves 1.
    CountyInvalidFlag = app::checkCountyBox(m_state, countyBox, countyInvalidMark) ? 0 : 1;
}

void RoverCountyChangeDialog::addRoverCounty()
{
    // Lists the stored spelling for the typed text, not the text as typed.
    const QString county = m_state.counties.spelling(countyBox->text());
    countyList->insertItem(contactlog::alphabeticalInsertIndex(counties(), county), county);
    // Emptied for good: Ctrl+Z brings back nothing for Enter to list again.
    platform::setTextAfresh(countyBox);
}

void RoverCountyChangeDialog::onCountyListClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // takeItem only detaches the row, so the item is freed here.
    delete countyList->takeItem(countyList->row(item));
    doneButton->setFocus();
}

void RoverCountyChangeDialog::onIncrementSerialClicked() { doneButton->setFocus(); }

void RoverCountyChangeDialog::onDoneClicked()
{
    // If the list is empty, or the County Change box is gone (the QPointer is then null), that box
    // is left as it is.
    if (countyList->count() > 0 && countyChangeBox)
        countyChangeBox->setText(countyList->item(0)->text());
    hide();
}

RoverCountyWindow::~RoverCountyWindow() = default;

RoverCountyChangeDialog& RoverCountyWindow::window()
{
    if (!m_window) {
        // Created without a parent and owned by the unique_ptr. onLoad runs once per creation, so
        // after unload() the next call loads a fresh dialog with an empty list.
        m_window = std::make_unique<RoverCountyChangeDialog>(m_state);
        m_window->onLoad();
    }
    return *m_window;
}

QStringList RoverCountyWindow::counties() const
{
    return m_window ? m_window->counties() : QStringList();
}

bool RoverCountyWindow::incrementSerial() const
{
    return m_window && m_window->incrementSerial();
}

// Destroys the dialog; counties() is empty and incrementSerial() is false until window() creates a
// new one.
void RoverCountyWindow::unload() { m_window.reset(); }
