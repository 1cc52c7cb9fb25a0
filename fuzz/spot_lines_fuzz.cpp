// Received text as a telnet cluster or a TNC delivers it, in pieces, read
// as every source reads its bytes: no control character but CR and LF is
// left, and every other byte is kept in its order (a tab as a blank). The
// line assembler gives lines within the bound and without a line end inside,
// the spot cut from a line is its tail and starts with "DX", its fields stay
// within their columns, and the monitor never grows past its cap. The AGW
// Packet Engine's cutting of a text into CR LF lines gives the text back.
// A line sent after a password prompt never shows in what the log is given
// of the received text, in any letter case, however the text comes cut:
// only its bytes are masked, each kept in its place.

#include "fuzz_input.h"
#include "spots/line_assembler.h"
#include "spots/password_watch.h"
#include "spots/spot_line.h"

#include <algorithm>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 32;
    const QByteArray bytes = fuzzing::bytesOf(data + 1, size - 1);
    const QString text = spots::receivedText(bytes);
    const QString crLf = QStringLiteral("\r\n");
    qsizetype kept = 0;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool isText = b == '\r' || b == '\n' || b == '\t' || (b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0));
        if (!isText)
            continue;
        require(kept < text.size() && text.at(kept) == QChar(b == '\t' ? ' ' : b));
        ++kept;
    }
    require(kept == text.size());

    spots::LineAssembler lines;
    QString monitor;
    for (qsizetype at = 0; at < text.size(); at += piece) {
        for (const QString& line : lines.add(QStringView(text).mid(at, piece))) {
            require(line.size() <= spots::LineAssembler::MaxLineLength);
            require(!line.contains(u'\r') && !line.contains(u'\n'));
            const QString unit = spots::spotUnitIn(line);
            if (!unit.isEmpty()) {
                require(spots::isSpotUnit(unit) && line.endsWith(unit));
                const spots::ClusterSpotLine spot = spots::cutSpotLine(unit + crLf);
                require(spot.frequency.size() <= 9 && spot.call.size() <= 13);
            }
            const QString shown = (unit.isEmpty() ? line : unit) + crLf;
            if (!spots::isRepeatOfMonitor(monitor, shown))
                monitor = spots::trimmedMonitor(monitor + shown);
            require(monitor.size() <= spots::MonitorLimit);
            require(spots::isRepeatOfMonitor(monitor, shown) || shown.size() > spots::RepeatWindow);
        }
        require(lines.pending().size() <= spots::LineAssembler::MaxLineLength);
    }

    // The secret is a piece of the input itself, so that it comes back.
    const QByteArray received = fuzzing::bytesOf(data + 1, size - 1);
    const QByteArray secret = received.left(1 + data[0] % 8);
    spots::PasswordWatch watch;
    (void)watch.received("password: ");
    require(watch.hidesSent(secret));
    QByteArray logged;
    for (qsizetype at = 0; at < received.size(); at += piece)
        logged += watch.received(QByteArrayView(received).sliced(at, std::min(piece, received.size() - at)));
    require(logged.size() == received.size());
    for (qsizetype i = 0; i < logged.size(); ++i)
        require(logged[i] == received[i] || logged[i] == '*');
    // Every echo is masked, in whatever letter case it comes back.
    const QByteArray receivedLower = received.toLower();
    const QByteArray secretLower = secret.toLower();
    for (qsizetype at = receivedLower.indexOf(secretLower); at >= 0; at = receivedLower.indexOf(secretLower, at + 1))
        require(logged.mid(at, secret.size()) == QByteArray(secret.size(), '*'));

    const QStringList pieces = spots::crLfLines(text);
    require(pieces.join(QString()) == text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& p = pieces.at(i);
        require(!p.isEmpty());
        const qsizetype firstEnd = p.indexOf(crLf);
        require(i + 1 == pieces.size() ? firstEnd < 0 || firstEnd == p.size() - 2 : firstEnd == p.size() - 2);
    }
    return 0;
}
