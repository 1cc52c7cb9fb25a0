// The spotting window as the operator meets it: opening it, its settings
// file, the connection type and its controls, Open Port, Close Port, Esc,
// Spot Last and Done.

#include "spotting_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace spots_testing;

// With no PackSpot.txt the window opens with no type chosen, even though "None" heads the list.
// Every control that depends on a type stays disabled, while the serial option buttons show their
// design defaults. Its top is 2 twips down and its centre sits within a twip of 4800.
TEST(SpottingWindow, CtrlDOpensItAtTheTopOfTheScreenWithoutASettingsFile)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" DX Spotting Setup"));
    const QRectF g = platform::windowTwipGeometry(&w);
    EXPECT_DOUBLE_EQ(g.top(), 2);
    EXPECT_NEAR(g.left() + g.width() / 2, 4800, 1);
    // The type list offers every kind of source, in the kinds' order.
    QStringList types;
    for (int i = 0; i < w.typeList->count(); ++i)
        types << w.typeList->item(i)->text();
    QStringList kinds;
    for (const spots::SpotKind& k : spots::spotKinds())
        kinds << QString::fromLatin1(k.name);
    EXPECT_EQ(types, kinds);
    EXPECT_EQ(types.first(), QStringLiteral("None"));
    EXPECT_EQ(w.selectedType(), QString());
    EXPECT_TRUE(w.connectionType().isEmpty());
    for (QWidget* c : {static_cast<QWidget*>(w.displayGroup), static_cast<QWidget*>(w.sendBox),
                       static_cast<QWidget*>(w.openPortButton), static_cast<QWidget*>(w.fraBaud),
                       static_cast<QWidget*>(w.telnetHostBox), static_cast<QWidget*>(w.commandCharBox)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.typeList->isEnabled());
    EXPECT_TRUE(w.doneButton->isEnabled());
    EXPECT_TRUE(w.optBaud192->isChecked());
    EXPECT_TRUE(w.optParityNone->isChecked());
    EXPECT_TRUE(w.optData8->isChecked());
    EXPECT_TRUE(w.optStop1->isChecked());
    EXPECT_TRUE(w.optComm[0]->isChecked());
    EXPECT_TRUE(w.optPowerNone->isChecked());
    EXPECT_TRUE(w.handshakeNone->isChecked());
    EXPECT_TRUE(w.displayBandMap->isChecked());
    EXPECT_TRUE(w.monitorText().isEmpty());
    EXPECT_FALSE(w.listening());
    EXPECT_TRUE(f.connectionLog.isEmpty());

    // The same window comes back, from the menu as well.
    w.hide();
    // The menu hands back the very window Ctrl+D made: the subsystem keeps one window and shows it
    // again rather than building a new one.
    f.main().mnuDXSpotting->trigger();
    EXPECT_EQ(f.spots->existingSpottingWindow(), &w);
    EXPECT_TRUE(w.isVisible());
}

// Done by its shortcut, Alt+D, with the next contact typed at once and
// ahead of the program: the window closes at once, and every key typed
// after Alt+D reaches the in-state main window's call box; none of it lands
// in the type list, which would choose a connection.
TEST(SpottingWindow, KeysTypedRightAfterAltDReachTheCallBox)
{
    // An in-state main window, so the typed contact's third field is taken as its SPC.
    SpottingFixture f(false);
    SpottingWindow& w = f.openSpotting();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.typeList->setFocus();
    QTest::keyClick(w.typeList, Qt::Key_D, Qt::AltModifier);
    // The call, serial and SPC are typed in lowercase and logged in uppercase. The wait runs up to
    // 20 seconds for the contact to be logged, since the keys go through the event queue.
    testing_support::typeAheadInto(&w, QStringLiteral("w6xbp 5 tx\r"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.fx.state.log.contacts.contactCount() == 1; }, 20000));
    const auto& r = f.fx.state.log.contacts.record(1);
    EXPECT_EQ(r.LogCall(), QStringLiteral("W6XBP"));
    EXPECT_EQ(r.LogSerialRcvd(), QStringLiteral("5"));
    EXPECT_EQ(r.LogSPC(), QStringLiteral("TX"));
    EXPECT_FALSE(w.isVisible());
    // No type is chosen and the log is empty, so none of the typed letters picked a type by
    // keyboard search in the list.
    EXPECT_EQ(w.selectedType(), QString());
    EXPECT_TRUE(f.connectionLog.isEmpty());
}

