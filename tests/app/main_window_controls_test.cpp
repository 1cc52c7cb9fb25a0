// Band and mode, clocks and operating time, post-contest entry: the
// controls both main windows share, driven in the out-of-state window.

#include "app/main_window_fixture.h"
#include "platform/settings_stream.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Reads the band and mode back from QSOpref.txt as "band/mode". If the file cannot be opened, it
// returns an empty string, so a comparison with an expected value fails whenever nothing was
// saved.
QString savedBand(const MainWindowFixture& f)
{
    auto reader = platform::SettingsReader::open(f.fx.path(QStringLiteral("QSOpref.txt")));
    if (!reader)
        return {};
    app::StationPrefs p;
    (void)app::readStationPrefs(*reader, p);
    return p.CurrentBand + QLatin1Char('/') + p.CurrentMode;
}

TEST(MainWindowBand, MenusSetSaveAndCheckExactlyOneItem)
{
    MainWindowFixture f;
    auto& w = f.open();
    // Item 2 of the band menu is the 40 band, as the next assertion shows.
    w.bandItems[2]->trigger();
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("40"));
    EXPECT_EQ(savedBand(f), QStringLiteral("40/CW"));
    // Counts the checked band items, which must be exactly one: the item just triggered.
    int checked = 0;
    for (QAction* a : w.bandItems)
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.bandItems[2]->isChecked());
    w.phoneModeItem->trigger();
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("PH"));
    EXPECT_TRUE(w.phoneModeItem->isChecked());
    EXPECT_FALSE(w.cwModeItem->isChecked());
    EXPECT_EQ(savedBand(f), QStringLiteral("40/PH"));
    // The band already in force still saves.
    QFile::remove(f.fx.path(QStringLiteral("QSOpref.txt")));
    w.bandItems[2]->trigger();
    EXPECT_EQ(savedBand(f), QStringLiteral("40/PH"));
}

TEST(MainWindowBand, LabelClicksStepBandAndSwitchMode)
{
    struct Case {
        const char* from;
        const char* to;
    };
    // Each click steps the band: 2 wraps round to 160, 10 goes to 6, and 160 goes to 80.
    for (const Case c : {Case{"2", "160"}, Case{"10", "6"}, Case{"160", "80"}}) {
        MainWindowFixture f;
        f.fx.state.prefs.CurrentBand = QString::fromLatin1(c.from);
        auto& w = f.open();
        QTest::mouseClick(w.bandLabel, Qt::LeftButton);
        EXPECT_EQ(w.bandLabel->text(), QString::fromLatin1(c.to));
    }
    MainWindowFixture f;
    f.fx.state.prefs.CurrentMode = QStringLiteral("DG");
    auto& w = f.open();
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("DG"));
    // Starting from DG, the first click gives CW and the second gives PH.
    QTest::mouseClick(w.modeLabel, Qt::LeftButton);
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("CW"));
    QTest::mouseClick(w.modeLabel, Qt::LeftButton);
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("PH"));
}

TEST(MainWindowBand, RigFrequenciesOutsideTheContestBandsLeaveTheBand)
{
    MainWindowFixture f;
    auto& w = f.open();
    // 10.12 MHz, 14.3502 MHz (just above 14.35), 432 MHz and 0 all lie outside the contest bands.
    // The band stays at the fixture's 20.
    for (float mhz : {10.12f, 14.3502f, 432.0f, 0.0f}) {
        w.followRigFrequency(mhz);
        EXPECT_EQ(w.bandLabel->text(), QStringLiteral("20")) << mhz;
    }
    // 14.35 MHz is still inside the 20 band, and the stored text is given three decimals:
    // "14.350".
    float edge = 14.35f;
    w.followRigFrequency(edge);
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("20"));
    EXPECT_EQ(f.fx.state.log.RigFrequencyText, QStringLiteral("14.350"));
    // FM is not one of the contest modes, so the mode label keeps CW.
    QString other = QStringLiteral("FM");
    w.followRigMode(other);
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("CW"));
}

