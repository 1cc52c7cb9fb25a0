// The edit-contact dialogs as the operator reaches them: a right click on
// the contact list of either main window, the boxes, Done and Delete Dupe.

#include "log/instate_score.h"
#include "reports_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Three out-of-state contacts, numbered 1 to 3 in this order. The first two share county, band and
// mode and differ only in call, so retyping contact 3 as K1AB in Alameda repeats contact 1. The
// window lists contacts newest first, so row 0 is K3AB and row 2 is K1AB.
QByteArray outLog()
{
    // The arguments to logLine run call, county, serial sent, date, time, mode, band, serial
    // received, as the expected lines below show for pasted serials 004 sent and 123 received.
    return logLine("K1AB", "Alameda", "001", "2021/10/02", "16:01:00", "CW", "20", "11") +
           logLine("K2AB", "Alameda", "002", "2021/10/02", "16:02:00", "CW", "20", "12") +
           logLine("K3AB", "Butte", "003", "2021/10/02", "16:03:00", "CW", "20", "13");
}

// Builds an in-state contact with fixed serials (1 sent, 5 received), date and time. Band and mode
// default to 20 and CW, so contacts differ only in call, SPC and the two counties unless a caller
// passes other values.
contactlog::ContactRecord inContact(const char* call, const char* spc, const char* county, const char* sent,
                                    const char* band = "20", const char* mode = "CW")
{
    contactlog::ContactRecord r;
    r.LogCall = QString::fromLatin1(call);
    r.LogSPC = QString::fromLatin1(spc);
    r.LogCountyRcvd = QString::fromLatin1(county);
    r.LogCountySent = QString::fromLatin1(sent);
    r.LogSerialSent = QStringLiteral("1");
    r.LogSerialRcvd = QStringLiteral("5");
    r.LogDate = QStringLiteral("2021/10/02");
    r.LogTime = QStringLiteral("17:00:00");
    r.LogMode = QString::fromLatin1(mode);
    r.LogBand = QString::fromLatin1(band);
    return r;
}

// A rover's contacts, a 2 m contact, a DX contact and one entered after the
// contest (time without seconds).
QByteArray inLog()
{
    // The after-contest contact is 40 m phone, and its time has no seconds. The restart check
    // expects that text to survive unchanged while another record is edited.
    auto post = inContact("N6PC", "CA", "Butte", "Alameda", "40", "PH");
    post.LogTime = QStringLiteral("03:15");
    // The records are numbered 1 to 5 in this order and listed newest first, so row 1 is record 4
    // and row 2 is record 3. Records 1 and 2 are the same station logged from two sent counties.
    return contactlog::formatContactLine(inContact("W1AW", "CT", "", "Alameda")) +
           contactlog::formatContactLine(inContact("W1AW", "CT", "", "Alpine")) +
           contactlog::formatContactLine(inContact("N6VHF", "CA", "Amador", "Alameda", "2")) +
           contactlog::formatContactLine(inContact("DL1AA", "Germany", "", "Alameda")) +
           contactlog::formatContactLine(post);
}

// Puts text on the clipboard and pastes it over a box's whole text with
// Ctrl+V, as an operator does.
void pasteOver(QLineEdit* box, const QString& text)
{
    // The clipboard is shared application state, so it is set right before each paste.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    // Selecting all first makes Ctrl+V replace the box's whole text instead of inserting at the
    // cursor. The box then holds only what its filter kept of the paste.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// One paste case: the box, the clipboard text and the text the box must end up holding.
struct Paste {
    QLineEdit* box;
    QString pasted;
    QString kept;
};

// The cases run in order on one open dialog. Each box keeps what its paste left, and the dialog's
// later write-back takes those values.
void pasteEach(const std::vector<Paste>& pastes)
{
    for (const Paste& p : pastes) {
        // All cases share one EXPECT line, so the box's object name labels a failure.
        SCOPED_TRACE(p.box->objectName().toStdString());
        pasteOver(p.box, p.pasted);
        EXPECT_EQ(p.box->text(), p.kept);
    }
}

// log.txt holds one readable contact a line, and as many as the log.
void expectOneContactALine(const QByteArray& bytes, int contacts)
{
    // Each contact line should end in exactly one CR LF pair. A line break that slipped into a
    // field would raise both counts.
    EXPECT_EQ(bytes.count('\n'), contacts);
    EXPECT_EQ(bytes.count('\r'), contacts);
    // firstUnreadableLine must report 0 and the full parse must succeed with the same count. A
    // contact split over two lines, or two merged into one, fails one of these.
    EXPECT_EQ(contactlog::firstUnreadableLine(bytes), 0);
    const contactlog::LogReadResult read = contactlog::parseLogFile(bytes);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(static_cast<int>(read.records.size()), contacts);
}

}  // namespace

