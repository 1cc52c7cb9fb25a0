/*
 * Builds the out-of-state edit dialog, whose only box beyond the shared ones is county received,
 * and shows either edit dialog for a main window. showEditDialog checks the record number, picks
 * the dialog by the window's kind, loads it and runs it modally through the window. It then
 * destroys the dialog and hands activation back to the main window.
 */
#include "reports/edit_contact_dialogs.h"

#include "app/app_state.h"
#include "log/contest_bands.h"
#include "app/main_window_views.h"
#include "platform/key_events.h"
#include "platform/nested_loops.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <memory>

OutOfStateEditDialog::OutOfStateEditDialog(app::AppState& state, app::ReportView& owner, int recordIndex)
    : EditContactDialog(state, owner, recordIndex, "OutOfStateEditDialog", 3255, 4500)
{
    // Rows run from 0 to 7; each mark takes its box's row number.
    callBox = addRow(0, "lblCall", "Callsign", "callBox");
    serialReceivedBox = addRow(1, "lblCk", "Ser Rec", "serialReceivedBox");
    countyBox = addRow(2, "lblPre", "County", "countyBox");
    countyInvalidMark = addMark(2, "countyInvalidMark");
    serialSentBox = addRow(3, "lblNum", "Ser Sent", "serialSentBox");
    dateBox = addRow(4, "lblDate", "Date", "dateBox");
    timeBox = addRow(5, "lblTime", "Time", "timeBox");
    modeBox = addRow(6, "lblMode", "Mode", "modeBox");
    modeInvalidMark = addMark(6, "modeInvalidMark");
    bandBox = addRow(7, "lblBand", "Band", "bandBox");
    bandInvalidMark = addMark(7, "bandInvalidMark");
    // 8 is the row count, which puts Done below the band row.
    finishControls({callBox, serialReceivedBox, countyBox, serialSentBox, dateBox, timeBox, modeBox, bandBox},
                   8);

    m_keys->onKeyPress(countyBox, [this](int& k) { countyKeyPress(countyBox, k); });
    filterPastes(countyBox, reports::EditBoxKeys::County);
    // Unlike the in-state county received, an empty county fails here.
    m_keys->onLostFocus(countyBox, [this] {
        if (leaveChecksRun() && !checkCounty(countyBox, countyInvalidMark, false))
            refocus(countyBox);
    });
}

void OutOfStateEditDialog::loadBoxes(const contactlog::ContactRecord& r) { countyBox->setText(r.LogCountyRcvd); }

// checkCounty sets CountyInvalidFlag itself, so here the flag follows this single county.
QLineEdit* OutOfStateEditDialog::checkOwnBoxes() { return checkCounty(countyBox, countyInvalidMark, false) ? nullptr : countyBox; }

contactlog::DupeEntry OutOfStateEditDialog::dupeEntry() const
{
    // No SPC is held, so the third field is empty.
    return {callBox->text(), countyBox->text(), {}};
}

contactlog::DupeKey OutOfStateEditDialog::dupeKey() const
{
    // There is no own county here, so the slot the in-state key fills with the county sent stays
    // empty.
    return {contactlog::WindowKind::OutOfState, bandBox->text(), modeBox->text(), {}, {}};
}

void OutOfStateEditDialog::writeBack(contactlog::ContactRecord& r)
{
    // Call, serials and county are stored trimmed.
    r.LogCall = callBox->text().trimmed();
    r.LogSerialSent = serialSentBox->text().trimmed();
    // A county is stored as the table spells it, whatever the case typed.
    r.LogCountyRcvd = m_state.counties.spelling(countyBox->text().trimmed());
    r.LogSerialRcvd = serialReceivedBox->text().trimmed();
    r.LogDate = dateToStore();
    r.LogTime = timeToStore();
    r.LogMode = modeBox->text();
    // A frequency of the old band would contradict the new one.
    r.LogFrequency = contactlog::frequencyAfterBandChange(r.LogFrequency, r.LogBand, bandBox->text());
    // The band is overwritten only after frequencyAfterBandChange has read the old one.
    r.LogBand = bandBox->text();
}

namespace reports {

void showEditDialog(app::AppState& state, app::ReportView& window, int recordIndex)
{
    // Records are numbered from 1; any index outside 1 to contactCount opens nothing.
    if (recordIndex < 1 || recordIndex > state.log.contacts.contactCount())
        return;
    std::unique_ptr<EditContactDialog> dialog;
    if (window.kind() == contactlog::WindowKind::InState)
        dialog = std::make_unique<InStateEditDialog>(state, window, recordIndex);
    else
        dialog = std::make_unique<OutOfStateEditDialog>(state, window, recordIndex);
    // The boxes are filled before the dialog is shown.
    dialog->onLoad();
    window.showModally(*dialog);
    // The dialog is destroyed as soon as showModally returns, before the main window is activated
    // again.
    dialog.reset();
    window.widget().activateWindow();
}

}  // namespace reports
