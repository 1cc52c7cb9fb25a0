// The telnet connection against a line server on 127.0.0.1 that writes as
// clusters do: negotiation first, a login prompt without a line end,
// several lines in one segment, a line split over two, and a close from the
// far side.

#include "line_server.h"
#include "spotting_fixture.h"
#include "spots/spot_connection_kinds.h"
#include "support/pty_peer.h"

#include <QClipboard>
#include <gtest/gtest.h>

using namespace spots_testing;
using testing_support::waitUntil;

namespace {

struct TelnetFixture : SpottingFixture {
    TelnetFixture() : SpottingFixture(Connections::Program)
    {
        writePackSpot(packSpot("Telnet", 0));
        w = &openSpotting();
    }
    void openTo(const QString& host, int port)
    {
        w->telnetHostBox->setText(host);
        w->telnetPortBox->setText(QString::number(port));
        w->openPortButton->click();
    }
    int rows() { return main().txtDX->model()->rowCount(); }
    SpottingWindow* w = nullptr;
};

QByteArray line(const char* kHz, const char* call)
{
    return clusterLine(QStringLiteral("W3LPL"), QString::fromLatin1(kHz), QString::fromLatin1(call)).toLatin1()
           + "\r\n";
}

}  // namespace

TEST(TelnetConnection, LogsInAndTakesWholeLinesAsTheClusterWritesThem)
{
    TelnetFixture f;
    LineServer server;
    f.openTo(QStringLiteral("127.0.0.1"), server.port());
    EXPECT_EQ(f.w->monitorText(),
              QStringLiteral("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(server.port()));
    EXPECT_TRUE(f.feed().polling());
    ASSERT_TRUE(server.accept());

    // Negotiation and a prompt without a line end: the prompt shows, the
    // negotiation bytes do not.
    server.write("\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18login: ");
    ASSERT_TRUE(waitUntil([&] { return f.w->monitorText().endsWith(QStringLiteral("login: ")); }, 5000));
    EXPECT_FALSE(f.w->monitorText().contains(QChar(0xff)));

    QTest::keyClicks(f.w->sendBox, QStringLiteral("W1AW"));
    QTest::keyClick(f.w->sendBox, Qt::Key_Return);
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("W1AW\r\n"));
    EXPECT_TRUE(f.w->sendBox->text().isEmpty());

    // Three spots in one segment behind a greeting, a fourth split in two,
    // then one repeated: every whole line counts, telnet has no repeat test.
    const QByteArray split = line("7012.5", "VK2AB");
    server.write("Hello W1AW\r\n" + line("14025.0", "JA1ABC") + line("21074.0", "ZS6ABC") + line("3525.0", "OH2BH")
                 + split.left(30));
    ASSERT_TRUE(waitUntil([&] { return f.rows() == 3; }, 5000));
    server.write(split.mid(30) + line("14025.0", "JA1ABC"));
    ASSERT_TRUE(waitUntil([&] { return f.rows() == 5; }, 5000));
    const spots::SpotStore& store = f.spots->display.store();
    EXPECT_EQ(store.slot(48).SpotCall, QStringLiteral("VK2AB"));
    EXPECT_FLOAT_EQ(store.slot(48).SpotFrequency, 7.0125f);
    EXPECT_EQ(store.slot(49).SpotCall, QStringLiteral("JA1ABC"));
    EXPECT_EQ(f.w->monitorText().count(QStringLiteral("VK2AB")), 1);

    // With List DX Only ticked, only the spot lines reach the monitor.
    f.w->listDxOnlyCheck->setChecked(true);
    f.feed().replaceMonitor(QString());
    server.write("chatter\r\n" + line("28495.0", "PY2AA"));
    ASSERT_TRUE(waitUntil([&] { return f.rows() == 6; }, 5000));
    EXPECT_EQ(f.w->monitorText(), QString::fromLatin1(line("28495.0", "PY2AA")));
}

// What a cluster sends that is no text reaches neither the monitor nor the
// spot list: DXSpider rings the bell at the end of a spot line (BEL BEL
// before the line end), which showed in the list's "From" column; a telnet
// server puts NUL after a bare CR. Every line end, and every such
// character, through the spot list's columns.
TEST(TelnetConnection, WhatIsNoTextReachesNeitherTheMonitorNorTheSpotListsColumns)
{
    struct Case {
        const char* name;
        QByteArray before;  ///< ahead of the line
        const char* comment;
        QByteArray end;
    };
    const Case cases[] = {
        {"CR LF", "", "CQ TEST", "\r\n"},
        {"LF", "", "CQ TEST", "\n"},
        {"CR", "", "CQ TEST", "\r"},
        {"CR NUL", "", "CQ TEST", QByteArray("\r\0", 2)},
        {"BEL BEL CR LF", "", "CQ TEST", "\a\a\r\n"},
        {"BEL BEL LF", "", "CQ TEST", "\a\a\n"},
        {"VT FF ESC DEL NEL CR LF", "", "CQ TEST", "\x0b\x0c\x1b\x7f\x85\r\n"},
        {"a tab in the comment", "", "CQ\tTEST", "\r\n"},
        {"BEL BEL ahead of the line", "\a\a", "CQ TEST", "\r\n"},
    };
    TelnetFixture f;
    LineServer server;
    f.openTo(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(server.accept());
    const QAbstractItemModel& list = *f.main().txtDX->model();
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString call = QStringLiteral("JA1A") + QChar(u'A' + sent);
        server.write(c.before
                     + clusterLine(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), call,
                                   QString::fromLatin1(c.comment))
                           .toLatin1()
                     + c.end);
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return f.rows() == sent; }, 5000));
        const QStringList columns = {call, QStringLiteral("14.025"), QStringLiteral("Japan"), QString(),
                                     QStringLiteral("de W3LPL:  CQ TEST"), QString(), QStringLiteral("1804"),
                                     QString()};
        for (int column = 0; column < columns.size(); ++column)
            EXPECT_EQ(list.index(0, column).data().toString(), columns.at(column)) << "column " << column;
    }
    for (const QChar ch : f.w->monitorText()) {
        const char16_t u = ch.unicode();
        EXPECT_TRUE(u == u'\r' || u == u'\n' || (u >= 0x20 && u != 0x7F && (u < 0x80 || u >= 0xA0)))
            << "a character " << int(u) << " in the monitor";
    }
}

