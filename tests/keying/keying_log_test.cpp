// The zqp.keying category: a keying port refused is a warning, written
// without any setting; switched on, it also names each keying port opened.

#include "cw_fixture.h"

#include "keying/keying_log.h"
#include "keying/ptt_lines.h"
#include "platform/hardware.h"
#include "support/category_log_capture.h"
#include "support/pty_peer.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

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
