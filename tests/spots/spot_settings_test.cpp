/*
 * Checks that formatSpotSettings and readSpotSettings round-trip the fourteen PackSpot.txt values.
 * Reading fills a SpotSettings and returns a SettingsFileReading whose counts, whole(),
 * gaveValue() and problemText() say how much of the file was used. A file that is cut short, or
 * that holds values a setting cannot take, still gives every readable value.
 */
#include "spots/spot_settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace spots;

TEST(SpotSettingsFile, WritesFourteenLinesAndReadsThemBack)
{
    SpotSettings s;
    s.Baud = QStringLiteral("9600");
    s.Parity = QStringLiteral("N");
    s.DataBits = QStringLiteral("8");
    s.StopBits = QStringLiteral("1");
    s.Port = 3;
    s.Power = QStringLiteral("R");
    s.ConnectionType = QStringLiteral("telnet");
    s.ConvertToHex = 1;
    s.Handshaking = 3;
    s.ListDxOnly = 1;
    s.ListDisplay = true;
    s.TncCommandHex = QStringLiteral("03");
    s.TelnetPort = QStringLiteral("7300");
    s.TelnetHost = QStringLiteral("dxc.example.org");
    const QByteArray bytes = formatSpotSettings(s);
    // Text values are quoted, numbers are bare, and the bool is written as #TRUE#. Each value ends
    // with CRLF, in a fixed order from Baud to TelnetHost.
    EXPECT_EQ(bytes, QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n3\r\n\"R\"\r\n\"telnet\"\r\n1\r\n3\r\n1\r\n"
                                "#TRUE#\r\n\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n"));
    SpotSettings back;
    const platform::SettingsFileReading reading = readSpotSettings(bytes, back);
    ASSERT_TRUE(reading.whole());
    EXPECT_TRUE(reading.problemText().isEmpty());
    EXPECT_EQ(back.ConnectionType, QStringLiteral("telnet"));
    EXPECT_EQ(back.Port, 3);
    EXPECT_EQ(back.Handshaking, 3);
    EXPECT_TRUE(back.ListDisplay);
    EXPECT_EQ(back.TelnetHost, QStringLiteral("dxc.example.org"));
    // Formatting what was read gives the same bytes again, so no setting changes in a
    // write-then-read cycle.
    EXPECT_EQ(formatSpotSettings(back), bytes);
}

TEST(SpotSettingsFile, AShortOrDamagedFileKeepsWhatItCouldRead)
{
    // Cut short after the type: the serial values, the port and the type
    // are read; the values after them keep their defaults.
    SpotSettings cut;
    platform::SettingsFileReading reading =
        readSpotSettings("\"4800\"\r\n\"E\"\r\n\"7\"\r\n\"2\"\r\n3\r\n\"R\"\r\n\"TNC\"\r\n", cut);
    EXPECT_FALSE(reading.whole());
    // found counts the values present: here the seven from Baud through ConnectionType.
    EXPECT_EQ(reading.found, 7);
    EXPECT_EQ(cut.Baud, QStringLiteral("4800"));
    EXPECT_EQ(cut.Parity, QStringLiteral("E"));
    EXPECT_EQ(cut.DataBits, QStringLiteral("7"));
    EXPECT_EQ(cut.StopBits, QStringLiteral("2"));
    EXPECT_EQ(cut.Port, 3);
    EXPECT_EQ(cut.Power, QStringLiteral("R"));
    EXPECT_EQ(cut.ConnectionType, QStringLiteral("TNC"));
    // gaveValue counts from 1: value 7 is ConnectionType, and value 8 is absent.
    EXPECT_TRUE(reading.gaveValue(7));
    EXPECT_FALSE(reading.gaveValue(8));
    EXPECT_EQ(reading.problemText(),
              QStringLiteral("PackSpot.txt ends after 7 of its 14 values; the others keep their defaults."));

    // A port above a byte's range, and text where the handshaking belongs:
    // each is passed over alone, and the values after it are read.
    SpotSettings bad;
    // Port is zeroed first, so the check that it is still 0 shows the rejected 300 left it
    // untouched.
    bad.Port = 0;
    reading = readSpotSettings("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n300\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n"
                               "\"one\"\r\n0\r\n#TRUE#\r\n\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n",
                               bad);
    EXPECT_FALSE(reading.whole());
    EXPECT_EQ(reading.found, 14);
    EXPECT_EQ(reading.taken, 12);
    EXPECT_FALSE(reading.gaveValue(5));
    EXPECT_FALSE(reading.gaveValue(9));
    EXPECT_EQ(bad.Port, 0);
    EXPECT_EQ(bad.Handshaking, 0);
    EXPECT_EQ(bad.Baud, QStringLiteral("9600"));
    EXPECT_EQ(bad.ConnectionType, QStringLiteral("Telnet"));
    EXPECT_TRUE(bad.ListDisplay);
    EXPECT_EQ(bad.TelnetHost, QStringLiteral("dxc.example.org"));
    EXPECT_EQ(reading.problemText(),
              QStringLiteral("PackSpot.txt, line 5: \"300\" is not a value that setting can hold; it was passed over.\n"
                             "PackSpot.txt, line 9: \"one\" is not a value that setting can hold; it was passed over."));

    SpotSettings none;
    // Empty input finds nothing and is not whole; the settings keep their defaults.
    reading = readSpotSettings(QByteArray(), none);
    EXPECT_EQ(reading.found, 0);
    EXPECT_FALSE(reading.whole());
}
