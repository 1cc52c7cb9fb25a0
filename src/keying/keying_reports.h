#pragma once
// The keying thread's reports handed to the window's thread (see
// keying_thread.h). The keying thread reports between its edges, so the
// hand-over must not make it wait: a queued call of the toolkit would ask
// for memory for every report and take the window thread's event lock,
// which the window's thread, in the ordinary class, may hold while a busy
// machine keeps it waiting. Here the keying thread puts the report in room
// made beforehand, under a lock that lends it its priority, and raises a
// wake event; the window's thread, woken by it, takes the reports out and
// handles them in the order they were made, each once. None is ever lost:
// more reports than the room made (a window's thread held up for dozens of
// characters) only make more room.
//
// A handler may let events run (a "!" logs the contact, which runs pending
// events): the reports that came after it are then handled there, in order,
// as queued calls of the toolkit would be.

#include "keying/keying_thread.h"
#include "platform/pi_mutex.h"
#include "platform/wake_event.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <vector>

class QSocketNotifier;

namespace keying {

class KeyingReports : public QObject {
public:
    using Handler = std::function<void(const KeyingThread::Report&)>;
    /// Reports this many waiting at once fit in the room made beforehand.
    static constexpr std::size_t Room = 256;

    /// handler is called on the thread that makes this object, for each
    /// report in order.
    explicit KeyingReports(Handler handler, QObject* parent = nullptr);
    ~KeyingReports() override;

    /// Hands report over; from any thread (the keying thread).
    void post(const KeyingThread::Report& report);
    /// The keying thread's reporter: post.
    [[nodiscard]] KeyingThread::Reporter reporter()
    {
        return [this](const KeyingThread::Report& report) { post(report); };
    }

    /// Handles the reports handed over so far (the wake event calls it).
    void handleWaiting();

private:
    Handler m_handler;
    platform::PiMutex m_mutex;
    std::vector<KeyingThread::Report> m_waiting;  ///< under m_mutex
    /// Taken out of m_waiting, handled from m_next on (the window's thread).
    std::vector<KeyingThread::Report> m_taken;
    std::size_t m_next = 0;
    platform::WakeEvent m_wake;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace keying
