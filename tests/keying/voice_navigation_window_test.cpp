// Voice navigation: prompts by name from the program folder, the level
// chosen in its window, and the "Call Only" preview that waits for "NavEn".

#include "voice_fixture.h"

#include "app/station_prefs.h"
#include "platform/settings_stream.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::PlaybackEvent;

namespace {

// Joins gtest with VoiceFixture, whose members (fx, services, played, lines and blind()) every
// test here drives.
class VoiceNavigationWindowTest : public ::testing::Test, public VoiceFixture {
protected:
    // Reduces each recorded playback to its file's base name, e.g. ".../NavEn.wav" to "NavEn", so
    // tests compare the order of prompts without folder paths.
    QStringList playedNames() const
    {
        QStringList names;
        for (const auto& e : played.played())
            names << QFileInfo(e.path).completeBaseName();
        return names;
    }
};

}  // namespace

TEST_F(VoiceNavigationWindowTest, PromptsPlayFromTheProgramFolderAndAMissingOneIsSkippedSilently)
{
    fx.copyShipped(QStringLiteral("County.wav"));
    // The name is looked up as County.wav in the program folder; it is there, so exactly one
    // playback is recorded, with that full path.
    services.playNavigationPrompt(QStringLiteral("County"));
    EXPECT_TRUE(blind().promptPlaying());
    // A single named prompt does not set the whole-prompt flag; only the Call Only preview's NavEn
    // does.
    EXPECT_FALSE(services.wholePromptPlaying());
    ASSERT_EQ(played.played().size(), 1u);
    EXPECT_EQ(played.played()[0].path, fx.path(QStringLiteral("County.wav")));

    services.playNavigationPrompt(QStringLiteral("SPC"));  // not there: cuts County off, plays nothing
    // The missing file still stops the prompt already playing, yet shows no message and beeps
    // nothing.
    EXPECT_FALSE(blind().promptPlaying());
    EXPECT_EQ(played.played().size(), 1u);
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    EXPECT_EQ(fx.fakes.beeper.count(), 0);
    // No PTT for the operator's own prompts.
    EXPECT_TRUE(lines.events().empty());
}

TEST_F(VoiceNavigationWindowTest, EscLeavesTheWindowAsDoneDoes)
{
    fx.copyShipped(QStringLiteral("NavEn.wav"));
    // Starting at 0 makes the later value 2 a visible change that Esc must keep.
    fx.state.prefs.VoiceNavLevel = 0;
    blind().showModeless();
    (void)QTest::qWaitForWindowActive(&blind());
    blind().levelAllFields->click();
    ASSERT_TRUE(blind().promptPlaying());
    // The key goes to the focused widget when there is one, so it travels the path a real keypress
    // takes.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &blind(), Qt::Key_Escape);
    EXPECT_FALSE(blind().isVisible());
    EXPECT_EQ(fx.state.prefs.VoiceNavLevel, 2);
    // Leaving by Esc writes the preferences file, as Done does.
    EXPECT_TRUE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
}

TEST_F(VoiceNavigationWindowTest, CallOnlyPlaysNavEnWholeThenCallAndNothingWaitsForIt)
{
    fx.copyShipped(QStringLiteral("NavEn.wav"));
    fx.copyShipped(QStringLiteral("Call.wav"));
    // Timestamps around the click measure how long its handler holds the window's thread.
    const std::int64_t clicked = platform::monotonicNs();
    blind().levelCallOnly->click();
    const std::int64_t returned = platform::monotonicNs();
    // The click returns while NavEn still plays, the window's thread free:
    // a wait for it would return only after its whole length.
    EXPECT_EQ(playedNames(), QStringList{QStringLiteral("NavEn")});
    EXPECT_TRUE(services.wholePromptPlaying());
    const std::int64_t navEnLength = played.played()[0].lengthNs;
    // Shorter than NavEn itself, so the handler cannot have waited for NavEn to finish.
    EXPECT_LT(returned - clicked, navEnLength);
    // Runs the event loop until Call is recorded too, for at most 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.played().size() == 2; }, 5000));
    EXPECT_EQ(playedNames(), (QStringList{QStringLiteral("NavEn"), QStringLiteral("Call")}));
    const auto p = played.played();
    // E.g. NavEn starting at 1.0 s and lasting 0.8 s ends at 1.8 s, so Call must start in [1.8 s,
    // 2.6 s).
    const std::int64_t navEnEnd = p[0].monotonicNs + p[0].lengthNs;
    // After NavEn's end, and for it: before another NavEn's length is over.
    EXPECT_GE(p[1].monotonicNs, navEnEnd);
    EXPECT_LT(p[1].monotonicNs - navEnEnd, navEnLength);
    EXPECT_TRUE(blind().promptPlaying());
    // Once Call plays, a prompt is playing but the whole-prompt flag is cleared.
    EXPECT_FALSE(services.wholePromptPlaying());

    // Without NavEn.wav, "Call" plays at once.
    QFile::remove(fx.path(QStringLiteral("NavEn.wav")));
    // Cleared so playedNames holds only what the second click plays.
    played.clear();
    const std::int64_t before = platform::monotonicNs();
    blind().levelCallOnly->click();
    EXPECT_EQ(playedNames(), QStringList{QStringLiteral("Call")});
    // No wait at all, where NavEn alone would hold it for its length.
    EXPECT_LT(platform::monotonicNs() - before, navEnLength);
}

