// The operator's road with a rig: from the main window to the rig
// interface, polling a Kenwood-speaking rig on a pty, the band and mode
// following the dial, the rig's frequency in the log, tuning from the
// frequency test, a rig that goes silent, and the next start.

#include "app/out_of_state_window.h"
#include "app/main_windows.h"
#include "kenwood_rig_emulator.h"
#include "log/contact_log.h"
#include "radio/frequency_test_window.h"
#include "radio/radio_control.h"
#include "main_window_station.h"
#include "rig_fixture.h"
#include "support/pty_peer.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using testing_support::KenwoodRigEmulator;
using testing_support::waitUntil;

using testing_support::Station;

TEST(RigWithMainWindow, TheOperatorsRoad)
{
    testing_support::ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(rig.isOk());
    testing_support::pointSerialPortAt(3, rig.devicePath());
    {
        Station station(fx);
        // No rig chosen yet: nothing polls.
        EXPECT_EQ(station.radio->loadedRigWindow(), nullptr);
        station.ctrl(Qt::Key_R);
        radio::RigInterfaceWindow* w = station.radio->loadedRigWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());

        w->rigList->setCurrentItem(w->rigList->findItems("Kenwood", Qt::MatchExactly).first());
        w->optComm[2]->setChecked(true);
        w->optPollFast->setChecked(true);
        w->testButton->click();
        ASSERT_TRUE(waitUntil([&] { return w->lblFreq->text() == "14.02500"; }, 5000));
        ASSERT_TRUE(waitUntil([&] { return w->lblMode->text() == "CW"; }, 5000));
        // The caption shows each read tick's reply, the frequency's and the
        // mode's in turn.
        EXPECT_TRUE(waitUntil([&] { return w->lblUnProcess->text().contains("FA00014025000;"); }, 5000))
            << w->lblUnProcess->text().toStdString();
        w->cmdDone->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(w->session().pollingRunning());
        EXPECT_TRUE(testing_support::readBytes(fx.path("RigCntrl.txt")).contains("\"Kenwood\""));

        // The dial goes to 7.040 LSB: the band and mode menus follow.
        rig.turnDial(7'040'000);
        rig.switchMode('1');
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "40"; }, 5000));
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "PH"; }, 5000));
        station.logContact("K6XYZ", "12", "Alameda");
        ASSERT_EQ(fx.state.log.contacts.contactCount(), 1);
        EXPECT_EQ(fx.state.log.contacts.record(1).LogFrequency(), "7.040");
        EXPECT_EQ(fx.state.log.contacts.record(1).LogBand(), "40");
        EXPECT_TRUE(testing_support::readBytes(fx.path("log.txt")).contains("7.040"));

        // Change Frequency to 21.300: the rig goes to USB on 21.300.
        station.onModal = [&](QDialog& d) {
            auto* test = dynamic_cast<radio::FrequencyTestWindow*>(&d);
            ASSERT_NE(test, nullptr);
            // Pasted with a tab and a control byte: the box keeps what
            // typing it would, and that is what goes to the rig.
            test->frequencyBox->clear();
            QApplication::clipboard()->setText(QStringLiteral("21.3\t00\x01"));
            QTest::keyClick(test->frequencyBox, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(test->frequencyBox->text(), QStringLiteral("21.300"));
            test->sendFrequencyButton->click();
        };
        w->changeFrequencyButton->click();
        EXPECT_TRUE(waitUntil([&] { return rig.vfoA() == 21'300'000; }, 5000)) << rig.vfoA();
        EXPECT_TRUE(waitUntil([&] { return rig.mode() == '2'; }, 5000)) << rig.mode();
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "15"; }, 5000));

        // The rig goes silent: the program runs on and says so; it answers
        // again: polling carries on.
        const std::size_t promptsBefore = fx.fakes.prompt.shown().size();
        rig.setSilent(true);
        ASSERT_TRUE(waitUntil([&] { return w->lblFreq->text() == "No Response"; }, 5000));
        EXPECT_EQ(fx.fakes.prompt.shown().size(), promptsBefore);
        rig.turnDial(14'030'000);
        rig.switchMode('3');
        rig.setSilent(false);
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "20"; }, 5000));
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "CW"; }, 5000));

        station.main().close();
        EXPECT_EQ(station.radio->loadedRigWindow(), nullptr);
    }
    // The next start: polling starts with the main window.
    rig.clear();
    fx.state.prefs.CurrentBand = QStringLiteral("80");
    rig.turnDial(14'040'000);
    Station again(fx);
    ASSERT_NE(again.radio->loadedRigWindow(), nullptr);
    EXPECT_TRUE(again.radio->loadedRigWindow()->session().pollingRunning());
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "20"; }, 5000));
    EXPECT_EQ(rig.commands().value(0), QByteArray("FA;"));
}

TEST(RigWithMainWindow, CtrlRBringsBackARigInterfaceTheWindowManagerMinimised)
{
    // The window has no minimise box, but a window manager may add one.
    testing_support::ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    Station station(fx);
    station.ctrl(Qt::Key_R);
    radio::RigInterfaceWindow* w = station.radio->loadedRigWindow();
    ASSERT_NE(w, nullptr);
    w->setWindowState(Qt::WindowMinimized);
    station.main().activateWindow();
    station.ctrl(Qt::Key_R);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowState().testFlag(Qt::WindowMinimized));
}

// Done by its shortcut, Alt+D, with the next contact typed at once and
// ahead of the program: the window closes at once, and every key typed
// after Alt+D reaches the main window's call box; none of it lands in the
// rig list, which would choose a rig.
TEST(RigWithMainWindow, KeysTypedRightAfterAltDReachTheCallBox)
{
    testing_support::ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    Station station(fx);
    station.ctrl(Qt::Key_R);
    radio::RigInterfaceWindow* w = station.radio->loadedRigWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->rigList->setFocus();
    QTest::keyClick(w->rigList, Qt::Key_D, Qt::AltModifier);
    testing_support::typeAheadInto(w, QStringLiteral("w6xbp 5 alameda\r"));
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.contacts.contactCount() == 1; }, 20000));
    EXPECT_EQ(fx.state.log.contacts.record(1).LogCall(), QStringLiteral("W6XBP"));
    EXPECT_EQ(fx.state.log.contacts.record(1).LogSerialRcvd(), QStringLiteral("5"));
    EXPECT_EQ(fx.state.log.contacts.record(1).LogCountyRcvd(), QStringLiteral("Alameda"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->rigList->currentItem()->text(), QStringLiteral("None"));
    EXPECT_EQ(fx.state.prefs.RigType, QStringLiteral("None"));
}
