#pragma once
// Include in exactly one source file of a program as it is: it puts its own
// ioctl in front of the C library's (other files of the same program include
// it with MODEM_LINE_SHIM_CONTROLS_ONLY defined, for the controls alone), so
// that while it is enabled the modem-line calls (TIOCMBIS, TIOCMBIC, TIOCMGET, TIOCMSET) on a pty succeed as on a
// serial port with real lines, and each one is recorded with a
// CLOCK_MONOTONIC time stamp. A pty has no modem lines of its own; this is
// how a test or a benchmark watches the keying line of the real serial
// layer. A pty that the parallel-port table names stands in for a ppdev
// port the same way: claiming and releasing it succeed, and each write of
// its control register is recorded. Disabled, every call goes to the C
// library unchanged.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace modem_line_shim {

struct Call {
    std::int64_t monotonicNs = 0;
    int fd = -1;
    bool set = false;  ///< TIOCMBIS (true) or TIOCMBIC
    int bits = 0;      ///< TIOCM_RTS, TIOCM_DTR; the control byte of a parallel write
    bool parallel = false;  ///< a write of a parallel port's control register
};

struct State {
    std::atomic<bool> enabled{false};
    std::mutex mutex;
    std::map<int, int> lines;  ///< modem bits by descriptor
    std::vector<Call> calls;
    /// Line changes that succeed before every further one fails with EIO
    /// (a USB adapter pulled out); -1 never fails.
    long failAfter = -1;
    /// When not -1, each call is also written there as a line
    /// "ZQP SHIM <parallel> <set> <bits> <ns> <device>" while it is made, so that a
    /// child process's calls reach its parent even when the process is
    /// ended the moment after.
    std::atomic<int> echoFd{-1};
};

inline State& state()
{
    static State s;
    return s;
}

inline void enable(bool on)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = on;
    s.lines.clear();
    s.calls.clear();
    s.calls.reserve(4096);
    s.failAfter = -1;
}

/// From now on, count more line changes succeed; then every one fails
/// with EIO, as on an adapter pulled out mid-message. -1 ends the failing.
inline void failAfter(long count)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.failAfter = count < 0 ? -1 : static_cast<long>(s.calls.size()) + count;
}

/// Writes every call to fd as it is made (-1: no more).
inline void echoTo(int fd) { state().echoFd = fd; }

/// The path descriptor fd was opened by, into target; false when unknown.
inline bool deviceOf(int fd, char* target, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, size - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return true;
}

inline void echo(const Call& c)
{
    const int fd = state().echoFd;
    if (fd < 0)
        return;
    char device[256] = "?";
    (void)deviceOf(c.fd, device, sizeof device);
    char line[384];
    const int n = std::snprintf(line, sizeof line, "ZQP SHIM %d %d %d %lld %s\n", c.parallel ? 1 : 0, c.set ? 1 : 0,
                                c.bits, static_cast<long long>(c.monotonicNs), device);
    if (n > 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(n));
    }
}

/// A call as a child process echoed it, with the device it was made on.
struct EchoedCall {
    Call call;
    std::string device;
};

/// The calls echoed in a child's output, in order.
inline std::vector<EchoedCall> echoedCalls(const std::string& output)
{
    std::vector<EchoedCall> out;
    std::size_t at = 0;
    while ((at = output.find("ZQP SHIM ", at)) != std::string::npos) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? output.size() : end;
        int parallel = 0;
        int set = 0;
        int bits = 0;
        long long ns = 0;
        char device[256] = {};
        if (std::sscanf(line.c_str(), "ZQP SHIM %d %d %d %lld %255s", &parallel, &set, &bits, &ns, device) != 5)
            continue;
        EchoedCall c;
        c.call.parallel = parallel != 0;
        c.call.set = set != 0;
        c.call.bits = bits;
        c.call.monotonicNs = ns;
        c.device = device;
        out.push_back(c);
    }
    return out;
}

inline std::vector<Call> calls()
{
    std::lock_guard lock(state().mutex);
    return state().calls;
}

inline bool isPty(int fd)
{
    char target[256];
    return deviceOf(fd, target, sizeof target) && std::strncmp(target, "/dev/pts/", 9) == 0;
}

}  // namespace modem_line_shim

#ifndef MODEM_LINE_SHIM_CONTROLS_ONLY
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    modem_line_shim::State& s = modem_line_shim::state();
    const bool modemRequest = request == TIOCMBIS || request == TIOCMBIC || request == TIOCMGET ||
                              request == TIOCMSET;
    const bool parallelRequest = request == PPCLAIM || request == PPRELEASE || request == PPWCONTROL;
    if (s.enabled && parallelRequest && modem_line_shim::isPty(fd)) {
        if (request == PPWCONTROL && arg) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            const modem_line_shim::Call call{static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec, fd,
                                             true, *static_cast<unsigned char*>(arg), true};
            std::lock_guard lock(s.mutex);
            s.calls.push_back(call);
            modem_line_shim::echo(call);
        }
        return 0;
    }
    if (s.enabled && modemRequest && arg && modem_line_shim::isPty(fd)) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const std::int64_t now = static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
        std::lock_guard lock(s.mutex);
        if ((request == TIOCMBIS || request == TIOCMBIC) && s.failAfter >= 0 &&
            static_cast<long>(s.calls.size()) >= s.failAfter) {
            errno = EIO;
            return -1;
        }
        int& bits = s.lines[fd];
        const int value = *static_cast<int*>(arg);
        switch (request) {
        case TIOCMBIS:
            bits |= value;
            s.calls.push_back({now, fd, true, value});
            modem_line_shim::echo(s.calls.back());
            break;
        case TIOCMBIC:
            bits &= ~value;
            s.calls.push_back({now, fd, false, value});
            modem_line_shim::echo(s.calls.back());
            break;
        case TIOCMSET: bits = value; break;
        default: *static_cast<int*>(arg) = bits; break;
        }
        return 0;
    }
    using Real = int (*)(int, unsigned long, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ioctl"));
    return real(fd, request, arg);
}
#endif
