// Every failure of the submission file and the exports that the operator is
// shown in a box is also one warning line under zqp.reports, written
// without any setting: the box's title and its text, as the README's
// "Reporting a rig or cluster problem" promises for whatever fails.

#include "reports_fixture.h"
#include "support/category_log_capture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// One contact in the log, so every case starts from a window that has something to export or
// summarise.
QByteArray outLog()
{
    return logLine("K1AB", "Alameda", "1", "2021/10/02", "16:01:00", "CW", "20", "11");
}

/// Clicks "Write Cabrillo File" in the summary dialog, the save dialog
/// answered with path.
void writeCabrilloTo(OutReports& f, MainWindowBase& w, const QString& path)
{
    // The handler is set up before the menu is triggered, because the summary dialog opens from
    // that trigger; the path is queued before the click so the save dialog receives it.
    f.onNextDialog<SummarySheetDialog>([&](SummarySheetDialog& d) {
        f.fx.fakes.prompt.answer(path);
        QTest::mouseClick(d.writeCabrilloButton, Qt::LeftButton);
    });
    w.mnuWriteSumm->trigger();
}

}  // namespace

TEST(ReportsFailures, EveryFailureBoxIsAlsoOneWarningLineOfItsTitleAndText)
{
    struct Case {
        const char* what;
        std::function<void(OutReports&, MainWindowBase&)> fail;
    };
    const Case cases[] = {
        {"ADIF export to a folder that does not exist",
         [](OutReports& f, MainWindowBase& w) {
             // Three answers are queued in the order the export asks; only the last names a file,
             // in a folder that does not exist.
             f.fx.fakes.prompt.answer(QString());
             f.fx.fakes.prompt.answer(QString());
             f.fx.fakes.prompt.answer(f.fx.path(QStringLiteral("nowhere/CA.adi")));
             w.mnuexportADIF->trigger();
         }},
        {"ADIF export without its country number table",
         [](OutReports& f, MainWindowBase& w) {
             QFile::remove(f.fx.path(QStringLiteral("ADIFCnt.txt")));
             w.mnuexportADIF->trigger();
         }},
        {"ADIF export with a country number table it cannot read",
         [](OutReports& f, MainWindowBase& w) {
             // The second row's number cannot be read.
             writeBytes(f.fx.path(QStringLiteral("ADIFCnt.txt")), "\"USA\",291\r\n\"Canada\",many\r\n");
             w.mnuexportADIF->trigger();
         }},
        {"Daybook export where LogExp.txt cannot be written",
         [](OutReports& f, MainWindowBase& w) {
             // A folder holding the name LogExp.txt keeps the export from opening that file for
             // writing.
             QDir(f.fx.path(QString())).mkdir(QStringLiteral("LogExp.txt"));
             w.mnuDaybookImport->trigger();
         }},
        {"Cabrillo file to a folder that does not exist",
         [](OutReports& f, MainWindowBase& w) { writeCabrilloTo(f, w, f.fx.path(QStringLiteral("nowhere/W1AW.log"))); }},
        {"Cabrillo file with a station call it cannot hold",
         [](OutReports& f, MainWindowBase& w) {
             // A call with a space in it.
             f.fx.state.prefs.MyCall = QStringLiteral("W1 AW");
             writeCabrilloTo(f, w, f.fx.path(QStringLiteral("W1AW.log")));
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new fixture, so no file, answer or log line carries over from the case
        // before.
        OutReports f;
        writeBytes(f.fx.path(QStringLiteral("log.txt")), outLog());
        MainWindowBase& w = f.openWindow();
        // Clearing the prompts drops whatever opening the window showed, so only boxes raised by
        // the failure are counted below.
        f.fx.fakes.prompt.clear();
        // The capture begins after the window is open, so only the failure's warnings are counted.
        CategoryLogCapture log("zqp.reports");
        c.fail(f, w);

        std::vector<platform::ScriptedPrompt::Shown> boxes;
        // Only boxes with this title count; any other box shown is ignored.
        for (const auto& shown : f.fx.fakes.prompt.shown())
            if (shown.title == QStringLiteral("Unable to write file."))
                boxes.push_back(shown);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        const QStringList warnings = log.lines(QtWarningMsg);
        // When the count is wrong, every captured line is printed to show what was written.
        ASSERT_EQ(warnings.size(), 1) << c.what << ": " << log.lines().join(u'\n').toStdString();
        // The warning drops the title's closing period and adds a colon, so "Unable to write
        // file." with text T becomes "Unable to write file: T".
        EXPECT_EQ(warnings[0], QStringLiteral("Unable to write file: ") + boxes[0].text) << c.what;
    }
}
