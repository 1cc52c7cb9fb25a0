// The zqp.app category names every file of start-up and setup that is
// refused or cannot be used, with why, as a warning written without any
// setting: QSOpref.txt, the shared preferences and the prefix table. What
// is no failure (no QSOpref.txt on the first run) is debug, written only
// when switched on.

#include "app/app_log.h"
#include "app/app_state.h"
#include "app/table_loading.h"
#include "app/shared_prefs.h"
#include "support/category_log_capture.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using testing_support::CategoryLogCapture;
using testing_support::ProgramFolderFixture;

namespace {

/// QSOpref.txt and the shared preferences file are folders, and the prefix
/// table is cut short: each is read, and the two preferences files written.
void meetEveryRefusal(ProgramFolderFixture& fx)
{
    ASSERT_TRUE(QDir(fx.path(QString())).mkdir(QStringLiteral("QSOpref.txt")));
    EXPECT_FALSE(app::readQSOPref(fx.state));
    EXPECT_FALSE(app::saveQSOPref(fx.state));

    const QString shared = fx.path(QStringLiteral("SharedUserPreferences.xml"));
    ASSERT_TRUE(QDir(fx.path(QString())).mkdir(QStringLiteral("SharedUserPreferences.xml")));
    app::SharedPrefs prefs;
    EXPECT_TRUE(app::loadPreferences(prefs, shared).has_value());
    EXPECT_FALSE(app::savePreferences(prefs, shared).ok);

    const QString prefixes = fx.path(QStringLiteral("arrlpre2.txt"));
    testing_support::writeBytes(prefixes, "\"K\",\"United States\",\"NA\",97.5\r\n");
    contactlog::CountryPrefixTable table;
    EXPECT_FALSE(app::loadCountryPrefixTable(table, {prefixes}));
}

}  // namespace

TEST(AppLog, EveryFileRefusedAndWhyIsAWarningWrittenWithoutAnySetting)
{
    CategoryLogCapture log("zqp.app");
    ProgramFolderFixture fx;
    meetEveryRefusal(fx);
    EXPECT_FALSE(app::appLog().isDebugEnabled());
    for (const char* expected : {"QSOpref.txt not read: ", "QSOpref.txt not written: ", "shared preferences refused: ",
                                 "shared preferences not written over what could not be read: ",
                                 "arrlpre2.txt not read whole: 0 prefixes taken"})
        EXPECT_TRUE(log.has(QString::fromLatin1(expected), QtWarningMsg)) << expected << "\n"
                                                                         << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines(QtWarningMsg), log.lines()) << log.lines().join('\n').toStdString();
}

TEST(AppLog, SwitchedOnItAlsoSaysWhatIsNoFailure)
{
    CategoryLogCapture log("zqp.app", QStringLiteral("zqp.app.debug=true"));
    ProgramFolderFixture fx;
    EXPECT_FALSE(app::readQSOPref(fx.state));
    EXPECT_TRUE(log.has(QStringLiteral("QSOpref.txt not there yet: the first run"), QtDebugMsg))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines(QtWarningMsg).isEmpty()) << log.lines().join('\n').toStdString();
}
