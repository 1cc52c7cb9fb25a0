// The contact list and the work on the log as a whole: delete, edit, last
// 20 or all, sorting, new log, archive and restore, reload.

#include "app/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Clicks the centre of column 1 in a view row, so the click goes through the view's own mouse
// handling as a user's would, rather than setting the selection directly. Rows are newest first:
// with three records, row 0 is record 3 and row 1 is record 2.
void clickRow(MainWindowBase& w, int row)
{
    // visualRect gives viewport coordinates, which is why the click is sent to the viewport and
    // not to the view itself.
    const QRect r = w.contactListView->visualRect(w.contactList().index(row, 1));
    QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, r.center());
}

TEST(OutOfStateWindowList, ShowsTheLastTwentyNewestFirstOrAll)
{
    MainWindowFixture f;
    // With 25 numbered records only the newest 20 are listed. Rows 0 to 19 hold records 25 down to
    // 6, and the next serial is one past the count, padded to three digits: 26 becomes 026.
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(25));
    auto& w = f.open();
    EXPECT_EQ(w.contactList().rowCount(), 20);
    EXPECT_EQ(f.cell(0, 0), QStringLiteral("25"));
    EXPECT_EQ(f.cell(19, 0), QStringLiteral("6"));
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("026"));
    // The list button toggles between the two views and takes as its caption the mode it now
    // shows; it also has to hand focus back to the call box, so typing can go on without a click.
    w.cmdList->click();
    EXPECT_EQ(w.cmdList->text(), QStringLiteral("All"));
    EXPECT_EQ(w.contactList().rowCount(), 25);
    // In the full view the oldest record, 1, is last at row 24, so newest-first order holds in
    // both modes.
    EXPECT_EQ(f.cell(24, 0), QStringLiteral("1"));
    EXPECT_TRUE(w.txtCall->hasFocus());
    w.cmdList->click();
    EXPECT_EQ(w.cmdList->text(), QStringLiteral("Last 20"));
    EXPECT_EQ(w.contactList().rowCount(), 20);
}

TEST(OutOfStateWindowList, DeleteAfterConfirmationRewritesTheLogInOrder)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
    auto& w = f.open();
    // Clicking a row is what reveals the Delete and Edit buttons for that record.
    clickRow(w, 1);  // record 2
    EXPECT_TRUE(w.cmdDelete->isVisible());
    // The answer has to be queued before the click, because the confirmation is asked from inside
    // the click handler.
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    w.cmdDelete->click();
    const auto& asked = f.fx.fakes.prompt.shown().back();
    EXPECT_EQ(asked.title, QStringLiteral("Are you sure?"));
    EXPECT_EQ(asked.text, QStringLiteral("Are you sure?"));
    // The expected file is the same numbered log with only its middle line dropped. Records 1 and
    // 3 keep their bytes and their order, so the deletion rewrites the file without renumbering or
    // reformatting anything.
    const QByteArray all = numberedLog(3);
    const QList<QByteArray> lines = all.split('\n');
    EXPECT_EQ(f.logBytes(), lines[0] + '\n' + lines[2] + '\n');
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_EQ(w.contactList().rowCount(), 2);
    EXPECT_TRUE(w.cmdDelete->isHidden());
    EXPECT_TRUE(w.cmdEdit->isHidden());
}

TEST(OutOfStateWindowList, DeleteAnsweredNoChangesNothing)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
    auto& w = f.open();
    clickRow(w, 0);
    // After a No, the file must stay byte for byte as written, yet the Delete button is still
    // hidden again.
    f.fx.fakes.prompt.answer(platform::MsgResult::No);
    w.cmdDelete->click();
    EXPECT_EQ(f.logBytes(), numberedLog(3));
    EXPECT_TRUE(w.cmdDelete->isHidden());
}

