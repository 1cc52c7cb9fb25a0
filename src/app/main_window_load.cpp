// Loading the main window, and the work on the log as a whole: reload,
// new log, archive, restore.

#include "app/main_window_base.h"
#include "platform/file_kind.h"

#include "app/app_state.h"
#include "app/form_size.h"
#include "log/call_file_name.h"
#include "log/log_file.h"
#include "log/log_maintenance.h"
#include "log/log_totals.h"
#include "log/rates_clock.h"
#include "log/same_text.h"
#include "platform/controls.h"
#include "platform/file_system.h"
#include "platform/scaling.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace {

contactlog::LogPaths logPaths(const app::AppState& s)
{
    return {s.folders.programFile(QStringLiteral("log.txt")),
            platform::joinPath(s.folders.UserDataFolder, QStringLiteral("BACKUP"))};
}

}  // namespace

QString MainWindowBase::logPath() const { return m_state.folders.programFile(QStringLiteral("log.txt")); }

void MainWindowBase::onLoad()
{
    loadSteps();
    if (m_programEnded)
        return;
    rateTimer->start();
    clockTimer->start();
}

void MainWindowBase::loadSteps()
{
    newCountryLabel->hide();
    // The window lays itself out on the room the work area leaves inside
    // the window manager's frame, which it fills at full size.
    const platform::ScreenMetrics screen = m_state.services.screen.metrics();
    if (!platform::scaleWindow(this, app::mainWindowScreen(screen), platform::ScaleRule::mainWindow()).isEmpty())
        return;
    const QRectF placed = platform::windowTwipGeometry(this);
    const QPointF corner = app::mainWindowArea(screen).topLeft();
    platform::setWindowTwipPos(this, corner.x() + placed.left(), corner.y() + placed.top());
    app::fitListHeights(frame());
    lblDialog->setText(loadDialogText());
    buildListColumns();

    auto* spots = static_cast<QStandardItemModel*>(txtDX->model());
    spots->setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Frequency"),
                                      QStringLiteral("QTH"), QStringLiteral("Status"),
                                      QStringLiteral("Comments"), QStringLiteral("Prefix"),
                                      QStringLiteral("Time"), QStringLiteral("From")});
    spots->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spots->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignCenter);
    setColumnWidths(txtDX, {1040, 880, 2000, 0, 3400, 520, 600, 520});

    m_state.log.PartialDupesFlag = 1;
    if (m_state.prefs.ListPreviousFlag == 1)
        mnuListPrevious->setChecked(true);
    buildMultiplierTable();
    if (m_state.prefs.FormSizePercent < 100)
        app::applyFormSize(frame(), m_state);
    applySavedMode();
    applySavedBand();
    showStationLabels();
    loadCountyTable();
    askOpenExistingLog();
    showOperatingTime();
    reloadLog();
    if (m_programEnded)
        return;
    app::fitToScreen(frame(), m_state);
    if (!contactlog::sameText(m_state.prefs.RigType, QLatin1StringView("None")))
        m_services.rig().startRigPolling();
}

void MainWindowBase::setColumnWidths(QAbstractItemView* view, const std::vector<double>& designWidths)
{
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (!header)
        return;
    const double width = platform::windowTwipGeometry(this).width();
    // A column of no width holds data the operator never sees; the header
    // would still give it its minimum width, so it is hidden instead.
    for (std::size_t i = 0; i < designWidths.size(); ++i) {
        const int section = static_cast<int>(i);
        header->setSectionHidden(section, designWidths[i] <= 0);
        if (designWidths[i] > 0)
            header->resizeSection(section, platform::twipsToPixels(designWidths[i] * width / 9600));
    }
}

void MainWindowBase::applySavedMode()
{
    const QString& mode = m_state.prefs.CurrentMode;
    modeLabel->setText(mode);
    const bool ph = contactlog::sameText(mode, QLatin1StringView("PH"));
    const bool dg = contactlog::sameText(mode, QLatin1StringView("DG"));
    cwModeItem->setChecked(!ph && !dg);
    phoneModeItem->setChecked(ph);
    digitalModeItem->setChecked(dg);
}

void MainWindowBase::applySavedBand()
{
    // The Band menu's items are the band table's rows, in its order.
    const int index = contactlog::contestBandIndexOf(m_state.prefs.CurrentBand);
    if (index < 0)
        return;
    QAction* item = bandItems[static_cast<std::size_t>(index)];
    item->setChecked(true);
    bandLabel->setText(item->text());
}