TEST(SpottingWindow, ATelnetFileWithoutAPortSelectsTelnetAndConnectsNothing)
{
    SpottingFixture f;
    // A Telnet file with port 0: the type and host load, and nothing opens while loading.
    f.writePackSpot(packSpot("Telnet", 0));
    SpottingWindow& w = f.openSpotting();
    EXPECT_EQ(w.selectedType(), QStringLiteral("Telnet"));
    EXPECT_TRUE(w.telnetHostBox->isEnabled());
    EXPECT_TRUE(w.sendBox->isEnabled());
    EXPECT_FALSE(w.fraBaud->isEnabled());
    EXPECT_EQ(w.telnetHostBox->text(), QStringLiteral("dxc.example.org"));
    EXPECT_EQ(w.sendBoxLabel->text(), QStringLiteral("Type text to send and press enter:"));
    EXPECT_TRUE(w.monitorText().startsWith(QStringLiteral("If you have an Internet connection")));
    EXPECT_FALSE(f.connectionLog.contains(QStringLiteral("open:Telnet")));
    // The serial choices keep their design state.
    EXPECT_TRUE(w.optBaud192->isChecked());

    // Enter in the send box opens the connection first, then sends.
    w.sendBox->setText(QStringLiteral("W1AW"));
    // Enter opens the closed connection before it sends the text, then clears the box and leaves
    // the window listening.
    QTest::keyClick(w.sendBox, Qt::Key_Return);
    EXPECT_TRUE(f.connectionLog.contains(QStringLiteral("open:Telnet")));
    EXPECT_TRUE(f.connectionLog.contains(QStringLiteral("send:Telnet:W1AW")));
    EXPECT_TRUE(w.sendBox->text().isEmpty());
    EXPECT_TRUE(w.listening());
}

