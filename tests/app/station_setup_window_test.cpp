/*
 * Drives the station setup window through a fixture whose clock, prompt and beeper are fakes, and
 * follows preferences from QSOpref.txt into the boxes and back out to QSOpref.txt and
 * SharedUserPreferences.xml when Done runs. Each test first saves preferences through saveQSOPref
 * on a scratch AppState that shares the fixture's folders. It then opens a window (construct,
 * onLoad, show), types, pastes or clicks, and checks the boxes, fx.state.prefs and the bytes
 * written. The fixture counts calls to the openMainWindow and endProgram callbacks, so a test can
 * tell Done apart from a plain close. The tests also pin the boxes' key and paste filters and the
 * range checks on the numbers.
 */
#include "app/station_setup_window.h"
#include "app/app_state.h"
#include "support/test_support.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Holds the program folder, the two callback counters and the window under test; tests read and
// write files only through fx's folder paths.
struct SetupFixture : ::testing::Test {
    ProgramFolderFixture fx;
    int mainWindowsOpened = 0;
    int programEnded = 0;
    std::unique_ptr<StationSetupWindow> window;

    void SetUp() override
    {
        // The fake local offset of -7 hours (-25200 seconds) matches the 7 hours added for UTC
        // that goodPrefs stores.
        fx.fakes.clock.set(QDate(2026, 10, 3), QTime(9, 0), -7 * 3600);
        // onLoad reads these copied tables; FailureAfterReadingKeepsTheReadValuesInTheFields
        // removes states.txt to make the load fail after the preferences are read.
        fx.copyShipped(QStringLiteral("states.txt"));
        fx.copyShipped(QStringLiteral("arrlpre2.txt"));
        fx.copyShipped(QStringLiteral("wave2.txt"));
        // The callbacks only count, so a test can assert that Done opened exactly one main window
        // and that a close without Done ended the program once.
        fx.state.openMainWindow = [this] { ++mainWindowsOpened; };
        fx.state.endProgram = [this] { ++programEnded; };
    }

    // Saving through a separate AppState leaves fx.state.prefs at its defaults until the window's
    // load reads the file back. The ASSERT here ends only this helper, not the calling test.
    void writePrefs(const app::StationPrefs& p)
    {
        app::AppState scratch(fx.services);
        scratch.folders = fx.state.folders;
        scratch.prefs = p;
        ASSERT_TRUE(app::saveQSOPref(scratch));
    }

    // OutOfStateFlag 0 and RoverFlag 1 load as "in state: yes" and "rover: yes". PartyState CA
    // selects optState[4].
    static app::StationPrefs goodPrefs()
    {
        app::StationPrefs p;
        p.MyCall = QStringLiteral("K6AA");
        p.MySPC = QStringLiteral("CA");
        p.MyCounty = QStringLiteral("Alameda");
        p.UtcOffsetHours = 7;
        p.MyLongitude = -117.25f;
        p.MyLatitude = 32.5f;
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = 0;
        p.RoverFlag = 1;
        return p;
    }

    // onLoad runs before show because it reads the files and fills the boxes. Assigning to window
    // destroys any earlier window first, which lets the county test open twice in each case.
    void open()
    {
        window = std::make_unique<StationSetupWindow>(fx.state);
        window->onLoad();
        window->show();
    }

    // Raw bytes, so tests can check the quotes and CRLF line ends exactly.
    QByteArray prefsFile() const { return readBytes(fx.path(QStringLiteral("QSOpref.txt"))); }
};

}  // namespace

// An empty prompt list means every file was read. The float -117.25 shows as "-117.25", the chosen
// party state is bold, and the shipped tables fill more than 300 countries, with AK as the first
// state row.
TEST_F(SetupFixture, LoadsPreferencesIntoFieldsAndOptions)
{
    writePrefs(goodPrefs());
    open();
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Setup Information"));
    EXPECT_EQ(window->callBox->text(), QStringLiteral("K6AA"));
    EXPECT_EQ(window->countyBox->text(), QStringLiteral("Alameda"));
    EXPECT_EQ(window->longitudeBox->text(), QStringLiteral("-117.25"));
    EXPECT_TRUE(window->inStateYes->isChecked());
    EXPECT_TRUE(window->roverYes->isChecked());
    EXPECT_TRUE(window->roverGroup->isEnabled());
    EXPECT_TRUE(window->optState[4]->isChecked());
    EXPECT_TRUE(window->optState[4]->font().bold());
    EXPECT_GT(fx.state.countryPrefixes.countryCount(), 300);
    EXPECT_EQ(fx.state.stateLocations.rows[0].StateLocAbbrev, QStringLiteral("AK"));
}

