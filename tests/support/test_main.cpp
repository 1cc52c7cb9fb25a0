// Every test program runs with one application object, offscreen; a child
// run on a desktop session of the tests' own (support/desktop_session.h)
// runs on that X display instead.
#include "platform/fonts.h"
#include "support/desktop_session.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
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
