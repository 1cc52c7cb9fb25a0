#pragma once
// What a telnet DX cluster sends, made into text: the telnet protocol's
// negotiation (IAC sequences: option requests, sub-negotiation, commands)
// is removed and a doubled IAC gives one 0xFF byte; the rest is read as
// every source's bytes are (receivedText, spot_line.h), which drops the NUL
// filler after a bare CR with the other control characters. A sequence
// split over two blocks is still removed whole. The program answers no
// negotiation: clusters talk to plain line clients.
//
// And the texts shown for socket errors, by the socket interface's error
// numbers.

#include <QByteArray>
#include <QString>
#include <vector>

namespace spots {

/// A received block's data bytes, negotiation removed, and where each came
/// from in the block.
struct TelnetData {
    QByteArray bytes;
    std::vector<qsizetype> at;  ///< bytes[i] is block[at[i]]
};

class TelnetDecoder {
public:
    /// The data of one received block, negotiation removed.
    TelnetData take(const QByteArray& block);
    /// The text of one received block, negotiation removed.
    QString decode(const QByteArray& block);
    /// A new connection starts outside any sequence.
    void reset() { m_state = State::Data; }

private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    State m_state = State::Data;
};

/// The block as the diagnostics show it: its data bytes that shown (the
/// data as the password watch let it be seen) masks are masked in it, with
/// the negotiation around them as it came.
[[nodiscard]] QByteArray blockWithDataShown(const QByteArray& block, const TelnetData& data, const QByteArray& shown);

/// The text shown for a socket error number: "ERROR: ..." for the numbers
/// the window knows, "Error number N" for any other.
[[nodiscard]] QString socketErrorText(int number);

}  // namespace spots