// "Are you sure?" answered by its letter, y or n, and the next contact typed
// at once, all of it ahead of the program: the box closes at once, the
// deletion is made (or not) on the contact asked about, and every key typed
// after the letter reaches the call box.
TEST(OutOfStateWindowList, DeleteAnsweredByItsLetterLosesNoKeyTypedAfterIt)
{
    // The test runs once per answer letter, each time with a fresh fixture and log, so the two
    // runs share no state.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "y" : "n");
        MainWindowFixture f;
        writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
        auto& w = f.open();
        clickRow(w, 1);  // record 2
        // Here real boxes are shown instead of queued answers, so the letter goes through an
        // actual modal box.
        f.fx.fakes.prompts.showRealBoxes(true);
        // A zero-delay timer fires only when an event loop runs, which here is the modal box
        // opened by the click below, so the box is then the active modal widget. The typed text is
        // the answer letter followed by a whole contact (call, serial, county and Return), all
        // posted before the program handles any of it.
        QTimer::singleShot(0, [yes] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            typeAheadInto(box, QLatin1String(yes ? "y" : "n") + QStringLiteral("w6mmm 13 alameda\r"));
        });
        w.cmdDelete->click();
        // The typed keys are handled after the box closes, so the count is polled for up to 5000
        // ms, with the log printed on failure. Yes: 3 − 1 deleted + 1 new = 3. No: 3 + 1 = 4.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == (yes ? 3 : 4); }, 5000)) << f.logBytes().data();
        QStringList calls;
        for (const auto& r : recordsOf(f.fx.state.log.contacts))
            calls << r.LogCall;
        // Only after yes is the record asked about, the second call, missing. The call typed in
        // lower case is stored in upper case.
        EXPECT_EQ(calls, yes ? QStringList({"K1AB", "K3AB", "W6MMM"}) : QStringList({"K1AB", "K2AB", "K3AB", "W6MMM"}));
        const auto last = recordsOf(f.fx.state.log.contacts).back();
        EXPECT_EQ(last.LogSerialRcvd, QStringLiteral("13"));
        // The typed lower-case county is stored as its full capitalised name, which shows that
        // every key after the letter reached the entry boxes.
        EXPECT_EQ(last.LogCountyRcvd, QStringLiteral("Alameda"));
        EXPECT_TRUE(w.txtCall->text().isEmpty());
    }
}

// A click at (5, 5) in an empty list hits no row, so no record is selected and Edit stays hidden.
TEST(OutOfStateWindowList, ClickOnAnEmptyListShowsNoButtons)
{
    MainWindowFixture f;
    auto& w = f.open();
    QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.cmdEdit->isHidden());
}

TEST(OutOfStateWindowList, EditOpensTheDialogForTheRowThenRewritesAndReloads)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
    auto& w = f.open();
    // onEdit stands in for the edit dialog. It receives a record number and changes that record's
    // county in the in-memory contacts; the window is then expected to write the log and reload
    // from it.
    f.services.onEdit = [&](int n) {
        contactlog::ContactRecord edited = f.fx.state.log.contacts.record(n).toRecord();
        edited.LogCountyRcvd = QStringLiteral("Amador");
        f.fx.state.log.contacts.replace(n, edited);
    };
    // Row 0 is the newest of three, so the service must receive record number 3, not the row index
    // 0, and EditRecordIndex must hold the same number.
    clickRow(w, 0);  // record 3
    w.cmdEdit->click();
    ASSERT_EQ(f.services.edited, std::vector<int>{3});
    EXPECT_EQ(f.fx.state.log.EditRecordIndex, 3);
    // The rewritten file holds the new county in quotes, as the writer stores text fields.
    EXPECT_TRUE(f.logBytes().contains("\"Amador\""));
    EXPECT_EQ(w.countiesWorkedList->count(), 2);  // the reload counted the new county
    // A right-button release edits too.
    const QRect r = w.contactListView->visualRect(w.contactList().index(2, 1));
    // Row 2 is record 1. A right-button click there calls the edit service a second time without
    // pressing Edit.
    QTest::mouseClick(w.contactListView->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(f.services.edited.size(), 2u);
}

