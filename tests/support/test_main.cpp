// Every test program runs with one application object, offscreen; a child
// run on a desktop session of the tests' own (support/desktop_session.h)
// runs on that X display instead.
#include "keying/end_signal_child.h"
#include "platform/fonts.h"
#include "support/desktop_session.h"

#include <QApplication>
#include <csignal>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A child of the end-signal tests starts as the program does: the end
    // signals blocked before the toolkit makes its threads, so that every
    // thread inherits the block and only the end-signal watchdog takes them
    // (see platform::EndSignals), never a handler on a thread made before.
    if (!testing_support::endSignalChildMode().isEmpty()) {
        sigset_t end;
        sigemptyset(&end);
        for (int number : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&end, number);
        pthread_sigmask(SIG_BLOCK, &end, nullptr);
    }
    const QByteArray display = qgetenv(testing_support::DesktopDisplayVariable);
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
