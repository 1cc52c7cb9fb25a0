#pragma once
// The help text the spotting window's monitor shows when a connection type
// is chosen: how the window and the main window's spot display work, and
// how to use the chosen source. The text is kept in sections, each a run of
// paragraphs about one thing; a kind of source shows the sections the kinds'
// table names for it, so a paragraph added to a section reaches every kind
// that shows it.

#include <QString>
#include <span>

namespace spots {

/// The help's sections, in the order "None" shows them all.
enum class HelpSection {
    Introduction,  ///< the window, the list and band map, the 50 posts kept, tuning by a click
    Telnet,        ///< a telnet cluster over the Internet
    Tnc,           ///< a packet TNC, its command mode and "List DX Only"
    Agw,           ///< the AGW Packet Engine: getting it and connecting through it
    OpenAndDone,   ///< Open, Done, and back from the main window's list
    Hardware,      ///< what the spotting was tested with
};

/// The paragraphs of those sections, in that order, each paragraph followed
/// by CR LF CR LF.
[[nodiscard]] QString spottingHelpText(std::span<const HelpSection> sections);
/// The help for the kind of that name (letter case ignored), as the kinds'
/// table lists its sections; empty for no type (nothing selected) or an
/// unknown one.
[[nodiscard]] QString spottingHelpText(const QString& connectionType);

}  // namespace spots
