// Clocks, contact rates, the operating-time clock, and the post-contest
// date and time boxes.

#include "app/main_window_base.h"

#include "app/app_state.h"
#include "log/post_contest.h"
#include "log/rates_clock.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Keeps the main window's clock labels, contact-rate labels, operating-time clock and post-contest
// boxes up to date. Each clock tick reads the clock service once, fills the local time, AM/PM and
// UTC labels from that one reading, and advances the operating-time clock. Time On and Time Off
// share one button, and TimedOnFlag decides which of the two a click does. The post-contest date
// and time boxes follow the menu item's check mark, and their key handlers share one scheme.
void MainWindowBase::onClockTick()
{
    const QDateTime now = m_state.services.clock.now();
    const auto texts = contactlog::clockTexts(now, m_state.prefs.UtcOffsetHours);
    lblCurTime->setText(texts.lblCurTime);
    amPmLabel->setText(texts.amPm);
    lblutctime->setText(texts.lblutctime);
    // The operating-time label is rewritten only when the tick reports a change.
    if (contactlog::tickOperatingClock(m_state.log, m_state.prefs.BankedOpSeconds, now))
        lblttrack->setText(contactlog::formatOperatingTime(m_state.log.OperatingSeconds));
}

void MainWindowBase::onRateTick() { showQsoRate(); }

void MainWindowBase::showQsoRate()
{
    const QDateTime utcNow =
        contactlog::contestUtc(m_state.services.clock.now(), m_state.prefs.UtcOffsetHours);
    const auto rates = contactlog::computeQsoRates(m_state.log.contacts, utcNow);
    // When no rates come back, both rate labels keep their previous values.
    if (!rates)
        return;
    lblAQSO60->setText(QString::number(rates->last60));
    lblAQSO20->setText(QString::number(rates->last20x3));
}

void MainWindowBase::showOperatingTime()
{
    // The shown total is taken from the banked seconds, not from the log's running count.
    m_state.log.OperatingSeconds = m_state.prefs.BankedOpSeconds;
    lblttrack->setText(contactlog::formatOperatingTime(m_state.log.OperatingSeconds));
}

void MainWindowBase::onTimeOnClicked()
{
    const QDateTime now = m_state.services.clock.now();
    // A flag of 0 means off; the button then offers the opposite action.
    if (m_state.log.TimedOnFlag == 0) {
        contactlog::startOperatingTime(m_state.log, now);
        cmdLogOn->setText(QStringLiteral("&Log \"Time Off\""));
        lblDialog->setText(QStringLiteral(" "));
    } else {
        const QString text = contactlog::stopOperatingTime(m_state.log, m_state.prefs.BankedOpSeconds, now,
                                                 m_state.prefs.UtcOffsetHours);
        cmdLogOn->setText(QStringLiteral("&Log \"Time On\""));
        lblDialog->setText(text);
        // Preferences are saved only on Time Off, after the stop has been handed the banked
        // seconds.
        app::saveQSOPref(m_state);
    }
    txtCall->setFocus();
}

void MainWindowBase::onPostContestClicked()
{
    // The item's check mark has already changed with the click.
    const bool shown = mnuPostContest->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblPostConTime), static_cast<QWidget*>(txtPostConTime),
                       static_cast<QWidget*>(lblPostConDate), static_cast<QWidget*>(txtPostConDate)})
        w->setVisible(shown);
}

void MainWindowBase::onPostContestDateGotFocus()
{
    // A date already in the box is kept; an empty box is filled from today's date and selected, so
    // that typing replaces it.
    if (!txtPostConDate->text().isEmpty())
        return;
    txtPostConDate->setText(contactlog::postContestDateFill(m_state.services.clock.now().date()));
    txtPostConDate->selectAll();
}

void MainWindowBase::onPostContestTimeGotFocus() { txtPostConTime->selectAll(); }

void MainWindowBase::onPostContestDateKeyPress(int& KeyAscii)
{
    // A key set to 0 is swallowed: Space (32) moves on, Enter (13) logs the contact, and any key
    // the filter rejects is dropped.
    if (KeyAscii == 32) {
        KeyAscii = 0;
        tabFrom(txtPostConDate);
    } else if (KeyAscii == 13) {
        KeyAscii = 0;
        logEnteredContact();
    } else if (!contactlog::postContestDateKeyAllowed(KeyAscii)) {
        KeyAscii = 0;
    }
}

void MainWindowBase::onPostContestTimeKeyPress(int& KeyAscii)
{
    if (KeyAscii == 32) {
        KeyAscii = 0;
        tabFrom(txtPostConTime);
    } else if (KeyAscii == 13) {
        KeyAscii = 0;
        logEnteredContact();
    } else if (!contactlog::postContestTimeKeyAllowed(KeyAscii)) {
        KeyAscii = 0;
    }
}
