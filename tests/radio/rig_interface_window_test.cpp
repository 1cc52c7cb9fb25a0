// The rig interface window without a rig: the rig list and its defaults,
// Test with no rig or a port that is missing, Done and RigCntrl.txt, the
// band plan, and the tuning operations while nothing is polled.

#include "rig_fixture.h"
#include "support/category_log_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using testing_support::RigFixture;

namespace {

// Returns the name paired with the first checked button, in the order the group lists them, or
// "none" when no button in the group is checked.
QString checkedIn(const std::vector<std::pair<QRadioButton*, const char*>>& group)
{
    for (const auto& [button, name] : group)
        if (button->isChecked())
            return QString::fromLatin1(name);
    return QStringLiteral("none");
}

// Reads the window's serial options back as the short names the tests compare against, e.g.
// "56,N,8,1" for the design defaults. It holds a reference to the window, so it is built fresh
// wherever it is used.
struct Options {
    radio::RigInterfaceWindow& w;
    QString baud() const
    {
        // The names follow the option captions, not the stored speed: optBaud96 reads "9.6" here,
        // while the session's settings hold "9600 " for it.
        return checkedIn({{w.optBaud12, "1.2"}, {w.optBaud24, "2.4"}, {w.optBaud48, "4.8"},
                          {w.optBaud96, "9.6"}, {w.optBaud144, "14.4"}, {w.optBaud192, "19.2"},
                          {w.optBaud288, "28.8"}, {w.optBaud384, "38.4"}, {w.optBaud560, "56"}});
    }
    QString parity() const
    {
        return checkedIn({{w.optParityOdd, "O"}, {w.optParityNone, "N"}, {w.optParityEven, "E"}});
    }
    QString data() const { return checkedIn({{w.optData7, "7"}, {w.optData8, "8"}}); }
    QString stop() const { return checkedIn({{w.optStop1, "1"}, {w.optStop2, "2"}}); }
    // Baud, parity, data bits and stop bits joined by commas; after choosing Kenwood this gives
    // "4.8,N,8,2".
    QString all() const { return baud() + "," + parity() + "," + data() + "," + stop(); }
};

// Builds a settings file body one value per line, ending every line with CR LF, the last one
// included, which is how Done writes it.
QByteArray rigCntrl(const QStringList& lines)
{
    QByteArray text;
    for (const QString& l : lines)
        text += l.toLatin1() + "\r\n";
    return text;
}

}  // namespace

// With no RigCntrl.txt present, the window shows its design values. The sideband table is filled
// because the fixture copies BandPlan.txt into the program folder.
TEST(RigInterfaceWindow, LoadsWithDesignValuesAndTheRigList)
{
    RigFixture f;
    auto& w = f.window();
    EXPECT_EQ(w.windowTitle(), " Rig Interface Setup");
    // There are 19 entries, and "Other" is the last at index 18.
    EXPECT_EQ(w.rigList->count(), 19);
    EXPECT_EQ(w.rigList->item(18)->text(), "Other");
    EXPECT_EQ(Options{w}.all(), "56,N,8,1");
    EXPECT_TRUE(w.optComm[0]->isChecked());
    EXPECT_TRUE(w.optPollMed->isChecked());
    EXPECT_TRUE(w.chkFrequency->isChecked());
    EXPECT_TRUE(w.OptRig->isChecked());
    EXPECT_FALSE(w.chkConvToHex->isEnabled());
    EXPECT_FALSE(w.endTestButton->isEnabled());
    EXPECT_FALSE(w.session().pollingRunning());
    EXPECT_FALSE(w.session().sidebandTable().empty());
    EXPECT_TRUE(f.fx.fakes.prompt.shown().empty());
}