// The type in the file is lowercase, and it still selects TNC.
TEST(SpottingWindow, ASavedTncConnectionOpensAtLoadAndTypeLettersMatchInAnyCase)
{
    SpottingFixture f;
    f.writePackSpot(packSpot("tnc", 3));
    SpottingWindow& w = f.openSpotting();
    EXPECT_EQ(w.selectedType(), QStringLiteral("TNC"));
    // connectionType keeps the file's own spelling, which is what Done writes back below.
    EXPECT_EQ(w.connectionType(), QStringLiteral("tnc"));
    // Port 3 in the file checks optComm[2], so ports count from 1 and the button array from 0.
    EXPECT_TRUE(w.optComm[2]->isChecked());
    EXPECT_TRUE(w.optBaud96->isChecked());
    EXPECT_TRUE(w.handshakeRts->isChecked());
    EXPECT_TRUE(w.fraBaud->isEnabled());
    EXPECT_TRUE(w.listening());
    EXPECT_TRUE(f.feed().polling());
    // Exactly one open is logged: a saved TNC connection opens once when the window loads.
    EXPECT_EQ(f.connectionLog.filter(QStringLiteral("open:")), QStringList{QStringLiteral("open:TNC")});
    EXPECT_EQ(w.monitorText(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    EXPECT_FALSE(w.listDxOnlyCheck->isChecked());

    // Done writes the type back as it was read.
    w.doneButton->click();
    const QByteArray saved = testing_support::readBytes(f.fx.path(QStringLiteral("PackSpot.txt")));
    EXPECT_TRUE(saved.contains("\"tnc\"\r\n"));
    EXPECT_FALSE(w.isVisible());
}

// After Telnet, choosing TNC sets 9600 baud, no parity, 8 data bits, 1 stop bit, RTS handshaking
// and command character "03", but keeps the chosen port and power line.
TEST(SpottingWindow, ChoosingTncResetsTheSerialChoicesButNotPortAndPower)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    f.chooseType(w, "Telnet");
    w.optComm[4]->setChecked(true);
    w.optPowerDTR->setChecked(true);
    w.optBaud24->setChecked(true);
    w.handshakeXonXoff->setChecked(true);
    w.commandCharBox->setText(QStringLiteral("1B"));
    f.chooseType(w, "TNC");
    EXPECT_TRUE(w.optBaud96->isChecked());
    EXPECT_TRUE(w.optParityNone->isChecked());
    EXPECT_TRUE(w.optData8->isChecked());
    EXPECT_TRUE(w.optStop1->isChecked());
    EXPECT_TRUE(w.handshakeRts->isChecked());
    EXPECT_EQ(w.commandCharBox->text(), QStringLiteral("03"));
    EXPECT_TRUE(w.optComm[4]->isChecked());
    EXPECT_TRUE(w.optPowerDTR->isChecked());
    EXPECT_TRUE(w.fraBaud->isEnabled());
    EXPECT_FALSE(w.telnetHostBox->isEnabled());
    EXPECT_EQ(w.sendBoxLabel->text(), QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    EXPECT_TRUE(w.monitorText().startsWith(QStringLiteral("To use a Packet TNC")));
    // The help text goes into the monitor with the caret left at position 1.
    EXPECT_EQ(w.monitorCaret(), 1);
}

// The TNC's command character is kept in PackSpot.txt: a paste leaves what
// typing would, with no control character and nothing outside the file's
// 8-bit code page.
TEST(SpottingWindow, APastedCommandCharacterKeepsWhatTypingItWould)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    f.chooseType(w, "TNC");
    w.commandCharBox->clear();
    // The clipboard holds a tab, a character outside Latin-1 and CR LF around "0" and "3"; only
    // the two digits survive the paste.
    QApplication::clipboard()->setText(QStringLiteral("0\t\u263A3\r\n"));
    w.commandCharBox->setFocus();
    QTest::keyClick(w.commandCharBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.commandCharBox->text(), QStringLiteral("03"));
}

TEST(SpottingWindow, SerialOptionsCloseAnOpenConnectionOnly)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    f.chooseType(w, "TNC");
    const QString help = w.monitorText();
    // While closed, a serial option change leaves the monitor as it was.
    w.optBaud48->setChecked(true);
    EXPECT_EQ(w.monitorText(), help);

    w.openPortButton->click();
    EXPECT_TRUE(w.listening());
    // While open, the same change closes the port, writes the closed notice and stops the feed's
    // polling.
    w.optBaud12->setChecked(true);
    EXPECT_FALSE(w.listening());
    EXPECT_TRUE(w.monitorText().endsWith(QStringLiteral("\r\n\r\n** Port Closed **")));
    EXPECT_FALSE(f.feed().polling());
    // Close Port while closed writes nothing.
    const QString before = w.monitorText();
    w.closePortButton->click();
    EXPECT_EQ(w.monitorText(), before);
}

