#include "app/app_state.h"
#include "platform/settings_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {
app::StationPrefs samplePrefs()
{
    app::StationPrefs p;
    p.MyCall = QStringLiteral("K6XYZ");
    p.MySPC = QStringLiteral("CA");
    p.MyCountry = QStringLiteral("USA");
    p.MyArrlSection = QStringLiteral("SV");
    p.MyName = QStringLiteral("Pat, Jr");  // a comma survives because it is quoted
    p.MyCounty = QStringLiteral("San Diego");
    p.CurrentMode = QStringLiteral("CW");
    p.CurrentBand = QStringLiteral("20");
    p.UtcOffsetHours = 7.5f;
    p.MyLongitude = 117.25f;
    p.MyLatitude = 32.75f;
    p.MyContinent = QStringLiteral("NA");
    p.FormSizePercent = 100;
    p.WorkedMultColor = 255;
    p.RemainingMultColor = -1;
    p.BankedOpSeconds = 3600.5f;
    p.PartyState = QStringLiteral("CA");
    p.OutOfStateFlag = 1;
    p.VoiceNavLevel = 2;
    p.RigType = QStringLiteral("None");
    p.TaskbarDisplay = 1;
    return p;
}
}  // namespace

TEST(StationPrefsFile, WritesTwentyFiveLinesAndReadsThemBack)
{
    const app::StationPrefs p = samplePrefs();
    const QByteArray bytes = app::formatStationPrefs(p);
    EXPECT_EQ(bytes.count("\r\n"), 25);
    EXPECT_TRUE(bytes.startsWith("\"K6XYZ\"\r\n\"CA\"\r\n\"USA\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n7.5\r\n117.25\r\n32.75\r\n\"NA\"\r\n100\r\n255\r\n-1\r\n3600.5\r\n"));

    platform::SettingsReader r(bytes);
    app::StationPrefs back;
    const app::StationPrefsReading reading = app::readStationPrefs(r, back);
    EXPECT_TRUE(reading.whole());
    EXPECT_TRUE(reading.problemText().isEmpty());
    EXPECT_EQ(back, p);
}

TEST(StationPrefsFile, AShortFileStopsWhereItEnds)
{
    QByteArray bytes = app::formatStationPrefs(samplePrefs());
    const QByteArray shortFile = bytes.left(bytes.lastIndexOf("0\r\n"));  // drop line 25
    platform::SettingsReader shortReader(shortFile);
    app::StationPrefs p;
    p.ListPreviousFlag = 1;
    const app::StationPrefsReading reading = app::readStationPrefs(shortReader, p);
    EXPECT_EQ(reading.taken, 24);
    EXPECT_EQ(reading.found, 24);
    EXPECT_EQ(p.TaskbarDisplay, 1);
    EXPECT_EQ(p.ListPreviousFlag, 1);  // not read: keeps its value
    EXPECT_EQ(reading.problemText(),
              QStringLiteral("QSOpref.txt ends after 24 of its 25 values; the others keep their defaults."));
}

// One value that does not convert, or lies beyond what its preference
// holds, costs that preference alone: it keeps what it held and every value
// after it is read.
TEST(StationPrefsFile, ABadValueIsPassedOverAndTheRestAreRead)
{
    struct Case {
        const char* good;  ///< the value as written, with the line ends around it
        const char* bad;
        int line;
    };
    const Case cases[] = {
        {"\r\n7.5\r\n", "\r\nabc\r\n", 11},       // no number
        {"\r\n7.5\r\n", "\r\n-24.5\r\n", 11},     // beyond a day from UTC
        {"\r\n7.5\r\n", "\r\n2e14\r\n", 11},
        {"\r\n117.25\r\n", "\r\ninf\r\n", 12},    // what forty pasted digits once wrote
        {"\r\n117.25\r\n", "\r\n180.5\r\n", 12},  // beyond a longitude
        {"\r\n32.75\r\n", "\r\n-90.01\r\n", 13},  // beyond a latitude
        {"\r\n100\r\n", "\r\n300\r\n", 15},       // no byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        QByteArray bytes = app::formatStationPrefs(samplePrefs());
        ASSERT_TRUE(bytes.contains(c.good));
        bytes.replace(c.good, c.bad);
        platform::SettingsReader r(bytes);
        app::StationPrefs p;
        const app::StationPrefsReading reading = app::readStationPrefs(r, p);
        EXPECT_EQ(reading.found, 25);
        EXPECT_EQ(reading.taken, 24);
        ASSERT_EQ(reading.refused.size(), 1u);
        EXPECT_EQ(reading.refused[0].line, c.line);
        // The values after it are all there.
        EXPECT_EQ(p.MyContinent, QStringLiteral("NA"));
        EXPECT_EQ(p.RigType, QStringLiteral("None"));
        EXPECT_EQ(p.TaskbarDisplay, 1);
        const QString bad = QString::fromLatin1(c.bad).trimmed();
        EXPECT_EQ(reading.problemText(), QStringLiteral("QSOpref.txt, line %1: \"%2\" is not a value that preference "
                                                        "can hold; it was passed over.")
                                             .arg(c.line)
                                             .arg(bad));
    }
    for (const char* edge : {"24", "-24", "-9.5"}) {
        QByteArray bytes = app::formatStationPrefs(samplePrefs());
        bytes.replace("\r\n7.5\r\n", QByteArray("\r\n") + edge + "\r\n");
        platform::SettingsReader r(bytes);
        app::StationPrefs p;
        EXPECT_TRUE(app::readStationPrefs(r, p).whole()) << edge;
    }
}

TEST(StationPrefsFile, SaveQSOPrefWritesSafelyAndReportsAFailureOnce)
{
    ProgramFolderFixture fx;
    fx.state.prefs = samplePrefs();
    fx.state.prefs.MyCall = QStringLiteral("K6\"XYZ");  // a typed quote never reaches the file
    ASSERT_TRUE(app::saveQSOPref(fx.state));
    EXPECT_TRUE(readBytes(fx.path(QStringLiteral("QSOpref.txt"))).startsWith("\"K6XYZ\"\r\n"));
    ASSERT_TRUE(app::readQSOPref(fx.state));

    // The program folder turns into something that cannot hold the file.
    fx.state.folders.ProgramFolder = fx.path(QStringLiteral("missing/folder"));
    EXPECT_FALSE(app::saveQSOPref(fx.state));
    EXPECT_FALSE(app::saveQSOPref(fx.state));
    EXPECT_EQ(fx.fakes.prompt.countShownWithTitle(QStringLiteral("File Error")), 1);
}