// Counts the openings of one file by anyone, this program included.
class FileOpenings {
public:
    // The inotify descriptor is non-blocking, so read() fails once no events are pending, which
    // ends take()'s loop. IN_OPEN reports an opening of the watched file by any process.
    explicit FileOpenings(const QString& path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    // Closing the descriptor also removes its watch.
    ~FileOpenings() { ::close(m_fd); }
    // Copying is deleted so the descriptor is never closed twice.
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    /// The openings since the last call.
    int take()
    {
        // Drains every pending event. Each event is a header plus len bytes of name, so the inner
        // loop steps by both and counts one opening per event. The outer loop reads again until
        // nothing is left.
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++count;
        return count;
    }

private:
    // The inotify descriptor. It is owned by this object and closed in the destructor.
    int m_fd;
};

TEST(MainWindowBand, AChangeReadsLogTxtOnlyWhenAnotherProgramChangedIt)
{
    MainWindowFixture f;
    const QString logFile = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(logFile, numberedLog(3));
    auto& w = f.open();
    // The watch starts after open(), so the window's first read of the log is not counted.
    FileOpenings openings(logFile);
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // Every way the band or mode can change. None of them may reopen an unchanged log.
    const Change changes[] = {
        {"band menu", [&] { w.bandItems[2]->trigger(); }},
        {"band label", [&] { QTest::mouseClick(w.bandLabel, Qt::LeftButton); }},
        {"mode menu", [&] { w.phoneModeItem->trigger(); }},
        {"mode label", [&] { QTest::mouseClick(w.modeLabel, Qt::LeftButton); }},
        {"the rig's band", [&] {
             float mhz = 7.025f;
             w.followRigFrequency(mhz);
         }},
        {"the rig's mode", [&] {
             QString mode = QStringLiteral("PH");
             w.followRigMode(mode);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        // No opening of log.txt. The list still shows 3 rows and the next serial stays 004.
        EXPECT_EQ(openings.take(), 0);
        EXPECT_EQ(w.contactList().rowCount(), 3);
        EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("004"));
    }
    // The rig's changes run last, so they decide the final band (7.025 MHz gives 40) and mode
    // (PH).
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("40"));
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("PH"));

    // Another program adds a contact: the next change reads the file.
    QFile other(logFile);
    // Appends a contact through a separate handle, as another program would.
    ASSERT_TRUE(other.open(QIODevice::Append));
    other.write(logLine(QStringLiteral("N6ZZ"), QStringLiteral("Alameda"), QStringLiteral("004"),
                        QStringLiteral("2021/10/02"), QStringLiteral("16:00:00"), QStringLiteral("CW"),
                        QStringLiteral("20"), QStringLiteral("9")));
    other.close();
    (void)openings.take();
    // The first change after the outside write opens the file and takes in the fourth contact. The
    // next serial then becomes 005.
    w.bandItems[3]->trigger();
    EXPECT_GT(openings.take(), 0);
    EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 4);
    EXPECT_EQ(w.contactList().rowCount(), 4);
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("005"));
    EXPECT_EQ(f.programEnds, 0);
}

TEST(MainWindowClock, TimeOnTicksAndTimeOffBanksAndSaves)
{
    MainWindowFixture f;
    // Starts with 60 seconds already banked.
    f.fx.state.prefs.BankedOpSeconds = 60;
    auto& w = f.open();
    w.cmdLogOn->click();
    EXPECT_EQ(w.cmdLogOn->text(), QStringLiteral("&Log \"Time Off\""));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral(" "));
    EXPECT_TRUE(w.txtCall->hasFocus());
    // Advances the fake clock by 65 seconds. The timer then fires after 1 ms, so the tick reads
    // the advanced time.
    f.fx.fakes.clock.advanceMs(65000);
    w.clockTimer->start(1);  // the next tick now, on the test's clock
    // A busy machine may take a while to deliver the tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblttrack->text() == QStringLiteral("00:02:05"); }, 2000));
    EXPECT_EQ(w.lblttrack->text(), QStringLiteral("00:02:05"));
    EXPECT_EQ(w.lblutctime->text(), QStringLiteral("16:03:46"));
    w.cmdLogOn->click();
    EXPECT_EQ(w.cmdLogOn->text(), QStringLiteral("&Log \"Time On\""));
    EXPECT_TRUE(w.lblDialog->text().startsWith(QStringLiteral("Logged Off at ")));
    // Time Off banks the 125 seconds and writes the prefs file.
    EXPECT_FLOAT_EQ(f.fx.state.prefs.BankedOpSeconds, 125);
    EXPECT_TRUE(QFile::exists(f.fx.path(QStringLiteral("QSOpref.txt"))));
}

TEST(MainWindowClock, RatesCountTheLastHour)
{
    MainWindowFixture f;
    // UTC now is 16:02:41.
    QByteArray bytes;
    // With UTC now at 16:02:41, only the contacts after 15:02:41 count toward the 60-minute rate:
    // 15:10, 15:40, 15:50 and 15:55 give 4. The two contacts after 15:42:41 match the 20-minute
    // label's 6, three times that count.
    for (const char* t : {"15:00:00", "15:10:00", "15:40:00", "15:50:00", "15:55:00"})
        bytes += logLine("K6ABC", "Alameda", "001", "2021/10/02", t, "CW", "20", "1");
    writeBytes(f.fx.path(QStringLiteral("log.txt")), bytes);
    auto& w = f.open();
    EXPECT_EQ(w.lblAQSO60->text(), QStringLiteral("4"));
    EXPECT_EQ(w.lblAQSO20->text(), QStringLiteral("6"));
}

