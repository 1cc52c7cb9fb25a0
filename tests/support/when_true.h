#pragma once
// A step a test takes once something has happened, not after a time: the
// action runs once, from the event loop (a nested one too, as the program's
// waits run events), as soon as the condition holds, however long a busy
// machine takes to get there. What the test then asserts fails by its own
// deadline (a wait with a bound of seconds) if the condition never comes.

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace testing_support {

/// Runs action once condition holds, looked at every few milliseconds while
/// events run; the timer that looks is context's, and goes with it.
inline void whenTrue(QObject* context, std::function<bool()> condition, std::function<void()> action)
{
    auto* look = new QTimer(context);
    look->setInterval(2);
    QObject::connect(look, &QTimer::timeout, context,
                     [look, condition = std::move(condition), action = std::move(action)] {
                         if (!look->isActive() || !condition())
                             return;
                         look->stop();
                         action();
                     });
    look->start();
}

}  // namespace testing_support