// Choosing a rig writes prefs.RigType at once and loads that rig's framing and query strings. The
// port chosen beforehand (optComm[2]) is left as it was.
TEST(RigInterfaceWindow, ChoosingARigAppliesItsDefaults)
{
    RigFixture f;
    auto& w = f.window();
    w.optComm[2]->setChecked(true);
    f.chooseRig("Kenwood");
    EXPECT_EQ(f.fx.state.prefs.RigType, "Kenwood");
    EXPECT_EQ(Options{w}.all(), "4.8,N,8,2");
    EXPECT_EQ(w.txtFreq->text(), "FA;");
    EXPECT_EQ(w.txtMode->text(), "MD;");
    EXPECT_FALSE(w.chkConvToHex->isChecked());
    EXPECT_TRUE(w.optComm[2]->isChecked());

    // Icom ticks both hex boxes and shows the note on its address.
    f.chooseRig("Icom");
    EXPECT_EQ(Options{w}.all(), "1.2,N,8,1");
    EXPECT_TRUE(w.chkConvToHex->isChecked());
    EXPECT_TRUE(w.ChkConvHex->isChecked());
    EXPECT_FALSE(w.icomAddressNote->isHidden());
    // Only the baud is the FTdx9000's own.
    f.chooseRig("Yaesu FTdx9000");
    EXPECT_EQ(Options{w}.all(), "4.8,N,8,1");
    EXPECT_EQ(w.txtMode->text(), "MD0;");
    EXPECT_TRUE(w.icomAddressNote->isHidden());
    EXPECT_FALSE(w.chkConvToHex->isChecked());

    // Both fall back to 4.8,N,8,1 with empty query boxes.
    for (const char* rig : {"Ten Tec Pegasus", "None"}) {
        f.chooseRig(QString::fromLatin1(rig));
        EXPECT_EQ(Options{w}.all(), "4.8,N,8,1") << rig;
        EXPECT_TRUE(w.txtFreq->text().isEmpty());
        EXPECT_TRUE(w.txtMode->text().isEmpty());
    }
    // Only "Other" lets the operator change Convert to Hex, and it starts unticked.
    f.chooseRig("Other");
    EXPECT_TRUE(w.chkConvToHex->isEnabled());
    EXPECT_FALSE(w.chkConvToHex->isChecked());
}

TEST(RigInterfaceWindow, ChoosingAnotherRigForgetsTheFrequencyForTheLog)
{
    RigFixture f;
    f.fx.state.log.RigFrequencyText = QStringLiteral("14.025");
    f.chooseRig("Elecraft");
    EXPECT_TRUE(f.fx.state.log.RigFrequencyText.isEmpty());
}

// RigType is still the fixture's "None", so Test polls nothing but stores the options. The port is
// the button index plus one (optComm[4] gives 5), PortSettings is built from the speed and the
// three framing choices, and optReallySlow stores "R".
TEST(RigInterfaceWindow, TestWithNoRigOnlyCollectsTheOptions)
{
    RigFixture f;
    auto& w = f.window();
    w.optBaud96->setChecked(true);
    w.optParityEven->setChecked(true);
    w.optComm[4]->setChecked(true);
    w.optReallySlow->setChecked(true);
    w.testButton->click();
    EXPECT_EQ(w.session().settings().Baud, "9600 ");
    EXPECT_EQ(w.session().settings().PortSettings, "9600,E,8,1");
    EXPECT_EQ(w.session().settings().Port, 5);
    EXPECT_EQ(w.session().settings().PollRate, "R");
    EXPECT_TRUE(w.lblFreq->text().isEmpty());
    EXPECT_FALSE(w.session().pollingRunning());
    EXPECT_TRUE(f.fx.fakes.prompt.shown().empty());
}

// optComm[6] is port 7, which the fixture never maps to a device. The error box, a single beep and
// a modal run of the window all follow, and polling does not start.
TEST(RigInterfaceWindow, TestWithAMissingPortSaysSoAndShowsTheWindow)
{
    RigFixture f;
    f.chooseRig("Kenwood");
    f.window().optComm[6]->setChecked(true);
    f.window().testButton->click();
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle("Invalid Comm Settings."));
    // The box says which file maps port numbers to devices.
    EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.endsWith(
        "choose None for your rig selection.  Serial port 7 is not set up in serialports.txt: that file, in the "
        "program folder, says which device each port number is, one line each (7=/dev/ttyUSB0, for example)."))
        << f.fx.fakes.prompt.shown().back().text.toStdString();
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
    // Not on the screen (the main window's start-up): it comes up modally.
    EXPECT_EQ(f.modalShown, QStringList{"RigInterfaceWindow"});
    EXPECT_FALSE(f.window().endTestButton->isEnabled());
    EXPECT_TRUE(f.window().pollingLabel->isHidden());
    EXPECT_FALSE(f.window().session().pollingRunning());
}