TEST(TelnetConnection, ARemoteCloseIsReportedAndTheWindowCanConnectAgain)
{
    TelnetFixture f;
    LineServer server;
    f.openTo(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(server.accept());
    server.write("Bye\r\n");
    server.m_peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return !f.w->listening(); }, 5000));
    EXPECT_TRUE(f.w->monitorText().endsWith(
        QStringLiteral("Bye\r\nERROR: The connection is reset by remote side.!\r\n\r\n** Port Closed **")));
    EXPECT_FALSE(f.feed().polling());
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);

    // Typing now starts a new connection and says the text could not go.
    QTest::keyClicks(f.w->sendBox, QStringLiteral("SH/DX"));
    QTest::keyClick(f.w->sendBox, Qt::Key_Return);
    EXPECT_TRUE(f.w->listening());
    EXPECT_TRUE(f.w->monitorText().endsWith(
        QStringLiteral("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n")));
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(waitUntil([&] { return f.feed().connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));
    QTest::keyClick(f.w->sendBox, Qt::Key_Return);  // an empty line goes as a lone CR LF
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("\r\n"));
}

TEST(TelnetConnection, RefusedUnresolvableAndUnusableAddressesEachEndAsThePartSays)
{
    TelnetFixture f;
    int closedPort = 0;
    {
        LineServer gone;
        closedPort = gone.port();
    }
    f.openTo(QStringLiteral("127.0.0.1"), closedPort);
    ASSERT_TRUE(waitUntil([&] { return !f.w->listening(); }, 5000));
    EXPECT_TRUE(f.w->monitorText().endsWith(QStringLiteral(
        "\r\n\r\nERROR: Connection is forcefully rejected.\r\n\r\n** Port Closed **")));
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);

    // A name that cannot be a host fails at once as host not found.
    f.openTo(QStringLiteral("no such host!"), 7300);
    ASSERT_TRUE(waitUntil([&] { return !f.w->listening(); }, 10000));
    EXPECT_TRUE(f.w->monitorText().contains(QStringLiteral("ERROR: Authoritative answer: Host not found.")));

    // A port that is no whole number starts nothing and says nothing.
    f.w->telnetHostBox->setText(QStringLiteral("127.0.0.1"));
    f.w->telnetPortBox->setText(QStringLiteral("73x"));
    f.w->openPortButton->click();
    EXPECT_EQ(f.w->monitorText(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    EXPECT_FALSE(f.feed().polling());
    EXPECT_TRUE(f.w->listening());
}

TEST(TelnetConnection, BlocksFedToThePipelineAreCutIntoLines)
{
    SpottingFixture f;
    f.writePackSpot(packSpot("Telnet", 0, true));
    SpottingWindow& w = f.openSpotting();
    w.doneButton->click();
    const QString spot = QString::fromLatin1(line("7012.5", "VK2AB"));
    f.feed().receiveTelnetBlock(spot);
    f.feed().receiveTelnetBlock(spot);
    // Behind a left-over line end the spot is still a line of its own.
    f.feed().receiveTelnetBlock(QStringLiteral("\r\n") + spot);
    // A line that begins with a blank is no spot.
    f.feed().receiveTelnetBlock(QStringLiteral(" ") + spot);
    EXPECT_EQ(f.main().txtDX->model()->rowCount(), 3);
    EXPECT_EQ(f.main().txtDX->model()->index(0, 1).data().toString(), QStringLiteral("7.0125"));
    EXPECT_EQ(w.monitorText().count(QStringLiteral("VK2AB")), 4);

    // A prompt has no line end, so the spot that follows is glued to it:
    // the spot is cut where "DX de" begins, and the prompt stays in the
    // monitor while "List DX Only" is unticked.
    const spots::SpotStore& store = f.spots->display.store();
    f.feed().receiveTelnetBlock(QStringLiteral("login: "));
    f.feed().receiveTelnetBlock(QString::fromLatin1(line("14025.0", "JA1ABC")));
    EXPECT_EQ(store.slot(49).SpotCall, QStringLiteral("JA1ABC"));
    EXPECT_FLOAT_EQ(store.slot(49).SpotFrequency, 14.025f);
    EXPECT_TRUE(w.monitorText().endsWith(QString::fromLatin1(line("14025.0", "JA1ABC"))));
    w.listDxOnlyCheck->setChecked(false);
    f.feed().receiveTelnetBlock(QStringLiteral("W1AW de NODE 10-Dec-2026 2359Z >") + QString::fromLatin1(line("21074.0", "ZS6ABC")));
    EXPECT_EQ(store.slot(49).SpotCall, QStringLiteral("ZS6ABC"));
    EXPECT_FLOAT_EQ(store.slot(49).SpotFrequency, 21.074f);
    EXPECT_TRUE(w.monitorText().endsWith(QStringLiteral("2359Z >") + QString::fromLatin1(line("21074.0", "ZS6ABC"))));
    EXPECT_EQ(f.main().txtDX->model()->rowCount(), 5);
}

namespace {

// The ways an operator pastes into a text box of the window: each puts text
// on the clipboard it reads (the primary selection for the middle button)
// and pastes it at the end of the box.
struct PasteWay {
    const char* name;
    void (*paste)(QLineEdit* box, const QString& text);
};

const PasteWay PasteWays[] = {
    {"Ctrl+V",
     [](QLineEdit* box, const QString& text) {
         QApplication::clipboard()->setText(text);
         box->setFocus();
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert",
     [](QLineEdit* box, const QString& text) {
         QApplication::clipboard()->setText(text);
         box->setFocus();
         QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"middle click",
     [](QLineEdit* box, const QString& text) {
         QClipboard* clipboard = QApplication::clipboard();
         if (!clipboard->supportsSelection()) {
             // A platform without a primary selection (offscreen): the box
             // inserts it at the caret as its middle-button release does.
             box->setCursorPosition(static_cast<int>(box->text().size()));
             box->insert(text);
             return;
         }
         clipboard->setText(text, QClipboard::Selection);
         QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 2, box->height() / 2));
     }},
};

}  // namespace

// What typing can put into the send box is what a paste leaves there: a
// pasted line break or control character never reaches the cluster, and one
// Enter sends one line.
TEST(TelnetConnection, APasteInTheSendBoxSendsWhatTypingItWould)
{
    TelnetFixture f;
    LineServer server;
    f.openTo(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(waitUntil([&] { return f.feed().connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));
    for (const PasteWay& way : PasteWays) {
        SCOPED_TRACE(way.name);
        way.paste(f.w->sendBox, QStringLiteral("sh/dx\r\nab\tc"));
        EXPECT_EQ(f.w->sendBox->text(), QStringLiteral("sh/dxabc"));
        QTest::keyClick(f.w->sendBox, Qt::Key_Return);
        EXPECT_EQ(server.readUntil("\r\n"), QByteArray("sh/dxabc\r\n"));

        way.paste(f.w->sendBox, QStringLiteral("\x01\x1b\x7f\r\n"));
        EXPECT_TRUE(f.w->sendBox->text().isEmpty());
        QTest::keyClick(f.w->sendBox, Qt::Key_Return);
        EXPECT_EQ(server.readUntil("\r\n"), QByteArray("\r\n"));
    }
}

// The host and port boxes likewise: the host connected to is the one typing
// gives, and PackSpot.txt keeps what the boxes show (no line break, nothing
// outside its 8-bit code page).
TEST(TelnetConnection, APastedHostKeepsWhatTypingItWould)
{
    TelnetFixture f;
    LineServer server;
    for (const PasteWay& way : PasteWays) {
        SCOPED_TRACE(way.name);
        f.w->closePortButton->click();
        f.w->telnetHostBox->setText(QString());
        way.paste(f.w->telnetHostBox, QStringLiteral("127.0.0.1\r\n"));
        EXPECT_EQ(f.w->telnetHostBox->text(), QStringLiteral("127.0.0.1"));
        f.w->telnetPortBox->setText(QString());
        way.paste(f.w->telnetPortBox, QStringLiteral("\u05D0") + QString::number(server.port()) + QStringLiteral("\r\n"));
        EXPECT_EQ(f.w->telnetPortBox->text(), QString::number(server.port()));
        f.w->openPortButton->click();
        EXPECT_EQ(f.w->monitorText(),
                  QStringLiteral("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(server.port()));
        ASSERT_TRUE(server.accept());
    }
}

// The line just sent is gone from the send box for good: Ctrl+Z cannot
// bring it back for Enter to send it a second time.
TEST(TelnetConnection, CtrlZAfterEnterLeavesTheSendBoxEmpty)
{
    TelnetFixture f;
    LineServer server;
    f.openTo(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(waitUntil([&] { return f.feed().connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));
    QTest::keyClicks(f.w->sendBox, QStringLiteral("DX 14025.0 JA1ABC"));
    QTest::keyClick(f.w->sendBox, Qt::Key_Return);
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("DX 14025.0 JA1ABC\r\n"));
    QTest::keyClick(f.w->sendBox, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f.w->sendBox->text().isEmpty());
    QTest::keyClick(f.w->sendBox, Qt::Key_Return);
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("\r\n"));

    // Undo within a line being typed still works.
    QTest::keyClicks(f.w->sendBox, QStringLiteral("sh/dx"));
    QTest::keyClick(f.w->sendBox, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f.w->sendBox->text().isEmpty());
    QTest::keyClick(f.w->sendBox, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.w->sendBox->text(), QStringLiteral("sh/dx"));
}
