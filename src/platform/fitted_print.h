#pragma once
// Controls whose texts must show whole in a box that cannot grow: the call
// box (a call of ten characters) and the multiplier lists (the longest
// county name, a long DX country). The windows are laid out in the widths
// of the fonts they were designed with; the fonts that stand in for them
// here run wider. Such a control's print is made smaller, just enough, and
// fitted again whenever its size, its own print or (a list) its items
// change. It starts each time from the print the window last gave it, so a
// control made larger (the window fitted to the screen) gets it back.

#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;

namespace platform {

/// From now on box's print is made smaller, where needed, so that the
/// widest of texts shows whole in it, margins and frame included.
void keepBoxTextsWhole(QLineEdit* box, QStringList texts);

/// From now on list's print is made smaller, where needed, so that each
/// item it holds, and each text mustShow() gives (names that come and go
/// and must not make the print jump), shows whole beside the scroll bar a
/// long list has: no name is cut, none needs scrolling sideways. The print
/// goes no smaller than the contact list's smallest.
void keepListItemsWhole(QListWidget* list, std::function<QStringList()> mustShow = {});

/// From now on list's print is made smaller, where needed, so that each
/// text texts() gives shows whole beside the scroll bar a long list has,
/// whatever the list holds: its entries keep the size of a list beside it
/// that shows those texts, and an item longer than the list is cut where
/// the list ends, with an ellipsis.
void keepListPrintFor(QListWidget* list, std::function<QStringList()> texts);

}  // namespace platform
