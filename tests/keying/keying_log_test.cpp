// The zqp.keying category: a keying port refused is a warning, written
// without any setting; switched on, it also names each keying port opened.

#include "cw_fixture.h"
#include "voice_fixture.h"
#include "winkey_window_fixture.h"

#include "keying/keyer_files.h"
#include "keying/keying_log.h"
#include "keying/ptt_lines.h"
#include "platform/hardware.h"
#include "support/category_log_capture.h"
#include "support/pty_peer.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using testing_support::CategoryLogCapture;

namespace {

constexpr int CwPort = 1;

/// The CW window keying RTS of the port in its box.
void chooseCwPort(testing_support::CwFixture& f, int port)
{
    CwWindow& w = f.cw();
    w.keyLineRts->click();
    w.serialPortBox->setText(QString::number(port));
    w.setUpKeyingPort();
}

}  // namespace

TEST(KeyingLog, WithoutAnySettingOnlyARefusedPortIsWritten)
{
    CategoryLogCapture log("zqp.keying");
    testing_support::CwFixture f;
    testing_support::PtyPeer pty;
    ASSERT_TRUE(pty.isOk());
    testing_support::pointSerialPortAt(CwPort, pty.devicePath());
    f.open();
    chooseCwPort(f, CwPort);
    EXPECT_FALSE(keying::keyingLog().isDebugEnabled());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    // No line of the port table names port 4.
    chooseCwPort(f, 4);
    EXPECT_TRUE(log.has(QStringLiteral("CW keying refused serial port 4 - "), QtWarningMsg))
        << log.lines().join('\n').toStdString();
}

TEST(KeyingLog, SwitchedOnItNamesEachKeyingPortOpenedOrRefused)
{
    CategoryLogCapture log("zqp.keying", QStringLiteral("zqp.keying.debug=true"));
    testing_support::CwFixture f;
    testing_support::PtyPeer pty;
    ASSERT_TRUE(pty.isOk());
    testing_support::pointSerialPortAt(CwPort, pty.devicePath());
    f.open();
    chooseCwPort(f, CwPort);
    EXPECT_TRUE(log.has("CW keying opened serial port 1 at " + pty.devicePath()));
    // No line of the port table names port 4.
    chooseCwPort(f, 4);
    EXPECT_TRUE(log.has("CW keying refused serial port 4 - "));

    // A parallel port whose device is not there.
    testing_support::writeLines(f.fx.path(QStringLiteral("parports.txt")),
                                {QStringLiteral("0x378=") + f.fx.path(QStringLiteral("no-parport"))});
    platform::Hardware hardware;
    keying::PttLines ptt(hardware);
    EXPECT_FALSE(ptt.raiseParallel(0x378));
    EXPECT_TRUE(log.has("the voice keyer's PTT refused the parallel port at 0x378 - "));
    ptt.dropAll();
}

// Every failure of the keyers that the operator is shown in a box is also
// one warning line, the box's title and its text, as the README promises
// for whatever fails: a settings file not saved, a message that cannot play.
TEST(KeyingLog, EveryFailureBoxOfTheKeyersIsAlsoOneWarningLine)
{
    using Boxes = std::vector<platform::ScriptedPrompt::Shown>;
    struct Case {
        const char* what;
        std::function<Boxes()> fail;
    };
    const Case cases[] = {
        {"cw.txt that cannot be written",
         [] {
             testing_support::CwFixture f;
             QDir(f.fx.path(QString())).mkdir(QStringLiteral("cw.txt"));
             CwWindow& w = f.cw();
             w.show();
             w.doneButton->click();
             return f.fx.fakes.prompt.shown();
         }},
        {"the registry file that cannot be written",
         [] {
             testing_support::CwFixture f;
             platform::Registry& registry = f.fx.state.services.registry;
             (void)registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"),
                                        QStringLiteral("Timer"));
             const QString file = f.fx.fakes.registryDir.filePath(QStringLiteral("registry.ini"));
             QFile::setPermissions(file, QFileDevice::ReadOwner);
             CwWindow& w = f.cw();
             w.show();
             w.doneButton->click();
             QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             return f.fx.fakes.prompt.shown();
         }},
        {"wave2.txt that cannot be written",
         [] {
             testing_support::VoiceFixture v;
             QDir(v.fx.path(QString())).mkdir(QStringLiteral("wave2.txt"));
             v.phone().show();
             v.phone().doneButton->click();
             return v.fx.fakes.prompt.shown();
         }},
        {"a voice message whose file is not there",
         [] {
             testing_support::VoiceFixture v;
             v.phone().pttLineParallel->setChecked(true);
             v.phone().waveBoxF3->setText(v.fx.path(QStringLiteral("gone.wav")));
             v.fkey(114);  // F3
             return v.fx.fakes.prompt.shown();
         }},
        {"WK.txt that cannot be written",
         [] {
             testing_support::WinKeyWindowFixture f;
             WinKeyWindow& w = f.show();
             f.fx.state.folders.UserDataFolder = f.fx.path(QStringLiteral("no such folder"));
             w.cmdDone->click();
             return f.prompt().shown();
         }},
    };
    for (const Case& c : cases) {
        CategoryLogCapture log("zqp.keying");
        const Boxes boxes = c.fail();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        const QStringList warnings = log.lines(QtWarningMsg);
        ASSERT_EQ(warnings.size(), 1) << c.what << ": " << log.lines().join('\n').toStdString();
        QString title = boxes[0].title;
        if (title.endsWith(u'.'))
            title.chop(1);
        EXPECT_EQ(warnings[0], title + QStringLiteral(": ") + QString(boxes[0].text).replace(u'\n', u' '))
            << c.what;
    }
}

// The setup window names in one box every file it could not read; the
// keyers' own files among them are warnings of zqp.keying, one each.
TEST(KeyingLog, AKeyerFileTheSetupCannotReadIsAWarning)
{
    CategoryLogCapture log("zqp.keying");
    testing_support::ProgramFolderFixture fx;
    testing_support::writeBytes(fx.path(QStringLiteral("wave2.txt")), "\"only one value\"\r\n");
    testing_support::writeBytes(fx.path(QStringLiteral("cw.txt")), "\"20\"\r\n");
    const QStringList problems = keying::readKeyerSettingsFiles(fx.state);
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_EQ(log.lines(QtWarningMsg), problems) << log.lines().join('\n').toStdString();
}
