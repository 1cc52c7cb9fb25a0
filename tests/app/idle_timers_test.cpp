// An idle program sleeps: once the operator has stopped typing and the
// caret has come to rest (main() installs the caret's rest), no timer of
// the main window ticks more often than its clock's second. A caret
// blinking in the call box all contest long woke the program and the
// display server four times a second with nothing to do.

#include "main_window_fixture.h"
#include "platform/caret_rest.h"
#include "support/pty_peer.h"

#include <QAbstractEventDispatcher>
#include <QSet>
#include <gtest/gtest.h>

using testing_support::MainWindowFixture;
using testing_support::waitUntil;

namespace {

/// Every timer of the application's objects and windows that ticks more
/// often than every shorterThanMs, named by its owner.
QStringList timersFasterThan(int shorterThanMs)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QSet<QObject*> seen;
    QStringList found;
    const auto visit = [&](QObject* root) {
        QList<QObject*> objects = root->findChildren<QObject*>();
        objects.prepend(root);
        for (QObject* o : objects) {
            if (seen.contains(o))
                continue;
            seen.insert(o);
            for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(o))
                if (t.interval < shorterThanMs)
                    found << QStringLiteral("%1 \"%2\" every %3 ms")
                                 .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName())
                                 .arg(t.interval);
        }
    };
    visit(qApp);
    for (QWidget* w : QApplication::topLevelWidgets())
        visit(w);
    return found;
}

}  // namespace

TEST(IdleTimers, AnIdleMainWindowHasNoTimerTickingFasterThanItsClock)
{
    MainWindowFixture f;
    // The rest comes sooner than the program's, so the test is short.
    platform::CaretRest caretRest(300);
    MainWindowBase& m = f.open();
    ASSERT_EQ(QApplication::focusWidget(), m.txtCall);
    f.type(QStringLiteral("w1a"));
    // While the operator types, the caret blinks: the look below sees it.
    EXPECT_FALSE(timersFasterThan(1000).isEmpty());
    EXPECT_FALSE(caretRest.resting());

    // Nothing more is typed: the caret rests, and nothing else ticks.
    EXPECT_TRUE(waitUntil([&] { return timersFasterThan(1000).isEmpty(); }, 10000))
        << timersFasterThan(1000).join(u'\n').toStdString();
    EXPECT_TRUE(caretRest.resting());
    EXPECT_EQ(m.txtCall->text(), QStringLiteral("W1A"));

    // The next key wakes the caret.
    f.type(QStringLiteral("w"));
    EXPECT_FALSE(caretRest.resting());
    EXPECT_FALSE(timersFasterThan(1000).isEmpty());
}
