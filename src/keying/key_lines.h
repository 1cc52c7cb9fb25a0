#pragma once
// The keying engine's lines on the program's hardware layer: a serial
// port's RTS or DTR line, or the parallel port's control register (3 key
// down, 2 key up: bits 0 and 1, then bit 1 alone).

#include "keying/morse_engine.h"

#include <cstdint>
#include <memory>

namespace platform {
class ParallelPort;
class SerialLink;
}  // namespace platform

namespace keying {

class SerialKeyLine final : public KeyLine {
public:
    enum class Which { Rts, Dtr };
    /// portInUse: held for as long as the line is, by whichever thread
    /// holds it, so that the port's owner can tell when no line is left on
    /// the port (see std::weak_ptr::expired) and close it.
    SerialKeyLine(platform::SerialLink& link, Which which, std::shared_ptr<const void> portInUse = {})
        : m_link(link), m_which(which), m_portInUse(std::move(portInUse))
    {
    }
    bool setKey(bool down) override;
    /// The serial layer's text, naming the line that failed.
    [[nodiscard]] QString failureText() const override;

private:
    platform::SerialLink& m_link;
    Which m_which;
    std::shared_ptr<const void> m_portInUse;
};

class ParallelKeyLine final : public KeyLine {
public:
    static constexpr std::uint8_t KeyDown = 3;
    static constexpr std::uint8_t KeyUp = 2;
    ParallelKeyLine(platform::ParallelPort& port, int baseAddress) : m_port(port), m_base(baseAddress) {}
    bool setKey(bool down) override;
    /// The parallel layer's text and what to do about it.
    [[nodiscard]] QString failureText() const override;

private:
    platform::ParallelPort& m_port;
    int m_base;
    bool m_refusalNoted = false;
};

}  // namespace keying
