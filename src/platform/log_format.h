#pragma once
// How a line of the program's diagnostics looks: when it was written, to
// the millisecond with the time zone, its level and its category, then the
// message:
//     2026-10-03 18:30:05.123 UTC warning zqp.radio: rig port 2 refused: ...
// A report of a rig or a cluster is read against the operator's account of
// what happened and when, and lines of several categories interleave. The
// toolkit's own lines name theirs too: "qt.qpa.xcb", or "default" for one
// written without a category, the name Qt's logging rules know it by.
// Installed once, at the start of main(); an operator's own
// QT_MESSAGE_PATTERN wins over it, as Qt lets it.

#include <QString>

namespace platform {

/// The line's layout in Qt's message pattern language.
[[nodiscard]] QString logLinePattern();

/// Makes every diagnostics line follow logLinePattern(), unless the
/// environment's QT_MESSAGE_PATTERN says otherwise.
void installLogFormat();

}  // namespace platform
