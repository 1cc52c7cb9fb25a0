#pragma once
// The help text the spotting window's monitor shows when a connection type
// is chosen: how the window and the main window's spot display work, and
// how to use the chosen source.

#include <QString>
#include <span>

namespace spots {

/// The paragraphs of those numbers (1 to 18), in that order, each followed
/// by CR LF CR LF.
[[nodiscard]] QString spottingHelpText(std::span<const int> paragraphs);
/// The paragraphs for the kind of that name (letter case ignored), as the
/// kinds' table lists them; empty for no type (nothing selected) or an
/// unknown one.
[[nodiscard]] QString spottingHelpText(const QString& connectionType);

}  // namespace spots
