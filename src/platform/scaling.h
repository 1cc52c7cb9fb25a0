#pragma once
// Scaling a window from the 9,600 by 7,200 twip design screen to the real
// screen, once, when it loads: the window's size and place, and the
// position, size and font of its controls, the end points of its lines and
// the widths of its list-view columns.
//
// resizeForm and resizeFormTo are the shared routines; a few windows scale
// themselves with a variant that differs in placement, font factor and the
// kinds of control it touches (ScaleRule).

#include "platform/controls.h"
#include "platform/screen.h"

#include <QString>
#include <set>

class QHeaderView;
class QLoggingCategory;

namespace platform {

class Prompt;

/// The column header of a list view (a table or tree view), or null.
[[nodiscard]] QHeaderView* columnHeader(QWidget* listView);
/// Multiplies every column width of a list view by factor.
void scaleColumns(QWidget* listView, double factor);

constexpr double DesignScreenWidth = 9600;
constexpr double DesignScreenHeight = 7200;

/// Where a window stands on the screen once laid out, always in the work
/// area (the screen less the panels), its frame included: a panel at the
/// top of the screen never hides a title bar.
enum class WindowPlacement {
    AboveCentre170,     ///< centred, 170 twips above the middle
    ExactCentre,        ///< centred
    SixthOfFreeHeight,  ///< centred across, down a sixth of the height left free
    NearTop,            ///< centred across, 2 twips below the top
};

struct ScaleRule {
    using Placement = WindowPlacement;
    enum class OwnFont { TimesH, TimesNewWidthRatio, TimesW };
    enum class ControlFont { SmallerOfWH, WCappedAt15, W };

    Placement placement = Placement::ExactCentre;
    OwnFont ownFont = OwnFont::TimesNewWidthRatio;
    std::set<ControlKind> sized;   ///< kinds given position and size
    std::set<ControlKind> fonted;  ///< kinds whose font is scaled
    ControlFont controlFont = ControlFont::SmallerOfWH;
    bool comboKeepsHeight = false;
    bool listViewColumns = false;

    /// The shared routine's rule.
    static ScaleRule resizeForm();
    /// The voice keyer settings window.
    static ScaleRule phoneSettings();
    /// The county change window and, with check boxes, the rover's.
    static ScaleRule countyChange(bool withCheckBoxes);
    /// The help page.
    static ScaleRule helpPage();
    /// The multiplier colours window.
    static ScaleRule multiplierColors();
    /// The two main windows.
    static ScaleRule mainWindow();
};

/// Scales window by rule for the given screen. Returns an error description
/// when a factor or a result is out of range; what was scaled stays scaled.
/// A window that with the window manager's frame would not fit the work
/// area is scaled from a screen just small enough, and the window is placed
/// in the work area as the rule says (placeInWorkArea).
QString scaleWindow(QWidget* window, const ScreenMetrics& screen, const ScaleRule& rule);

/// The area windows are placed in: the work area, or the whole screen when
/// the system tells of none.
[[nodiscard]] QRectF placementArea(const ScreenMetrics& screen);

/// Where a window of size (its own, without the frame) stands, the corner
/// of its frame, placed in the work area as placement says with its frame
/// around it, then kept inside it (placeInsideWorkArea).
[[nodiscard]] QPointF placeInWorkArea(const QSizeF& size, const ScreenMetrics& screen, WindowPlacement placement);

/// Moves window to where placeInWorkArea puts it: for a window that is not
/// scaled, or scales itself its own way.
void placeWindow(QWidget* window, const ScreenMetrics& screen, WindowPlacement placement);

/// framePos (where the window's frame would stand), moved as little as
/// needed for a window of the given size to stand with its frame inside the
/// work area; a window larger than the area keeps its title bar and left
/// edge in it.
[[nodiscard]] QPointF placeInsideWorkArea(const QPointF& framePos, const QSizeF& size, const ScreenMetrics& screen);

/// The shared routine: scales and places the window 170 twips above the
/// centre; a failure is reported once in a box titled "Form Resize Error",
/// and as a warning in category (the window's part of the program).
void resizeForm(QWidget* window, const Screen& screen, Prompt& prompt, const QLoggingCategory& category);

/// The parameterised relative of resizeForm: centres in the target area
/// without offset and scales the controls by the growth of the client area.
void resizeFormTo(QWidget* window, float TargetWidth, float TargetHeight, float DesignWidth,
                  float DesignHeight, quint8 UseTargetSize, float FontGrowth,
                  const QString& FontName, Prompt& prompt, const QLoggingCategory& category);

}  // namespace platform