// Typing goes in after the loaded text, and the call box upper-cases it: "K6AA" plus "/p" becomes
// "K6AA/P". Enter in this box runs Done. QSOpref.txt starts with the quoted call and then the
// quoted MySPC, and the shared XML ends with an empty ARRL section because goodPrefs sets none.
TEST_F(SetupFixture, EnterInCallFieldRunsDoneAndSavesBothFiles)
{
    writePrefs(goodPrefs());
    open();
    window->callBox->setFocus();
    QTest::keyClicks(window->callBox, QStringLiteral("/p"));
    QTest::keyClick(window->callBox, Qt::Key_Return);
    EXPECT_EQ(mainWindowsOpened, 1);
    EXPECT_EQ(fx.state.prefs.MyCall, QStringLiteral("K6AA/P"));
    EXPECT_TRUE(prefsFile().startsWith("\"K6AA/P\"\r\n\"CA\"\r\n"));
    const QByteArray shared = readBytes(fx.state.folders.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml"));
    EXPECT_TRUE(shared.contains("<OWN_CALL>K6AA/P</OWN_CALL>\r\n<OWN_SPC>CA</OWN_SPC>\r\n<OWN_UTC>7</OWN_UTC>\r\n"
                                "<OWN_COUNTY>Alameda</OWN_COUNTY>"));
    EXPECT_TRUE(shared.endsWith("<OWN_ARRL_SECTION></OWN_ARRL_SECTION>\r\n"));
}

// The loop finds the expected completion as the last table row starting with "U", so the
// type-ahead picks the last match in table order. Only the typed letter stays unselected, so the
// next key replaces the completed tail. The completion also fills the continent box.
TEST_F(SetupFixture, CountryTypeAheadCompletesInPlace)
{
    writePrefs(goodPrefs());
    open();
    window->countryBox->clear();
    window->countryBox->setFocus();
    // The last table row whose country begins with "U".
    QString expected;
    for (const auto& row : fx.state.countryPrefixes.rows)
        if (row.CountryName.startsWith(u'U'))
            expected = row.CountryName;
    ASSERT_FALSE(expected.isEmpty());
    QTest::keyClick(window->countryBox, Qt::Key_U);
    EXPECT_EQ(window->countryBox->text(), expected);
    EXPECT_EQ(window->countryBox->selectedText(), expected.mid(1));
    EXPECT_FALSE(window->continentBox->text().isEmpty());

    // Enter in the country field does not run Done.
    QTest::keyClick(window->countryBox, Qt::Key_Return);
    EXPECT_EQ(mainWindowsOpened, 0);
}

// Each word in the county box is capitalised ("san diego" becomes "San Diego"). The UTC box keeps
// only digits, "-", "." and "/": "a, -7.5/x" becomes "-7.5/". The call box drops a quote and
// upper-cases: w6"xx becomes W6XX.
TEST_F(SetupFixture, KeyFiltersOfCountyAndNumberFields)
{
    writePrefs(goodPrefs());
    open();
    window->countyBox->clear();
    window->countyBox->setFocus();
    QTest::keyClicks(window->countyBox, QStringLiteral("san diego"));
    EXPECT_EQ(window->countyBox->text(), QStringLiteral("San Diego"));

    window->utcOffsetBox->clear();
    window->utcOffsetBox->setFocus();
    QTest::keyClicks(window->utcOffsetBox, QStringLiteral("a, -7.5/x"));
    EXPECT_EQ(window->utcOffsetBox->text(), QStringLiteral("-7.5/"));

    window->callBox->clear();
    window->callBox->setFocus();
    QTest::keyClicks(window->callBox, QStringLiteral("w6\"xx"));
    QTest::keyClick(window->callBox, Qt::Key_Return);
    // A quote typed into a field never reaches the preferences file.
    EXPECT_TRUE(prefsFile().startsWith("\"W6XX\"\r\n"));
}

TEST_F(SetupFixture, LeavingAnEmptyUtcFieldBeeps)
{
    writePrefs(goodPrefs());
    open();
    // The window is made active so that moving the focus delivers the focus-out that checks the
    // emptied UTC box.
    QApplication::setActiveWindow(window.get());
    window->utcOffsetBox->setFocus(Qt::TabFocusReason);
    window->utcOffsetBox->clear();
    window->countryBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fx.fakes.beeper.count(), 1);
}

