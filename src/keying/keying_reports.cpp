#include "keying/keying_reports.h"

#include <QSocketNotifier>

#include <mutex>
#include <utility>

namespace keying {

KeyingReports::KeyingReports(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    m_waiting.reserve(Room);
    m_taken.reserve(Room);
    if (m_wake.fd() >= 0) {
        m_notifier = new QSocketNotifier(m_wake.fd(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { handleWaiting(); });
    }
}

KeyingReports::~KeyingReports() = default;

void KeyingReports::post(const KeyingThread::Report& report)
{
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        first = m_waiting.empty();
        m_waiting.push_back(report);
    }
    // Once for the reports waiting together: the window's thread takes them
    // all when it wakes.
    if (!first)
        return;
    if (m_notifier) {
        m_wake.raise();
    } else {
        // No descriptor to be had: the toolkit's queued call wakes it.
        QMetaObject::invokeMethod(this, [this] { handleWaiting(); }, Qt::QueuedConnection);
    }
}

void KeyingReports::handleWaiting()
{
    for (;;) {
        if (m_next >= m_taken.size()) {
            // All handled (here or in a handler's own pass of events): the
            // next ones, if any. The event is cleared before they are taken,
            // so that a report put in after that raises it again.
            m_taken.clear();
            m_next = 0;
            m_wake.clear();
            std::lock_guard lock(m_mutex);
            if (m_waiting.empty())
                return;
            m_taken.swap(m_waiting);
        }
        // A copy: a handler that lets events run may see the list emptied
        // and filled again under it.
        const KeyingThread::Report report = m_taken[m_next++];
        if (m_handler)
            m_handler(report);
    }
}

}  // namespace keying
