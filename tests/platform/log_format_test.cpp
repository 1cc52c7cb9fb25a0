// Each diagnostics line says when it was written, its level and its
// category.

#include "platform/log_format.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(LogFormat, EachLineCarriesItsTimeLevelAndCategoryTheToolkitsToo)
{
    platform::installLogFormat();
    const QMessageLogContext radio("rig_port.cpp", 1, "open", "zqp.radio");
    const QString line = qFormatLogMessage(QtWarningMsg, radio, QStringLiteral("rig port 2 refused: busy"));
    const QMessageLogContext spots("telnet_connection.cpp", 1, "sendTyped", "zqp.spots");
    const QString traffic = qFormatLogMessage(QtDebugMsg, spots, QStringLiteral("telnet sent \"SH/DX\\r\\n\""));
    // The toolkit's own lines: one of its categories, and one written
    // without a category, which Qt calls "default".
    const QMessageLogContext xcb("qxcbconnection.cpp", 1, "processXcbEvents", "qt.qpa.xcb");
    const QString toolkit = qFormatLogMessage(QtWarningMsg, xcb, QStringLiteral("XCB error: 3 (BadWindow)"));
    const QMessageLogContext plain("qwidget.cpp", 1, "setMinimumSize", "default");
    const QString uncategorised = qFormatLogMessage(QtWarningMsg, plain, QStringLiteral("QWidget::setMinimumSize"));
    // Back to Qt's own pattern for the tests that follow.
    qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));

    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+ )"));
    EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" warning zqp.radio: rig port 2 refused: busy"))) << line.toStdString();
    EXPECT_TRUE(stamp.match(traffic).hasMatch()) << traffic.toStdString();
    EXPECT_TRUE(traffic.endsWith(QStringLiteral(" debug zqp.spots: telnet sent \"SH/DX\\r\\n\""))) << traffic.toStdString();
    for (const QString& own : {toolkit, uncategorised})
        EXPECT_TRUE(stamp.match(own).hasMatch()) << own.toStdString();
    EXPECT_TRUE(toolkit.endsWith(QStringLiteral(" warning qt.qpa.xcb: XCB error: 3 (BadWindow)")))
        << toolkit.toStdString();
    EXPECT_TRUE(uncategorised.endsWith(QStringLiteral(" warning default: QWidget::setMinimumSize")))
        << uncategorised.toStdString();
}