TEST(RigInterfaceWindow, DoneSavesBothFilesAndHides)
{
    RigFixture f;
    auto& w = f.window();
    w.show();
    f.chooseRig("Kenwood");
    w.optComm[2]->setChecked(true);
    w.OptDont->setChecked(true);
    f.fx.fakes.prompt.answer(platform::MsgResult::Ok);
    w.cmdDone->click();
    EXPECT_FALSE(w.isVisible());
    const QList<QByteArray> lines =
        testing_support::readBytes(f.fx.path("RigCntrl.txt")).split('\n');
    ASSERT_GE(lines.size(), 14);
    EXPECT_EQ(lines[0], "\"4800 \"\r");
    EXPECT_EQ(lines[6], "\"4800,N,8,2\"\r");
    EXPECT_EQ(lines[7], "3\r");
    EXPECT_EQ(lines[10], "\"Kenwood\"\r");
    EXPECT_EQ(lines[13], "3\r");
    // The rig type also goes into the preferences file.
    EXPECT_TRUE(testing_support::readBytes(f.fx.path("QSOpref.txt")).contains("\"Kenwood\""));
}

// The query strings are polled with as they stand and stored in
// RigCntrl.txt: what a box takes, typed or pasted, is what the file keeps,
// so the next start polls with the same strings.
TEST(RigInterfaceWindow, QueryBoxesKeepOnlyWhatTheSettingsFileHolds)
{
    // The window is made active so that the key clicks and the paste reach the focused box.
    RigFixture f;
    auto& w = f.window();
    w.show();
    QApplication::setActiveWindow(&w);
    f.chooseRig("Other");
    // The box's text is selected and replaced by a Ctrl+V, as an operator's paste over it would
    // be.
    const auto pasteOver = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    // The tab, the double quote, CR, LF, the control character and the letter outside Latin-1 are
    // all dropped, which leaves "FA;".
    pasteOver(w.txtFreq, QStringLiteral("F\tA\"\r\n;\u0001\u05d0"));
    w.txtMode->setFocus();
    w.txtMode->selectAll();
    // A typed double quote and a euro sign are refused the same way as pasted ones.
    testing_support::typeCharacters(w.txtMode, QStringLiteral("M\"D\u20ac;"));
    EXPECT_EQ(w.txtFreq->text(), QStringLiteral("FA;"));
    EXPECT_EQ(w.txtMode->text(), QStringLiteral("MD;"));
    // The session's settings follow the boxes at once, before Done is clicked.
    EXPECT_EQ(w.session().settings().FrequencyQuery, QStringLiteral("FA;"));
    EXPECT_EQ(w.session().settings().ModeQuery, QStringLiteral("MD;"));
    // A single quote is a character the file holds: it stays.
    QTest::keyClicks(w.txtMode, QStringLiteral("'"));
    EXPECT_EQ(w.session().settings().ModeQuery, QStringLiteral("MD;'"));

    f.fx.fakes.prompt.answer(platform::MsgResult::Ok);
    w.cmdDone->click();
    const QList<QByteArray> lines = testing_support::readBytes(f.fx.path("RigCntrl.txt")).split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[4], "\"MD;'\"\r");
    EXPECT_EQ(lines[5], "\"FA;\"\r");
}

