/*
 * Drives the parallel port's control register through a ppdev descriptor that writeControl opens,
 * claims and registers with the end-signal watchdog the first time a base address is written, and
 * that closeLocked takes back from the watchdog before releasing and closing it. The static
 * helpers turn a typed address into a base, a base into a device path, and an errno into advice
 * for the operator. The public members that touch the descriptor, the open and failed bases or the
 * error text hold m_mutex, so the keying thread and the window's thread see the port either open
 * or shut.
 */
#include "platform/parallel_port.h"

#include "platform/line_release.h"
#include "platform/name_value_lines.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QObject>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

// The whole text is upper-cased after formatting, so 0x378 becomes "&H378" and 0x3bc becomes
// "&H3BC".
QString hexAddress(int base) { return QStringLiteral("&H%1").arg(base, 0, 16).toUpper(); }

QString deviceError(const char* what, const QString& device, int err)
{
    const QString text =
        QObject::tr("%1 %2: %3.").arg(QLatin1String(what), device, QString::fromLocal8Bit(std::strerror(err)));
    // Advice follows the system's message after two spaces; with none, the message stands alone.
    const QString advice = ParallelPort::adviceFor(device, err);
    return advice.isEmpty() ? text : text + QStringLiteral("  ") + advice;
}

}  // namespace

ParallelPort::~ParallelPort() { close(); }

QString ParallelPort::adviceFor(const QString& device, int err)
{
    if (err == EACCES || err == EPERM) {
        return QObject::tr("Your user needs access to %1, usually through the lp group (sudo usermod -aG lp "
                           "$USER, then log in again).")
            .arg(device);
    }
    // Each of these means the device path leads to no port, so the table or the module is what the
    // operator can change.
    if (err == ENOENT || err == ENODEV || err == ENXIO) {
        return QObject::tr("This machine has no such parallel port: load the ppdev module, or name the port's "
                           "device for this address in %1.")
            .arg(QLatin1String(TableFileName));
    }
    if (err == EBUSY)
        return QObject::tr("Another program holds it.");
    // Empty, so deviceError shows the system's message alone.
    return {};
}

std::optional<int> ParallelPort::parseBaseAddress(const QString& text)
{
    QString t = text.trimmed();
    // Hexadecimal is written the Basic way ("&H378") or the C way ("0x378");
    // the C way is read as the Basic one.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = QStringLiteral("&H") + t.mid(2);
    // After the rewrite above, "0x378" and "&H378" both reach typedNumber as hexadecimal, and
    // "888" is read as a decimal number.
    const auto value = typedNumber(t);
    // A whole number whose control register, two above it, is still a port.
    if (!value || *value != std::floor(*value) || *value <= 0 || *value > 0xFFFF - 2)
        return std::nullopt;
    // Only whole numbers get here: "888.5" fails the floor test, and 0xFFFE fails the bound
    // because its control register, 0x10000, is past 0xFFFF.
    return static_cast<int>(*value);
}

void ParallelPort::addressKey(int& KeyAscii)
{
    // Lower-case ASCII letters lie 32 above their capitals, so 'h' (104) becomes 'H' (72); setting
    // the code to 0 drops the key.
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    else if (KeyAscii == '"')
        KeyAscii = 0;
}

QString ParallelPort::addressErrorText(const QString& text)
{
    return QObject::tr("The parallel port address \"%1\" names no port; type its base address as &H378, 0x378 "
                       "or 888.")
        .arg(text);
}

std::optional<QString> ParallelPort::deviceFor(int baseAddress)
{
    if (const auto bytes = readWholeFile(QString::fromLatin1(TableFileName))) {
        for (const NameValue& line : nameValueLines(QString::fromUtf8(*bytes))) {
            // Table names go through the same parsing as a box, so "0x378", "&H378" and "888" all
            // match 0x378; the first matching line with a non-empty device wins.
            const auto base = parseBaseAddress(line.name);
            if (base && *base == baseAddress && !line.value.isEmpty())
                return line.value;
        }
    }
    switch (baseAddress) {
    case 0x378: return QStringLiteral("/dev/parport0");
    case 0x278: return QStringLiteral("/dev/parport1");
    case 0x3BC: return QStringLiteral("/dev/parport2");
    default: return std::nullopt;
    }
}

bool ParallelPort::writeControl(int baseAddress, std::uint8_t value)
{
    std::lock_guard lock(m_mutex);
    // Records the write and reports success without opening any device.
    if (m_recordOnly) {
        if (m_recorder)
            m_recorder->record({monotonicNs(), hexAddress(baseAddress), LineEvent::Kind::ParallelControl, value, {}});
        return true;
    }
    // A port open at another base is closed first; closeLocked also clears m_failedBase, so the
    // new base gets its own try.
    if (m_fd >= 0 && m_openBase != baseAddress)
        closeLocked();
    // A base that failed last time is not tried again, so repeated writes to it return false at
    // once and m_error keeps the first failure's text.
    if (m_fd < 0 && m_failedBase != baseAddress) {
        m_failedBase = -1;
        m_error.clear();
        const auto device = deviceFor(baseAddress);
        if (!device) {
            m_error = QObject::tr("No parallel port is set up for address %1 in %2.")
                          .arg(hexAddress(baseAddress), QLatin1String(TableFileName));
        } else {
            const int fd = ::open(QFile::encodeName(*device).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0) {
                m_error = deviceError("Cannot open the parallel port", *device, errno);
            } else if (ioctl(fd, PPCLAIM) != 0) {
                // The descriptor is closed here because it was never registered, so no slot has to
                // be taken back first.
                m_error = deviceError("Cannot claim the parallel port", *device, errno);
                ::close(fd);
            } else {
                m_fd = fd;
                m_openBase = baseAddress;
                // Registered only once claimed, so whatever the watchdog writes goes to a port
                // this process holds.
                registerLines(fd, LineKind::Parallel);
            }
        }
        if (m_fd < 0)
            m_failedBase = baseAddress;
    }
    // Recorded before the failure check, so a write to an unreachable port is still logged.
    if (m_recorder)
        m_recorder->record({monotonicNs(), hexAddress(baseAddress), LineEvent::Kind::ParallelControl, value, {}});
    if (m_fd < 0)
        return false;
    unsigned char control = value;
    // A failed write leaves the port open and m_failedBase unset, so the next write uses the same
    // descriptor again.
    if (ioctl(m_fd, PPWCONTROL, &control) != 0) {
        m_error = QObject::tr("Cannot write to the parallel port: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void ParallelPort::close()
{
    std::lock_guard lock(m_mutex);
    closeLocked();
}

bool ParallelPort::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

QString ParallelPort::errorText() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void ParallelPort::closeLocked()
{
    // Cleared even when nothing is open, so close() lets a base that failed be tried again.
    m_failedBase = -1;
    if (m_fd < 0)
        return;
    // Taken back first: once it is closed, its number may name another file.
    // When the watchdog holds it, it has let the lines up after an end
    // signal and the process is ending: the descriptor stays as it is.
    if (unregisterLines(m_fd)) {
        ioctl(m_fd, PPRELEASE);
        ::close(m_fd);
    }
    // Forgotten whether or not the descriptor was closed, so a later write opens a new one instead
    // of using one the watchdog holds.
    m_fd = -1;
    m_openBase = -1;
}

}  // namespace platform
