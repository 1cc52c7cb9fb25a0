// The out-of-state main window driven as an operator drives it.

#include "app/main_window_fixture.h"
#include "log/rates_clock.h"
#include "platform/controls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Title of the question asked on every load in these tests; several of them check that it is the
// first prompt shown, whether Yes or No is answered.
const QString OpenTitle = QStringLiteral("Open existing log?");

// With the fixture's default settings, opening asks one Yes/No question and shows the contest's
// starting state: eight log columns, band 20 and CW checked, station CT and W1AW, serial 001, and
// all 58 counties still to go.
TEST(OutOfStateWindowLoad, ShowsColumnsBandModeStationAndAsksAboutTheLog)
{
    MainWindowFixture f;
    auto& w = f.open();
    const auto& shown = f.fx.fakes.prompt.shown();
    // Exactly one prompt: with no log in the folder there is no File Error and no erase warning.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, OpenTitle);
    EXPECT_EQ(shown[0].text, QStringLiteral("Do you want to continue an existing contest? (Yes opens your "
                                            "existing log, No erases any existing log and starts a new log.)"));
    EXPECT_EQ(shown[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Question);

    QStringList headers;
    // Header captions are read from the model column by column, so this also checks their order.
    for (int i = 0; i < w.contactList().columnCount(); ++i)
        headers << w.contactList().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, QStringList({"Rec#", "Call", "Rec", "County", "Snt", "Date/Time", "Mo", "Bnd"}));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Select a band and mode. Click Log \"Time On\" below!"));
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("20"));
    // In the band menu, the 20 band is the entry at index 3.
    EXPECT_TRUE(w.bandItems[3]->isChecked());
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("CW"));
    EXPECT_TRUE(w.cwModeItem->isChecked());
    EXPECT_FALSE(w.phoneModeItem->isChecked());
    EXPECT_EQ(w.ownLocationLabel->text(), QStringLiteral("CT"));
    EXPECT_EQ(w.ownCallLabel->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("001"));
    // The two count labels below match the list sizes: 58 counties to go and none worked.
    EXPECT_EQ(w.firstMultiplierList->count(), 58);
    EXPECT_EQ(w.countiesWorkedList->count(), 0);
    EXPECT_EQ(w.lblStation[7]->text(), QStringLiteral("Counties To Go - 58"));
    EXPECT_EQ(w.lblStation[5]->text(), QStringLiteral("Counties Worked - 0"));
    EXPECT_EQ(w.lblttrack->text(), QStringLiteral("00:00:00"));
    // The rate timer fires once a minute and the clock ticks once a second.
    EXPECT_TRUE(w.rateTimer->isActive());
    EXPECT_EQ(w.rateTimer->interval(), 60000);
    EXPECT_EQ(w.clockTimer->interval(), 1000);
    // The edit button and txtCntry both start hidden.
    EXPECT_TRUE(w.cmdEdit->isHidden());
    EXPECT_TRUE(w.txtCntry->isHidden());
    // rigStarts counts how many times the fake services started rig polling.
    EXPECT_EQ(f.services.rigStarts, 0);  // RigType "None"
    EXPECT_EQ(f.programEnds, 0);
}

// Settings the menus don't cover. Lower-case "ph" still checks the phone item and is shown as
// typed. Band 30 has no menu item, so no band is checked. An empty state shows "USA" and an empty
// call shows "CALL".
TEST(OutOfStateWindowLoad, ModeBandAndStationLabelEdgeCases)
{
    MainWindowFixture f;
    f.fx.state.prefs.CurrentMode = QStringLiteral("ph");
    f.fx.state.prefs.CurrentBand = QStringLiteral("30");
    f.fx.state.prefs.MySPC.clear();
    f.fx.state.prefs.MyCall.clear();
    f.fx.state.prefs.RigType.clear();  // empty is not "None": polling starts
    auto& w = f.open();
    EXPECT_TRUE(w.phoneModeItem->isChecked());
    EXPECT_FALSE(w.cwModeItem->isChecked());
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("ph"));
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("160"));  // design caption kept
    for (QAction* a : w.bandItems)
        EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(w.ownLocationLabel->text(), QStringLiteral("USA"));
    EXPECT_EQ(w.ownCallLabel->text(), QStringLiteral("CALL"));
    EXPECT_EQ(f.services.rigStarts, 1);
}