// Edits record 3, K3AB, through pastes that carry line breaks, tabs, quotes and Unicode
// separators. It then checks that each box kept what typing would, and that the file still reads
// as three contacts.
TEST(EditDialogOut, APasteTakesWhatTypingWouldAndTheLogKeepsOneContactALine)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    // The handler is registered before the right click that opens the dialog and drives the dialog
    // while it is shown. The checks after rightClickRow see what was written once it closed.
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        pasteEach({
            {d.callBox, QStringLiteral("n6bbb\r\nW1XYZ"), QStringLiteral("N6BBBW1XYZ")},
            {d.serialReceivedBox, QStringLiteral("1\t2\"3"), QStringLiteral("123")},
            {d.countyBox, QStringLiteral("amador\n"), QStringLiteral("Amador")},
            {d.serialSentBox, QStringLiteral("0\u000b04\u0085"), QStringLiteral("004")},
            {d.dateBox, QStringLiteral("2021/10/03 UTC\r\n"), QStringLiteral("2021/10/03")},
            {d.timeBox, QStringLiteral("17:04:05\tZ"), QStringLiteral("17:04:05")},
            {d.modeBox, QStringLiteral("ph\r"), QStringLiteral("PH")},
            {d.bandBox, QStringLiteral("40\n"), QStringLiteral("40")},
        });
        // A paste within a box filters what it brings and leaves the rest.
        QGuiApplication::clipboard()->setText(QStringLiteral("/p\r\n"));
        d.callBox->setFocus();
        // Position 5 sits right after N6BBB. "/p\r\n" brings "/P" with the line break dropped,
        // giving N6BBB/PW1XYZ, and the cursor ends at 5 + 2 = 7, after the kept text.
        d.callBox->setCursorPosition(5);
        QTest::keyClick(d.callBox, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.callBox->text(), QStringLiteral("N6BBB/PW1XYZ"));
        EXPECT_EQ(d.callBox->cursorPosition(), 7);
        // Return in the band box acts as Done. Every box now holds a valid value, so the dialog
        // closes and writes back.
        QTest::keyClick(d.bandBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(0);
    ASSERT_EQ(f.dialogsShown, 1);
    EXPECT_EQ(f.programEnds, 0);
    // Only record 3's line changes; records 1 and 2 keep their bytes.
    EXPECT_EQ(f.logBytes(), logLine("K1AB", "Alameda", "001", "2021/10/02", "16:01:00", "CW", "20", "11") +
                                logLine("K2AB", "Alameda", "002", "2021/10/02", "16:02:00", "CW", "20", "12") +
                                logLine("N6BBB/PW1XYZ", "Amador", "004", "2021/10/03", "17:04:05", "PH", "40", "123"));
    expectOneContactALine(f.logBytes(), 3);
}