void MainWindowBase::loadCountyTable()
{
    const auto result = contactlog::readCountyTable(
        m_state.counties, m_state.folders.programFile(QStringLiteral("county2.txt")),
        m_state.prefs.PartyState);
    // A damaged or missing county table is reported, and the window goes on
    // to load the log: the contacts must never be out of reach because of it.
    QString text;
    switch (result) {
    case contactlog::CountyLoadResult::Ok: return;
    case contactlog::CountyLoadResult::Missing:
        text = QStringLiteral("The county table county2.txt could not be opened in the working "
                              "directory. Counties cannot be checked or completed until it is restored.");
        if (const auto why = platform::notAFileText(m_state.folders.programFile(QStringLiteral("county2.txt"))))
            text += QStringLiteral("\n\n") + *why;
        break;
    case contactlog::CountyLoadResult::Damaged:
        text = QStringLiteral("The county table county2.txt is damaged. Only the counties before "
                              "the damage were loaded.");
        break;
    case contactlog::CountyLoadResult::TooMany:
        text = QStringLiteral("The county table county2.txt holds more than 1,000 counties of ") +
               m_state.prefs.PartyState + QStringLiteral(". Only the first 1,000 were loaded.");
        break;
    }
    m_state.services.prompt.message(text, QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
}

void MainWindowBase::askOpenExistingLog()
{
    const bool yes = m_state.services.prompt.messageBox(
                         contactlog::openExistingLogText(), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question,
                         contactlog::openExistingLogTitle()) == platform::MsgResult::Yes;
    // With no log.txt yet (a new folder) there is no log to continue and
    // none to erase: either answer starts the empty log. Warning of an
    // erasure that would erase nothing, and ending the program for want of
    // a log when no YES is typed, would help no one.
    const auto paths = logPaths(m_state);
    if (yes || !contactlog::logFileExists(paths))
        (void)contactlog::prepareExistingLog(paths);
    else
        startNewLog();
    showEditButtons(false);
}

bool MainWindowBase::startNewLog()
{
    const QString answer = m_state.services.prompt.inputBox(contactlog::newLogPrompt(),
                                                            contactlog::newLogTitle(), QString());
    if (!contactlog::confirmsNewLog(answer))
        return false;
    const auto result = contactlog::eraseLogForNewLog(m_state.log, m_state.prefs.BankedOpSeconds,
                                                      logPaths(m_state), m_state.services.clock.now());
    if (!result.ok) {
        m_state.services.prompt.message(
            QStringLiteral("The log could not be erased, so no new log was started:\n") + result.error,
            QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
        return false;
    }
    app::saveQSOPref(m_state);
    return true;
}

void MainWindowBase::reloadLog(contactlog::LogReread reread)
{
    if (contactlog::reloadAndRecount(m_state.log, logPath(), reread) != contactlog::LogReadError::None) {
        m_state.services.prompt.message(contactlog::logUnreadableText(logPath()), QStringLiteral("File Error"));
        endProgram();
        return;
    }
    refreshAfterReload();
    // A second copy of the program on the same log learns it at once, not
    // at its first contact, which it could not log.
    if (m_state.log.contacts.fileLock.inUseElsewhere() && !m_logInUseShown) {
        m_logInUseShown = true;
        m_state.services.prompt.message(contactlog::logInUseText(logPath()), QStringLiteral("File Error"),
                                        platform::MsgIcon::Exclamation);
    }
}

void MainWindowBase::onNewLogClicked()
{
    startNewLog();
    reloadLog();
    if (m_programEnded)
        return;
    showOperatingTime();
    showQsoRate();
    app::saveQSOPref(m_state);
}

void MainWindowBase::onArchiveClicked()
{
    platform::Prompt& prompt = m_state.services.prompt;
    prompt.message(contactlog::archiveInfoText(), contactlog::archiveInfoTitle());
    const auto paths = logPaths(m_state);
    platform::FileDialogRequest request;
    // The dialog opens in the backup folder and offers the archive's name
    // in it; the name goes alone, since the dialog starts from the folder.
    request.initialDir = paths.backupFolder;
    request.fileName = QFileInfo(contactlog::defaultArchivePath(paths.backupFolder,
                                                                contactlog::callToFileName(m_state.prefs.MyCall),
                                                                m_state.services.clock.now().date()))
                           .fileName();
    request.filter = contactlog::logFileFilter();
    const QString target = prompt.saveFileName(request);
    if (target.isEmpty())
        return;
    const auto result = contactlog::archiveLog(paths, target);
    if (!result.ok)
        prompt.message(platform::writeFailedText(target, result.error), QStringLiteral("Error Archiving Log"));
}

void MainWindowBase::onRestoreClicked()
{
    platform::Prompt& prompt = m_state.services.prompt;
    prompt.message(contactlog::restoreInfoText(), contactlog::restoreInfoTitle());
    if (m_state.log.contacts.contactCount() > 0 &&
        !prompt.askYesNo(contactlog::restoreConfirmText(), contactlog::restoreConfirmTitle()))
        return;
    const auto paths = logPaths(m_state);
    platform::FileDialogRequest request;
    request.initialDir = paths.backupFolder;
    request.filter = contactlog::logFileFilter();
    const QString source = prompt.openFileName(request);
    if (source.isEmpty())
        return;
    const auto result = contactlog::restoreLog(paths, source, m_state.services.clock.now(), &m_state.log.contacts);
    if (!result.ok) {
        prompt.message(result.error, QStringLiteral("Error Restoring Log"));
        return;
    }
    reloadLog();
}

app::MainWindowFrame MainWindowBase::frame() const
{
    app::MainWindowFrame f;
    f.window = const_cast<MainWindowBase*>(this);
    f.multiplierListsLine = multiplierListsLine;
    f.firstMultiplierList = firstMultiplierList;
    f.sameHeightLists = sameHeightLists();
    f.contactListView = contactListView;
    f.txtDX = txtDX;
    f.mnuTaskbar = mnuTaskbar;
    return f;
}
