#pragma once
// Fitting a main window to the operator's choice of size, after it has
// scaled itself from the design screen:
//   applyFormSize  shrinks it to FormSizePercent of the work area, centred;
//   fitToScreen    at 100 % stretches it over the work area, from its
//                  top-left corner;
//   fitListHeights lets the multiplier lists reach down to the line under
//                  them.
// The window stands with its frame inside the work area the window manager
// gives (the screen less its panels), so its title bar is on the screen
// under any desktop: a window manager that keeps a panel in sight pushes a
// window that reaches over it back, and its title bar off the screen. The
// Taskbar option (TaskbarDisplay) asked a window at 100 % to leave the
// taskbar in sight rather than cover it; a window cannot cover a panel the
// window manager keeps, and where no panel takes room the work area is the
// whole screen, so the window takes the work area either way: the option
// keeps its check mark and its value in the preferences.
// The two main windows hand in the controls these touch through one
// MainWindowFrame, so the rules live here once.

#include "platform/screen.h"

#include <QString>
#include <optional>
#include <vector>

class QAction;
class QWidget;

namespace platform {
class LineControl;
}

namespace app {

struct AppState;

/// The parts of a main window that the fitting touches. Any pointer but
/// window may be null; what is missing is left out.
struct MainWindowFrame {
    QWidget* window = nullptr;
    platform::LineControl* multiplierListsLine = nullptr;  ///< the separator under the multiplier lists
    QWidget* firstMultiplierList = nullptr;                ///< the first multiplier list
    std::vector<QWidget*> sameHeightLists;   ///< countiesWorkedList, and countiesToGoList in the in-state window
    QWidget* contactListView = nullptr;            ///< the contact list (its columns)
    QWidget* txtDX = nullptr;                ///< the spot list (its columns)
    QAction* mnuTaskbar = nullptr;           ///< Options > Appearance > Taskbar
};

/// Where a main window stands with its frame: the work area (the whole
/// screen when none is known).
[[nodiscard]] QRectF mainWindowArea(const platform::ScreenMetrics& screen);

/// The screen a main window scales itself to: the work area less the
/// window manager's frame, seen from its own corner (the window is then
/// moved by the work area's corner).
[[nodiscard]] platform::ScreenMetrics mainWindowScreen(const platform::ScreenMetrics& screen);

/// The height that makes a list whose top is listTop end at a line whose
/// first end point is at lineY1; nullopt when the line lies above the list,
/// which no height can reach.
[[nodiscard]] std::optional<double> listHeightToLine(double lineY1, double listTop);

/// firstMultiplierList ends at multiplierListsLine and the other multiplier lists take its height.
/// False, with nothing changed, when the line lies above firstMultiplierList.
bool fitListHeights(const MainWindowFrame& frame);

/// For FormSizePercent below 100, run once by the loading after the scaling,
/// the list heights and the list columns: hides the window, sizes it and its
/// labels, text boxes, buttons, list boxes and list views (fonts included)
/// and its lines to that share of the work area less the frame, centres it
/// with its frame in the work area, fits the list heights, narrows the
/// columns of both list views and shows it again.
/// A step that fails ends it: FormSizePercent becomes 100 and is saved, and
/// the window is shown as it stands. Returns false then.
bool applyFormSize(const MainWindowFrame& frame, AppState& state);

/// Sets the Taskbar check mark from TaskbarDisplay; at a FormSizePercent of
/// exactly 100 also stretches the window and every control over the work
/// area, frame included, from its top-left corner, widens the spot list's
/// columns by the same ratio and fits the list heights. A step that fails
/// is passed over; the window is visible at the end.
void fitToScreen(const MainWindowFrame& frame, AppState& state);

/// Once the window manager has framed the window and placed it: outer is
/// where the window stands with its frame (twips). When it reaches past the
/// work area (the frame was not known when the window was fitted, or the
/// window manager moved it), the window is fitted again inside, the frame
/// now known: at 100 % by fitToScreen, below at its share of the work area,
/// centred, its controls stretched with it. True when it was fitted again;
/// a form size above 100 keeps the window as its scaling left it.
bool keepFrameInWorkArea(const MainWindowFrame& frame, AppState& state, const QRectF& outer);

/// The Form Size menu's reading of an answer: nullopt when it is not a
/// number (Cancel's empty answer included); else forced into 30 to 100 and
/// rounded to a whole number.
[[nodiscard]] std::optional<quint8> formSizeFromAnswer(const QString& answer);

/// Options > Appearance > Form Size: asks for the share of the screen,
/// stores it and asks for a restart; the window keeps its present layout.
void askFormSizePercent(AppState& state);

/// Options > Appearance > Taskbar: at a form size of 100 switches
/// TaskbarDisplay, saves it and fits the window to the work area again (a
/// panel moved or added meanwhile is taken into account); otherwise
/// explains why it cannot.
void toggleTaskbarDisplay(const MainWindowFrame& frame, AppState& state);

}  // namespace app
