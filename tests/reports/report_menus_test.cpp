// The File menu's submission file, exports and clipboard copy as the
// operator runs them from either main window.

#include "reports/report_exports.h"
#include "reports_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace testing_support;

namespace {

// Two contacts for the out-of-state log, in logLine's order: call, county, sent serial, date,
// time, mode, band and received serial. The Cabrillo, ADIF, LogExp and clipboard tests all read
// these rows back: K1AB is 20 m CW at 16:01:00 and K2AB is 40 m PH at 16:02:30, sent 1 and 2,
// received 11 and 12.
QByteArray outLog()
{
    return logLine("K1AB", "Alameda", "1", "2021/10/02", "16:01:00", "CW", "20", "11") +
           logLine("K2AB", "Butte", "2", "2021/10/02", "16:02:30", "PH", "40", "12");
}

const QString Cabrillo = QStringLiteral("Cabrillo file");

}  // namespace

// Pasting must leave each box holding only what keystrokes could have put there. Line breaks and
// tabs vanish with no space taking their place, and the operators box upper-cases, so
// "w1aw\r\nk1zz" ends as "W1AWK1ZZ" and "Pat\r\nOperator\t" as "PatOperator".
TEST(SummaryDialog, PastesKeepWhatTypingWould)
{
    OutReports f;
    auto& w = f.openWindow();
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        const std::pair<QLineEdit*, const char*> pastes[] = {
            {d.operatorsBox, "w1aw\r\nk1zz"},
            {d.nameBox, "Pat\r\nOperator\t"},
            {d.soapboxBox, "Fun\ncontest"},
        };
        const char* const kept[] = {"W1AWK1ZZ", "PatOperator", "Funcontest"};
        for (std::size_t i = 0; i < std::size(pastes); ++i) {
            // The clipboard is refilled before every paste, so each box receives only its own text
            // and a leftover from the previous pass cannot hide a failure.
            QApplication::clipboard()->setText(QString::fromLatin1(pastes[i].second));
            pastes[i].first->setFocus();
            // Ctrl+V goes to the focused box as a key click, so the paste takes the keyboard path
            // an operator uses rather than setText.
            QTest::keyClick(pastes[i].first, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(pastes[i].first->text(), QString::fromLatin1(kept[i]));
        }
    });
    w.mnuWriteSumm->trigger();
    // The drive above runs only when this menu action shows the dialog through runModal. This
    // count proves it ran; without it, none of the expectations inside the lambda would be known
    // to have been checked.
    ASSERT_EQ(f.dialogsShown, 1);
}

