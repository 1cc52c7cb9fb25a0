#pragma once
// The kinds of spot source the operator chooses from, in one table: the
// name the type list shows and PackSpot.txt keeps (letter case ignored when
// it is read back), the help sections the monitor shows when the kind is
// chosen, the send box's caption, which settings its set-up takes (the
// spotting window enables those controls), how its send box behaves, and
// the maker of its connection. "None" is a kind without a connection: no
// spots come in and the main window gives their room back.
//
// A new source is its value and maker below, its row in the table and its
// connection unit: ARCHITECTURE.md, "Adding a spot source".

#include "spots/spotting_help.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace app {
struct AppState;
}

namespace spots {

class SpotConnection;
class SpotFeed;

enum class ConnectionKind { None, Tnc, Telnet, Agw };
/// How many kinds there are: a new kind goes at the end of ConnectionKind
/// and is named here. The build fails while the table has another number of
/// rows.
inline constexpr std::size_t ConnectionKindCount = static_cast<std::size_t>(ConnectionKind::Agw) + 1;

/// What a kind's set-up takes from the spot settings, as flags.
enum SpotKindNeeds : unsigned {
    NeedsNothing = 0,
    /// Open and Close Port, the send box, the display choice, List DX Only.
    NeedsConnection = 1u << 0,
    /// Port number, speed, parity, data and stop bits, power, handshaking.
    NeedsSerialPort = 1u << 1,
    /// The command-mode character Esc or Ctrl+C sends, "03" when chosen.
    NeedsCommandCharacter = 1u << 2,
    /// The cluster's host and port.
    NeedsTelnetAddress = 1u << 3,
};

/// Makes a kind's connection for a feed, with what it needs of the program.
using ConnectionMaker = std::unique_ptr<SpotConnection> (*)(SpotFeed& feed, app::AppState& state);

struct SpotKind {
    ConnectionKind kind;
    /// As the type list shows it and PackSpot.txt keeps it.
    const char* name;
    /// The sections of the help text the monitor shows when the kind is
    /// chosen, in order.
    std::span<const HelpSection> helpSections;
    /// The send box's caption; null leaves the caption as it was.
    const char* sendCaption;
    unsigned needs;
    /// What Esc types into the send box; 0 when it types nothing.
    char escapeTypes;
    /// Typed text goes out as it is typed, in pieces of more than 70
    /// characters cut at a blank, as well as with Enter.
    bool sendsAsTyped;
    /// Makes the kind's connection; null for "None".
    ConnectionMaker make;
};

/// Every kind, in the order the type list shows them.
[[nodiscard]] std::span<const SpotKind> spotKinds();
/// The kind of that name, letter case ignored; null for an empty or unknown
/// name.
[[nodiscard]] const SpotKind* findSpotKind(const QString& name);
/// True for the name of "None" (any letter case): spots are off. An empty or
/// unknown name is no kind at all, and not "None".
[[nodiscard]] bool namesNoSource(const QString& name);

// The connections, each in its own unit.
[[nodiscard]] std::unique_ptr<SpotConnection> makeTncConnection(SpotFeed& feed, app::AppState& state);
[[nodiscard]] std::unique_ptr<SpotConnection> makeTelnetConnection(SpotFeed& feed, app::AppState& state);
[[nodiscard]] std::unique_ptr<SpotConnection> makeAgwConnection(SpotFeed& feed, app::AppState& state);

/// Makes the connection of a kind for a feed; the feed calls it once per
/// kind that has a connection when it is made.
using ConnectionFactory = std::function<std::unique_ptr<SpotConnection>(ConnectionKind, SpotFeed&)>;

/// The program's own connections, each made by its kind's maker with the
/// program's state; null for "None".
[[nodiscard]] ConnectionFactory programConnections(app::AppState& state);

}  // namespace spots
