// Showing a logging attempt, clearing the entry, and the window side of the
// duplicate checks.

#include "app/main_window_base.h"
#include "app/main_window_colors.h"

#include "app/app_state.h"
#include "app/contact_list_model.h"
#include "platform/events.h"
#include "platform/fresh_text.h"
#include "platform/key_events.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

}  // namespace

contactlog::LoggingContext MainWindowBase::loggingContext() const
{
    contactlog::LoggingContext c;
    c.window = m_kind;
    c.CurrentBand = m_state.prefs.CurrentBand;
    c.CurrentMode = m_state.prefs.CurrentMode;
    c.MyCounty = m_state.prefs.MyCounty;
    c.PartyState = m_state.prefs.PartyState;
    c.UtcOffsetHours = m_state.prefs.UtcOffsetHours;
    c.counties = &m_state.counties;
    c.stateProvAbbrevs = m_stateProvAbbrevs;
    c.logPath = logPath();
    return c;
}

contactlog::EntryValues MainWindowBase::entryValues() const
{
    contactlog::EntryValues e;
    e.call = txtCall->text();
    e.serialRcvd = serialReceivedBox->text();
    e.county = txtSec->text();
    e.spc = txtCntry->text();
    e.nextSerial = nextSerialLabel->text();
    e.postContestShown = !txtPostConTime->isHidden();
    e.postConDate = txtPostConDate->text();
    e.postConTime = txtPostConTime->text();
    return e;
}

contactlog::DupeKey MainWindowBase::dupeKey() const
{
    return {m_kind, m_state.prefs.CurrentBand, m_state.prefs.CurrentMode, m_state.prefs.MyCounty,
            m_state.prefs.PartyState};
}

void MainWindowBase::setDialog(const QString& text, bool red)
{
    lblDialog->setText(text);
    app::setBackColor(lblDialog, red ? app::DialogRed : app::DialogTeal);
}

void MainWindowBase::resetDupeLine()
{
    app::setBackColor(lblDupe, buttonFace());
    lblDupe->clear();
}

void MainWindowBase::focusField(contactlog::EntryField field)
{
    switch (field) {
    case contactlog::EntryField::Unchanged: return;
    case contactlog::EntryField::Call: txtCall->setFocus(); return;
    case contactlog::EntryField::Serial: serialReceivedBox->setFocus(); return;
    case contactlog::EntryField::Spc: txtCntry->setFocus(); return;
    case contactlog::EntryField::County: txtSec->setFocus(); return;
    }
}

void MainWindowBase::showLogAttempt(const contactlog::LogAttemptResult& r)
{
    platform::Beeper& beeper = m_state.services.beeper;
    if (r.entry.postContestShown) {
        txtPostConDate->setText(r.postConDate);
        txtPostConTime->setText(r.postConTime);
    }
    if (r.postContestFailed) {
        for (const auto& notice : r.notices)
            lblDialog->setText(notice.text);
        beeper.beep();
        return;
    }
    if (r.runTimeOn && m_state.log.TimedOnFlag == 0)
        onTimeOnClicked();

    // The boxes as the checks left them: an abbreviation expanded, a box
    // filled from an earlier contact of the call.
    auto put = [](QLineEdit* box, const QString& text, bool selected) {
        if (box->text() != text)
            box->setText(text);
        if (selected)
            box->selectAll();
    };
    put(txtSec, r.entry.county, r.countySelected);
    put(txtCntry, r.entry.spc, r.spcSelected);

    for (const auto& notice : r.notices) {
        beeper.beep();
        setDialog(notice.text, notice.red);
        focusField(notice.focus);
    }
    if (r.stored == contactlog::StoreOutcome::WriteFailed)
        // The contact is not in the log: say so at once, so that no one
        // believes it was logged.
        m_state.services.prompt.message(
            QStringLiteral("The contact was NOT logged: it could not be written to log.txt in the "
                           "working directory.\n") +
                r.writeError,
            QStringLiteral("File Error"), platform::MsgIcon::Critical);

    if (r.dupeRecord > 0) {
        resetDupeLine();
        playDupePrompt();
        emptyEntryBoxes(true);
        holdEntryAfterDupe();
    }

    if (r.stored == contactlog::StoreOutcome::Logged) {
        setDialog(QString());
        resetDupeLine();
        listRecentContacts();
        showStoredContact(r);
        // The boxes are emptied before the waiting events run: keys the
        // operator typed for the next contact while this one was stored go
        // into the call box, not into boxes about to be emptied.
        if (r.clearEntry)
            emptyEntryBoxes(false);
        platform::letPendingEventsRun();
        showScore();
    } else if (r.clearEntry) {
        emptyEntryBoxes(false);
    }

    platform::letPendingEventsRun();
    resetDupeLine();
    showQsoRate();
}