TEST(SpottingWindow, EscOpensThePortAndSendsTheTncCommandCharacter)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    // With type None, Esc still writes the attempt notice but nothing starts listening, and the
    // list-DX-only check is cleared.
    f.chooseType(w, "None");
    w.listDxOnlyCheck->setChecked(true);
    QTest::keyClick(w.sendBox, Qt::Key_Escape);
    EXPECT_EQ(w.monitorText(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    EXPECT_FALSE(w.listening());
    EXPECT_FALSE(w.listDxOnlyCheck->isChecked());

    f.chooseType(w, "TNC");
    w.activateWindow();
    w.sendBox->setFocus();
    // Ctrl+C with TNC opens the port and sends the command character as raw bytes; the recording
    // logs them as hex, so "03" is the one byte 0x03.
    QTest::keyClick(w.sendBox, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(w.listening());
    EXPECT_TRUE(f.connectionLog.contains(QStringLiteral("raw:TNC:03")));
    // With text that is not hex digits as the command character, Esc sends no raw bytes at all.
    w.commandCharBox->setText(QStringLiteral("zz"));
    f.connectionLog.clear();
    QTest::keyClick(w.sendBox, Qt::Key_Escape);
    EXPECT_TRUE(f.connectionLog.filter(QStringLiteral("raw:")).isEmpty());
}

TEST(SpottingWindow, SpotLastPreparesAPostingForTheLastContact)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    // Spot Last fills the send box with a template and selects its placeholder, so the operator's
    // next typing replaces it.
    w.spotLastButton->click();
    EXPECT_EQ(w.sendBox->text(), QStringLiteral("DX Frequency in kHz "));
    EXPECT_EQ(w.sendBox->selectedText(), QStringLiteral("Frequency in kHz"));
}

TEST(SpottingWindow, DoneSavesBothFilesAndAFailureIsReported)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    f.chooseType(w, "Telnet");
    w.telnetHostBox->setText(QStringLiteral("cluster.example.net"));
    w.telnetPortBox->setText(QStringLiteral("23"));
    w.displayList->setChecked(true);
    // Done hides the window and writes both QSOpref.txt and PackSpot.txt; the PackSpot.txt it
    // writes reads back whole.
    w.doneButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(testing_support::readBytes(f.fx.path(QStringLiteral("QSOpref.txt"))).size() > 0);
    spots::SpotSettings saved;
    ASSERT_TRUE(spots::readSpotSettings(testing_support::readBytes(f.fx.path(QStringLiteral("PackSpot.txt"))), saved)
                    .whole());
    EXPECT_EQ(saved.ConnectionType, QStringLiteral("Telnet"));
    EXPECT_EQ(saved.TelnetHost, QStringLiteral("cluster.example.net"));
    EXPECT_TRUE(saved.ListDisplay);
    // A Telnet connection is saved with port 0.
    EXPECT_EQ(saved.Port, 0);
    EXPECT_FALSE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));

    // A folder in the file's place: the operator is told, the old file stays.
    QFile::remove(f.fx.path(QStringLiteral("PackSpot.txt")));
    // A folder named PackSpot.txt makes the next Done fail to write, and that failure shows a File
    // Error prompt.
    ASSERT_TRUE(QDir(f.fx.path(QString())).mkdir(QStringLiteral("PackSpot.txt")));
    f.openSpotting().doneButton->click();
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));
}

// A settings file cut short is named when the window loads; the window
// shows what it could read, opens nothing by itself, and Done keeps it.
TEST(SpottingWindow, ASettingsFileCutShortKeepsWhatItCouldRead)
{
    SpottingFixture f;
    QByteArray damaged = packSpot("TNC", 3);
    // Only the 14th value is removed, so the message counts 13 of 14 values read.
    damaged.chop(QByteArray("\"dxc.example.org\"\r\n").size());  // the last value gone
    f.writePackSpot(damaged);
    SpottingWindow& w = f.openSpotting();
    ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("File Error")), 1);
    for (const auto& shown : f.fx.fakes.prompt.shown())
        if (shown.title == QStringLiteral("File Error")) {
            EXPECT_TRUE(shown.text.startsWith(
                QStringLiteral("PackSpot.txt ends after 13 of its 14 values; the others keep their defaults.")))
                << shown.text.toStdString();
        }
    // The file names TNC, yet loading opens nothing because the file was incomplete.
    EXPECT_FALSE(w.listening());
    EXPECT_EQ(w.selectedType(), QStringLiteral("TNC"));
    EXPECT_TRUE(w.optComm[2]->isChecked());
    EXPECT_TRUE(w.optBaud96->isChecked());
    EXPECT_TRUE(w.handshakeRts->isChecked());
    EXPECT_EQ(w.telnetPortBox->text(), QStringLiteral("7300"));

    // Done writes a whole file again: the values read are kept and the settings after them are
    // filled in as well.
    w.doneButton->click();
    spots::SpotSettings saved;
    ASSERT_TRUE(spots::readSpotSettings(testing_support::readBytes(f.fx.path(QStringLiteral("PackSpot.txt"))), saved)
                    .whole());
    EXPECT_EQ(saved.ConnectionType, QStringLiteral("TNC"));
    EXPECT_EQ(saved.Baud, QStringLiteral("9600"));
    EXPECT_EQ(saved.Parity, QStringLiteral("N"));
    EXPECT_EQ(saved.DataBits, QStringLiteral("8"));
    EXPECT_EQ(saved.StopBits, QStringLiteral("1"));
    EXPECT_EQ(saved.Port, 3);
    EXPECT_EQ(saved.Handshaking, 3);
    EXPECT_EQ(saved.TncCommandHex, QStringLiteral("03"));
    EXPECT_EQ(saved.TelnetPort, QStringLiteral("7300"));
}