TEST(OutOfStateWindowLoad, ScalesFromTheDesignScreenAndSizesColumnsToTheWindow)
{
    MainWindowFixture f;
    // The fake screen is 19,200 by 14,400 twips, twice the 9,600 twip design width, so every
    // design measure should come out doubled.
    f.fx.fakes.screen.set({19200, 14400, {0, 0, 19200, 14400}, {}});
    f.fx.state.prefs.FormSizePercent = 101;  // no fitting after the scaling
    auto& w = f.open();
    const QRectF g = platform::windowTwipGeometry(&w);
    EXPECT_DOUBLE_EQ(g.width(), 19200);
    const QRectF call = platform::twipGeometry(w.txtCall);
    // 2,970 twips doubled is 5,940, and the 1,135 twip width doubled is 2,270.
    EXPECT_DOUBLE_EQ(call.top(), 2970 * 2);
    EXPECT_DOUBLE_EQ(call.width(), 1135 * 2);
    // "Call" is 1,200 twips of a 9,600 twip window: 2,400 twips, 160 pixels.
    EXPECT_EQ(w.contactListView->horizontalHeader()->sectionSize(1), platform::twipsToPixels(1200 * 19200 / 9600.0));
    // The lists reach down to the line under them.
    EXPECT_DOUBLE_EQ(platform::twipGeometry(w.firstMultiplierList).bottom(), w.multiplierListsLine->y1());
    // The worked list is as tall as the to-go list, so it also reaches the line.
    EXPECT_DOUBLE_EQ(platform::twipGeometry(w.countiesWorkedList).height(), platform::twipGeometry(w.firstMultiplierList).height());
}

// Answering Yes in a folder with no log creates an empty log.txt and loads no contacts.
TEST(OutOfStateWindowLoad, YesWithNoLogStartsAnEmptyLog)
{
    MainWindowFixture f;
    auto& w = f.open();
    EXPECT_EQ(f.programEnds, 0);
    EXPECT_FALSE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));
    EXPECT_TRUE(QFile::exists(f.fx.path(QStringLiteral("log.txt"))));
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(w.contactList().rowCount(), 0);
}

// A folder with no log yet has none to erase: No starts the empty log as
// Yes does, with no warning about erasing and no typed YES, and the program
// does not end for want of a log, whatever would have been typed.
TEST(OutOfStateWindowLoad, NoWithNoLogStartsAnEmptyLogWithoutAskingToEraseOne)
{
    // The same result is expected whether OutOfStateFlag is 1 or 0.
    for (const int outOfState : {1, 0}) {
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        f.fx.fakes.prompt.answer(platform::MsgResult::No);
        f.open(false);
        const auto& shown = f.fx.fakes.prompt.shown();
        // On failure, the title of the last prompt shows which extra prompt appeared.
        ASSERT_EQ(shown.size(), 1u) << shown.back().title.toStdString();
        EXPECT_EQ(shown[0].title, OpenTitle);
        EXPECT_EQ(f.programEnds, 0);
        EXPECT_TRUE(QFileInfo(f.fx.path(QStringLiteral("log.txt"))).isFile());
        // The new log is created with zero bytes.
        EXPECT_EQ(f.logBytes(), QByteArray());
        EXPECT_EQ(f.contacts(), 0);
    }
}

// A contact whose call holds a CR LF breaks the log into more lines than it has contacts. Loading
// then shows a File Error that names the first line that can't be read, and the program ends.
TEST(OutOfStateWindowLoad, UnreadableLogEndsTheProgramWithTheFileError)
{
    MainWindowFixture f;
    // Two good contacts, then one whose call holds a line break.
    const QByteArray good = logLine("K6ABC", "Alameda", "001", "2021/10/02", "15:00:00", "CW", "20", "5");
    writeBytes(f.fx.path(QStringLiteral("log.txt")),
               good + good + QByteArray(good).replace("K6ABC", "N6BBB\r\nW1XYZ") + good);
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    // The window is built here and onLoad is called directly, so programEnded can be checked once
    // the load has ended the program.
    OutOfStateWindow w(f.fx.state, f.services);
    w.onLoad();
    EXPECT_TRUE(w.programEnded());
    EXPECT_EQ(f.programEnds, 1);
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));
    // The message says which line to mend, and where the file is.
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().text,
              QStringLiteral("Error opening file.\n\nThe log cannot be read from line 3 of %1 on.  Mend that line "
                             "with a text editor, then start the program again.")
                  .arg(QDir::toNativeSeparators(f.fx.path(QStringLiteral("log.txt")))));
}