// Choosing "No" for in state disables the rover group and forces "rover: No". Done then stores
// OutOfStateFlag 1 and RoverFlag 0 and opens the main window.
TEST_F(SetupFixture, NotInZivudaduriDisablesRoverAndOpensOutOfState)
{
    writePrefs(goodPrefs());
    open();
    QTest::mouseClick(window->inStateNo, Qt::LeftButton);
    EXPECT_FALSE(window->roverGroup->isEnabled());
    EXPECT_TRUE(window->roverNo->isChecked());
    QTest::mouseClick(window->doneButton, Qt::LeftButton);
    EXPECT_EQ(fx.state.prefs.OutOfStateFlag, 1);
    EXPECT_EQ(fx.state.prefs.RoverFlag, 0);
    EXPECT_EQ(mainWindowsOpened, 1);
}

TEST_F(SetupFixture, PastesStoreWhatTypingStoresAndTheSharedFileKeepsOneElementALine)
{
    writePrefs(goodPrefs());
    open();
    // Each box's text replaced by a paste from the clipboard (Shift+Insert:
    // the number boxes take no Ctrl key).
    auto pasteOver = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    };
    // Line breaks and the tab are dropped from each paste: "n6\r\nab\tc" becomes N6ABC, "-7 h"
    // becomes -7, and "sdg\n" becomes SDG.
    pasteOver(window->callBox, QStringLiteral("n6\r\nab\tc"));
    pasteOver(window->countyBox, QStringLiteral("san diego\r\n"));
    pasteOver(window->utcOffsetBox, QStringLiteral("-7 h\r\n"));
    pasteOver(window->arrlSectionBox, QStringLiteral("sdg\n"));
    EXPECT_EQ(window->callBox->text(), QStringLiteral("N6ABC"));
    EXPECT_EQ(window->countyBox->text(), QStringLiteral("San Diego"));
    EXPECT_EQ(window->utcOffsetBox->text(), QStringLiteral("-7"));
    window->doneButton->click();
    EXPECT_EQ(fx.state.prefs.MyCall, QStringLiteral("N6ABC"));
    EXPECT_TRUE(prefsFile().startsWith("\"N6ABC\"\r\n\"CA\"\r\n"));
    const QByteArray shared = readBytes(fx.state.folders.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml"));
    EXPECT_TRUE(shared.contains("\r\n<OWN_CALL>N6ABC</OWN_CALL>\r\n<OWN_SPC>CA</OWN_SPC>\r\n<OWN_UTC>-7</OWN_UTC>\r\n"
                                "<OWN_COUNTY>San Diego</OWN_COUNTY>\r\n"));
    EXPECT_TRUE(shared.endsWith("<OWN_ARRL_SECTION>SDG</OWN_ARRL_SECTION>\r\n"));
    // The declaration and nine elements: ten lines, no other line break.
    EXPECT_EQ(shared.count("\r\n"), 10);
    // Ten CR, ten LF and ten CRLF pairs together rule out any lone CR or LF in the XML.
    EXPECT_EQ(shared.count('\n'), 10);
    EXPECT_EQ(shared.count('\r'), 10);
    EXPECT_FALSE(shared.contains('\t'));
}