// The submission file is ASCII: a box refuses, typed or pasted, what the
// file cannot hold, and a remembered value that holds such a character is
// named at Write Cabrillo File, never written as a stray byte.
TEST(SummaryDialog, ACharacterTheCabrilloFileCannotHoldIsRefusedOrNamed)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    // A remembered address line holding U+00DF is put straight into the settings, where no box
    // filter can refuse it, so the dialog opens with a value the file cannot hold.
    ASSERT_TRUE(f.fx.services.registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserAddressLine1"),
                                                   QStringLiteral("Stra\u00dfe 1")));
    auto& w = f.openWindow();
    const QString target = f.fx.path(QStringLiteral("W1AW.log"));
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        d.nameBox->setFocus();
        // Typed characters outside printable ASCII are dropped one by one while the space between
        // them is kept: the two non-ASCII letters go and "Zo Pat" remains.
        typeCharacters(d.nameBox, QStringLiteral("Zo\u00eb \u05d0Pat"));
        EXPECT_EQ(d.nameBox->text(), QStringLiteral("Zo Pat"));
        // The emoji lies outside the Basic Multilingual Plane and reaches the box as a surrogate
        // pair. Both halves are refused along with the accented letter, while the trailing space
        // survives, leaving "Caf Club ".
        QApplication::clipboard()->setText(QStringLiteral("Caf\u00e9 Club \U0001F600"));
        d.clubBox->setFocus();
        QTest::keyClick(d.clubBox, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.clubBox->text(), QStringLiteral("Caf Club "));
        QApplication::clipboard()->setText(QStringLiteral("w1\u00e4aw"));
        d.operatorsBox->setFocus();
        QTest::keyClick(d.operatorsBox, Qt::Key_V, Qt::ControlModifier);
        // The operators box both drops the umlaut and upper-cases the rest, so "w1äaw" becomes
        // "W1AW".
        EXPECT_EQ(d.operatorsBox->text(), QStringLiteral("W1AW"));

        // The remembered address came back as it was saved: it is named.
        EXPECT_EQ(d.address1Box->text(), QStringLiteral("Stra\u00dfe 1"));
        // Clearing the scripted prompts makes shown() hold only what this click raises. The queued
        // target would answer a save dialog if one opened.
        f.fx.fakes.prompt.clear();
        f.fx.fakes.prompt.answer(target);
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
        // A single prompt means the error box came before any save dialog, so the boxes are
        // checked ahead of choosing the file.
        ASSERT_EQ(f.fx.fakes.prompt.shown().size(), 1u);  // no save dialog
        EXPECT_EQ(f.fx.fakes.prompt.shown().back().title, QStringLiteral("Unable to write file."));
        EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("\"Address Line 1:\"")));
        // The message names the box by its label and the character by its code point in lower-case
        // hex, here U+00df.
        EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("U+00df")));
        // Focus moves to the offending box so the operator can correct it at once.
        EXPECT_TRUE(d.address1Box->hasFocus());
        EXPECT_FALSE(QFile::exists(target));

        // Selecting all and typing replaces the stored value through the box's own filter, as an
        // operator would.
        d.address1Box->selectAll();
        QTest::keyClicks(d.address1Box, QStringLiteral("Strasse 1"));
        // So is a station call saved before the setup window's call box took
        // letters, digits and "/" alone.
        f.fx.state.prefs.MyCall = QStringLiteral("W1 AW");
        // The station call is checked on the same click even though no box in this dialog holds
        // it. Its space is named as U+0020, and the file is still not created.
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
        EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("\"Please Enter your Call Sign:\"")));
        EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("U+0020")));
        EXPECT_FALSE(QFile::exists(target));
        // No new answer is queued here. Neither refused click opened the save dialog, so the
        // target queued before them still answers this one.
        f.fx.state.prefs.MyCall = QStringLiteral("W1AW");
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
        EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Written Successfully.")));
    });
    w.mnuWriteSumm->trigger();
    ASSERT_EQ(f.dialogsShown, 1);
    // The file written on the third click holds the typed, replaced and pasted values exactly as
    // the boxes held them, trailing space included.
    const QByteArray file = readBytes(target);
    EXPECT_TRUE(file.contains("NAME: Zo Pat\r\n"));
    EXPECT_TRUE(file.contains("ADDRESS: Strasse 1\r\n"));
    EXPECT_TRUE(file.contains("CLUB-NAME: Caf Club \r\n"));
    // Every byte must be printable ASCII or part of a CR LF. A failing byte is printed as its
    // unsigned value.
    for (const char c : file)
        EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c <= 126)) << int(static_cast<unsigned char>(c));
}