// The submission file reads a contact line as fields between blanks: a
// correction takes what the entry box it corrects takes, typed or pasted,
// so no blank or quote gets into a call, a serial, the mode or the band,
// and no character the log cannot hold gets in anywhere.
TEST(EditDialogOut, BoxesTakeWhatTheEntryBoxesTake)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        pasteEach({
            {d.callBox, QStringLiteral(" kab,c'd \u05d0"), QStringLiteral("KAB,CD")},
            {d.serialReceivedBox, QStringLiteral(" 1 2a "), QStringLiteral("12")},
            {d.countyBox, QStringLiteral("'amador'\U0001F600"), QStringLiteral("Amador")},
            {d.serialSentBox, QStringLiteral("0 0'3"), QStringLiteral("003")},
            {d.modeBox, QStringLiteral(" p h"), QStringLiteral("PH")},
            {d.bandBox, QStringLiteral("4 0"), QStringLiteral("40")},
        });
        // Typed cases go key by key, not through the clipboard, so the key filter is checked apart
        // from the paste filter.
        struct Typed {
            QLineEdit* box;
            QString typed;
            QString kept;
        };
        // Worked: " k6 \"x'y€" loses the blanks, both quotes and the euro sign to give K6XY; "5
        // 9x9א" keeps 599.
        for (const Typed& t : {Typed{d.callBox, QStringLiteral(" k6 \"x'y\u20ac"), QStringLiteral("K6XY")},
                               Typed{d.serialReceivedBox, QStringLiteral("5 9x9\u05d0"), QStringLiteral("599")},
                               Typed{d.modeBox, QStringLiteral("c w"), QStringLiteral("CW")}}) {
            SCOPED_TRACE(t.box->objectName().toStdString());
            // Retyping an empty string clears the box first, so afterwards it holds only what the
            // typed characters left.
            f.retype(t.box, QString());
            typeCharacters(t.box, t.typed);
            EXPECT_EQ(t.box->text(), t.kept);
        }
        // The written line mixes both routes: 599 received and mode CW from typing, 003 sent and
        // band 40 from the pastes.
        QTest::keyClick(d.modeBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(0);
    ASSERT_EQ(f.dialogsShown, 1);
    EXPECT_EQ(f.logBytes(), logLine("K1AB", "Alameda", "001", "2021/10/02", "16:01:00", "CW", "20", "11") +
                                logLine("K2AB", "Alameda", "002", "2021/10/02", "16:02:00", "CW", "20", "12") +
                                logLine("K6XY", "Amador", "003", "2021/10/02", "16:03:00", "CW", "40", "599"));
}

TEST(EditDialogOut, ANewBandKeepsOnlyAFrequencyInItAndACountyTakesTheTableSpelling)
{
    struct Case {
        const char* frequency;
        const char* band;
        const char* kept;
    };
    // Worked: 7.185 with the band moved to 20 is dropped; with the band kept at 40 it stays;
    // 14.025 moved to 20 stays; .475 moved to 160 goes; an empty frequency stays empty.
    const Case cases[] = {
        {"7.185", "20", ""},         // the old band's frequency goes
        {"7.185", "40", "7.185"},    // the band unchanged: the frequency stays
        {"14.025", "20", "14.025"},  // a frequency the new band holds stays
        {".475", "160", ""},
        {"", "15", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " to " + c.band);
        // Each case builds its own fixture, so no log or dialog carries over between cases.
        OutReports f;
        contactlog::ContactRecord r;
        r.LogCall = QStringLiteral("K6ABC");
        r.LogCountyRcvd = QStringLiteral("Butte");
        r.LogSerialSent = QStringLiteral("001");
        r.LogDate = QStringLiteral("2021/10/02");
        r.LogTime = QStringLiteral("16:01:00");
        r.LogMode = QStringLiteral("PH");
        r.LogBand = QStringLiteral("40");
        r.LogSerialRcvd = QStringLiteral("5");
        r.LogFrequency = QString::fromLatin1(c.frequency);
        writeBytes(f.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(r));
        f.openWindow();
        f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
            // SAN DIEGO pasted in capitals with a line break is stored as San Diego.
            pasteOver(d.countyBox, QStringLiteral("SAN DIEGO\r\n"));
            f.retype(d.bandBox, QString::fromLatin1(c.band));
            QTest::keyClick(d.bandBox, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        f.rightClickRow(0);
        ASSERT_EQ(f.dialogsShown, 1);
        // r becomes the expected record and is compared field by field with record 1 and byte for
        // byte with the file, so no other field may change.
        r.LogBand = QString::fromLatin1(c.band);
        r.LogFrequency = QString::fromLatin1(c.kept);
        r.LogCountyRcvd = QStringLiteral("San Diego");
        EXPECT_EQ(f.fx.state.log.contacts.record(1), r);
        EXPECT_EQ(f.logBytes(), contactlog::formatContactLine(r));
    }
}

TEST(EditDialogOut, RightClickEditsCountyBandAndTimeAndTheLogFollows)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    // Before the edit, two counties are worked and the score is 18, as the window loaded them.
    EXPECT_EQ(w.countiesWorkedList->count(), 2);
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("18"));
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Contact Entry"));
        EXPECT_EQ(d.lblEditTitle->text(), QStringLiteral("Edit Contact:"));
        EXPECT_EQ(d.callBox->text(), QStringLiteral("K3AB"));
        EXPECT_EQ(d.countyBox->text(), QStringLiteral("Butte"));
        EXPECT_EQ(d.serialReceivedBox->text(), QStringLiteral("13"));
        EXPECT_EQ(d.serialSentBox->text(), QStringLiteral("003"));
        EXPECT_TRUE(d.dupeLabel->isHidden());
        EXPECT_TRUE(d.deleteDupeButton->isHidden());
        EXPECT_TRUE(d.callBox->hasFocus());
        // Lower-case "amador" shows as Amador at once, before Done.
        f.retype(d.countyBox, QStringLiteral("amador"));
        EXPECT_EQ(d.countyBox->text(), QStringLiteral("Amador"));
        // "9:5" reads as a time but is not in the log's form, so it is stored as 09:05:00. "2" is
        // a band the log accepts.
        f.retype(d.timeBox, QStringLiteral("9:5"));
        f.retype(d.bandBox, QStringLiteral("2"));
        QTest::keyClick(d.bandBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(0);
    ASSERT_EQ(f.dialogsShown, 1);
    // Row 0 is the newest contact, record 3, K3AB.
    const auto& r = f.fx.state.log.contacts.record(3);
    EXPECT_EQ(r.LogCountyRcvd(), QStringLiteral("Amador"));
    EXPECT_EQ(r.LogBand(), QStringLiteral("2"));
    EXPECT_EQ(r.LogTime(), QStringLiteral("09:05:00"));  // stored in the log's own form
    EXPECT_EQ(f.logBytes(), logLine("K1AB", "Alameda", "001", "2021/10/02", "16:01:00", "CW", "20", "11") +
                                logLine("K2AB", "Alameda", "002", "2021/10/02", "16:02:00", "CW", "20", "12") +
                                logLine("K3AB", "Amador", "003", "2021/10/02", "09:05:00", "CW", "2", "13"));
    // The list, the multipliers and the score follow.
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("Amador"));
    // Butte leaves the worked list and Amador joins it. The list still holds two counties, so the
    // score stays 18.
    EXPECT_EQ(InStateFixture::items(w.countiesWorkedList), QStringList({"Alameda", "Amador"}));
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("18"));
    EXPECT_TRUE(w.cmdEdit->isHidden());
}

