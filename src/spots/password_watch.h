#pragma once
// Keeps a spot source's passwords out of the diagnostics. A cluster asks
// for a password as it asks for the call, with a prompt in its text
// ("password: ", "Password:", "passwd>"), and the operator answers in the
// send box; the log then says that a line went out and its length, never
// the line. Diagnostics end up in desktop logs and in help requests.
//
// A prompt is looked for in everything the source sent since the operator
// last sent a line, in any letter case, also when it came cut over several
// reads. Every line sent after it is hidden until the source says something
// more, so a password typed in pieces, or a line typed ahead of the
// cluster's answer, stays hidden too. Text that only mentions a password
// (a notice, a help text) hides the next line all the same: a command
// missing from a report costs little, a password in it a great deal.
//
// A hidden line may come back: a TNC echoes what it is sent, the AGW Packet
// Engine shows our own frames, a careless cluster echoes the answer, some
// in capitals. Each hidden line is masked wherever it comes back, in any
// letter case, for the rest of the connection, also when the echo is cut
// over reads: the end of a read that may begin one is masked before it is
// known, since a read once written cannot be taken back.
//
// The watch reads text as the source means it: a telnet cluster's bytes
// with its negotiation taken out (telnet_text.h), since a command in the
// middle of a word ("Pass", IAC NOP, "word: ") splits it only on the wire.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace spots {

class PasswordWatch {
public:
    /// A new connection: no prompt heard, nothing to mask.
    void reset();

    /// Bytes the source sent, as the log may show them: a hidden line that
    /// comes back is masked with '*'.
    [[nodiscard]] QByteArray received(QByteArrayView bytes);

    /// The operator sends line (its text without the line end): true when
    /// it answers a password prompt, and the log names only its length.
    [[nodiscard]] bool hidesSent(QByteArrayView line);

    /// A prompt has been heard and no line has answered it yet.
    [[nodiscard]] bool promptHeard() const { return m_promptHeard; }

private:
    [[nodiscard]] QByteArray masked(QByteArrayView bytes);

    /// The last bytes heard since the last line sent, lower-cased, kept so
    /// that a prompt word cut over two reads is still found.
    QByteArray m_heardTail;
    bool m_promptHeard = false;
    /// A line has answered the prompt: the next bytes heard end the prompt.
    bool m_answered = false;
    /// The hidden lines of this connection, masked when they come back.
    std::vector<QByteArray> m_hidden;
    /// The last bytes received, unmasked, in small letters: a hidden line
    /// cut over reads is found across their border.
    QByteArray m_receivedTail;
};

}  // namespace spots
