/*
 * Keeps the table of spot-source kinds and answers lookups on it. The type list walks the table in
 * order, a saved name finds its row with letter case ignored, and the connection factory reads a
 * row by its kind's value. The two static_asserts hold each row at its ConnectionKind's place.
 * Both the factory's lookup and the feed's connections, which it keeps by kind, depend on that.
 */
#include "spots/spot_connection_kinds.h"

#include "log/same_text.h"
#include "spots/spot_connection.h"

#include <array>

namespace spots {

namespace {

using enum HelpSection;
// "None" shows the introduction and the section of every source. Each real kind shows its own
// section and the closing sections.
constexpr HelpSection NoneHelp[] = {Introduction, Telnet, Tnc, Agw, OpenAndDone, Hardware};
constexpr HelpSection TncHelp[] = {Tnc, OpenAndDone, Hardware};
constexpr HelpSection TelnetHelp[] = {Telnet, OpenAndDone};
constexpr HelpSection AgwHelp[] = {Agw, OpenAndDone, Hardware};

// A row's position must equal its kind's value. Only AGW types ':' on Esc and sends as typed, and
// only the TNC needs the command character.
constexpr auto Kinds = std::to_array<SpotKind>({
    {ConnectionKind::None, "None", NoneHelp, nullptr, NeedsNothing, 0, false, nullptr},
    {ConnectionKind::Tnc, "TNC", TncHelp, "Send text  (Ctrl C or Esc for TNC Command mode):",
     NeedsConnection | NeedsSerialPort | NeedsCommandCharacter, 0, false, makeTncConnection},
    {ConnectionKind::Telnet, "Telnet", TelnetHelp, "Type text to send and press enter:",
     NeedsConnection | NeedsTelnetAddress, 0, false, makeTelnetConnection},
    {ConnectionKind::Agw, "AGW Packet Engine", AgwHelp, "Send text (use : to send cmds such as :C Ostrel or :D)",
     NeedsConnection, ':', true, makeAgwConnection},
});

// The feed keeps its connections by kind: each kind has a row, and each row
// sits at its kind's place.
static_assert(Kinds.size() == ConnectionKindCount,
              "a kind of ConnectionKind has no row in Kinds (spot_connection_kinds.cpp), or ConnectionKindCount "
              "(spot_connection_kinds.h) does not name the last kind");
// Checked at compile time by walking the rows. Swapping the Telnet and AGW rows would put kind 3
// at place 2 and fail the build.
static_assert([] {
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        if (static_cast<std::size_t>(Kinds[i].kind) != i)
            return false;
    return true;
}(), "a row of Kinds is not at its ConnectionKind's place (spot_connection_kinds.cpp)");

}  // namespace

std::span<const SpotKind> spotKinds() { return Kinds; }

// A linear scan where the first matching name wins. No row has an empty name, so an empty name
// finds nothing.
const SpotKind* findSpotKind(const QString& name)
{
    for (const SpotKind& k : Kinds)
        if (contactlog::sameText(name, QLatin1StringView(k.name)))
            return &k;
    return nullptr;
}

bool namesNoSource(const QString& name)
{
    const SpotKind* k = findSpotKind(name);
    return k && k->kind == ConnectionKind::None;
}

ConnectionFactory programConnections(app::AppState& state)
{
    // state is captured by reference, so it must outlive every call of the factory. "None" has no
    // maker and yields null.
    return [&state](ConnectionKind kind, SpotFeed& feed) -> std::unique_ptr<SpotConnection> {
        const SpotKind& k = Kinds[static_cast<std::size_t>(kind)];
        return k.make ? k.make(feed, state) : nullptr;
    };
}

}  // namespace spots