// QSOpref.txt holds one byte a character: a box refuses, typed, pasted or
// composed, a character beyond Latin-1, so what it shows is what is stored.
TEST_F(SetupFixture, CharactersThePreferencesFileCannotHoldAreRefused)
{
    writePrefs(goodPrefs());
    open();
    window->callBox->setFocus();
    window->callBox->selectAll();
    // typeCharacters sends one character at a time. The character beyond Latin-1 is refused and
    // "n6a" is kept as "N6A". The pasted character outside the Basic Multilingual Plane is refused
    // and its "b" is kept. The input-method commit keeps only its "c", so the box reads N6ABC.
    typeCharacters(window->callBox, QStringLiteral("n6\u05d0a"));
    QApplication::clipboard()->setText(QStringLiteral("\U0001F600b"));
    QTest::keyClick(window->callBox, Qt::Key_Insert, Qt::ShiftModifier);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u4e2dc"));
    QApplication::sendEvent(window->callBox, &composed);
    EXPECT_EQ(window->callBox->text(), QStringLiteral("N6ABC"));
    window->doneButton->click();
    EXPECT_EQ(fx.state.prefs.MyCall, QStringLiteral("N6ABC"));
    EXPECT_TRUE(prefsFile().startsWith("\"N6ABC\"\r\n"));
}

// The call and the ARRL section go into the Cabrillo file, which is ASCII
// and splits its lines at blanks: a call is letters, digits and "/", a
// section letters; anything else, typed or pasted, is refused at the box.
TEST_F(SetupFixture, CallSectionAndStateTakeOnlyWhatACabrilloFileCanHold)
{
    writePrefs(goodPrefs());
    open();
    // A pointer to a member lets one loop reach each box through the window. Every case must keep
    // the same text whether it is typed or pasted.
    struct Case {
        QLineEdit* StationSetupWindow::*box;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {&StationSetupWindow::callBox, QStringLiteral("k1 abc"), QStringLiteral("K1ABC")},
        {&StationSetupWindow::callBox, QStringLiteral("k1,a-b.c_"), QStringLiteral("K1ABC")},
        {&StationSetupWindow::callBox, QStringLiteral("dl\u00e91\u00df\u00fcx/p"), QStringLiteral("DL1X/P")},
        {&StationSetupWindow::arrlSectionBox, QStringLiteral("s d\u00e9g1,"), QStringLiteral("SDG")},
        {&StationSetupWindow::stateProvinceBox, QStringLiteral("n y\u00e9,1"), QStringLiteral("NY")},
    };
    for (const Case& c : cases) {
        QLineEdit* box = window.get()->*c.box;
        SCOPED_TRACE(box->objectName().toStdString() + " " + c.typed.toStdString());
        box->setFocus();
        box->clear();
        typeCharacters(box, c.typed);
        EXPECT_EQ(box->text(), c.kept);
        QApplication::clipboard()->setText(c.typed);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(box->text(), c.kept);
    }
    // The last case of each box stays in place, so Done stores DL1X/P, SDG and NY.
    window->doneButton->click();
    EXPECT_EQ(fx.state.prefs.MyCall, QStringLiteral("DL1X/P"));
    EXPECT_EQ(fx.state.prefs.MyArrlSection, QStringLiteral("SDG"));
    EXPECT_EQ(fx.state.prefs.MySPC, QStringLiteral("NY"));
}

