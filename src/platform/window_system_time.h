#pragma once
// The window system's own clock, the one it stamps key events with (the X
// server's milliseconds), read now. A key's stamp says when it was typed on
// that clock; linking the clock to the program's by a reading, rather than
// by how late the keys come, places a key right however much the program
// lagged behind every key it has seen.
//
// Under X the clock is read by a round trip on a connection of its own: a
// property of a small window of that connection is touched, and the server
// stamps the notice of the change. Elsewhere (the offscreen platform of the
// tests) there is no such clock.

#include <QtGlobal>

#include <optional>

namespace platform {

/// The window system's time now, in the milliseconds of its key stamps;
/// nothing if it cannot be read (no X server, or none answering within a
/// tenth of a second).
[[nodiscard]] std::optional<quint64> windowSystemTimeMs();

}  // namespace platform
