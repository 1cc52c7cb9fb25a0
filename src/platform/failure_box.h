#pragma once
// A failure the operator is told of in a box is also one warning line of the
// diagnostics, in the category of the part that failed, written whatever
// the settings: a report of a problem then holds what the operator saw and
// when, beside the traffic around it. Boxes go through here wherever the
// failing unit has not already written its own warning of the failure.
//
// The line is the box's title and its text on one line:
//     warning zqp.reports: Unable to write file: Cannot write /home/op/x/CA.adi: ...

#include "platform/prompt.h"

#include <QLoggingCategory>
#include <QString>

namespace platform {

/// The warning line for a box of title and text: the title without its
/// closing full stop, ": ", and the text with its line breaks made blanks.
[[nodiscard]] QString failureLine(const QString& title, const QString& text);

/// Writes failureLine(title, text) to category as a warning, then shows the
/// box (OK only) with text, title and icon.
void showFailure(Prompt& prompt, const QLoggingCategory& category, const QString& text, const QString& title,
                 MsgIcon icon = MsgIcon::None);

}  // namespace platform
