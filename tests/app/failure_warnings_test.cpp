// Every failure of start-up, setup and the main windows that the operator
// is shown in a box is also one warning line of the diagnostics, in the
// category of the part that failed, written without any setting: what the
// README's "Reporting a rig or cluster problem" promises for whatever
// fails. Where the box's own words are the warning, the line is its title
// and its text.

#include "app/multiplier_colours.h"
#include "app/startup_window.h"
#include "app/station_setup_window.h"
#include "app/user_folders.h"
#include "main_window_fixture.h"
#include "support/category_log_capture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace testing_support;

namespace {

using Boxes = std::vector<platform::ScriptedPrompt::Shown>;

// Makes only the home folder on disk and names the three folders in the order the environment
// takes them: home, appdata (not created here) and the fixture folder itself, given as fx.path of
// an empty string.
app::UserFolderEnvironment profileIn(const ProgramFolderFixture& fx)
{
    QDir().mkpath(fx.path(QStringLiteral("home")));
    return {fx.path(QStringLiteral("home")), fx.path(QStringLiteral("appdata")), fx.path(QString())};
}

/// The box's title and text as its warning line has them.
QString lineOf(const platform::ScriptedPrompt::Shown& box)
{
    // Trims the title, drops one trailing period and joins it to the text with ": ", each line
    // break in the text turned into a space; a title "File Error." over "a\nb" gives "File Error:
    // a b".
    QString title = box.title.trimmed();
    if (title.endsWith(u'.'))
        title.chop(1);
    return title + QStringLiteral(": ") + QString(box.text).replace(u'\n', u' ');
}

}  // namespace

TEST(FailureWarnings, EveryFailureBoxIsAlsoOneWarningLineOfItsCategory)
{
    // One failure scenario: what names it in failure messages, category is the logging category
    // captured around it, and fail runs it in its own fixture and returns only the boxes that
    // count for it.
    struct Case {
        const char* what;
        const char* category;
        std::function<Boxes()> fail;
        bool boxWords;  ///< the line is the box's title and text
    };
    const Case cases[] = {
        {"a folder that cannot be made", "zqp.app",
         [] {
             ProgramFolderFixture fx;
             // The path lies under a folder "no" that this case does not make.
             app::createFolder(fx.path(QStringLiteral("no/parent")), 1, fx.fakes.prompt);
             return fx.fakes.prompt.shown();
         },
         true},
        {"a folder without a path", "zqp.app",
         [] {
             ProgramFolderFixture fx;
             // An empty QString as the path.
             app::createFolder(QString(), 0, fx.fakes.prompt);
             return fx.fakes.prompt.shown();
         },
         true},
        {"a window that cannot be scaled to the screen", "zqp.app",
         [] {
             ProgramFolderFixture fx;
             // The fake screen is given values far outside any real range, so onLoad cannot scale
             // the window and shows a box.
             fx.fakes.screen.set({1e300, 7200, {}, {}});
             MultiplierColoursWindow window(fx.state);
             window.onLoad();
             return fx.fakes.prompt.shown();
         },
         true},
        {"a splash picture and a registry file that are pipes", "zqp.app",
         [] {
             ProgramFolderFixture fx;
             // Copies three shipped data files into the fixture folder before start-up runs.
             for (const char* name : {"QSOpref.txt", "states.txt", "wave2.txt"})
                 fx.copyShipped(QString::fromLatin1(name));
             const auto env = profileIn(fx);
             const QString shared = fx.path(QStringLiteral("home/My Documents/Ostrel Software/Shared"));
             QDir().mkpath(shared);
             // The splash picture and the registry file are both made named pipes with mkfifo
             // (mode 0600), so neither is a regular file.
             const QString registryPath = fx.path(QStringLiteral("registry.ini"));
             ::mkfifo(QFile::encodeName(shared + QStringLiteral("/splash.jpg")).constData(), 0600);
             ::mkfifo(QFile::encodeName(registryPath).constData(), 0600);
             // The Registry, Services and AppState are built here on the pipe path rather than
             // taken from the fixture's state, so start-up reads this registry.
             platform::Registry registry(registryPath);
             FakeServices& fakes = fx.fakes;
             platform::Services services{fakes.prompt, fakes.beeper, fakes.clock, fakes.screen, registry};
             app::AppState state(services);
             StartupWindow splash(state, env);
             // Replaces the logo display with a no-op so that no modal window is shown during the
             // test.
             splash.showLogoModal = [](LogoWindow&) {};
             splash.onLoad();
             delete splash.setupWindow();
             // Only boxes titled "File Error" are counted; any other box start-up shows is outside
             // this case.
             Boxes boxes;
             for (const auto& shown : fakes.prompt.shown())
                 if (shown.title == QStringLiteral("File Error"))
                     boxes.push_back(shown);
             return boxes;
         },
         true},
        {"a county table of more than 1,000 counties", "zqp.log",
         [] {
             MainWindowFixture m;
             QByteArray counties;
             // i runs from 0 to 1000, so 1001 rows, one past the limit; i = 7 writes "CACounty
             // 7","C7" followed by CRLF.
             for (int i = 0; i <= 1000; ++i)
                 counties += "\"CACounty " + QByteArray::number(i) + "\",\"C" + QByteArray::number(i) + "\"\r\n";
             writeBytes(m.fx.path(QStringLiteral("county2.txt")), counties);
             m.open();
             Boxes boxes;
             for (const auto& shown : m.fx.fakes.prompt.shown())
                 if (shown.title == QStringLiteral("File Error"))
                     boxes.push_back(shown);
             return boxes;
         },
         false},
    };
    // Each case gets a fresh capture made before fail() runs, so it holds exactly the warnings of
    // that scenario; one warning per counted box is required.
    for (const Case& c : cases) {
        CategoryLogCapture log(c.category);
        const Boxes boxes = c.fail();
        ASSERT_FALSE(boxes.empty()) << c.what;
        const QStringList warnings = log.lines(QtWarningMsg);
        // On a count mismatch the message lists every captured line at any level, not just
        // warnings.
        ASSERT_EQ(warnings.size(), qsizetype(boxes.size())) << c.what << ": " << log.lines().join('\n').toStdString();
        // Where boxWords is false, only the count is checked and the line's wording is free.
        if (!c.boxWords)
            continue;
        for (const auto& box : boxes)
            EXPECT_TRUE(warnings.contains(lineOf(box))) << c.what << ": " << lineOf(box).toStdString() << "\n"
                                                        << warnings.join('\n').toStdString();
    }
}