TEST(SummaryDialog, WritesTheCabrilloFileAndRemembersTheFiveBoxes)
{
    OutReports f;
    // The call is stored with spaces around it. Writing trims it, and the trimmed "W1AW/3" appears
    // in the file and is also saved back to the prefs.
    f.fx.state.prefs.MyCall = QStringLiteral(" W1AW/3 ");
    f.fx.state.prefs.MyArrlSection = QStringLiteral("CT");
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    // The score label is read before the dialog opens, so the CLAIMED-SCORE line can be compared
    // with what the window shows.
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("10"));
    const QString target = f.fx.path(QStringLiteral("W1AW.log"));
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Summary Sheet Information"));
        // A fresh dialog has empty boxes and defaults of single-op, low power, mixed mode and
        // county abbreviations. The file's CATEGORY line and its ALAM and BUTT county columns
        // reflect these, except for the power changed below.
        EXPECT_TRUE(d.nameBox->text().isEmpty());
        EXPECT_TRUE(d.categorySingleOp->isChecked());
        EXPECT_TRUE(d.powerLow->isChecked());
        EXPECT_TRUE(d.modeMixed->isChecked());
        EXPECT_TRUE(d.countyAbbreviationsCheck->isChecked());
        QTest::keyClicks(d.nameBox, QStringLiteral("Pat Operator "));
        QTest::keyClicks(d.address1Box, QStringLiteral("1 Main St"));
        QTest::keyClicks(d.address2Box, QStringLiteral("Springfield"));
        QTest::keyClicks(d.emailBox, QStringLiteral("pat@example.org"));
        QTest::keyClicks(d.clubBox, QStringLiteral("Contest Club"));
        // Typed with a space, the operators stay two words, unlike the pasted line break in the
        // first test, which vanished.
        QTest::keyClicks(d.operatorsBox, QStringLiteral("w1aw k1zz"));
        EXPECT_EQ(d.operatorsBox->text(), QStringLiteral("W1AW K1ZZ"));
        // Choosing high power turns the CATEGORY line into SINGLE-OP ALL HIGH MIXED.
        QTest::mouseClick(d.powerHigh, Qt::LeftButton);
        // Enter in a box presses no button.
        d.clubBox->setFocus();
        QTest::keyClick(d.clubBox, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(QFile::exists(target));
        // The save answer is queued only now. Even if the Return above had pressed Write, no file
        // path was waiting for it.
        f.fx.fakes.prompt.answer(target);
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
        // Writing leaves the dialog open; only Done closes it.
        EXPECT_TRUE(d.isVisible());
        // Done has the keyboard, and Enter presses it.
        ASSERT_EQ(QApplication::focusWidget(), d.doneButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    w.mnuWriteSumm->trigger();
    ASSERT_EQ(f.dialogsShown, 1);
    EXPECT_EQ(f.fx.state.prefs.MyCall, QStringLiteral("W1AW/3"));
    // The save dialog proposed the call's stem in the per-user folder.
    const auto& shown = f.fx.fakes.prompt.shown();
    // The save dialog is found by its kind, not its position, because the success and thanks boxes
    // come after it.
    const auto save = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.kind == platform::ScriptedPrompt::Kind::SaveFile;
    });
    ASSERT_NE(save, shown.end());
    // The proposed name is the call up to its "/" with ".log" added, so "W1AW/3" gives "W1AW.log".
    EXPECT_EQ(save->text, QStringLiteral("W1AW.log"));
    EXPECT_EQ(save->defaultText, f.fx.state.folders.UserDataFolder);

    // The file is CR LF throughout. Each QSO row turns band 20 into 14000 and 40 into 7000, the
    // date's slashes into dashes, and 16:01:00 into 1601. It gives the sent serial after the
    // station call and the received serial after the worked call, then the county abbreviation.
    // NAME keeps the typed trailing space, while the remembered name is stored trimmed.
    EXPECT_EQ(QString::fromLatin1(readBytes(target)),
              QStringLiteral("START-OF-LOG: 2.0\r\n"
                                "CREATED-BY: Ostrel's CA State QSO Party Program 2.3\r\n"
                                "CALLSIGN: W1AW/3\r\n"
                                "ARRL-SECTION: CT\r\n"
                                "CONTEST: NCCC-CQP\r\n"
                                "CATEGORY: SINGLE-OP ALL HIGH MIXED\r\n"
                                "CLUB-NAME: Contest Club\r\n"
                                "CLAIMED-SCORE:  10 \r\n"
                                "OPERATORS: W1AW K1ZZ\r\n"
                                "NAME: Pat Operator \r\n"
                                "ADDRESS: 1 Main St\r\n"
                                "ADDRESS: Springfield\r\n"
                                "ADDRESS: (e-mail) pat@example.org\r\n"
                                "SOAPBOX: \r\n"
                                "QSO: 14000 CW 2021-10-02 1601 W1AW/3       1 CT        K1AB        11 ALAM\r\n"
                                "QSO:  7000 PH 2021-10-02 1602 W1AW/3       2 CT        K2AB        12 BUTT\r\n"
                                "END-OF-LOG:\r\n"));
    // Success is reported after everything was saved.
    ASSERT_GE(shown.size(), 2u);
    // The success box names the written file with native separators.
    EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("File Written Successfully."));
    EXPECT_TRUE(shown[shown.size() - 2].text.contains(QDir::toNativeSeparators(target)));
    EXPECT_EQ(shown.back().title, QStringLiteral("  Thanks!"));
    // The boxes are remembered trimmed in the shared preferences file, so "Pat Operator " is
    // stored without its trailing space.
    const QByteArray shared = readBytes(f.fx.state.sharedPrefs.SharedPrefsPath);
    EXPECT_TRUE(shared.contains("<OWN_ADDRESS_NAME>Pat Operator</OWN_ADDRESS_NAME>"));
    EXPECT_TRUE(shared.contains("<OWN_ADDRESS_LINE1>1 Main St</OWN_ADDRESS_LINE1>"));
    EXPECT_TRUE(shared.contains("<OWN_CLUB_NAME>Contest Club</OWN_CLUB_NAME>"));

    // The next opening brings the five boxes back, the options at their defaults.
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        EXPECT_EQ(d.nameBox->text(), QStringLiteral("Pat Operator"));
        EXPECT_EQ(d.address1Box->text(), QStringLiteral("1 Main St"));
        EXPECT_EQ(d.address2Box->text(), QStringLiteral("Springfield"));
        EXPECT_EQ(d.emailBox->text(), QStringLiteral("pat@example.org"));
        EXPECT_EQ(d.clubBox->text(), QStringLiteral("Contest Club"));
        // The operators list is not among the remembered boxes, and power is back at low.
        EXPECT_TRUE(d.operatorsBox->text().isEmpty());
        EXPECT_TRUE(d.powerLow->isChecked());
    });
    w.mnuWriteSumm->trigger();
    EXPECT_EQ(f.dialogsShown, 2);
}