TEST_F(VoiceNavigationWindowTest, TheWaitForNavEnIsBoundedByItsLength)
{
    fx.copyShipped(QStringLiteral("Call.wav"));
    // NavEn becomes 200 ms of silence, so the wait it imposes is known.
    writeBytes(fx.path(QStringLiteral("NavEn.wav")), silenceWave(200));
    blind().levelCallOnly->click();
    // The limit is the open file's length plus 500 ms: 700 ms for this file.
    EXPECT_EQ(blind().promptWaitLimitMs(), blind().wavPlayer.lengthMs() + 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.played().size() == 2; }, 5000));
    const auto p = played.played();
    const double waited = ms(p[1].monotonicNs - p[0].monotonicNs);
    EXPECT_GE(waited, 200.0);
    // Call starts no sooner than NavEn's 200 ms and within the 500 ms margin.
    EXPECT_LT(waited, 200.0 + 500.0);
}

TEST_F(VoiceNavigationWindowTest, OffAndAllDataFieldsAnnounceAndDoneStoresTheLevel)
{
    // Enabling a level announces NavEn; choosing Off announces NavDis.
    for (const char* name : {"NavEn", "NavDis"})
        fx.copyShipped(QLatin1String(name) + QStringLiteral(".wav"));
    fx.state.prefs.VoiceNavLevel = 0;
    blind().showModeless();
    blind().levelAllFields->click();
    blind().levelOff->click();
    // Each level click announces at once, before Done stores anything.
    EXPECT_EQ(playedNames(), (QStringList{QStringLiteral("NavEn"), QStringLiteral("NavDis")}));
    blind().levelAllFields->click();
    blind().doneButton->click();
    EXPECT_FALSE(blind().isVisible());
    EXPECT_EQ(fx.state.prefs.VoiceNavLevel, 2);

    // The preferences file holds the level too.
    app::AppState reread(fx.services);
    reread.folders = fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.VoiceNavLevel, 2);
}

TEST_F(VoiceNavigationWindowTest, ClosingWithoutDoneKeepsTheLevelAndTheWindowShowsIt)
{
    fx.state.prefs.VoiceNavLevel = 1;
    blind().showModeless();
    EXPECT_TRUE(blind().levelCallOnly->isChecked());
    // Setting the radio button from the stored level plays no announcement.
    EXPECT_TRUE(played.played().empty());  // loading announces nothing
    EXPECT_TRUE(blind().folderLabel->text().endsWith(QDir::toNativeSeparators(fx.state.folders.ProgramFolder)));
    EXPECT_TRUE(blind().folderLabel->text().startsWith(
        QStringLiteral("Put the audio wave files in this program's working directory: ")));

    blind().levelOff->click();
    blind().close();
    // Close without Done leaves the stored level at 1 even though Off was clicked.
    EXPECT_EQ(fx.state.prefs.VoiceNavLevel, 1);
    // Nor is the preferences file written.
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
    blind().showModeless();
    // Reopening shows the stored level again, not the Off clicked before closing.
    EXPECT_TRUE(blind().levelCallOnly->isChecked());
}
