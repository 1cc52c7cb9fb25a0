#include "platform/wake_event.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeEvent::raise() const
{
    if (m_fd < 0)
        return;
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    // A counter already near its top is readable already: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
    errno = savedErrno;
}

void WakeEvent::clear() const
{
    if (m_fd < 0)
        return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &count, sizeof count);
}

}  // namespace platform