TEST(EditDialogOut, AnEditThatMakesADuplicateIsRefusedAndDeleteDupeDeletes)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        // Retyping K3AB as K1AB in Alameda, on the same band and mode, repeats record 1.
        f.retype(d.callBox, QStringLiteral("k1ab"));
        f.retype(d.countyBox, QStringLiteral("Alameda"));
        // Return runs the duplicate scan before writing. The dialog stays open showing "  Dupe!"
        // and the Delete Dupe button, one beep sounds, and record 3 is unchanged in memory.
        QTest::keyClick(d.countyBox, Qt::Key_Return);
        // Still open, the text as typed, nothing written back.
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.dupeLabel->isHidden());
        EXPECT_EQ(d.dupeLabel->text(), QStringLiteral("  Dupe!"));
        EXPECT_FALSE(d.deleteDupeButton->isHidden());
        EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
        EXPECT_EQ(d.callBox->text(), QStringLiteral("K1AB"));
        EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCall(), QStringLiteral("K3AB"));
        // The prompt's answer is set before the click, so Delete Dupe's confirmation gets Yes.
        // Record 3 is deleted, leaving two contacts and two lines.
        f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        QTest::mouseClick(d.deleteDupeButton, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(0);
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.logBytes(), logLine("K1AB", "Alameda", "001", "2021/10/02", "16:01:00", "CW", "20", "11") +
                                logLine("K2AB", "Alameda", "002", "2021/10/02", "16:02:00", "CW", "20", "12"));
}

