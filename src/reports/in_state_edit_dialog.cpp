/*
 * Builds the in-state edit dialog's ten rows and adds the handling of county received, county sent
 * and SPC, which the shared dialog leaves to it. The constructor lays out the rows, then attaches
 * completion key handlers, paste filters and checks that run when the focus leaves a county box.
 * The shared Done calls the overrides around its duplicate scan: beforeChecks, checkOwnBoxes,
 * dupeEntry, dupeKey, afterScanChecks and writeBack. m_countryNames is copied once from the
 * country-prefix table and feeds the SPC completion.
 */
#include "reports/edit_contact_dialogs.h"

#include "app/app_state.h"
#include "log/contest_bands.h"
#include "log/instate_score.h"
#include "platform/caption_label.h"
#include "platform/key_events.h"

#include <QLabel>
#include <QLineEdit>

InStateEditDialog::InStateEditDialog(app::AppState& state, app::ReportView& owner, int recordIndex)
    : EditContactDialog(state, owner, recordIndex, "InStateEditDialog", 3450, 4950)
{
    // A row number fixes where a row sits; a box's mark must be given the same number as its box.
    callBox = addRow(0, "lblCall", "Callsign", "callBox");
    serialReceivedBox = addRow(1, "lblCk", "Ser Rec", "serialReceivedBox");
    countyBox = addRow(2, "lblSec", "County", "countyBox");
    countyInvalidMark = addMark(2, "countyInvalidMark");
    spcBox = addRow(3, "lblPre", "SPC", "spcBox");
    spcInvalidMark = addMark(3, "spcInvalidMark");
    serialSentBox = addRow(4, "lblNum", "Ser Snt", "serialSentBox");
    dateBox = addRow(5, "lblDate", "Date", "dateBox");
    timeBox = addRow(6, "lblTime", "Time", "timeBox");
    modeBox = addRow(7, "lblMode", "Mode", "modeBox");
    modeInvalidMark = addMark(7, "modeInvalidMark");
    bandBox = addRow(8, "lblBand", "Band", "bandBox");
    bandInvalidMark = addMark(8, "bandInvalidMark");
    countySentBox = addRow(9, "lblCountySent", "County Sent", "countySentBox");
    countySentInvalidMark = addMark(9, "countySentInvalidMark");
    // The list sets the tab order, and 10 is the row count, which puts Done below row 9.
    finishControls({callBox, serialReceivedBox, countyBox, spcBox, serialSentBox, dateBox, timeBox,
                    modeBox, bandBox, countySentBox},
                   10);

    // Copied once, so every SPC keystroke completes against a ready list of names.
    m_countryNames.reserve(state.countryPrefixes.rows.size());
    for (const auto& row : state.countryPrefixes.rows)
        m_countryNames.push_back(row.CountryName);

    // Both county boxes complete from the county table; the SPC box completes from country names
    // instead.
    m_keys->onKeyPress(countyBox, [this](int& k) { countyKeyPress(countyBox, k); });
    m_keys->onKeyPress(countySentBox, [this](int& k) { countyKeyPress(countySentBox, k); });
    m_keys->onKeyPress(spcBox, [this](int& k) { countryKeyPress(spcBox, k, m_countryNames); });
    filterPastes(countyBox, reports::EditBoxKeys::County);
    filterPastes(countySentBox, reports::EditBoxKeys::County);
    filterPastes(spcBox, reports::EditBoxKeys::Country);
    // The last argument of checkCounty lets the county received be left empty, while the county
    // sent must be filled.
    m_keys->onLostFocus(countyBox, [this] {
        if (leaveChecksRun() && !checkCounty(countyBox, countyInvalidMark, true))
            refocus(countyBox);
    });
    m_keys->onLostFocus(countySentBox, [this] {
        if (leaveChecksRun() && !checkCounty(countySentBox, countySentInvalidMark, false))
            refocus(countySentBox);
    });
}

void InStateEditDialog::loadBoxes(const contactlog::ContactRecord& r)
{
    countyBox->setText(r.LogCountyRcvd);
    spcBox->setText(r.LogSPC);
    countySentBox->setText(r.LogCountySent);
    // A DX country's name may run longer than any county's: the box's print
    // gets smaller until the country the contact holds shows whole.
    platform::fitBoxFont(spcBox, {r.LogSPC});
}

QLineEdit* InStateEditDialog::checkOwnBoxes()
{
    // Both counties are checked even when the first fails, so each mark shows its own state; the
    // county received is returned first because it is the higher box.
    const bool county = checkCounty(countyBox, countyInvalidMark, true);
    const bool sent = checkCounty(countySentBox, countySentInvalidMark, false);
    // The flag tells of the county received, as leaving its box leaves it.
    m_state.log.CountyInvalidFlag = county ? 0 : 1;
    if (!county)
        return countyBox;
    return sent ? nullptr : countySentBox;
}

contactlog::DupeEntry InStateEditDialog::dupeEntry() const
{
    return {callBox->text(), countyBox->text(), spcBox->text()};
}

contactlog::DupeKey InStateEditDialog::dupeKey() const
{
    // The contact's own county is the one it was sent from.
    return {contactlog::WindowKind::InState, bandBox->text(), modeBox->text(), countySentBox->text(), {}};
}

void InStateEditDialog::beforeChecks()
{
    // A short SPC is an abbreviation and is upper-cased, so "ab" is checked and stored as "AB"; a
    // country name of four or more characters keeps its case.
    if (spcBox->text().size() < 4)
        spcBox->setText(spcBox->text().toUpper());
}

bool InStateEditDialog::afterScanChecks()
{
    // The SPC mark and the beep follow the result, in the same way as the other boxes' checks.
    if (reports::isEditSpc(spcBox->text(), contactlog::stateProvAbbreviations())) {
        spcInvalidMark->hide();
        return true;
    }
    spcInvalidMark->show();
    m_state.services.beeper.beep();
    return false;
}

void InStateEditDialog::writeBack(contactlog::ContactRecord& r)
{
    r.LogCall = callBox->text();
    r.LogSerialRcvd = serialReceivedBox->text();
    // A county is stored as the table spells it, whatever the case typed.
    r.LogCountyRcvd = m_state.counties.spelling(countyBox->text());
    r.LogSPC = spcBox->text();
    r.LogSerialSent = serialSentBox->text();
    r.LogDate = dateToStore();
    r.LogTime = timeToStore();
    r.LogMode = modeBox->text();
    // A frequency of the old band would contradict the new one.
    r.LogFrequency = contactlog::frequencyAfterBandChange(r.LogFrequency, r.LogBand, bandBox->text());
    // LogBand is overwritten only after frequencyAfterBandChange has read the old band from it;
    // swapping these two lines would pass the new band twice.
    r.LogBand = bandBox->text();
    // The county sent is stored in the table's spelling too.
    r.LogCountySent = m_state.counties.spelling(countySentBox->text());
}