// county2.txt supplies the table. A county that matches a table row regardless of letter case is
// stored as the row spells it. One that matches no row is stored as typed.
TEST_F(SetupFixture, TheOwnCountyIsStoredAsTheTableSpellsIt)
{
    fx.copyShipped(QStringLiteral("county2.txt"));
    writePrefs(goodPrefs());
    struct Case {
        const char* how;
        QString typed;
        bool paste;
        QString stored;
    };
    const Case cases[] = {
        {"typed in capitals", QStringLiteral("SAN DIEGO"), false, QStringLiteral("San Diego")},
        {"pasted in capitals", QStringLiteral("SAN DIEGO"), true, QStringLiteral("San Diego")},
        {"typed in small letters", QStringLiteral("sAN dIEGO"), false, QStringLiteral("San Diego")},
        {"not a county of the table", QStringLiteral("LAKE TAHOE"), false, QStringLiteral("LAKE TAHOE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open();
        window->countyBox->clear();
        window->countyBox->setFocus();
        if (c.paste) {
            QApplication::clipboard()->setText(c.typed);
            // The county box accepts Ctrl+V, unlike the number boxes, which take no Ctrl key.
            QTest::keyClick(window->countyBox, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(window->countyBox, c.typed);
        }
        window->doneButton->click();
        EXPECT_EQ(fx.state.prefs.MyCounty, c.stored);
        // toLatin1 matches the file's one byte per character; the county sits quoted on its own
        // CRLF line.
        EXPECT_TRUE(prefsFile().contains("\r\n\"" + c.stored.toLatin1() + "\"\r\n"));
        const QByteArray shared =
            readBytes(fx.state.folders.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml"));
        EXPECT_TRUE(shared.contains("<OWN_COUNTY>" + c.stored.toLatin1() + "</OWN_COUNTY>"));
        // The next start shows the county as stored.
        open();
        EXPECT_EQ(window->countyBox->text(), c.stored);
        window.reset();
    }
}

// A stored "ny" still checks the NY option, yet Done writes CA as PartyState. setText skips the
// key filter, so "abc" reaches Done, which stores 0 in UtcOffsetHours and writes
// <OWN_UTC>0</OWN_UTC>.
TEST_F(SetupFixture, PartyStateIsAlwaysCaAndLettersInUtcStoreZero)
{
    auto p = goodPrefs();
    p.PartyState = QStringLiteral("ny");
    writePrefs(p);
    open();
    EXPECT_TRUE(window->optState[33]->isChecked());  // NY
    window->utcOffsetBox->setText(QStringLiteral("abc"));
    window->doneButton->click();
    EXPECT_EQ(fx.state.prefs.PartyState, QStringLiteral("CA"));
    EXPECT_FLOAT_EQ(fx.state.prefs.UtcOffsetHours, 0);
    const QByteArray shared = readBytes(fx.state.folders.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml"));
    EXPECT_TRUE(shared.contains("<OWN_UTC>0</OWN_UTC>"));
}

// Forty digits pasted into the longitude and the latitude once made Done
// write "inf" and "-inf", and the next start lost every setting after them.
TEST_F(SetupFixture, ANumberBeyondWhatItsPreferenceHoldsIsRefusedAtTheBox)
{
    writePrefs(goodPrefs());
    open();
    QApplication::setActiveWindow(window.get());
    const QByteArray before = prefsFile();
    auto pasteOver = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    };
    struct Case {
        QLineEdit* box;
        QString pasted;
        QString refusal;
    };
    // A 1 followed by 39 zeros is 1e39, which is past the largest float (about 3.4e38). A UTC
    // value of 25 lies outside the -24 to 24 range.
    const Case cases[] = {
        {window->longitudeBox, QStringLiteral("1") + QString(39, u'0'),
         QStringLiteral("Your Longitude must be from -180 to 180 degrees, positive west of Greenwich.")},
        {window->latitudeBox, QStringLiteral("-1") + QString(39, u'0'),
         QStringLiteral("Your Latitude must be from -90 to 90 degrees, positive north.")},
        {window->utcOffsetBox, QStringLiteral("25"), QStringLiteral("Hours added for UTC must be from -24 to 24.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The prompt is cleared for each case so that a size of 1 counts only this case's refusal.
        fx.fakes.prompt.clear();
        const QString kept = c.box->text();
        pasteOver(c.box, c.pasted);
        // Leaving the box beeps and keeps the focus there.
        const int beeps = fx.fakes.beeper.count();
        window->countryBox->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(fx.fakes.beeper.count(), beeps + 1);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        // Done refuses, says what the box holds and saves nothing.
        window->doneButton->click();
        ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
        EXPECT_EQ(fx.fakes.prompt.shown()[0].text, c.refusal);
        EXPECT_EQ(mainWindowsOpened, 0);
        EXPECT_EQ(prefsFile(), before);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        // Restoring the box's earlier text means the next case's Done fails only on its own box.
        c.box->setText(kept);
    }
    // The edges themselves are taken, and the file reads back whole.
    window->longitudeBox->setText(QStringLiteral("-180"));
    window->latitudeBox->setText(QStringLiteral("90"));
    window->doneButton->click();
    EXPECT_EQ(mainWindowsOpened, 1);
    app::AppState reread(fx.services);
    reread.folders = fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.MyLongitude, -180.0f);
    EXPECT_EQ(reread.prefs.MyLatitude, 90.0f);
}

// A preferences file an earlier run left with a number it cannot read: the
// file and the value are named, every other value is read, and the keyers'
// files are read too, so that no window comes up empty and saves its
// defaults over them.
TEST_F(SetupFixture, ABadNumberInThePreferencesCostsThatPreferenceAlone)
{
    app::StationPrefs p = goodPrefs();
    p.MyContinent = QStringLiteral("NA");
    p.WorkedMultColor = 255;
    p.RemainingMultColor = 65280;
    p.RigType = QStringLiteral("Kenwood");
    writePrefs(p);
    QByteArray bytes = prefsFile();
    // Longitude and latitude are adjacent lines, 12 and 13, so a single replace turns them into
    // "inf" and "-inf".
    bytes.replace("\r\n-117.25\r\n32.5\r\n", "\r\ninf\r\n-inf\r\n");
    writeBytes(fx.path(QStringLiteral("QSOpref.txt")), bytes);
    // cw.txt holds nine quoted messages followed by the keyer fields; the test reads the speed
    // "28" and keying option 1 back from these lines.
    QStringList cw;
    for (int i = 1; i <= 9; ++i)
        cw << QStringLiteral("\"CQ F%1\"").arg(i);
    cw << QStringLiteral("\"3\"") << QStringLiteral("\"28\"") << QStringLiteral("\"\"") << QStringLiteral("\"\"")
       << QStringLiteral("\"0\"") << QStringLiteral("1") << QStringLiteral("\"&H378\"") << QStringLiteral("1")
       << QStringLiteral("\"0\"");
    writeLines(fx.path(QStringLiteral("cw.txt")), cw);

    open();
    ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fx.fakes.prompt.shown()[0].title, QStringLiteral("Error opeining file"));
    EXPECT_EQ(fx.fakes.prompt.shown()[0].text,
              QStringLiteral("Error opening file\n\n"
                             "QSOpref.txt, line 12: \"inf\" is not a value that preference can hold; it was passed "
                             "over.\n"
                             "QSOpref.txt, line 13: \"-inf\" is not a value that preference can hold; it was passed "
                             "over."));
    const app::StationPrefs& read = fx.state.prefs;
    // The values stored after the two bad lines still load, which shows the read went on past
    // them.
    EXPECT_EQ(read.MyContinent, QStringLiteral("NA"));
    EXPECT_EQ(read.WorkedMultColor, 255);
    EXPECT_EQ(read.RemainingMultColor, 65280);
    EXPECT_EQ(read.RigType, QStringLiteral("Kenwood"));
    EXPECT_EQ(read.RoverFlag, 1);
    EXPECT_TRUE(window->inStateYes->isChecked());
    EXPECT_EQ(fx.state.cwSettings.messagesF1ToF9[0], QStringLiteral("CQ F1"));
    EXPECT_EQ(fx.state.cwSettings.speed, QStringLiteral("28"));
    EXPECT_EQ(fx.state.keying.CWKeyingOption, 1);

    // Done keeps every value read; only the two refused ones are new.
    window->doneButton->click();
    app::AppState reread(fx.services);
    reread.folders = fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.RigType, QStringLiteral("Kenwood"));
    EXPECT_EQ(reread.prefs.OutOfStateFlag, 0);
    EXPECT_EQ(reread.prefs.MyContinent, QStringLiteral("NA"));
    // A refused value falls back to 0, and Done writes that 0.
    EXPECT_EQ(reread.prefs.MyLongitude, 0.0f);
}

// With no QSOpref.txt, the prompt names the file's native path and the boxes load empty. Done
// still writes 25 CRLF-ended lines, with the defaults PartyState CA, out of state 1 and rover 0.
TEST_F(SetupFixture, MissingPreferencesFileIsReportedAndDoneWritesAllValues)
{
    open();
    ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fx.fakes.prompt.shown()[0].text,
              QStringLiteral("Error opening file\n\nQSOpref.txt could not be read: %1 is missing or unreadable.")
                  .arg(QDir::toNativeSeparators(fx.path(QStringLiteral("QSOpref.txt")))));
    EXPECT_EQ(fx.fakes.prompt.shown()[0].title, QStringLiteral("Error opeining file"));
    EXPECT_TRUE(window->callBox->text().isEmpty());
    window->doneButton->click();
    const QByteArray bytes = prefsFile();
    EXPECT_EQ(bytes.count("\r\n"), 25);
    EXPECT_TRUE(bytes.contains("\r\n\"CA\"\r\n1\r\n0\r\n"));  // PartyState, then out of state, not a rover
}

// The preferences are read before states.txt fails, so the boxes keep K6AA, and Done writes it
// back instead of blanks.
TEST_F(SetupFixture, FailureAfterReadingKeepsTheReadValuesInTheFields)
{
    writePrefs(goodPrefs());
    QFile::remove(fx.path(QStringLiteral("states.txt")));
    open();
    ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
    // Done after the failure must not write empty fields over good preferences.
    EXPECT_EQ(window->callBox->text(), QStringLiteral("K6AA"));
    window->doneButton->click();
    EXPECT_TRUE(prefsFile().startsWith("\"K6AA\"\r\n\"CA\"\r\n"));
}

TEST_F(SetupFixture, KeyerSettingsLandInTheKeyingState)
{
    writePrefs(goodPrefs());
    // In wave2.txt, "2.5" becomes a 2500 ms repeat interval. In cw.txt, an empty ninth message
    // becomes "VVV DE ", "4" becomes 4000 ms, and the keying option 2 fills both CWKeyingOption
    // and keyingOptionButton.
    writeLines(fx.path(QStringLiteral("wave2.txt")),
               {QStringLiteral("\"cq.wav\""), QStringLiteral("\"\""), QStringLiteral("\"\""), QStringLiteral("\"\""),
                QStringLiteral("\"\""), QStringLiteral("\"\""), QStringLiteral("\"\""), QStringLiteral("\"\""),
                QStringLiteral("\"\""), QStringLiteral("\"3\""), QStringLiteral("1"), QStringLiteral("\"2.5\""),
                QStringLiteral("\"&H278\"")});
    QStringList cw;
    for (int i = 1; i <= 8; ++i)
        cw << QStringLiteral("\"F%1\"").arg(i);
    cw << QStringLiteral("\"\"") << QStringLiteral("\"2\"") << QStringLiteral("\"25\"") << QStringLiteral("\"F10\"")
       << QStringLiteral("\"F11\"") << QStringLiteral("\"-2\"") << QStringLiteral("2") << QStringLiteral("\"&H3BC\"")
       << QStringLiteral("0") << QStringLiteral("\"4\"");
    writeLines(fx.path(QStringLiteral("CW.txt")), cw);  // the letter case of the name does not matter
    open();
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    EXPECT_EQ(fx.state.phoneSettings.wavePathsAndPttPort[0], QStringLiteral("cq.wav"));
    EXPECT_EQ(fx.state.phoneSettings.pttLineOption, 1);
    EXPECT_EQ(fx.state.phoneSettings.repeatIntervalMs, 2500);
    EXPECT_EQ(fx.state.phoneSettings.parallelAddress, QStringLiteral("&H278"));
    EXPECT_EQ(fx.state.cwSettings.messagesF1ToF9[8], QStringLiteral("VVV DE "));
    EXPECT_EQ(fx.state.cwSettings.speed, QStringLiteral("25"));
    EXPECT_EQ(fx.state.keying.CWKeyingOption, 2);
    EXPECT_EQ(fx.state.cwSettings.keyingOptionButton, 2);
    EXPECT_EQ(fx.state.cwSettings.showTextOnMain, 0);
    EXPECT_EQ(fx.state.cwSettings.repeatIntervalMs, 4000);

    // A missing wave2.txt gives exactly one prompt with the file-error title.
    QFile::remove(fx.path(QStringLiteral("wave2.txt")));
    fx.fakes.prompt.clear();
    open();
    EXPECT_EQ(fx.fakes.prompt.countShownWithTitle(QStringLiteral("Error opeining file")), 1);
}

// Closing without Done calls endProgram once and opens no main window.
TEST_F(SetupFixture, ClosingWithoutDoneEndsTheProgram)
{
    writePrefs(goodPrefs());
    open();
    window->close();
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(mainWindowsOpened, 0);
}