TEST(SummaryDialog, CancelIsSilentAndAFailureIsReportedWithoutSuccess)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    const QString earlier = f.fx.path(QStringLiteral("W1AW.log"));
    // A file already sits at the proposed path. Neither the cancel nor the failed write may alter
    // it.
    writeBytes(earlier, "earlier\r\n");
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        QTest::keyClicks(d.nameBox, QStringLiteral("Pat"));
        // No answer is queued, so the scripted save dialog returns nothing. The single prompt
        // shown is that dialog itself, with no error or success box after it.
        f.fx.fakes.prompt.clear();
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);  // the save dialog cancelled
        EXPECT_EQ(f.fx.fakes.prompt.shown().size(), 1u);
        // A folder that does not exist: nothing half written, failure reported.
        f.fx.fakes.prompt.answer(f.fx.path(QStringLiteral("nowhere/W1AW.log")));
        // The beep count is reset so that only the failure's single beep is counted.
        f.fx.fakes.beeper.resetCount();
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
        EXPECT_EQ(f.fx.fakes.prompt.shown().back().title, QStringLiteral("Unable to write file."));
        EXPECT_FALSE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Written Successfully.")));
        EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
        // A failure leaves the dialog open for another try.
        EXPECT_TRUE(d.isVisible());
    });
    w.mnuWriteSumm->trigger();
    // The earlier file keeps its bytes, and no folder was created for the failed path.
    EXPECT_EQ(readBytes(earlier), QByteArray("earlier\r\n"));
    EXPECT_FALSE(QFile::exists(f.fx.path(QStringLiteral("nowhere"))));
    // Nothing of what was typed is remembered without a written file.
    EXPECT_TRUE(f.fx.services.registry.readSetting(QStringLiteral("Settings"), QStringLiteral("UserAddressName"))
                    .isEmpty());
}