TEST(OutOfStateWindowLoad, ALineThatIsNotOneContactIsNamedEvenWhenTheCountsAddUp)
{
    MainWindowFixture f;
    // A hand edit left the third line one value short and the fourth one
    // value long: forty values on two lines, as many as two contacts hold.
    auto line = [](const char* call) {
        return logLine(QString::fromLatin1(call), "Alameda", "001", "2021/10/02", "15:00:00", "CW", "20", "5");
    };
    QByteArray nineteen = line("W6CCC");
    // Each logLine ends with an empty quoted value before CR LF. Cutting that value leaves 19
    // values, and the next replace adds one for 21, so the file still holds 20 + 20 values in
    // total.
    nineteen.replace(",\"\"\r\n", "\r\n");
    QByteArray twentyOne = line("W6DDD");
    twentyOne.replace("\r\n", ",\"\"\r\n");
    const QByteArray bytes = line("W6AAA") + line("W6BBB") + nineteen + twentyOne + line("W6EEE");
    const QString path = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(path, bytes);
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    OutOfStateWindow w(f.fx.state, f.services);
    w.onLoad();
    EXPECT_TRUE(w.programEnded());
    EXPECT_EQ(f.programEnds, 1);
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().title, QStringLiteral("File Error"));
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().text,
              QStringLiteral("Error opening file.\n\nThe log cannot be read from line 3 of %1 on.  Mend that line "
                             "with a text editor, then start the program again.")
                  .arg(QDir::toNativeSeparators(path)));
    // No contacts are loaded at all, not even the two good lines before the bad one.
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(readBytes(path), bytes);  // nothing is changed
}

TEST(OutOfStateWindowLoad, AQuoteInsideAValueNamesItsLineAndChangesNothing)
{
    MainWindowFixture f;
    // A slip in a text editor left a quote inside the second call: read up to
    // the quote, the call would be N6, and "BB" lost at the next rewrite.
    const QByteArray bytes =
        logLine("W6AAA", "Alameda", "001", "2024/10/05", "16:00:00", "CW", "20", "5") +
        "\"N6\"BB\",\"\",\"\",\"\",\"Kern\",\"\",\"\",\"\",\"\",\"\",\"002\",\"2024/10/05\",\"16:05:00\",\"CW\",\"20\",0,"
        "\"\",\"\",\"7\",\"\"\r\n" +
        logLine("W6CCC", "Alameda", "003", "2024/10/05", "16:10:00", "CW", "20", "9");
    const QString path = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(path, bytes);
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    OutOfStateWindow w(f.fx.state, f.services);
    w.onLoad();
    EXPECT_TRUE(w.programEnded());
    EXPECT_EQ(f.programEnds, 1);
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().title, QStringLiteral("File Error"));
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().text,
              QStringLiteral("Error opening file.\n\nThe log cannot be read from line 2 of %1 on.  Mend that line "
                             "with a text editor, then start the program again.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST(OutOfStateWindowLoad, AByteOrderMarkIsNoPartOfTheFirstCall)
{
    MainWindowFixture f;
    const QByteArray first = logLine("W6AAA", "Alameda", "001", "2024/10/05", "16:00:00", "CW", "20", "5");
    const QByteArray second = logLine("K6BBB", "Kern", "002", "2024/10/05", "16:05:00", "CW", "20", "7");
    // The three bytes are the UTF-8 byte order mark, placed before the first contact.
    writeBytes(f.fx.path(QStringLiteral("log.txt")), "\xEF\xBB\xBF" + first + second);
    auto& w = f.open();
    ASSERT_EQ(f.contacts(), 2);
    // Records are counted from 1, and the first call is stored without the mark.
    EXPECT_EQ(f.fx.state.log.contacts.record(1).LogCall(), QStringLiteral("W6AAA"));
    EXPECT_EQ(f.cell(1, 1), QStringLiteral("W6AAA"));

    // The first contact is found by the duplicate check.
    f.logContact(QStringLiteral("W6AAA"), QStringLiteral("9"), QStringLiteral("alam"));
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_TRUE(w.lblDialog->text().startsWith(QStringLiteral("Duplicate W6AAA")));

    // An edit rewrites the log: every contact whole, the mark gone.
    f.services.onEdit = [&](int n) {
        contactlog::ContactRecord edited = f.fx.state.log.contacts.record(n).toRecord();
        edited.LogCountyRcvd = QStringLiteral("Amador");
        f.fx.state.log.contacts.replace(n, edited);
    };
    // Clicking row 0 edits record 2, so the newest contact is shown at the top of the list.
    const QRect row = w.contactListView->visualRect(w.contactList().index(0, 1));
    QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, row.center());
    w.cmdEdit->click();
    ASSERT_EQ(f.services.edited, std::vector<int>{2});
    // After the rewrite the file starts with the plain first line, with no mark, and only the
    // second contact's county has changed.
    EXPECT_EQ(f.logBytes(), first + QByteArray(second).replace("\"Kern\"", "\"Amador\""));
}