TEST(MainWindowPostContest, DateAndTimeBoxesGiveTheContactItsTime)
{
    MainWindowFixture f;
    auto& w = f.open();
    // Turning post-contest entry on checks the menu item and shows the date and time boxes.
    w.mnuPostContest->trigger();
    EXPECT_TRUE(w.mnuPostContest->isChecked());
    EXPECT_TRUE(w.txtPostConDate->isVisible());
    w.txtPostConDate->setFocus();
    EXPECT_EQ(w.txtPostConDate->text(), QStringLiteral("2021/10/02"));  // local date
    w.txtPostConTime->setFocus();
    // The x is dropped, and the time is not reformatted while it is being typed.
    f.type(QStringLiteral("9x3:0"));  // letters are dropped
    EXPECT_EQ(w.txtPostConTime->text(), QStringLiteral("93:0"));
    w.txtPostConTime->clear();
    // "930" is logged as 09:30 and the box is rewritten to "09:30" for the next contact.
    f.type(QStringLiteral("930"));
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 1);
    const auto& r = f.fx.state.log.contacts.record(1);
    EXPECT_EQ(r.LogDate(), QStringLiteral("2021/10/02"));
    EXPECT_EQ(r.LogTime(), QStringLiteral("09:30"));
    EXPECT_EQ(w.txtPostConTime->text(), QStringLiteral("09:30"));  // kept for the next contact

    // Hour 24 is rejected. The contact is not logged, an error shows, and the call stays in its
    // box.
    w.txtPostConTime->setText(QStringLiteral("2460"));
    f.logContact(QStringLiteral("K6ABD"), QStringLiteral("6"), QStringLiteral("alam"));
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Invalid time format!"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABD"));

    // Turning post-contest entry off hides the boxes but keeps their text.
    w.mnuPostContest->trigger();
    EXPECT_FALSE(w.txtPostConDate->isVisible());
    EXPECT_EQ(w.txtPostConTime->text(), QStringLiteral("2460"));
}

// A click into the empty date box fills in today's date selected, so the
// date the operator types next replaces it, in both windows; a click into
// a filled box puts the caret where it was clicked.
TEST(MainWindowPostContest, AClickThatFillsTheDateBoxSelectsItSoTheTypedDateReplacesIt)
{
    for (const int outOfState : {1, 0}) {
        SCOPED_TRACE(outOfState);
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        auto& w = f.open();
        w.mnuPostContest->trigger();
        // The contact first (in-state, the letters after the serial are
        // the party state), then the date and time by mouse.
        f.type(outOfState ? QStringLiteral("K6ABC 5 alam") : QStringLiteral("K6ABC 5ca alam"));
        ASSERT_EQ(w.txtSec->text(), QStringLiteral("Alameda"));
        QTest::mouseClick(w.txtPostConDate, Qt::LeftButton, {}, w.txtPostConDate->rect().center());
        ASSERT_TRUE(w.txtPostConDate->hasFocus());
        // The filled-in date is selected, so the date typed next replaces it.
        EXPECT_EQ(w.txtPostConDate->selectedText(), QStringLiteral("2021/10/02"));
        f.type(QStringLiteral("2021/09/30"));
        EXPECT_EQ(w.txtPostConDate->text(), QStringLiteral("2021/09/30"));
        QTest::mouseClick(w.txtPostConTime, Qt::LeftButton, {}, w.txtPostConTime->rect().center());
        f.type(QStringLiteral("1405"));
        f.enter();
        ASSERT_EQ(f.contacts(), 1);
        EXPECT_EQ(f.fx.state.log.contacts.record(1).LogDate(), QStringLiteral("2021/09/30"));
        EXPECT_EQ(f.fx.state.log.contacts.record(1).LogTime(), QStringLiteral("14:05"));

        // The box holds a date now: a click puts the caret, selecting nothing.
        w.txtCall->setFocus();
        // Clicks near the right end of the filled box. The caret lands after the tenth character
        // of "2021/09/30" and nothing is selected.
        QTest::mouseClick(w.txtPostConDate, Qt::LeftButton, {}, QPoint(w.txtPostConDate->width() - 4, 5));
        EXPECT_FALSE(w.txtPostConDate->hasSelectedText());
        EXPECT_EQ(w.txtPostConDate->cursorPosition(), 10);
    }
}

TEST(MainWindowMenus, RecallAndClear)
{
    MainWindowFixture f;
    auto& w = f.open();
    // On an empty log, Recall leaves the call box empty.
    w.mnuRecall->trigger();  // empty log: nothing
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    // Recall brings back the last contact's call and serial and moves the focus to the county box.
    w.mnuRecall->trigger();
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));
    EXPECT_EQ(w.serialReceivedBox->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.txtSec->hasFocus());
    w.mnuClear->trigger();
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
}

TEST(MainWindowMenus, CtrlLetterNeverTypesOrLogs)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.type(QStringLiteral("K6ABC"));
    // Ctrl+M neither types an m into the call nor logs the contact.
    QTest::keyClick(w.txtCall, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));
}

}  // namespace
