// The cluster password and the diagnostics, with everything switched on as
// the README tells an operator with a cluster problem: the line typed into
// the spotting window's send box at a password prompt goes to the cluster
// and never into the log, nor does its echo; the log says a line went out
// and its length.

#include "line_server.h"
#include "spotting_fixture.h"
#include "spots/spot_connection_kinds.h"
#include "support/category_log_capture.h"
#include "support/pty_peer.h"

#include <gtest/gtest.h>

using namespace spots_testing;
using testing_support::CategoryLogCapture;
using testing_support::waitUntil;

namespace {

const QString Secret = QStringLiteral("S3cretPw");

/// The operator types a line into the send box and presses Enter.
void typeLine(SpottingWindow& w, const QString& text)
{
    QTest::keyClicks(w.sendBox, text);
    QTest::keyClick(w.sendBox, Qt::Key_Return);
}

QString allLines(const CategoryLogCapture& log) { return log.lines().join(u'\n'); }

}  // namespace

TEST(PasswordLog, ATelnetClustersPasswordAndItsEchoNeverReachTheLog)
{
    CategoryLogCapture log("zqp.spots", QStringLiteral("zqp.*.debug=true"));
    // The program's own connections.
    SpottingFixture f(Connections::Program);
    f.writePackSpot(packSpot("Telnet", 0));
    SpottingWindow& w = f.openSpotting();
    LineServer server;
    w.telnetHostBox->setText(QStringLiteral("127.0.0.1"));
    w.telnetPortBox->setText(QString::number(server.port()));
    w.openPortButton->click();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(waitUntil([&] { return f.feed().connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));

    server.write("\xff\xfb\x01login: ");
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().endsWith(QStringLiteral("login: ")); }, 5000));
    typeLine(w, QStringLiteral("W1AW"));
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("W1AW\r\n"));
    EXPECT_TRUE(log.has(QStringLiteral("telnet sent \"W1AW\\r\\n\""))) << allLines(log).toStdString();

    // The prompt comes in two segments, in capitals.
    server.write("\r\nPass");
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().endsWith(QStringLiteral("Pass")); }, 5000));
    server.write("word: ");
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().endsWith(QStringLiteral("Password: ")); }, 5000));
    typeLine(w, Secret);
    EXPECT_EQ(server.readUntil("\r\n"), Secret.toLatin1() + "\r\n");
    // A careless cluster echoes it back.
    server.write(Secret.toLatin1() + "\r\nHello W1AW\r\n");
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().endsWith(QStringLiteral("Hello W1AW\r\n")); }, 5000));
    typeLine(w, QStringLiteral("SH/DX"));
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("SH/DX\r\n"));

    ASSERT_TRUE(waitUntil([&] { return log.has(QStringLiteral("SH/DX")); }, 5000));
    EXPECT_FALSE(allLines(log).contains(Secret)) << allLines(log).toStdString();
    EXPECT_TRUE(log.has(QStringLiteral("telnet sent 10 bytes, a line that answers a password prompt (not written)")))
        << allLines(log).toStdString();
    EXPECT_TRUE(log.has(QStringLiteral("********"))) << allLines(log).toStdString();
}

TEST(PasswordLog, ATncsEchoOfThePasswordIsMaskedToo)
{
    CategoryLogCapture log("zqp.spots", QStringLiteral("zqp.*.debug=true"));
    // A TNC connected to a cluster: it echoes each line it is sent, the
    // password too, before the cluster's answer.
    testing_support::PtyEmulator tnc([](testing_support::PtyEmulator& pty, const QByteArray& bytes) {
        pty.send(bytes + "\n");
    });
    ASSERT_TRUE(tnc.isOk());
    // The program's own connections.
    SpottingFixture f(Connections::Program);
    testing_support::pointSerialPortAt(1, tnc.devicePath());
    f.writePackSpot(packSpot("TNC", 1));
    SpottingWindow& w = f.openSpotting();
    ASSERT_TRUE(f.feed().connection(spots::ConnectionKind::Tnc).isOpen());

    tnc.send("\r\nGB7DJK passwd>\r\n");
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().contains(QStringLiteral("passwd>")); }, 5000));
    typeLine(w, Secret);
    ASSERT_TRUE(waitUntil([&] { return tnc.received().contains(Secret.toLatin1() + "\r"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return w.monitorText().count(Secret) == 1; }, 5000));
    tnc.send("Welcome W1AW\r\n");
    ASSERT_TRUE(waitUntil([&] { return log.has(QStringLiteral("Welcome W1AW")); }, 5000));

    EXPECT_FALSE(allLines(log).contains(Secret)) << allLines(log).toStdString();
    EXPECT_TRUE(log.has(QStringLiteral("TNC sent 9 bytes, a line that answers a password prompt (not written)")))
        << allLines(log).toStdString();
    EXPECT_TRUE(log.has(QStringLiteral("********"))) << allLines(log).toStdString();
}