void MainWindowBase::emptyEntryBoxes(bool focusFirst)
{
    if (focusFirst)
        txtCall->setFocus();
    // Emptied for good: Ctrl+Z brings back nothing of the contact just
    // logged, so Enter cannot log it a second time.
    for (QLineEdit* box : {txtRSTS, txtCntry, txtCall, serialReceivedBox, txtSec})
        platform::setTextAfresh(box);
    continentLabel->clear();
    bearingLabel->clear();
    distanceLabel->clear();
    if (m_kind == contactlog::WindowKind::InState)
        lblStation[4]->setEnabled(false);
    if (!focusFirst)
        txtCall->setFocus();
}

void MainWindowBase::forgetEntryEdits()
{
    for (QLineEdit* box : {txtRSTS, txtCntry, txtCall, serialReceivedBox, txtSec})
        platform::forgetEdits(box);
}

void MainWindowBase::clearEntryFields()
{
    for (QLineEdit* box : {txtRSTS, txtCntry, txtCall, serialReceivedBox, txtSec})
        platform::setTextAfresh(box);
    app::setBackColor(lblDupe, buttonFace());
    app::setBackColor(lblDialog, app::DialogTeal);
    for (QLabel* l : {lblDupe, lblDialog, continentLabel, bearingLabel, distanceLabel})
        l->clear();
    if (m_kind == contactlog::WindowKind::InState)
        lblStation[4]->setEnabled(false);
    txtCall->setFocus();
}

void MainWindowBase::playDupePrompt()
{
    // Nothing waits for it: the prompts asked for while it plays (the call
    // box's, as the focus returns there) wait for its end, and the hold after
    // an in-state duplicate counts from that end.
    m_services.voice().playNavigationPrompt(QStringLiteral("Dupe"));
}

void MainWindowBase::dupeCheckOnLeavingCall()
{
    const bool listPrevious = mnuListPrevious->isChecked();
    const auto r = contactlog::dupeCheckOnLeavingCall(m_state.log, {txtCall->text(), txtSec->text(), txtCntry->text()},
                                         dupeKey(), listPrevious, m_state.services.clock);
    if (listPrevious) {
        m_listModel->clearRows();
        for (int n : r.listRows)
            m_listModel->appendRecord(n);
    }
    if (r.countyFilled) {
        txtSec->setText(r.entry.county);
        txtSec->selectAll();
    }
    if (r.spcFilled) {
        txtCntry->setText(r.entry.spc);
        txtCntry->selectAll();
    }
    if (r.blocking && r.blocking->isDupe()) {
        setDialog(r.blocking->message, true);
        resetDupeLine();
        m_state.services.beeper.beep();
        playDupePrompt();
        emptyEntryBoxes(true);
        holdEntryAfterDupe();
        return;
    }
    if (r.warningRecord > 0) {
        setDialog(r.warning, true);
        app::setBackColor(lblDupe, buttonFace());
        if (m_kind == contactlog::WindowKind::InState)
            lblDupe->clear();
        for (int i = 0; i < r.warningBeeps; ++i)
            m_state.services.beeper.beep();
    }
}

bool MainWindowBase::isEntryBox(const QWidget* w) const
{
    return w && (w == txtCall || w == serialReceivedBox || w == txtCntry || w == txtSec || w == txtRSTS ||
                 w == txtPostConDate || w == txtPostConTime);
}

namespace {

/// What the dialog line says under the duplicate while the hold lasts.
QString holdNotice(qint64 leftMs)
{
    return QStringLiteral("Keys not taken: wait %1 s").arg((std::max<qint64>(leftMs, 1) + 999) / 1000);
}

}  // namespace

