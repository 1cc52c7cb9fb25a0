#include "keying/key_lines.h"

#include "keying/keying_log.h"
#include "platform/parallel_port.h"
#include "platform/serial_link.h"

namespace keying {

// The end-signal watchdog lets the key up with this value.
static_assert(ParallelKeyLine::KeyUp == platform::ParallelPort::ReleasedControl);

bool SerialKeyLine::setKey(bool down)
{
    // Marked before the key goes down: an end signal from now on lets it up
    // at once, whatever the window's thread is doing.
    if (down)
        m_link.markKeyingLines();
    return m_which == Which::Rts ? m_link.setRts(down) : m_link.setDtr(down);
}

QString SerialKeyLine::failureText() const { return m_link.lastLineErrorText(); }

bool ParallelKeyLine::setKey(bool down)
{
    const bool wasOpen = m_port.isOpen();
    const bool written = m_port.writeControl(m_base, down ? KeyDown : KeyUp);
    // A port refused is not tried again for each element: it is noted once.
    if (!wasOpen && !(m_refusalNoted && !written)) {
        logParallelOpening(QStringLiteral("CW keying"), m_base, m_port, wasOpen, written);
        m_refusalNoted = !written;
    }
    return written;
}

QString ParallelKeyLine::failureText() const { return m_port.errorText(); }

}  // namespace keying
