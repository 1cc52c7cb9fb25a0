#include "keying/key_lines.h"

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

bool ParallelKeyLine::setKey(bool down) { return m_port.writeControl(m_base, down ? KeyDown : KeyUp); }

QString ParallelKeyLine::failureText() const { return m_port.errorText(); }

}  // namespace keying