TEST(EditDialogOut, DoneRunsEveryBoxCheckAndKeepsWhatWasTyped)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        // Leaving the band box with a band the log cannot hold is refused.
        f.retype(d.bandBox, QStringLiteral("30"));
        // A tab move to the call box triggers the band box's leave check. processEvents lets
        // queued focus changes run before the checks.
        d.callBox->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(d.bandInvalidMark->isHidden());
        EXPECT_EQ(d.bandInvalidMark->text(), QStringLiteral("   Invalid!"));
        EXPECT_TRUE(d.bandBox->hasFocus());
        // Enter there still checks: the dialog stays open.
        QTest::keyClick(d.bandBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.bandBox->text(), QStringLiteral("30"));
        f.retype(d.bandBox, QStringLiteral("15"));
        f.retype(d.modeBox, QStringLiteral("ssb"));
        f.retype(d.countyBox, QString());
        // With mode SSB, county empty and band 15, Done marks mode and county and clears the band
        // mark. It also sets CountyInvalidFlag to 1 and focuses the county box, the top-most
        // failing box.
        QTest::keyClick(d.countyBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.modeInvalidMark->isHidden());
        EXPECT_FALSE(d.countyInvalidMark->isHidden());
        EXPECT_TRUE(d.bandInvalidMark->isHidden());
        EXPECT_EQ(f.fx.state.log.CountyInvalidFlag, 1);
        EXPECT_TRUE(d.countyBox->hasFocus());  // the top-most box that failed
        // Dates and times: only their characters can be typed, and one that
        // is not a date stops Done with its message.
        f.retype(d.modeBox, QStringLiteral("PH"));
        f.retype(d.countyBox, QStringLiteral("Butte"));
        // The date box drops the letter and colon to give 2021/13/01; the time box drops the
        // letter and slash to give 12:30. Month 13 is no date, so Done shows "Invalid Date
        // Format!" and focuses the date box.
        f.retype(d.dateBox, QStringLiteral("2021a/13:/01"));
        EXPECT_EQ(d.dateBox->text(), QStringLiteral("2021/13/01"));
        f.retype(d.timeBox, QStringLiteral("12a:3/0"));
        EXPECT_EQ(d.timeBox->text(), QStringLiteral("12:30"));
        // Clearing the fake prompt first ensures any title found afterwards came from this click.
        f.fx.fakes.prompt.clear();
        QTest::mouseClick(d.doneButton, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("Invalid Date Format!")));
        EXPECT_TRUE(d.dateBox->hasFocus());
        // Closing the window writes nothing back.
    });
    f.rightClickRow(0);
    // Closing without a successful Done leaves record 3 on band 20 and the file byte for byte as
    // first written.
    EXPECT_EQ(f.fx.state.log.contacts.record(3).LogBand(), QStringLiteral("20"));
    EXPECT_EQ(f.logBytes(), outLog());
}

TEST(EditDialogOut, StoresTrimmedTextsAndUsDatesInTheLogsForm)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        EXPECT_EQ(d.callBox->text(), QStringLiteral("K1AB"));  // the row clicked: record 1
        // Row 2 is the oldest contact, record 1. The trailing blank is trimmed, and the US date
        // 10/3/2021 is stored as 2021/10/03.
        f.retype(d.callBox, QStringLiteral("k6xx "));
        f.retype(d.dateBox, QStringLiteral("10/3/2021"));
        QTest::keyClick(d.dateBox, Qt::Key_Return);
    });
    f.rightClickRow(2);
    const auto& r = f.fx.state.log.contacts.record(1);
    EXPECT_EQ(r.LogCall(), QStringLiteral("K6XX"));
    EXPECT_EQ(r.LogDate(), QStringLiteral("2021/10/03"));
}

