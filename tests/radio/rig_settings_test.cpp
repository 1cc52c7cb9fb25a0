/*
 * Round-trips the rig settings file through formatRigSettings and readRigSettings, checking the
 * exact bytes written and that a bad value on reading costs only its own line.
 */
#include "radio/rig_settings.h"

#include <gtest/gtest.h>

using namespace radio;

TEST(RigSettingsFile, WritesFourteenLines)
{
    RigSettings s;
    // fixedWidth pads "4800" to five characters, so the file's first value is "4800 " with a
    // trailing blank.
    s.Baud = fixedWidth(QStringLiteral("4800"), 5);
    s.StopBits = QStringLiteral("2");
    s.FrequencyQuery = QStringLiteral("FA;");
    s.ModeQuery = QStringLiteral("MD;");
    s.PortSettings = QStringLiteral("4800,N,8,2");
    s.Port = 3;
    s.RigType = QStringLiteral("Kenwood");
    // Text values are quoted, numbers bare, every line ends in CR LF, and the mode query comes
    // before the frequency query.
    EXPECT_EQ(formatRigSettings(s),
              QByteArray("\"4800 \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"4800,N,8,2\"\r\n3\r\n"
                         "\"N\"\r\n\"M\"\r\n\"Kenwood\"\r\n0\r\n1\r\n1\r\n"));
}

TEST(RigSettingsFile, ReadsBackAndPassesOverABadValueAlone)
{
    RigSettings written;
    written.Baud = QStringLiteral("14400");
    written.Parity = QStringLiteral("E");
    written.ModeQuery = QStringLiteral("FE FE 64 E0 04 FD");
    written.RigType = QStringLiteral("Icom");
    written.ModeBy = 3;
    RigSettings read;
    platform::SettingsFileReading reading = readRigSettings(formatRigSettings(written), read);
    EXPECT_TRUE(reading.whole());
    EXPECT_EQ(read.Baud, "14400");
    EXPECT_EQ(read.Parity, "E");
    EXPECT_EQ(read.ModeQuery, "FE FE 64 E0 04 FD");
    EXPECT_EQ(read.RigType, "Icom");
    EXPECT_EQ(read.ModeBy, 3);

    // Fixed widths are cut or filled.
    RigSettings cut;
    // With only two lines, found and taken are both 2 and the fields after them keep their
    // defaults.
    reading = readRigSettings("\"96\"\r\n\"None\"\r\n", cut);
    EXPECT_EQ(reading.found, 2);
    EXPECT_EQ(reading.taken, 2);
    EXPECT_EQ(cut.Baud, "96   ");
    EXPECT_EQ(cut.Parity, "N");

    // A port that is no number is passed over; the values after it are read.
    RigSettings bad;
    const QByteArray text = "\"4800 \"\r\n\"N\"\r\n\"8\"\r\n\"2\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"4800,N,8,2\"\r\n"
                            "COM3\r\n\"R\"\r\n\"F\"\r\n\"Kenwood\"\r\n0\r\n\"yes\"\r\n2\r\n";
    reading = readRigSettings(text, bad);
    EXPECT_EQ(reading.found, 14);
    EXPECT_EQ(reading.taken, 12);
    EXPECT_FALSE(reading.gaveValue(8));
    EXPECT_FALSE(reading.gaveValue(13));
    EXPECT_TRUE(reading.gaveValue(11));
    EXPECT_EQ(bad.FrequencyQuery, "FA;");
    // The refused "COM3" leaves Port at its default of 1, just as "yes" leaves UseFrequency at 1.
    EXPECT_EQ(bad.Port, 1);
    EXPECT_EQ(bad.Power, "R");
    EXPECT_EQ(bad.RigType, "Kenwood");
    EXPECT_EQ(bad.UseFrequency, 1);
    EXPECT_EQ(bad.ModeBy, 2);
    EXPECT_EQ(reading.problemText(),
              "RigCntrl.txt, line 8: \"COM3\" is not a value that setting can hold; it was passed over.\n"
              "RigCntrl.txt, line 13: \"yes\" is not a value that setting can hold; it was passed over.");
}