// A telnet command inside the prompt word, or between the reads that bring
// it, splits "Password" on the wire only: the answer is hidden all the
// same. A cluster that shows everything in capitals echoes the password
// so, and the echo is masked in any letter case.
TEST(PasswordLog, APromptSplitByTelnetCommandsHidesTheAnswerAndAnEchoInCapitalsIsMasked)
{
    struct Case {
        const char* what;
        std::vector<QByteArray> reads;  ///< the cluster's prompt, read by read
    };
    const Case cases[] = {
        {"a plain prompt", {"Password: "}},
        {"IAC NOP inside the word", {"Pass\xff\xf1word: "}},
        {"IAC WILL ECHO cut over two reads", {"Pass\xff", "\xfb\x01word: "}},
        {"IAC WILL ECHO alone between two reads", {"Pass", "\xff\xfb\x01", "word: "}},
    };
    for (const Case& c : cases) {
        CategoryLogCapture log("zqp.spots", QStringLiteral("zqp.*.debug=true"));
        SpottingFixture f(Connections::Program);
        f.writePackSpot(packSpot("Telnet", 0));
        SpottingWindow& w = f.openSpotting();
        LineServer server;
        w.telnetHostBox->setText(QStringLiteral("127.0.0.1"));
        w.telnetPortBox->setText(QString::number(server.port()));
        w.openPortButton->click();
        ASSERT_TRUE(server.accept()) << c.what;
        ASSERT_TRUE(waitUntil([&] { return f.feed().connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));

        // Each read is taken before the next is sent, so that they come as
        // the reads they are.
        qsizetype reads = 0;
        for (const QByteArray& read : c.reads) {
            server.write(read);
            ++reads;
            ASSERT_TRUE(waitUntil([&] { return log.lines().filter(QStringLiteral("telnet received")).size() >= reads; },
                                  5000))
                << c.what;
        }
        ASSERT_TRUE(w.monitorText().endsWith(QStringLiteral("Password: "))) << c.what;
        typeLine(w, Secret);
        EXPECT_EQ(server.readUntil("\r\n"), Secret.toLatin1() + "\r\n") << c.what;
        server.write(Secret.toUpper().toLatin1() + "\r\nHello W1AW\r\n");
        ASSERT_TRUE(waitUntil([&] { return w.monitorText().endsWith(QStringLiteral("Hello W1AW\r\n")); }, 5000));
        typeLine(w, QStringLiteral("SH/DX"));
        EXPECT_EQ(server.readUntil("\r\n"), QByteArray("SH/DX\r\n")) << c.what;
        ASSERT_TRUE(waitUntil([&] { return log.has(QStringLiteral("SH/DX")); }, 5000)) << c.what;

        EXPECT_FALSE(allLines(log).contains(Secret, Qt::CaseInsensitive)) << c.what << "\n"
                                                                         << allLines(log).toStdString();
        EXPECT_TRUE(log.has(QStringLiteral("a line that answers a password prompt (not written)"))) << c.what;
        EXPECT_TRUE(log.has(QStringLiteral("********\\r\\nHello W1AW"))) << c.what << "\n"
                                                                       << allLines(log).toStdString();
    }
}