TEST(SpottingWindow, AValueOfTheWrongKindCostsItsOwnSettingAlone)
{
    SpottingFixture f;
    QByteArray damaged = packSpot("Telnet", 1, true);
    // The handshaking number is replaced by quoted text, which is the wrong kind of value for that
    // field.
    damaged.replace("\r\n0\r\n3\r\n0\r\n#TRUE#", "\r\n0\r\n\"RTS\"\r\n0\r\n#TRUE#");  // the handshaking
    f.writePackSpot(damaged);
    SpottingWindow& w = f.openSpotting();
    // One File Error is shown; handshaking falls back to None, while the type, list display and
    // host are still read.
    ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("File Error")), 1);
    EXPECT_EQ(w.selectedType(), QStringLiteral("Telnet"));
    EXPECT_TRUE(w.displayList->isChecked());
    EXPECT_EQ(w.telnetHostBox->text(), QStringLiteral("dxc.example.org"));
    EXPECT_TRUE(w.handshakeNone->isChecked());
    EXPECT_FALSE(w.listening());
}

TEST(SpottingWindow, TheWindowManagersCloseBoxIsTheWayOutDoneIs)
{
    SpottingFixture f;
    SpottingWindow& w = f.openSpotting();
    // Asked for: a caption and no box.
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                               Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;

    // A window manager that adds a close box all the same: its click saves
    // the choices and hides the window as Done does.
    f.chooseType(w, "Telnet");
    w.telnetHostBox->setText(QStringLiteral("cluster.example.net"));
    // A close event sent straight to the window is refused, so the window survives to be shown
    // again; it is hidden only after the queued events run.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    spots::SpotSettings saved;
    ASSERT_TRUE(spots::readSpotSettings(testing_support::readBytes(f.fx.path(QStringLiteral("PackSpot.txt"))), saved)
                    .whole());
    // The close saved the choices as Done does: the file reads back with the Telnet type and the
    // host typed just before.
    EXPECT_EQ(saved.ConnectionType, QStringLiteral("Telnet"));
    EXPECT_EQ(saved.TelnetHost, QStringLiteral("cluster.example.net"));

    // Ctrl+D brings it back, minimised or not.
    w.setWindowState(Qt::WindowMinimized);
    (void)f.openSpotting();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
}

TEST(SpottingWindow, ARestartBringsTheChoicesBack)
{
    // The first fixture is destroyed at the end of the block; the bytes it saved are written into
    // a fresh fixture, which stands for a restart.
    QByteArray saved;
    {
        SpottingFixture f;
        SpottingWindow& w = f.openSpotting();
        f.chooseType(w, "TNC");
        w.optComm[1]->setChecked(true);
        w.optPowerRTS->setChecked(true);
        w.displayList->setChecked(true);
        w.doneButton->click();
        saved = testing_support::readBytes(f.fx.path(QStringLiteral("PackSpot.txt")));
    }
    SpottingFixture f;
    f.writePackSpot(saved);
    SpottingWindow& w = f.openSpotting();
    EXPECT_EQ(w.selectedType(), QStringLiteral("TNC"));
    EXPECT_TRUE(w.optComm[1]->isChecked());
    EXPECT_TRUE(w.optPowerRTS->isChecked());
    EXPECT_TRUE(w.displayList->isChecked());
    // The restored TNC type opens at load, as any saved TNC connection does.
    EXPECT_TRUE(w.listening());
}

TEST(SpottingWindow, UnloadingWithTheMainWindowClosesTheConnections)
{
    SpottingFixture f;
    f.writePackSpot(packSpot("TNC", 1));
    (void)f.openSpotting();
    f.connectionLog.clear();
    // Unloading through the main window's services drops the spotting window and closes its open
    // TNC connection.
    f.services().unload(app::SatelliteWindow::SpottingWindow);
    EXPECT_EQ(f.spots->existingSpottingWindow(), nullptr);
    EXPECT_TRUE(f.connectionLog.contains(QStringLiteral("close:TNC")));
}