TEST(OutOfStateWindowList, ColumnClickSortsOnceAsText)
{
    MainWindowFixture f;
    QByteArray bytes = numberedLog(12);
    writeBytes(f.fx.path(QStringLiteral("log.txt")), bytes);
    auto& w = f.open();
    // All 12 records are shown first, so the sort sees every row.
    w.cmdList->click();
    // The click lands 5 pixels into header section 0, the record column. One click sorts it
    // ascending as text, not as numbers, so 10, 11 and 12 fall between 1 and 2.
    QTest::mouseClick(w.contactListView->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.contactListView->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QStringList recs;
    for (int r = 0; r < w.contactList().rowCount(); ++r)
        recs << f.cell(r, 0);
    EXPECT_EQ(recs, QStringList({"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(OutOfStateWindowList, ListPreviousShowsTheCallsEarlierContacts)
{
    MainWindowFixture f;
    // K6ABC appears twice, as records 1 and 3, with W1ZZ in between, so the filtered list must
    // skip record 2.
    writeBytes(f.fx.path(QStringLiteral("log.txt")),
               logLine("K6ABC", "Alameda", "001", "2021/10/02", "15:00:00", "CW", "40", "5") +
                   logLine("W1ZZ", "Alameda", "002", "2021/10/02", "15:01:00", "CW", "20", "6") +
                   logLine("K6ABC", "Amador", "003", "2021/10/02", "15:02:00", "CW", "20", "7"));
    auto& w = f.open();
    // The menu item sets the preference flag to 1. With it on, leaving the call box with a call
    // narrows the list to that call's earlier contacts, here in ascending record order (1 then 3).
    w.mnuListPrevious->trigger();
    EXPECT_EQ(f.fx.state.prefs.ListPreviousFlag, 1);
    f.type(QStringLiteral("K6ABC"));
    f.press(Qt::Key_Space);
    ASSERT_EQ(w.contactList().rowCount(), 2);
    EXPECT_EQ(f.cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(f.cell(1, 0), QStringLiteral("3"));
    // Back in an empty call box, the recent contacts return.
    f.press(Qt::Key_Escape);
    w.serialReceivedBox->setFocus();
    w.txtCall->setFocus();
    EXPECT_EQ(w.contactList().rowCount(), 3);
}

TEST(OutOfStateWindowList, NewLogFromTheMenuBacksUpAndEmptiesTheLog)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(2));
    // 3725 banked seconds is 1 h, 2 min and 5 s, hence the label 01:02:05.
    f.fx.state.prefs.BankedOpSeconds = 3725;
    auto& w = f.open();
    EXPECT_EQ(w.lblttrack->text(), QStringLiteral("01:02:05"));
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    // New asks for the typed word YES, and the answer is queued before the menu item fires.
    f.fx.fakes.prompt.answer(QStringLiteral("YES"));
    w.mnuNew->trigger();
    // After confirmation the file is empty, and the count, list, clock and points are all reset,
    // including the contact logged this session. At least one .log copy must exist in BACKUP under
    // the user data folder.
    EXPECT_TRUE(f.logBytes().isEmpty());
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(w.contactList().rowCount(), 0);
    EXPECT_EQ(w.lblttrack->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("0"));
    const QDir backups(f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP"));
    EXPECT_FALSE(backups.entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
}

TEST(OutOfStateWindowList, NewLogCancelledKeepsTheLog)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(2));
    auto& w = f.open();
    w.mnuNew->trigger();  // no answer queued: Cancel
    // With the prompt cancelled, the file and the loaded count are left exactly as they were.
    EXPECT_EQ(f.logBytes(), numberedLog(2));
    EXPECT_EQ(f.contacts(), 2);
}

TEST(OutOfStateWindowList, ArchiveThenRestore)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(2));
    auto& w = f.open();
    const QString archive = f.fx.path(QStringLiteral("keep.log"));
    // The queued answer serves as the file chosen in the save dialog, and the archive must be a
    // byte copy of the log.
    f.fx.fakes.prompt.answer(archive);
    w.mnuArchive->trigger();
    EXPECT_EQ(readBytes(archive), numberedLog(2));
    const auto& shown = f.fx.fakes.prompt.shown();
    // The second-to-last prompt is the information box and the last one is the file dialog, whose
    // defaultText carries the starting folder.
    EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("Archive Information"));
    const QString backups = f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP");
    // The dialog starts in the backup folder with the bare archive name, so
    // the offered file lies in the backup folder itself.
    EXPECT_EQ(shown.back().text, QStringLiteral("W1AW2021-10-02.log"));
    EXPECT_EQ(shown.back().defaultText, backups);
    EXPECT_EQ(QDir(shown.back().defaultText).filePath(shown.back().text),
              backups + QStringLiteral("/W1AW2021-10-02.log"));

    // A third contact is added after archiving, so the restore can be seen to replace the log
    // rather than add to it: 3 contacts before, 2 after.
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 3);
    // Restore asks for confirmation first and for the file second, and the answers are queued in
    // that order.
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    f.fx.fakes.prompt.answer(archive);
    w.mnuRestore->trigger();
    EXPECT_EQ(f.logBytes(), numberedLog(2));
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_EQ(w.contactList().rowCount(), 2);
}

TEST(OutOfStateWindowList, ReloadKeepsEveryContactByteForByte)
{
    MainWindowFixture f;
    // Values the program would never write itself still survive.
    const QByteArray odd =
        "\"K6ABC\",\"599\",\"579\",\"\",\"Alameda\",\"ST\",\"\",\"x\",\"\",\"\",\"001\",\"2021/10/02\","
        "\"15:00:00\",\"CW\",\"20\",1.5,\"a,b\",\"\",\"5\",\"14.025\"\r\n";
    // One hand-written line plus 30 numbered ones. The band change, the mode change and one new
    // contact make 1 + 30 + 1 = 32 contacts and 32 newlines. The file must still begin with every
    // original byte, CRLF endings included.
    const QByteArray before = odd + numberedLog(30);
    writeBytes(f.fx.path(QStringLiteral("log.txt")), before);
    auto& w = f.open();
    // The band item is chosen by its index in bandItems, and triggering it reloads the log from
    // the file.
    w.bandItems[2]->trigger();  // a band change reloads the log
    w.cwModeItem->trigger();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 32);
    EXPECT_TRUE(f.logBytes().startsWith(before));
    EXPECT_EQ(f.logBytes().count('\n'), 32);
}

}  // namespace
