#pragma once
// A box whose got-focus handler offers a text selected, for the operator to
// type over (the post-contest date filled in with today's), must still have
// it selected once the click that gave it the focus is over. The toolkit
// gives the focus first and only then handles the press, which puts the
// caret where the mouse was and drops the selection: the date typed next
// would be added to today's, and the box's length would cut it off.

class QLineEdit;

namespace platform {

/// From now on, when a click gives box the focus and its got-focus handler
/// selected text, that selection stands after the click (a hand that moves
/// while the button is down changes nothing). A click into a box that
/// already has the focus, or whose handler selected nothing, puts the caret
/// where it was clicked, as in any box.
void keepSelectionThroughFocusClick(QLineEdit* box);

}  // namespace platform