TEST(OutOfStateWindowLoad, ALogThatCannotBeOpenedIsNamed)
{
    {
        MainWindowFixture f;
        auto& w = f.open();
        // The log vanishing before a reload.
        const QString path = f.fx.path(QStringLiteral("log.txt"));
        // The log is removed after a successful open. Reloading then ends the program with a
        // message that names the path and, in brackets, the reason the open failed.
        QFile::remove(path);
        w.reloadLog();
        EXPECT_TRUE(w.programEnded());
        const QString text = f.fx.fakes.prompt.shown().back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error opening file.\n\nThe log %1 cannot be opened (")
                                        .arg(QDir::toNativeSeparators(path))))
            << text.toStdString();
    }
    {
        // A folder in the log's place.
        MainWindowFixture f;
        const QString path = f.fx.path(QStringLiteral("log.txt"));
        ASSERT_TRUE(QDir().mkdir(path));
        f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        OutOfStateWindow w(f.fx.state, f.services);
        w.onLoad();
        EXPECT_TRUE(w.programEnded());
        EXPECT_EQ(f.fx.fakes.prompt.shown().back().title, QStringLiteral("File Error"));
        const QString text = f.fx.fakes.prompt.shown().back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error opening file.\n\n%1 is a folder, not a file.")
                                        .arg(QDir::toNativeSeparators(path))))
            << text.toStdString();
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
}

// A missing county2.txt shows its own File Error first, before the open question. Loading still
// goes on: the one contact is read and the next serial becomes 002.
TEST(OutOfStateWindowLoad, MissingCountyTableIsReportedAndTheLogStillLoads)
{
    MainWindowFixture f;
    QFile::remove(f.fx.path(QStringLiteral("county2.txt")));
    writeBytes(f.fx.path(QStringLiteral("log.txt")),
               logLine("K6ABC", "Alameda", "001", "2021/10/02", "15:00:00", "CW", "20", "5"));
    auto& w = f.open();
    const auto& shown = f.fx.fakes.prompt.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("File Error"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("county2.txt")));
    EXPECT_EQ(shown[1].title, OpenTitle);
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.contactList().rowCount(), 1);
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("002"));
    EXPECT_EQ(f.programEnds, 0);
}

TEST(OutOfStateWindowLoad, NoThenTypedYesErasesTheLogAndAnythingElseKeepsIt)
{
    const QByteArray old = logLine("K6ABC", "Alameda", "001", "2021/10/02", "15:00:00", "CW", "20", "5");
    // Three typed answers to the erase warning: lower-case "yes", "YES" with a leading space, and
    // nothing at all.
    for (const QString& answer : {QStringLiteral("yes"), QStringLiteral(" YES"), QString()}) {
        MainWindowFixture f;
        writeBytes(f.fx.path(QStringLiteral("log.txt")), old);
        f.fx.fakes.prompt.answer(platform::MsgResult::No);
        // This second scripted answer is the text typed into the input box of the erase warning.
        f.fx.fakes.prompt.answer(answer);
        f.open(false);
        const auto& shown = f.fx.fakes.prompt.shown();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[1].title, QStringLiteral("WARNING - Your existing log file will be ERASED!"));
        EXPECT_EQ(shown[1].kind, platform::ScriptedPrompt::Kind::Input);
        // Of the three answers, only the lower-case "yes" erases the log. A leading space keeps
        // the log, and so does an empty answer.
        const bool erased = answer == QStringLiteral("yes");
        EXPECT_EQ(f.logBytes(), erased ? QByteArray() : old) << answer.toStdString();
        EXPECT_EQ(f.contacts(), erased ? 0 : 1);
    }
}

}  // namespace