TEST(EditDialogIn, EditsTheTenFieldsAndARestartShowsThem)
{
    InReports f;
    // The rover setting is made before the window opens and loads the log.
    f.fx.state.prefs.RoverFlag = 1;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), inLog());
    auto& w = f.openWindow();
    EXPECT_EQ(w.contactList().rowCount(), 5);
    const QString scoreBefore = w.lblTotScore->text();
    f.onNextDialog<InStateEditDialog>([&](InStateEditDialog& d) {
        EXPECT_EQ(d.callBox->text(), QStringLiteral("N6VHF"));
        EXPECT_EQ(d.bandBox->text(), QStringLiteral("2"));
        EXPECT_EQ(d.countyBox->text(), QStringLiteral("Amador"));
        EXPECT_EQ(d.spcBox->text(), QStringLiteral("CA"));
        EXPECT_EQ(d.countySentBox->text(), QStringLiteral("Alameda"));
        // Four fields of record 3 change: county received, SPC, county sent and band.
        f.retype(d.countyBox, QStringLiteral("Butte"));
        f.retype(d.spcBox, QStringLiteral("nv"));
        f.retype(d.countySentBox, QStringLiteral("Alpine"));
        f.retype(d.bandBox, QStringLiteral("6"));
        QTest::keyClick(d.bandBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(2);  // newest first: record 3
    ASSERT_EQ(f.dialogsShown, 1);
    const auto& r = f.record(3);
    EXPECT_EQ(r.LogCountyRcvd, QStringLiteral("Butte"));
    EXPECT_EQ(r.LogSPC, QStringLiteral("NV"));  // a short SPC is upper-cased
    EXPECT_EQ(r.LogCountySent, QStringLiteral("Alpine"));
    EXPECT_EQ(r.LogBand, QStringLiteral("6"));
    // A new section: the score grows.
    EXPECT_NE(w.lblTotScore->text(), scoreBefore);
    // The label must equal claimedScore computed from the edited log, so the window recomputed the
    // score from the changed contacts instead of keeping its old text.
    EXPECT_EQ(w.lblTotScore->text(), contactlog::inStateScoreTexts(f.fx.state.log).claimedScore);

    // A restart reads the edit back from log.txt.
    contactlog::ContactLog again;
    ASSERT_EQ(contactlog::loadLog(again, f.fx.path(QStringLiteral("log.txt"))), contactlog::LogReadError::None);
    EXPECT_EQ(testing_support::recordsOf(again), testing_support::recordsOf(f.fx.state.log.contacts));
    EXPECT_EQ(again.record(5).LogTime(), QStringLiteral("03:15"));  // untouched contacts keep their texts
}

TEST(EditDialogIn, SpcCountySentAndTheOwnCountyInTheDuplicateScan)
{
    InReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), inLog());
    f.openWindow();
    f.onNextDialog<InStateEditDialog>([&](InStateEditDialog& d) {
        // Record 2 is record 1 sent from another county: no duplicate.
        EXPECT_EQ(d.countySentBox->text(), QStringLiteral("Alpine"));
        // Row 3 is record 2, W1AW sent from Alpine. XX is no state, province or country, so Return
        // marks the SPC box and no Dupe mark shows.
        f.retype(d.spcBox, QStringLiteral("XX"));
        QTest::keyClick(d.spcBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.spcInvalidMark->isHidden());
        EXPECT_TRUE(d.dupeLabel->isHidden());
        // An empty County Sent is refused, on Done too.
        f.retype(d.spcBox, QStringLiteral("ct"));
        // Typed "ct" comes back as CT. An empty County Sent is then marked and keeps the dialog
        // open.
        f.retype(d.countySentBox, QString());
        QTest::keyClick(d.countySentBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.countySentInvalidMark->isHidden());
        EXPECT_EQ(d.spcBox->text(), QStringLiteral("CT"));
        // The same county sent as record 1 makes it a duplicate.
        f.retype(d.countySentBox, QStringLiteral("Alameda"));
        QTest::keyClick(d.countySentBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.dupeLabel->isHidden());
        EXPECT_TRUE(d.countySentInvalidMark->isHidden());
        // Back to its own county: written, the dupe mark gone.
        f.retype(d.countySentBox, QStringLiteral("Alpine"));
        QTest::keyClick(d.countySentBox, Qt::Key_Return);
        EXPECT_TRUE(d.dupeLabel->isHidden());
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(3);
    EXPECT_EQ(f.dialogsShown, 1);
    EXPECT_EQ(f.record(2).LogSPC, QStringLiteral("CT"));
}

TEST(EditDialogIn, APasteTakesWhatTypingWouldAndTheLogKeepsOneContactALine)
{
    InReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), inLog());
    f.openWindow();
    f.onNextDialog<InStateEditDialog>([&](InStateEditDialog& d) {
        EXPECT_EQ(d.callBox->text(), QStringLiteral("N6VHF"));
        // "\"\"\r\n" in the county box leaves nothing, and "\"12\"" in serial sent keeps 12.
        // "Japan\n" keeps its case in the SPC box, since only a short SPC is upper-cased.
        pasteEach({
            {d.callBox, QStringLiteral("ja1abc\r\n"), QStringLiteral("JA1ABC")},
            {d.serialReceivedBox, QStringLiteral("7\t"), QStringLiteral("7")},
            {d.countyBox, QStringLiteral("\"\"\r\n"), QString()},
            {d.spcBox, QStringLiteral("Japan\n"), QStringLiteral("Japan")},
            {d.serialSentBox, QStringLiteral("\"12\""), QStringLiteral("12")},
            {d.dateBox, QStringLiteral("2021/10/03\r\n"), QStringLiteral("2021/10/03")},
            {d.timeBox, QStringLiteral("18:30\n"), QStringLiteral("18:30")},
            {d.modeBox, QStringLiteral("ph\r"), QStringLiteral("PH")},
            {d.bandBox, QStringLiteral("40\n"), QStringLiteral("40")},
            {d.countySentBox, QStringLiteral("alpine\r\n"), QStringLiteral("Alpine")},
        });
        // A county pasted at the start takes its capital, as typed.
        pasteOver(d.countyBox, QStringLiteral("butte\t"));
        EXPECT_EQ(d.countyBox->text(), QStringLiteral("Butte"));
        // Pasting empty clipboard text over a selection empties the box. The contact is then
        // written with no county received.
        pasteOver(d.countyBox, QString());  // a paste of nothing empties the box
        EXPECT_EQ(d.countyBox->text(), QString());
        QTest::keyClick(d.countySentBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(2);  // newest first: record 3
    ASSERT_EQ(f.dialogsShown, 1);
    EXPECT_EQ(f.programEnds, 0);
    const auto& r = f.record(3);
    EXPECT_EQ(r.LogCall, QStringLiteral("JA1ABC"));
    EXPECT_EQ(r.LogSPC, QStringLiteral("Japan"));
    EXPECT_EQ(r.LogCountyRcvd, QString());
    EXPECT_EQ(r.LogSerialRcvd, QStringLiteral("7"));
    EXPECT_EQ(r.LogCountySent, QStringLiteral("Alpine"));
    // An empty frequency shows the empty county still holds its own place in the line, so later
    // fields did not move left.
    EXPECT_EQ(r.LogFrequency, QString());  // no value shifted into the next field
    expectOneContactALine(f.logBytes(), 5);
}

TEST(EditDialogIn, CountryCompletionInTheSpcBox)
{
    InReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), inLog());
    f.openWindow();
    f.onNextDialog<InStateEditDialog>([&](InStateEditDialog& d) {
        EXPECT_EQ(d.spcBox->text(), QStringLiteral("Germany"));
        d.spcBox->setFocus();
        // At position 0, typing j over Germany gives Japan with the untyped rest "apan" selected,
        // so the next key types over it. Row 1 is record 4, DL1AA.
        d.spcBox->setCursorPosition(0);
        QTest::keyClick(d.spcBox, 'j');
        EXPECT_EQ(d.spcBox->text(), QStringLiteral("Japan"));
        EXPECT_EQ(d.spcBox->selectedText(), QStringLiteral("apan"));
        QTest::keyClick(d.spcBox, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    f.rightClickRow(1);
    EXPECT_EQ(f.record(4).LogSPC, QStringLiteral("Japan"));
}

TEST(EditDialogOut, TwoFailingBoxesNeverThrowTheFocusBackAndForth)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        // setText bypasses the key filters to put two invalid values in place. The beep count is
        // reset once focus settles in the mode box, so only beeps from the next move count.
        d.bandBox->setText(QStringLiteral("30"));
        d.modeBox->setText(QStringLiteral("XX"));
        d.modeBox->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f.fx.fakes.beeper.resetCount();
        // Leaving the mode box for the (also failing) band box.
        d.bandBox->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(d.modeBox->hasFocus());
        EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
        EXPECT_FALSE(d.modeInvalidMark->isHidden());
    });
    f.rightClickRow(0);
    EXPECT_EQ(f.dialogsShown, 1);
}

// A call the entry would refuse ("Need Call Sign!") is refused by Done as
// well, in both dialogs: an emptied call box (a key typed at its start
// empties it, as the entry's does) would store a contact without a call
// and cost the submission file's contact line a field.
TEST(EditDialog, DoneRefusesACallTooShortToLogWithTheCallRowsMark)
{
    // Both an empty call and the two-letter K6 are tried, each in both dialogs.
    for (const char* call : {"", "K6"}) {
        for (bool inState : {false, true}) {
            SCOPED_TRACE(std::string(inState ? "in-state, " : "out-of-state, ") + "call \"" + call + "\"");
            // drive is generic over the fixture type, and each dialog passes its own check that
            // nothing was written.
            auto drive = [&](auto& f, EditContactDialog& d, const std::function<void()>& expectUnchanged) {
                f.fx.fakes.beeper.resetCount();
                f.retype(d.callBox, QString::fromLatin1(call));
                QTest::keyClick(d.callBox, Qt::Key_Return);
                EXPECT_TRUE(d.isVisible());
                EXPECT_FALSE(d.callInvalidMark->isHidden());
                EXPECT_EQ(d.callInvalidMark->text(), QStringLiteral("   Invalid!"));
                EXPECT_TRUE(d.dupeLabel->isHidden());
                EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
                EXPECT_TRUE(d.callBox->hasFocus());
                // Alt+D is Done as well.
                d.modeBox->setFocus();
                // Alt+D from the mode box acts as Done. The call check still refuses, and focus
                // returns to the call box.
                QTest::keyClick(d.modeBox, Qt::Key_D, Qt::AltModifier);
                EXPECT_TRUE(d.isVisible());
                EXPECT_TRUE(d.callBox->hasFocus());
                expectUnchanged();
                // Three characters are a call: written back, the mark gone.
                QTest::keyClicks(d.callBox, QStringLiteral("k6a").mid(static_cast<int>(std::strlen(call))));
                QTest::keyClick(d.callBox, Qt::Key_Return);
                EXPECT_TRUE(d.callInvalidMark->isHidden());
                EXPECT_FALSE(d.isVisible());
            };
            if (inState) {
                InReports f;
                writeBytes(f.fx.path(QStringLiteral("log.txt")), inLog());
                f.openWindow();
                f.onNextDialog<InStateEditDialog>([&](InStateEditDialog& d) {
                    drive(f, d, [&] {
                        EXPECT_EQ(f.record(3).LogCall, QStringLiteral("N6VHF"));
                        EXPECT_EQ(f.logBytes(), inLog());
                    });
                });
                // Row 2 of the in-state list is record 3, N6VHF; row 0 of the out-of-state list is
                // record 3, K3AB.
                f.rightClickRow(2);
                ASSERT_EQ(f.dialogsShown, 1);
                EXPECT_EQ(f.record(3).LogCall, QStringLiteral("K6A"));
            } else {
                OutReports f;
                writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
                f.openWindow();
                f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
                    drive(f, d, [&] {
                        EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCall(), QStringLiteral("K3AB"));
                        EXPECT_EQ(f.logBytes(), outLog());
                    });
                });
                f.rightClickRow(0);
                ASSERT_EQ(f.dialogsShown, 1);
                EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCall(), QStringLiteral("K6A"));
            }
        }
    }
}

// The call's mark stands where "Dupe!" does: a short call hides a "Dupe!"
// an earlier Done showed, since no scan stands behind it any longer.
TEST(EditDialogOut, AShortCallTakesThePlaceOfAnEarlierDupeMark)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    f.openWindow();
    f.onNextDialog<OutOfStateEditDialog>([&](OutOfStateEditDialog& d) {
        // K1AB in Alameda first draws a Dupe mark from Done.
        f.retype(d.callBox, QStringLiteral("K1AB"));
        f.retype(d.countyBox, QStringLiteral("Alameda"));
        QTest::keyClick(d.countyBox, Qt::Key_Return);
        EXPECT_FALSE(d.dupeLabel->isHidden());
        // Emptying the call and pressing Return fails the call check, which hides "Dupe!" and
        // shows the call's mark instead. The dialog stays open and the file is unchanged.
        f.retype(d.callBox, QString());
        QTest::keyClick(d.callBox, Qt::Key_Return);
        EXPECT_TRUE(d.dupeLabel->isHidden());
        EXPECT_FALSE(d.callInvalidMark->isHidden());
        EXPECT_TRUE(d.isVisible());
    });
    f.rightClickRow(0);
    EXPECT_EQ(f.logBytes(), outLog());
}
