#include "app/form_size.h"

#include "app/app_state.h"
#include "platform/caption_label.h"
#include "platform/controls.h"
#include "platform/number_text.h"
#include "platform/scaling.h"

#include <QAction>
#include <cmath>

namespace app {

namespace {

using K = platform::ControlKind;

/// Multiplies a font size by p / 100; a size that would reach zero cannot
/// be shown, and counts as a failure.
bool scaleFontPercent(QWidget* w, double p)
{
    QFont f = w->font();
    if (f.pointSizeF() > 0) {
        const double size = p * f.pointSizeF() / 100;
        if (!(size > 0))
            return false;
        f.setPointSizeF(size);
        w->setFont(f);
    }
    return true;
}

bool resizedByFormSize(K kind)
{
    return kind == K::Label || kind == K::TextBox || kind == K::CommandButton ||
           kind == K::ListBox || kind == K::ListView;
}

/// The place of a window that takes p percent of the room the work area
/// leaves inside the frame, centred in the work area with its frame: the
/// frame's corner is the window's place on the screen.
QRectF formSizePlace(const platform::ScreenMetrics& screen, double p)
{
    const QRectF area = mainWindowArea(screen);
    const QSizeF room = platform::sizeInsideFrame(area, screen.frameTwips);
    const double width = p * room.width() / 100;
    const double height = p * room.height() / 100;
    const QMarginsF& f = screen.frameTwips;
    return {area.left() + (area.width() - (width + f.left() + f.right())) / 2,
            area.top() + (area.height() - (height + f.top() + f.bottom())) / 2, width, height};
}

/// Gives the window place (size and the corner of its frame) and stretches
/// every control, whatever its kind, and the spot list's columns by the
/// ratio of the new size to the old; no font changes. A window that had no
/// size gives no ratio: the stretching is passed over.
void stretchWindowTo(const MainWindowFrame& frame, const QRectF& place)
{
    QWidget* window = frame.window;
    const QRectF old = platform::windowTwipGeometry(window);
    platform::setWindowTwipSize(window, place.width(), place.height());
    platform::setWindowTwipPos(window, place.left(), place.top());
    const QRectF now = platform::windowTwipGeometry(window);
    if (old.width() > 0 && old.height() > 0) {
        const double rw = now.width() / old.width();
        const double rh = now.height() / old.height();
        for (QWidget* c : platform::controlsOf(window)) {
            if (platform::kindOf(c) == K::Line) {
                auto* line = static_cast<platform::LineControl*>(c);
                line->setLine(line->x1() * rw, line->y1() * rh, line->x2() * rw, line->y2() * rh);
                continue;
            }
            const QRectF t = platform::twipGeometry(c);
            platform::setTwipGeometry(
                c, QRectF(t.left() * rw, t.top() * rh, t.width() * rw, t.height() * rh));
        }
        platform::scaleColumns(frame.txtDX, rw);
    }
    fitListHeights(frame);
}

/// The steps of applyFormSize after hiding the window; false at the first
/// step that fails.
bool applyFormSizeSteps(const MainWindowFrame& frame, double p, const platform::ScreenMetrics& screen)
{
    QWidget* window = frame.window;
    const QRectF place = formSizePlace(screen, p);
    platform::setWindowTwipSize(window, place.width(), place.height());
    platform::setWindowTwipPos(window, place.left(), place.top());
    if (!scaleFontPercent(window, p))
        return false;

    for (QWidget* c : platform::controlsOf(window)) {
        const K kind = platform::kindOf(c);
        if (kind == K::Line) {
            auto* line = static_cast<platform::LineControl*>(c);
            line->setLine(p * line->x1() / 100, p * line->y1() / 100, p * line->x2() / 100,
                          p * line->y2() / 100);
        } else if (resizedByFormSize(kind)) {
            if (!scaleFontPercent(c, p))
                return false;
            const QRectF t = platform::twipGeometry(c);
            platform::setTwipGeometry(c, QRectF(p * t.left() / 100, p * t.top() / 100,
                                                p * t.width() / 100, p * t.height() / 100));
        }
    }
    if (!fitListHeights(frame))
        return false;
    platform::scaleColumns(frame.contactListView, p / 100);
    platform::fitColumnsToContents(frame.contactListView);
    platform::scaleColumns(frame.txtDX, p / 100);
    return true;
}

}  // namespace

QRectF mainWindowArea(const platform::ScreenMetrics& screen)
{
    const QRectF area = screen.workAreaTwips;
    if (area.width() > 0 && area.height() > 0)
        return area;
    return {0, 0, screen.widthTwips, screen.heightTwips};
}

platform::ScreenMetrics mainWindowScreen(const platform::ScreenMetrics& screen)
{
    const QSizeF inside = platform::sizeInsideFrame(mainWindowArea(screen), screen.frameTwips);
    // The room itself, seen from its own corner: the frame is taken off.
    platform::ScreenMetrics room;
    room.widthTwips = inside.width();
    room.heightTwips = inside.height();
    room.workAreaTwips = QRectF(QPointF(0, 0), inside);
    return room;
}

std::optional<double> listHeightToLine(double lineY1, double listTop)
{
    const double height = lineY1 - listTop;
    if (!(height >= 0))
        return std::nullopt;
    return height;
}

bool fitListHeights(const MainWindowFrame& frame)
{
    if (!frame.multiplierListsLine || !frame.firstMultiplierList)
        return true;
    QRectF g = platform::twipGeometry(frame.firstMultiplierList);
    const auto height = listHeightToLine(frame.multiplierListsLine->y1(), g.top());
    if (!height)
        return false;
    g.setHeight(*height);
    platform::setTwipGeometry(frame.firstMultiplierList, g);
    for (QWidget* list : frame.sameHeightLists) {
        if (!list)
            continue;
        QRectF lg = platform::twipGeometry(list);
        lg.setHeight(*height);
        platform::setTwipGeometry(list, lg);
    }
    return true;
}

bool applyFormSize(const MainWindowFrame& frame, AppState& state)
{
    frame.window->hide();
    const bool ok = applyFormSizeSteps(frame, state.prefs.FormSizePercent,
                                       state.services.screen.metrics());
    if (!ok) {
        // The window opens full size from the next start on.
        state.prefs.FormSizePercent = 100;
        saveQSOPref(state);
    }
    frame.window->show();
    return ok;
}

void fitToScreen(const MainWindowFrame& frame, AppState& state)
{
    if (frame.mnuTaskbar) {
        frame.mnuTaskbar->setCheckable(true);
        frame.mnuTaskbar->setChecked(state.prefs.TaskbarDisplay != 0);
    }
    if (state.prefs.FormSizePercent != 100)
        return;

    QWidget* window = frame.window;
    // The operator sees only the finished layout. A window already on the
    // screen keeps it while it is refitted, with its painting held, rather
    // than being hidden: under an X window manager, hiding the active window
    // and showing it again leaves the toolkit's widgets taking no window for
    // active while the window system still gives it the keyboard, so keys
    // reach the boxes but no box gets a focus event (no caret, no leaving
    // the call box) until another window has been activated and closed.
    const bool wasShown = window->isVisible();
    window->setUpdatesEnabled(false);
    const platform::ScreenMetrics screen = state.services.screen.metrics();
    // The window with its frame fills the work area, from its corner: the
    // title bar and borders take their share, and the title bar is on the
    // screen below a panel at the top. A window manager that keeps its
    // panels in sight pushes a window that reaches over them back into the
    // work area, its title bar off the top of the screen; where there is no
    // panel, the work area is the whole screen.
    const QRectF area = mainWindowArea(screen);
    const QSizeF inner = platform::sizeInsideFrame(area, screen.frameTwips);
    stretchWindowTo(frame, QRectF(area.topLeft(), inner));
    window->setUpdatesEnabled(true);
    if (!wasShown)
        window->show();
}

bool keepFrameInWorkArea(const MainWindowFrame& frame, AppState& state, const QRectF& outer)
{
    const quint8 p = state.prefs.FormSizePercent;
    if (p > 100)
        return false;
    const platform::ScreenMetrics screen = state.services.screen.metrics();
    const QRectF area = mainWindowArea(screen);
    // Half a pixel either way is rounding, not a window off the work area.
    const double slack = platform::TwipsPerPixel / 2;
    if (outer.left() >= area.left() - slack && outer.top() >= area.top() - slack &&
        outer.right() <= area.right() + slack && outer.bottom() <= area.bottom() + slack)
        return false;
    if (p == 100) {
        fitToScreen(frame, state);
        return true;
    }
    frame.window->setUpdatesEnabled(false);
    stretchWindowTo(frame, formSizePlace(screen, p));
    frame.window->setUpdatesEnabled(true);
    return true;
}

std::optional<quint8> formSizeFromAnswer(const QString& answer)
{
    const auto value = platform::typedNumber(answer);
    // "nan" and "inf" read as numbers but are none the operator could mean.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    double v = *value;
    if (v > 100)
        v = 100;
    if (v < 30)
        v = 30;
    // Halves go to the even neighbour, as the stored byte always has.
    return static_cast<quint8>(std::nearbyint(v));
}

void askFormSizePercent(AppState& state)
{
    platform::Prompt& prompt = state.services.prompt;
    const QString answer = prompt.inputBox(
        QStringLiteral("Enter the % of the screen you would like the form to cover.  Try between "
                       "90 and 100 for best results.  Values below 75 do not display well."),
        QStringLiteral("Please enter screen percentage."),
        QString::number(state.prefs.FormSizePercent));
    const auto percent = formSizeFromAnswer(answer);
    if (!percent) {
        prompt.message(QStringLiteral("Please enter only numeric values."),
                       QStringLiteral("Numeric Values Required"));
        return;
    }
    state.prefs.FormSizePercent = *percent;
    prompt.message(
        QStringLiteral("This program must be closed and restarted for this setting to take effect."),
        QStringLiteral("For this setting to take effect please restart this program."));
    saveQSOPref(state);
}

void toggleTaskbarDisplay(const MainWindowFrame& frame, AppState& state)
{
    if (state.prefs.FormSizePercent != 100) {
        state.services.prompt.message(
            QStringLiteral("The form size must be set to 100% to use the taskbar display option."),
            QStringLiteral("Please set your form size to 100% to use this option."));
        return;
    }
    state.prefs.TaskbarDisplay = state.prefs.TaskbarDisplay == 0 ? 1 : 0;
    saveQSOPref(state);
    fitToScreen(frame, state);
}

}  // namespace app
