/*
 * Drives the program's start through StartupWindow::onLoad and the logo window, each time using a
 * ProgramFolderFixture whose fake clock, screen and prompt take the place of the platform's, with
 * a user-folder environment built under the fixture's folder. The start tests check that the
 * folders are made, the logo is shown once through the replaceable showLogoModal hook, and the
 * setup window opens. The logo tests check the close and banner timers, the window's place in
 * twips and which picture it shows. The last test builds its own Services so that the registry
 * file can be a named pipe.
 */
#include "app/logo_window.h"
#include "app/startup_window.h"
#include "app/app_state.h"
#include "platform/controls.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {
// Creates the home folder and returns an environment of three paths under the fixture: home,
// appdata, and the path for an empty name.
app::UserFolderEnvironment profileIn(const ProgramFolderFixture& fx)
{
    QDir().mkpath(fx.path(QStringLiteral("home")));
    return {fx.path(QStringLiteral("home")), fx.path(QStringLiteral("appdata")), fx.path(QString())};
}
}  // namespace

TEST(Startup, FirstStartCreatesFoldersAndOpensTheSetupWindow)
{
    ProgramFolderFixture fx;
    fx.copyShipped(QStringLiteral("QSOpref.txt"));
    fx.copyShipped(QStringLiteral("states.txt"));
    fx.copyShipped(QStringLiteral("wave2.txt"));
    fx.fakes.clock.set(QDate(2026, 10, 3), QTime(9, 0), 0);
    const auto env = profileIn(fx);
    StartupWindow splash(fx.state, env);
    int logos = 0;
    // The hook replaces the modal showing of the logo, so onLoad does not wait on it, and the
    // count checks that it is called exactly once.
    splash.showLogoModal = [&](LogoWindow&) { ++logos; };
    splash.onLoad();

    EXPECT_EQ(logos, 1);
    const QString base = fx.path(QStringLiteral("home/My Documents/Ostrel Software"));
    EXPECT_EQ(fx.state.folders.SharedDataFolder, base + QStringLiteral("/Shared"));
    EXPECT_EQ(fx.state.folders.UserDataFolder, base + QStringLiteral("/Zivudaduri"));
    EXPECT_TRUE(QDir(base + QStringLiteral("/Zivudaduri/BACKUP")).exists());
    EXPECT_EQ(fx.state.folders.ProgramFolder, QDir::currentPath());
    EXPECT_EQ(app::sharedPrefsText(fx.state.sharedPrefs), app::sharedPrefsDeclaration());
    // The setup window must exist and be visible; the test deletes it at its end.
    ASSERT_NE(splash.setupWindow(), nullptr);
    EXPECT_TRUE(splash.setupWindow()->isVisible());
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());  // shipped defaults load cleanly
    EXPECT_EQ(fx.state.prefs.CurrentBand, QStringLiteral("20"));
    delete splash.setupWindow();
}