TEST(RigInterfaceWindow, TheWindowManagersCloseBoxIsTheWayOutDoneIs)
{
    RigFixture f;
    auto& w = f.window();
    // Asked for: a caption and no box.
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                               Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;

    // A window manager that adds a close box all the same: its click saves
    // and hides the window as Done does. Esc still does nothing.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // A fresh QCloseEvent starts out accepted, so "not accepted" shows that the window ignored it
    // and Qt did not close it itself.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    // The hide happens only once events have run, so the visibility check comes after this call.
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // The saved file names the fixture's rig type, "None", on a line of its own, just as Done
    // would write it.
    EXPECT_TRUE(testing_support::readBytes(f.fx.path("RigCntrl.txt")).contains("\r\n\"None\"\r\n"));
}

TEST(RigInterfaceWindow, ASettingsFileThatCannotBeWrittenIsReported)
{
    RigFixture f;
    // A directory in the file's place means RigCntrl.txt cannot be opened for writing.
    QDir(f.fx.path({})).mkdir(QStringLiteral("RigCntrl.txt"));
    f.window().cmdDone->click();
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle("File Error"));
}

// All 14 values are given. The port value 4 selects optComm[3], one below the port number as in
// the no-rig Test.
TEST(RigInterfaceWindow, LoadingAppliesTheSavedSettings)
{
    RigFixture f;
    testing_support::writeBytes(
        f.fx.path("RigCntrl.txt"),
        rigCntrl({"\"4800 \"", "\"E\"", "\"7\"", "\"2\"", "\"MD;\"", "\"FA;\"", "\"4800,E,7,2\"", "4", "\"R\"",
                  "\"F\"", "\"Icom 735\"", "1", "0", "2"}));
    auto& w = f.window();
    EXPECT_EQ(f.fx.state.prefs.RigType, "Icom 735");
    EXPECT_EQ(Options{w}.all(), "4.8,E,7,2");
    EXPECT_TRUE(w.optComm[3]->isChecked());
    EXPECT_TRUE(w.optPowerRTS->isChecked());
    EXPECT_TRUE(w.optPollFast->isChecked());
    EXPECT_TRUE(w.chkConvToHex->isChecked());
    EXPECT_FALSE(w.chkFrequency->isChecked());
    EXPECT_TRUE(w.OptFreq->isChecked());
    EXPECT_EQ(w.txtFreq->text(), "FA;");
    // The list selection follows the file, but the Icom note is not shown at load.
    EXPECT_EQ(w.rigList->currentItem()->text(), "Icom 735");
    // The note on the Icom address waits for a click on the entry.
    EXPECT_TRUE(w.icomAddressNote->isHidden());
    EXPECT_FALSE(w.session().pollingRunning());
}

// What a rig type shows as RigCntrl.txt names it at load: the note on the
// Icom address only for "Icom" ("Icom 735" waits for a click on its entry),
// and "Convert to Hex" left for the operator to tick only for "Other".
TEST(RigInterfaceWindow, LoadingShowsTheIcomNoteAndOpensConvertToHexAsTheRigTypeSays)
{
    // One row per rig type, giving whether the note shows and whether Convert to Hex is enabled
    // after loading.
    struct Case {
        const char* rigType;
        bool note;
        bool convertEnabled;
    };
    for (const Case& c : {Case{"Icom", true, false}, Case{"Icom 735", false, false}, Case{"Other", false, true},
                          Case{"Kenwood", false, false}}) {
        SCOPED_TRACE(c.rigType);
        RigFixture f;
        testing_support::writeBytes(
            f.fx.path("RigCntrl.txt"),
            rigCntrl({"\"4800 \"", "\"N\"", "\"8\"", "\"2\"", "\"\"", "\"\"", "\"4800,N,8,2\"", "1", "\"N\"", "\"S\"",
                      QStringLiteral("\"%1\"").arg(QLatin1String(c.rigType)), "0", "1", "1"}));
        auto& w = f.window();
        EXPECT_EQ(w.icomAddressNote->isHidden(), !c.note);
        EXPECT_EQ(w.chkConvToHex->isEnabled(), c.convertEnabled);
    }
}

