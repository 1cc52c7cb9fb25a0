// Band and mode: the menus, the status-row labels and the rig's hand-over;
// and the small entry menus (Clear, Recall, List Previous Contacts).

#include "app/main_window_base.h"

#include "platform/events.h"

#include "app/app_state.h"
#include "app/form_size.h"
#include "log/contest_bands.h"
#include "log/recent_contacts.h"
#include "log/same_text.h"
#include "platform/key_events.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <array>
#include <utility>

namespace {

// The Band menu's bands, in its order.
const char* bandName(std::size_t index) { return contactlog::ContestBands[index].name; }

}  // namespace

void MainWindowBase::onBandItemClicked(int index) { selectBand(index); }
void MainWindowBase::onCwModeClicked() { selectMode(QStringLiteral("CW")); }
void MainWindowBase::onPhoneModeClicked() { selectMode(QStringLiteral("PH")); }

void MainWindowBase::selectBand(int index)
{
    const QString band = QString::fromLatin1(bandName(static_cast<std::size_t>(index)));
    m_state.prefs.CurrentBand = band;
    resetBandMenus();
    bandItems[static_cast<std::size_t>(index)]->setChecked(true);
    bandLabel->setText(band);
    app::saveQSOPref(m_state);
    // The displays depend on the band: the possible duplicates, the dupe
    // warnings and the lists are made afresh. The log itself is as it was.
    reloadLog(contactlog::LogReread::WhenChanged);
}

void MainWindowBase::resetBandMenus()
{
    for (QAction* item : bandItems)
        item->setChecked(false);
    if (!txtDX->isHidden() || !lblDX->isHidden()) {
        m_services.spots().setBandMapScale();
        if (!lblDX->isHidden())
            m_services.spots().displayBandMapLabels();
    }
    afterBandOrModeChange();
}

void MainWindowBase::selectMode(const QString& mode)
{
    m_state.prefs.CurrentMode = mode;
    modeLabel->setText(mode);
    app::saveQSOPref(m_state);
    reloadLog(contactlog::LogReread::WhenChanged);
    cwModeItem->setChecked(mode == QStringLiteral("CW"));
    phoneModeItem->setChecked(mode == QStringLiteral("PH"));
    digitalModeItem->setChecked(false);
    afterBandOrModeChange();
}

void MainWindowBase::onBandClicked()
{
    const int index = contactlog::contestBandIndexOf(m_state.prefs.CurrentBand);
    if (index >= 0)
        selectBand(static_cast<int>((static_cast<std::size_t>(index) + 1) % contactlog::ContestBands.size()));
}

void MainWindowBase::onModeClicked()
{
    if (contactlog::sameText(m_state.prefs.CurrentMode, QLatin1StringView("CW")))
        onPhoneModeClicked();
    else
        onCwModeClicked();
}

void MainWindowBase::followRigFrequency(float mhz)
{
    if (m_mainsRunning) {
        m_deferredFrequency = mhz;
        return;
    }
    if (const int i = contactlog::contestBandIndex(mhz); i >= 0) {
        if (QString::fromLatin1(bandName(static_cast<std::size_t>(i))) != m_state.prefs.CurrentBand)
            selectBand(i);
    }
    // "#####.##0": three decimals, no leading zero before the point.
    QString text = QString::number(static_cast<double>(mhz), 'f', 3);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    m_state.log.RigFrequencyText = text;
}

void MainWindowBase::followRigMode(const QString& mode)
{
    if (m_mainsRunning) {
        m_deferredMode = mode;
        return;
    }
    if (mode.isEmpty() || contactlog::sameText(mode, m_state.prefs.CurrentMode))
        return;
    if (mode == QStringLiteral("PH"))
        onPhoneModeClicked();
    else if (mode == QStringLiteral("CW"))
        onCwModeClicked();
}

void MainWindowBase::applyDeferredRigChanges()
{
    if (m_deferredFrequency) {
        const float frequency = *m_deferredFrequency;
        m_deferredFrequency.reset();
        followRigFrequency(frequency);
    }
    if (m_deferredMode) {
        const QString mode = *m_deferredMode;
        m_deferredMode.reset();
        followRigMode(mode);
    }
}

void MainWindowBase::logEnteredContact()
{
    {
        platform::ReentryGuard guard(m_mainsRunning);
        if (!guard.entered()) {
            // Typed ahead while the last contact is being logged: the next
            // one is logged once it is done, and the keys typed after this
            // Enter wait for it (they are the contact after that).
            m_logAgain = true;
            return;
        }
        runLoggingRoutine();
    }
    applyDeferredRigChanges();
    if (!std::exchange(m_logAgain, false) || m_programEnded)
        return;
    // A second Enter on a contact already logged finds the boxes emptied:
    // nothing to log, nothing to say.
    if (!txtCall->text().isEmpty())
        logEnteredContact();
    m_keys->handleDeferredKeys();
}

void MainWindowBase::layOutSpotDisplay() { m_services.spots().layOutSpotDisplay(); }

void MainWindowBase::fitListHeights() { app::fitListHeights(frame()); }

void MainWindowBase::displayBandMapLabels() { m_services.spots().displayBandMapLabels(); }

void MainWindowBase::onClearClicked() { clearEntryFields(); }

void MainWindowBase::onListPreviousClicked()
{
    // The item's check mark has already changed with the click; the mark is
    // the live option and the preference its saved copy.
    m_state.prefs.ListPreviousFlag = mnuListPrevious->isChecked() ? 1 : 0;
    app::saveQSOPref(m_state);
}

void MainWindowBase::onRecallClicked()
{
    const auto& log = m_state.log.contacts;
    if (log.contactCount() < 1)
        return;
    const contactlog::ContactRecord last = log.record(log.contactCount()).toRecord();
    // The recalled contact is a new one: nothing the boxes held before it
    // can be undone back into them.
    forgetEntryEdits();
    txtCall->setText(last.LogCall);
    txtSec->setFocus();
    txtSec->setSelection(0, static_cast<int>(txtSec->text().size()));
    if (contactlog::isNumericText(last.LogSerialRcvd))
        serialReceivedBox->setText(last.LogSerialRcvd);
}
