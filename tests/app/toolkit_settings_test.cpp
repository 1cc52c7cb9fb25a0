// The toolkit's own settings file, QtProject.conf, read whenever a file
// dialog opens: a named pipe in its place froze the program at File >
// Archive. The program keeps the toolkit's settings in a folder of its own.

#include "keying/end_signal_child.h"
#include "platform/registry.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testing_support;

namespace {
constexpr char ChildMode[] = "toolkit-settings";
}

// The child's part: the program's start, then a file dialog as Archive
// opens it.
TEST(ToolkitSettings, DISABLED_ChildOpensAFileDialog)
{
    if (endSignalChildMode() != ChildMode)
        GTEST_SKIP() << "run by ToolkitSettings.APipeAsQtsOwnSettingsFileDoesNotFreezeAFileDialog";
    const platform::PrivateToolkitSettings toolkitSettings;
    printReady();
    QFileDialog dialog(nullptr, QStringLiteral("Archive"), QDir::tempPath());
    std::printf("ZQP OPENED\n");
    std::fflush(stdout);
}

TEST(ToolkitSettings, APipeAsQtsOwnSettingsFileDoesNotFreezeAFileDialog)
{
    QTemporaryDir config;
    ASSERT_EQ(::mkfifo(QFile::encodeName(config.filePath(QStringLiteral("QtProject.conf"))).constData(), 0600), 0);
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const ChildRun run = runChild(QStringLiteral("ToolkitSettings.DISABLED_ChildOpensAFileDialog"), ChildMode,
                                  [](pid_t) {}, 20000);
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << "the file dialog froze on the pipe";
    EXPECT_TRUE(run.out.contains("ZQP OPENED\n")) << run.output.toStdString();
}