/// The first lines of RigCntrl.txt as Done wrote them.
QList<QByteArray> savedRigLines(RigFixture& f)
{
    return testing_support::readBytes(f.fx.path("RigCntrl.txt")).split('\n');
}

// Port 0 has no button, so the design's first port stays checked without an error box. Every other
// value still loads and is saved back unchanged by Done.
TEST(RigInterfaceWindow, APortTheWindowHasNoButtonForKeepsTheSpeedAndFraming)
{
    // Port 0: the file of a window that never had a port chosen.
    RigFixture f;
    testing_support::writeBytes(
        f.fx.path("RigCntrl.txt"),
        rigCntrl({"\"4800 \"", "\"N\"", "\"8\"", "\"2\"", "\"MD;\"", "\"FA;\"", "\"4800,N,8,2\"", "0", "\"R\"",
                  "\"F\"", "\"Kenwood\"", "0", "1", "1"}));
    auto& w = f.window();
    EXPECT_EQ(w.rigList->currentItem()->text(), "Kenwood");
    EXPECT_EQ(w.txtMode->text(), "MD;");
    EXPECT_EQ(Options{w}.all(), "4.8,N,8,2");
    EXPECT_TRUE(w.optPowerRTS->isChecked());
    EXPECT_TRUE(w.optPollFast->isChecked());
    EXPECT_TRUE(w.optComm[0]->isChecked());  // the design's port
    EXPECT_FALSE(f.fx.fakes.prompt.anyShownWithTitle("File Error"));

    f.fx.fakes.prompt.answer(platform::MsgResult::Ok);
    w.cmdDone->click();
    const QList<QByteArray> lines = savedRigLines(f);
    ASSERT_GE(lines.size(), 14);
    EXPECT_EQ(lines[0], "\"4800 \"\r");
    EXPECT_EQ(lines[3], "\"2\"\r");
    EXPECT_EQ(lines[6], "\"4800,N,8,2\"\r");
    EXPECT_EQ(lines[8], "\"R\"\r");
    EXPECT_EQ(lines[9], "\"F\"\r");
}

// Each case gives a file, the start of the one error text expected, and the options, frequency
// query and RTS power state the window should end up with.
TEST(RigInterfaceWindow, ASettingsFileReadInPartKeepsWhatItCouldRead)
{
    struct Case {
        const char* what;
        QStringList lines;
        const char* problem;
        const char* options;
        const char* frequencyQuery;
        bool rtsPower;
    };
    const Case cases[] = {
        {"cut short after the data bits",
         {"\"4800 \"", "\"E\"", "\"7\""},
         "RigCntrl.txt ends after 3 of its 14 values; the others keep their defaults.",
         "4.8,E,7,1",
         "",
         false},
        {"a port that is no number",
         {"\"4800 \"", "\"N\"", "\"8\"", "\"2\"", "\"MD;\"", "\"FA;\"", "\"4800,N,8,2\"", "COM3", "\"R\"", "\"F\"",
          "\"Kenwood\"", "0", "1", "1"},
         "RigCntrl.txt, line 8: \"COM3\" is not a value that setting can hold; it was passed over.",
         "4.8,N,8,2",
         "FA;",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigFixture f;
        // In the short file the rig type line is never reached, so the type set here beforehand
        // must survive the load.
        f.fx.state.prefs.RigType = QStringLiteral("Kenwood");
        testing_support::writeBytes(f.fx.path("RigCntrl.txt"), rigCntrl(c.lines));
        auto& w = f.window();
        EXPECT_EQ(f.fx.state.prefs.RigType, "Kenwood");
        // Named before Done can save over it, with what became of the values.
        ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle("File Error"), 1);
        EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.startsWith(QString::fromLatin1(c.problem)))
            << f.fx.fakes.prompt.shown().back().text.toStdString();
        EXPECT_EQ(Options{w}.all(), c.options);
        EXPECT_EQ(w.txtFreq->text(), c.frequencyQuery);
        EXPECT_EQ(w.optPowerRTS->isChecked(), c.rtsPower);

        // Done tests the rig with what the window shows and saves it.
        f.fx.fakes.prompt.answer(platform::MsgResult::Ok);
        w.cmdDone->click();
        const QList<QByteArray> lines = savedRigLines(f);
        ASSERT_GE(lines.size(), 14);
        EXPECT_EQ(lines[0], "\"4800 \"\r");
        EXPECT_EQ(lines[1], QByteArray(c.options).mid(4, 1).prepend('"') + "\"\r");
        EXPECT_EQ(lines[10], "\"Kenwood\"\r");
    }
}