void MainWindowBase::holdEntryAfterDupe()
{
    if (m_kind != contactlog::WindowKind::InState)
        return;
    // No wait: the window goes on (timers, the rig, the mouse) while the
    // boxes take no key, and a timer ends the hold. The three seconds count
    // from the end of the "Dupe" prompt; until it has ended, every key is
    // in the hold.
    const platform::Clock& clock = m_state.services.clock;
    contactlog::stampDupeTime(m_state.log, clock);
    m_entryHeldSinceMs = clock.monotonicMs();
    m_awaitingDupePrompt = m_state.prefs.VoiceNavLevel > 0;
    m_entryKeyRefusedAtMs.reset();
    m_keys->refuseKeysTypedBefore(m_awaitingDupePrompt ? std::numeric_limits<qint64>::max()
                                                        : m_entryHeldSinceMs + contactlog::dupeHoldRemainingMs(
                                                                                   m_state.log, m_entryHeldSinceMs));
    // The red duplicate message stays; under it the operator reads that
    // what is typed now is not taken, and for how long.
    m_dupeMessage = lblDialog->text();
    m_holdNoticeShown.clear();
    showHoldNotice(contactlog::DupeHoldMs);
    onDupeHoldTick();
}

void MainWindowBase::showHoldNotice(qint64 leftMs)
{
    // Only over the duplicate message: whatever has written the line since
    // (the CW text, the speed) keeps it.
    if (!m_holdNoticeShown.isEmpty() && lblDialog->text() != m_holdNoticeShown)
        return;
    m_holdNoticeShown =
        (m_dupeMessage.isEmpty() ? QString() : m_dupeMessage + QLatin1Char('\n')) + holdNotice(leftMs);
    lblDialog->setText(m_holdNoticeShown);
}

void MainWindowBase::endHoldNotice()
{
    if (!m_holdNoticeShown.isEmpty() && lblDialog->text() == m_holdNoticeShown)
        lblDialog->setText(m_dupeMessage);
    m_holdNoticeShown.clear();
}

void MainWindowBase::onDupeHoldTick()
{
    // With voice navigation on, the three seconds count from the end of the
    // "Dupe" prompt, which the operator must hear whole; a prompt that never
    // reports its end holds the boxes no longer than the bound.
    constexpr qint64 DupePromptBoundMs = 5000;
    if (m_awaitingDupePrompt) {
        const qint64 now = m_state.services.clock.monotonicMs();
        if (now - m_entryHeldSinceMs < DupePromptBoundMs && m_services.voice().wholePromptPlaying()) {
            dupeHoldTimer->start(10);
            return;
        }
        m_awaitingDupePrompt = false;
        contactlog::stampDupeTime(m_state.log, m_state.services.clock);
        m_keys->refuseKeysTypedBefore(now + contactlog::dupeHoldRemainingMs(m_state.log, now));
    }
    // The hold is measured on the program's clock; the timer only looks at
    // it, at the end and every tenth of a second before.
    const qint64 now = m_state.services.clock.monotonicMs();
    const qint64 holdLeft = contactlog::dupeHoldRemainingMs(m_state.log, now);
    // Each key is judged by when it was typed, not by when the window gets
    // to it: one typed before the end and still waiting is refused when
    // its turn comes, one typed after it is the next contact's, however
    // late the window takes either.
    if (holdLeft <= 0)
        m_state.log.DupeFlag = 0;
    // A typing begun in the hold is refused past its end, up to its Enter
    // or its first pause: the line goes on saying so for a pause after the
    // last key refused.
    const qint64 refusingLeft =
        m_entryKeyRefusedAtMs ? *m_entryKeyRefusedAtMs + platform::KeyRouter::TypingPauseMs - now : 0;
    const qint64 left = std::max(holdLeft, refusingLeft);
    if (left > 0) {
        showHoldNotice(left);
        dupeHoldTimer->start(static_cast<int>(std::min<qint64>(left, 100)));
        return;
    }
    endHoldNotice();
}

void MainWindowBase::onEntryKeyRefused()
{
    m_state.services.beeper.beep();
    m_entryKeyRefusedAtMs = m_state.services.clock.monotonicMs();
    // Past the hold's end the notice comes back over the duplicate message,
    // unless something else has taken the line since.
    if (!dupeHoldTimer->isActive() && lblDialog->text() == m_dupeMessage) {
        m_holdNoticeShown.clear();
        onDupeHoldTick();
    }
}

void MainWindowBase::partialCallCheck(int KeyAscii)
{
    const auto r = contactlog::partialCallCheck(m_state.log, txtCall->text(), KeyAscii, dupeKey());
    app::setBackColor(lblDialog, app::DialogTeal);
    lblDupe->setText(r.dupeList);
    app::setBackColor(lblDupe, r.dupeList.isEmpty() ? buttonFace() : app::DialogTeal);
    if (r.dialog)
        lblDialog->setText(*r.dialog);
    if (r.beep)
        m_state.services.beeper.beep();
}