TEST(SummaryDialog, InStateSendsTheOwnCountyAndClaimsSectionsTimesPoints)
{
    InReports f;
    QByteArray log;
    // Three contacts that differ only in SPC. The received serial is the SPC's first two letters,
    // so the Germany row shows "Ge" and is written with DX in the section column.
    for (const char* spc : {"CT", "NV", "Germany"}) {
        contactlog::ContactRecord r;
        r.LogCall = QStringLiteral("W1AW");
        r.LogSPC = QString::fromLatin1(spc);
        r.LogCountySent = QStringLiteral("Alpine");
        r.LogSerialSent = QStringLiteral("12");
        r.LogSerialRcvd = QString::fromLatin1(spc).left(2);
        r.LogDate = QStringLiteral("2021/10/02");
        r.LogTime = QStringLiteral("18:30:00");
        r.LogMode = QStringLiteral("CW");
        r.LogBand = QStringLiteral("15");
        // formatContactLine writes the record in the log file's own line format, so the window
        // loads it like any saved contact.
        log += contactlog::formatContactLine(r);
    }
    writeBytes(f.fx.path(QStringLiteral("log.txt")), log);
    auto& w = f.openWindow();
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("18"));  // 9 points, 2 sections
    const QString target = f.fx.path(QStringLiteral("in.log"));
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        // Unchecking the box writes full county names, so the sent county appears as "Alpine".
        // Band 15 becomes 21000 in the row.
        QTest::mouseClick(d.countyAbbreviationsCheck, Qt::LeftButton);  // full county names
        f.fx.fakes.prompt.answer(target);
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
    });
    w.mnuWriteSumm->trigger();
    const QString text = QString::fromLatin1(readBytes(target));
    // The whole file text is attached to any failure below.
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nCLAIMED-SCORE:  18 \r\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("QSO: 21000 CW 2021-10-02 1830 W1AW        12 Alpine    W1AW        Ge DX\r\n")));
}