TEST(Startup, LogoShowsBannerThenClosesAndSitsAboveCentre)
{
    ProgramFolderFixture fx;
    // The fake screen is 19200 by 14400 twips, with a work area of the same size.
    fx.fakes.screen.set({19200, 14400, {0, 0, 19200, 14400}, {}});
    LogoWindow logo(fx.state, profileIn(fx));
    // The built-in logo closes after 1900 ms, while a splash picture's window closes after 2700 ms
    // and runs no banner timer.
    EXPECT_EQ(logo.closeTimer->interval(), 1900);
    EXPECT_TRUE(logo.closeTimer->isActive());
    EXPECT_TRUE(logo.bannerTimer->isActive());
    const QRectF g = platform::windowTwipGeometry(&logo);
    // The logo window is 14355 by 7920 twips, so left = (19200 - 14355) / 2 = 2422.5 and top =
    // (14400 - 7920) / 2 - 170 = 3070, which puts it 170 twips above centre.
    EXPECT_DOUBLE_EQ(g.left(), (19200 - 14355) / 2.0);
    EXPECT_DOUBLE_EQ(g.top(), (14400 - 7920) / 2.0 - 170);
    // The logo window is the first to look for the Shared folder.
    EXPECT_TRUE(QDir(fx.path(QStringLiteral("home/My Documents/Ostrel Software/Shared"))).exists());
    // The built-in logo is drawn at the size it is shown: one picture, no scaled copy beside it.
    EXPECT_EQ(logo.logoImage->pixmap().size(), logo.logoImage->size());
    EXPECT_FALSE(logo.logoImage->hasScaledContents());

    logo.show();
    EXPECT_FALSE(logo.bannerImage->isVisible());
    // Each wait allows up to 3000 ms, so the banner must appear and the 1900 ms close timer must
    // fire within that time.
    QTRY_VERIFY_WITH_TIMEOUT(logo.bannerImage->isVisible(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!logo.isVisible(), 3000);
}

TEST(Startup, SplashPictureReplacesLogoAndClickCloses)
{
    ProgramFolderFixture fx;
    const auto env = profileIn(fx);
    QDir().mkpath(fx.path(QStringLiteral("home/My Documents/Ostrel Software/Shared")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A 40 by 30 red JPEG named splash.jpg in the Shared folder takes the logo's place and is
    // shown at its own size.
    ASSERT_TRUE(picture.save(fx.path(QStringLiteral("home/My Documents/Ostrel Software/Shared/splash.jpg")), "JPG"));
    LogoWindow logo(fx.state, env);
    EXPECT_EQ(logo.closeTimer->interval(), 2700);
    EXPECT_FALSE(logo.bannerTimer->isActive());
    EXPECT_EQ(logo.logoImage->pixmap().size(), QSize(40, 30));

    logo.show();
    // A click on the picture accepts the dialog, so it can close before its timer does.
    QTest::mouseClick(logo.logoImage, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(logo.result(), QDialog::Accepted);
}

// splash.jpg and the registry file were read blind: a named pipe in either
// place held the program before any window. Each is named, the built-in
// logo shows, and the start goes on to the setup window.
TEST(Startup, APipeAsTheSplashPictureOrTheRegistryFileIsNamed)
{
    ProgramFolderFixture fx;
    fx.copyShipped(QStringLiteral("QSOpref.txt"));
    fx.copyShipped(QStringLiteral("states.txt"));
    fx.copyShipped(QStringLiteral("wave2.txt"));
    const auto env = profileIn(fx);
    const QString shared = fx.path(QStringLiteral("home/My Documents/Ostrel Software/Shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString splashPath = shared + QStringLiteral("/splash.jpg");
    const QString registryPath = fx.path(QStringLiteral("registry.ini"));
    // mkfifo makes both paths named pipes, and opening one to read it would block until something
    // writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(splashPath).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(registryPath).constData(), 0600), 0);

    platform::Registry registry(registryPath);
    FakeServices& fakes = fx.fakes;
    // The Services are built by hand so that the registry reads the pipe path.
    platform::Services services{fakes.prompt, fakes.beeper, fakes.clock, fakes.screen, registry};
    app::AppState state(services);
    StartupWindow splash(state, env);
    int logos = 0;
    splash.showLogoModal = [&](LogoWindow& logo) {
        ++logos;
        // A splash path that is a pipe falls back to the built-in logo, which is known by its 1900
        // ms interval.
        EXPECT_EQ(logo.closeTimer->interval(), 1900);  // the built-in logo
    };
    splash.onLoad();
    EXPECT_EQ(logos, 1);
    QString shown;
    for (const auto& s : fakes.prompt.shown())
        shown += s.text + u'\n';
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(splashPath) + QStringLiteral(" is a named pipe, not a file.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(registryPath) + QStringLiteral(" is a named pipe, not a file.")))
        << shown.toStdString();
    // Nothing was read from the pipe, so the setting comes back as the given default.
    EXPECT_EQ(registry.readSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Timer")),
              QStringLiteral("Timer"));
    ASSERT_NE(splash.setupWindow(), nullptr);
    delete splash.setupWindow();
}