TEST(RigInterfaceWindow, MissingOrOverfullBandPlanIsReportedOnceInABoxAndAWarning)
{
    {
        // The warnings are captured under the zqp.radio logging category, where each problem must
        // be logged once.
        testing_support::CategoryLogCapture log("zqp.radio");
        RigFixture f;
        // The plan is removed after the fixture is built but before the window is first used. The
        // box is still expected once, so the plan is read after this point.
        QFile::remove(f.fx.path("BandPlan.txt"));
        (void)f.window();
        EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle("Band Data Not Available."), 1);
        EXPECT_TRUE(f.window().session().sidebandTable().empty());
        EXPECT_EQ(log.lines(QtWarningMsg).filter("BandPlan.txt").size(), 1) << log.lines().join('\n').toStdString();
    }
    {
        testing_support::CategoryLogCapture log("zqp.radio");
        RigFixture f;
        // A header line followed by 205 identical band rows; only 200 are kept, and the overflow
        // is reported once.
        QByteArray plan = "\"December 15, 2006\"\r\n";
        for (int i = 0; i < 205; ++i)
            plan += "\"20\",\"E\",\"CW\",14,14.15\r\n";
        testing_support::writeBytes(f.fx.path("BandPlan.txt"), plan);
        EXPECT_EQ(f.window().session().sidebandTable().size(), 200u);
        EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle("Band Data"), 1);
        EXPECT_EQ(log.lines(QtWarningMsg).filter("BandPlan.txt").size(), 1) << log.lines().join('\n').toStdString();
    }
}

TEST(RigInterfaceWindow, ChangeFrequencyNeedsPolling)
{
    RigFixture f;
    auto& w = f.window();
    // Without polling, the button only reports the problem and does not run the modal window.
    w.changeFrequencyButton->click();
    ASSERT_EQ(f.fx.fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(f.fx.fakes.prompt.shown()[0].title, "You must be polling your rig to test this function.");
    EXPECT_TRUE(f.modalShown.isEmpty());

    // The operation itself does nothing at all: no wait, no change.
    f.chooseRig("Kenwood");
    float mhz = 21.3f;
    // Called directly with Kenwood chosen but not polling, the frequency passed by reference is
    // left as it was and no wait is made.
    f.radio->changeFrequency(mhz);
    EXPECT_EQ(mhz, 21.3f);
    EXPECT_TRUE(f.waits->log.isEmpty());
}

TEST(RigInterfaceWindow, ChangeModeWithoutARigAndWithAnUnknownMode)
{
    RigFixture f;
    QString mode = QStringLiteral("CW");
    // With the rig type "None", changing mode makes no wait at all.
    f.radio->changeMode(0, mode);
    EXPECT_TRUE(f.waits->log.isEmpty());

    f.chooseRig("Kenwood");
    mode = QStringLiteral("PKT");
    // An unknown mode with Kenwood still goes through the send sequence of waits: events, drain, a
    // 99 ms pause, then drain.
    f.radio->changeMode(0, mode);
    EXPECT_EQ(f.waits->log, (QStringList{"events", "drain", "pause:99", "drain"}));

    // An empty mode takes the band plan's sideband, and the caller is told it.
    EXPECT_EQ(f.radio->changeMode(21.3f, QString()), "USB");
    f.waits->log.clear();
    // At 1.85 MHz the result is empty, and only a single drain is logged.
    EXPECT_EQ(f.radio->changeMode(1.85f, QString()), "");
    EXPECT_EQ(f.waits->log, QStringList{"drain"});
}