TEST(AdifExport, FromTheMenuWithPowerAndCommentAndItsFailures)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    auto& prompt = f.fx.fakes.prompt;
    prompt.clear();
    const QString target = f.fx.path(QStringLiteral("CA.adi"));
    // Three answers in the order asked: the power with a trailing space, the comment, then the
    // file. The power is written trimmed: "<Tx_Pwr:1>5 " declares length 1, and the space after it
    // is the separator every field has.
    prompt.answer(QStringLiteral("5 "));
    prompt.answer(QStringLiteral("CA State QSO Party Contest"));
    prompt.answer(target);
    w.mnuexportADIF->trigger();
    const auto& shown = prompt.shown();
    // Four prompts appear: power, comment, the save dialog proposing "CA.adi", and success.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Please enter your transmitter output power."));
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("100"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Please enter a comment."));
    EXPECT_EQ(shown[1].defaultText, QStringLiteral("CA State QSO Party Contest"));
    EXPECT_EQ(shown[2].text, QStringLiteral("CA.adi"));
    EXPECT_EQ(shown[3].title, QStringLiteral("File Written Successfully."));
    const QByteArray bytes = readBytes(target);
    EXPECT_TRUE(bytes.startsWith("Exported from Ostrel's CA State QSO Party Logging Program 2.3\r\nLog exported on: "));
    // Each field carries its length: "CA,Alameda" is 10 characters and the comment is 26. The date
    // drops its slashes and is typed d, and band 20 becomes "20M".
    EXPECT_TRUE(bytes.contains(
        "\r\n\r\n<EOH>\r\n\r\n<Call:4>K1AB <Qso_Date:8:d>20211002 <Band:3>20M <Mode:2>CW\r\n<Tx_Pwr:1>5 "
        "<Time_On:4>1601 <DXCC:3>291 <State:2>CA <Cnty:10>CA,Alameda <Cont:2>NA "
        "<Comment:26>CA State QSO Party Contest\r\n<eor>\r\n\r\n<Call:4>K2AB "));
    EXPECT_TRUE(bytes.endsWith("<Comment:26>CA State QSO Party Contest\r\n<eor>\r\n\r\n"));

    // Without the country table nothing is asked for a file and the failure is reported.
    QFile::remove(f.fx.path(QStringLiteral("ADIFCnt.txt")));
    prompt.clear();
    w.mnuexportADIF->trigger();
    // The failure box appears without any save dialog before it.
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Unable to write file."));
    for (const auto& s : prompt.shown())
        EXPECT_NE(s.kind, platform::ScriptedPrompt::Kind::SaveFile);

    // The table in the shared folder comes first; a file that cannot be
    // written is reported and an earlier export stays as it was.
    f.fx.copyShipped(QStringLiteral("ADIFCnt.txt"));
    // The table is moved, not copied, so adifTablePath can only find it in the shared folder.
    QFile::rename(f.fx.path(QStringLiteral("ADIFCnt.txt")),
                  f.fx.state.folders.SharedDataFolder + QStringLiteral("/ADIFCnt.txt"));
    EXPECT_EQ(reports::adifTablePath(f.fx.state), f.fx.state.folders.SharedDataFolder + QStringLiteral("/ADIFCnt.txt"));
    prompt.clear();
    // Empty answers for the power and comment prompts, then a path in a folder that does not
    // exist.
    prompt.answer(QString());
    prompt.answer(QString());
    prompt.answer(f.fx.path(QStringLiteral("nowhere/CA.adi")));
    w.mnuexportADIF->trigger();
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Unable to write file."));
    EXPECT_FALSE(prompt.anyShownWithTitle(QStringLiteral("File Written Successfully.")));
    // The export written earlier in this test keeps every byte.
    EXPECT_EQ(readBytes(target), bytes);
}

TEST(DaybookExport, HiddenItemWritesLogExpOrReportsTheFailure)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    // The item is hidden from the menu, yet its action still runs when triggered.
    EXPECT_FALSE(w.mnuDaybookImport->isVisible());
    auto& prompt = f.fx.fakes.prompt;
    prompt.clear();
    // The only answer queued is the power. The file goes to the working directory as LogExp.txt,
    // with no save dialog.
    prompt.answer(QStringLiteral("100"));
    w.mnuDaybookImport->trigger();
    EXPECT_EQ(prompt.shown().front().title, QStringLiteral("Please enter the power value"));
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Export Successful!"));
    EXPECT_TRUE(prompt.shown().back().text.startsWith(
        QStringLiteral("LogExp.txt has been written to this program's working directory ")));
    // Each contact becomes one CR LF line of fields, some quoted and some left empty without
    // quotes. PH is written as SSB, and the power as answered.
    EXPECT_EQ(readBytes(f.fx.path(QStringLiteral("LogExp.txt"))),
              QByteArrayLiteral("\"K1AB\",\"2021/10/02\",\"20\",\"CW\",\"100\",\"16:01:00\",\"\",\"\",,\"USA\",\"CA\","
                                "\"Alameda\",,,,\"QSO Party Contest\"\r\n"
                                "\"K2AB\",\"2021/10/02\",\"40\",\"SSB\",\"100\",\"16:02:30\",\"\",\"\",,\"USA\",\"CA\","
                                "\"Butte\",,,,\"QSO Party Contest\"\r\n"));

    // LogExp.txt cannot be replaced (a folder of that name): no success.
    QFile::remove(f.fx.path(QStringLiteral("LogExp.txt")));
    // A directory bearing the file's name makes opening LogExp.txt for writing fail.
    QDir(f.fx.path(QString())).mkdir(QStringLiteral("LogExp.txt"));
    prompt.clear();
    w.mnuDaybookImport->trigger();
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Unable to write file."));
    EXPECT_FALSE(prompt.anyShownWithTitle(QStringLiteral("Export Successful!")));
}

TEST(ClipboardCopy, BothWindowsCopyWhatTheirListShows)
{
    {
        OutReports f;
        writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
        auto& w = f.openWindow();
        // The clipboard holds the list's headings and rows, tab-separated and each ended by CR LF.
        // The date loses its year and the time its seconds, so 2021/10/02 16:01:00 becomes "10/02
        // 16:01".
        w.mnuCopyListtoClipboard->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("Rec#\tCall\tRec\tCounty\tSnt\tDate/Time\tMo\tBnd\r\n"
                                 "1\tK1AB\t11\tAlameda\t1\t10/02 16:01\tCW\t20\r\n"
                                 "2\tK2AB\t12\tButte\t2\t10/02 16:02\tPH\t40\r\n"));
    }
    {
        InReports f;
        // The in-state list, here with the rover flag set, has ten columns. The row gives received
        // serial 7 after the call, SPC CT, an empty column and sent serial 1, and ends with the
        // sent county.
        f.fx.state.prefs.RoverFlag = 1;
        contactlog::ContactRecord r;
        r.LogCall = QStringLiteral("W1AW");
        r.LogSPC = QStringLiteral("CT");
        r.LogCountySent = QStringLiteral("Alpine");
        r.LogSerialSent = QStringLiteral("1");
        r.LogSerialRcvd = QStringLiteral("7");
        r.LogDate = QStringLiteral("2021/10/02");
        r.LogTime = QStringLiteral("18:30:00");
        r.LogMode = QStringLiteral("CW");
        r.LogBand = QStringLiteral("15");
        writeBytes(f.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(r));
        auto& w = f.openWindow();
        w.mnuCopyListtoClipboard->trigger();
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);  // headings, one row, and the end after the last CR LF
        EXPECT_EQ(lines[0].split(u'\t').size(), 10);
        EXPECT_EQ(lines[1], QStringLiteral("1\tW1AW\t7\tCT\t\t1\t10/02 18:30\tCW\t15\tAlpine"));
    }
}

// A full disk: the boxes name the file that could not be written beside
// the system's reason, as the log's box does.
TEST(ReportFiles, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
    auto& w = f.openWindow();
    auto& prompt = f.fx.fakes.prompt;
    // The message must end with the system's text for EFBIG, the errno for a file grown past the
    // allowed size.
    const QString tooLarge = QString::fromLocal8Bit(strerror(EFBIG));
    const QString cabrillo = f.fx.path(QStringLiteral("W1AW.log"));
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        prompt.clear();
        prompt.answer(cabrillo);
        // The limit lives until the lambda returns, so it covers the write the click starts.
        FileSizeLimit full(100);
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
    });
    w.mnuWriteSumm->trigger();
    ASSERT_FALSE(prompt.shown().empty());
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Unable to write file."));
    // The message is exactly the native path, the fixed phrase and the system's reason.
    EXPECT_EQ(prompt.shown().back().text, QDir::toNativeSeparators(cabrillo) + QStringLiteral(" could not be written: ") + tooLarge);

    const QString adif = f.fx.path(QStringLiteral("CA.adi"));
    prompt.clear();
    // Empty answers for power and comment, then the ADIF file, as in the export test above.
    prompt.answer(QString());
    prompt.answer(QString());
    prompt.answer(adif);
    {
        // The block ends the limit before the checks, so nothing after the export runs under it.
        FileSizeLimit full(100);
        w.mnuexportADIF->trigger();
    }
    EXPECT_EQ(prompt.shown().back().title, QStringLiteral("Unable to write file."));
    EXPECT_EQ(prompt.shown().back().text, QDir::toNativeSeparators(adif) + QStringLiteral(" could not be written: ") + tooLarge);
}
