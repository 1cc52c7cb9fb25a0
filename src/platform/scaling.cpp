/*
 * Scales a window laid out for the 9,600 by 7,200 twip design screen to the real screen and places
 * it inside the work area. scaleWindow works out a width factor W and a height factor H, shrinking
 * either when the framed window would overflow the work area. It then sizes and places the window,
 * scales its own font, and walks its controls as the ScaleRule says: which kinds to move, size and
 * re-font, and which font factor to use. resizeFormTo does the same from caller-given target
 * dimensions. An out-of-range value stops either routine with "Overflow", leaving what was already
 * scaled as it is.
 */
#include "platform/scaling.h"

#include "platform/failure_box.h"
#include "platform/prompt.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

using K = ControlKind;

// True for NaN, infinity or any magnitude beyond the largest 32-bit signed integer, 2,147,483,647.
bool outOfRange(double v)
{
    return !std::isfinite(v) || std::abs(v) > 2147483647.0;
}

void scaleFont(QWidget* w, double factor)
{
    QFont f = w->font();
    // Qt reports -1 for a font sized in pixels, so such a font keeps its size; setFont still runs.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    w->setFont(f);
}

/// The largest single-precision factor not above factor: the controls are
/// scaled by single-precision factors, and the window by the same one
/// keeps them where they belong in it.
double singleFactorAtMost(double factor)
{
    float f = static_cast<float>(factor);
    // Example: 0.1 as a float is slightly above 0.1, so it steps one float toward zero. The result
    // is never larger than factor, so the window shrinks to fit rather than grows past the room.
    if (static_cast<double>(f) > factor)
        f = std::nextafter(f, 0.0f);
    return f;
}

}  // namespace

QHeaderView* columnHeader(QWidget* w)
{
    if (auto* table = qobject_cast<QTableView*>(w))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(w))
        return tree->header();
    return nullptr;
}

void scaleColumns(QWidget* w, double factor)
{
    if (!w)
        return;
    // Each width is rounded to the nearest pixel: 101 at 1.25 gives 126.25, which becomes 126.
    if (QHeaderView* h = columnHeader(w))
        for (int i = 0; i < h->count(); ++i)
            h->resizeSection(i, static_cast<int>(std::lround(h->sectionSize(i) * factor)));
}

ScaleRule ScaleRule::resizeForm()
{
    ScaleRule r;
    r.placement = Placement::AboveCentre170;
    r.ownFont = OwnFont::TimesH;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::ComboBox, K::Frame,
               K::CheckBox, K::OptionButton, K::Image, K::ListView};
    r.fonted = r.sized;
    // Images are moved and sized but their font is left alone.
    r.fonted.erase(K::Image);
    r.controlFont = ControlFont::SmallerOfWH;
    r.comboKeepsHeight = true;
    r.listViewColumns = true;
    return r;
}

ScaleRule ScaleRule::phoneSettings()
{
    ScaleRule r;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::Frame, K::OptionButton,
               K::CheckBox};
    r.fonted = r.sized;
    r.controlFont = ControlFont::WCappedAt15;
    return r;
}

ScaleRule ScaleRule::countyChange(bool withCheckBoxes)
{
    ScaleRule r;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::Frame, K::OptionButton,
               K::Image, K::ListView};
    if (withCheckBoxes)
        r.sized.insert(K::CheckBox);
    r.fonted = r.sized;
    r.fonted.erase(K::Image);
    r.controlFont = ControlFont::WCappedAt15;
    return r;
}

ScaleRule ScaleRule::helpPage()
{
    ScaleRule r;
    r.ownFont = OwnFont::TimesW;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::Image};
    r.fonted = {K::Label, K::TextBox, K::CommandButton, K::ListBox};
    r.controlFont = ControlFont::SmallerOfWH;
    return r;
}

ScaleRule ScaleRule::multiplierColors()
{
    ScaleRule r;
    r.ownFont = OwnFont::TimesW;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::CheckBox, K::Image};
    r.fonted = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::CheckBox};
    r.controlFont = ControlFont::W;
    return r;
}

ScaleRule ScaleRule::mainWindow()
{
    ScaleRule r;
    r.sized = {K::Label, K::TextBox, K::CommandButton, K::ListBox, K::Frame, K::OptionButton,
               K::CheckBox, K::ListView};
    r.fonted = r.sized;
    r.controlFont = ControlFont::SmallerOfWH;
    return r;
}

QRectF placementArea(const ScreenMetrics& screen)
{
    const QRectF area = screen.workAreaTwips;
    // A work area of zero or negative size falls back to the whole screen, at the origin.
    if (area.width() > 0 && area.height() > 0)
        return area;
    return {0, 0, screen.widthTwips, screen.heightTwips};
}

QPointF placeInWorkArea(const QSizeF& size, const ScreenMetrics& screen, WindowPlacement placement)
{
    // Measured from the work area, not the screen: a panel at the top of the
    // screen would otherwise cover the title bar of a window placed from the
    // screen's top, and push every centred window off the middle of what is
    // left.
    const QRectF area = placementArea(screen);
    const QMarginsF& f = screen.frameTwips;
    const double outerWidth = size.width() + f.left() + f.right();
    const double outerHeight = size.height() + f.top() + f.bottom();
    // Example: an area 9,600 wide and a window 6,000 wide with 60-twip side borders (outer 6,120)
    // gives left = 1,740.
    const double left = area.left() + (area.width() - outerWidth) / 2;
    const double free = area.height() - outerHeight;
    double top = area.top() + free / 2;
    switch (placement) {
    case WindowPlacement::AboveCentre170: top -= 170; break;
    case WindowPlacement::ExactCentre: break;
    // This sets top outright rather than adjusting the centred value: a sixth of the free height
    // from the area's top.
    case WindowPlacement::SixthOfFreeHeight: top = area.top() + free / 6; break;
    case WindowPlacement::NearTop: top = area.top() + 2; break;
    }
    // The computed spot is then clamped, so a large window still keeps its title bar visible.
    return placeInsideWorkArea({left, top}, size, screen);
}

void placeWindow(QWidget* window, const ScreenMetrics& screen, WindowPlacement placement)
{
    const QPointF place = placeInWorkArea(windowTwipGeometry(window).size(), screen, placement);
    setWindowTwipPos(window, place.x(), place.y());
}

QPointF placeInsideWorkArea(const QPointF& framePos, const QSizeF& size, const ScreenMetrics& screen)
{
    const QRectF area = screen.workAreaTwips;
    // Unlike placementArea, there is no whole-screen fallback: with no work area, the position is
    // returned unchanged.
    if (!(area.width() > 0 && area.height() > 0))
        return framePos;
    const QMarginsF& f = screen.frameTwips;
    const double outerWidth = size.width() + f.left() + f.right();
    const double outerHeight = size.height() + f.top() + f.bottom();
    // The far edges first: a window larger than the area keeps its title
    // bar and its left edge in it.
    const double left = std::max(area.left(), std::min(framePos.x(), area.right() - outerWidth));
    const double top = std::max(area.top(), std::min(framePos.y(), area.bottom() - outerHeight));
    return {left, top};
}

QString scaleWindow(QWidget* window, const ScreenMetrics& screen, const ScaleRule& rule)
{
    // The raw screen factors are checked before any geometry is read, so a wild screen size fails
    // at once.
    if (outOfRange(screen.widthTwips / DesignScreenWidth) || outOfRange(screen.heightTwips / DesignScreenHeight))
        return QStringLiteral("Overflow");
    QRectF g = windowTwipGeometry(window);
    // A window scaled from the whole screen that with the window manager's
    // frame would not fit the work area (a panel takes part of the screen)
    // is scaled from a screen just small enough: a window manager that keeps
    // its panel in sight pushes a larger one up, its title bar off the
    // screen, or leaves its bottom row of buttons under the panel.
    double screenWidth = screen.widthTwips;
    double screenHeight = screen.heightTwips;
    const QSizeF room = sizeInsideFrame(screen.workAreaTwips, screen.frameTwips);
    // Example: a window 9,000 wide on a 19,200 screen would be 18,000 wide. With room for 17,000,
    // screenWidth becomes the float at most 17,000/9,000 times 9,600, so the window fits.
    if (room.width() > 0 && g.width() > 0 && g.width() / DesignScreenWidth * screenWidth > room.width())
        screenWidth = singleFactorAtMost(room.width() / g.width()) * DesignScreenWidth;
    if (room.height() > 0 && g.height() > 0 && g.height() / DesignScreenHeight * screenHeight > room.height())
        screenHeight = singleFactorAtMost(room.height() / g.height()) * DesignScreenHeight;

    // W and H are floats, so the controls below scale by the same single-precision factors as the
    // window.
    const float W = static_cast<float>(screenWidth / DesignScreenWidth);
    const float H = static_cast<float>(screenHeight / DesignScreenHeight);
    if (outOfRange(W) || outOfRange(H))
        return QStringLiteral("Overflow");

    // Computed in double from the possibly reduced screen size; up to rounding this equals
    // g.width() times W.
    const double width = g.width() / DesignScreenWidth * screenWidth;
    const double height = g.height() / DesignScreenHeight * screenHeight;
    if (outOfRange(width) || outOfRange(height))
        return QStringLiteral("Overflow");
    // The size is set first because placeInWorkArea works from the new size.
    setWindowTwipSize(window, width, height);
    const QPointF place = placeInWorkArea(QSizeF(width, height), screen, rule.placement);
    setWindowTwipPos(window, place.x(), place.y());

    switch (rule.ownFont) {
    case ScaleRule::OwnFont::TimesH: scaleFont(window, H); break;
    case ScaleRule::OwnFont::TimesW: scaleFont(window, W); break;
    case ScaleRule::OwnFont::TimesNewWidthRatio: scaleFont(window, width / DesignScreenWidth); break;
    }

    // Example: W 2.0 and H 1.8 give 1.8 for SmallerOfWH, 2.0 for W, and 1.5 for WCappedAt15.
    double fontFactor = W <= H ? W : H;
    if (rule.controlFont == ScaleRule::ControlFont::W)
        fontFactor = W;
    else if (rule.controlFont == ScaleRule::ControlFont::WCappedAt15)
        fontFactor = W > 1.5f ? 1.5 : W;

    for (QWidget* c : controlsOf(window)) {
        const ControlKind kind = kindOf(c);
        // Lines scale their end points whatever rule.sized says, and skip the rest of the loop.
        if (kind == K::Line) {
            auto* line = static_cast<LineControl*>(c);
            line->setLine(line->x1() * W, line->y1() * H, line->x2() * W, line->y2() * H);
            continue;
        }
        if (rule.sized.count(kind)) {
            QRectF t = twipGeometry(c);
            // With comboKeepsHeight, a combo box keeps its design height and only its width and
            // position scale.
            const double h = (kind == K::ComboBox && rule.comboKeepsHeight) ? t.height()
                                                                              : t.height() * H;
            const QRectF scaled(t.left() * W, t.top() * H, t.width() * W, h);
            // Returning here leaves every earlier control already scaled.
            if (outOfRange(scaled.right()) || outOfRange(scaled.bottom()))
                return QStringLiteral("Overflow");
            setTwipGeometry(c, scaled);
            if (rule.fonted.count(kind))
                scaleFont(c, fontFactor);
        }
        // Column widths are checked apart from rule.sized and scale by W alone.
        if (kind == K::ListView && rule.listViewColumns)
            scaleColumns(c, W);
    }
    return {};
}

void resizeForm(QWidget* window, const Screen& screen, Prompt& prompt, const QLoggingCategory& category)
{
    const QString error = scaleWindow(window, screen.metrics(), ScaleRule::resizeForm());
    // An empty text means the window was scaled.
    if (!error.isEmpty())
        showFailure(prompt, category, error, QStringLiteral("Form Resize Error"));
}

void resizeFormTo(QWidget* window, float TargetWidth, float TargetHeight, float DesignWidth,
                  float DesignHeight, quint8 UseTargetSize, float FontGrowth,
                  const QString& FontName, Prompt& prompt, const QLoggingCategory& category)
{
    const QRectF old = windowTwipGeometry(window);
    double width = TargetWidth;
    double height = TargetHeight;
    // Any value other than 1 keeps the window's share of the design area. Example: old width 4,800
    // of a 9,600 design with a target of 12,000 gives 6,000.
    if (UseTargetSize != 1) {
        width = old.width() / DesignWidth * TargetWidth;
        height = old.height() / DesignHeight * TargetHeight;
    }
    // An old width of zero makes these infinite or NaN, which outOfRange catches before anything
    // moves.
    const float Rw = static_cast<float>(width / old.width());
    const float Rh = static_cast<float>(height / old.height());
    if (outOfRange(width) || outOfRange(height) || outOfRange(Rw) || outOfRange(Rh)) {
        showFailure(prompt, category, QStringLiteral("Overflow"), QStringLiteral("Form Resize Error"));
        return;
    }
    setWindowTwipSize(window, width, height);
    // The window is centred in a target area that starts at the origin; neither frame nor work
    // area is considered.
    setWindowTwipPos(window, (TargetWidth - width) / 2, (TargetHeight - height) / 2);

    const double R = Rw <= Rh ? Rw : Rh;
    // When the window grows taller, font growth is damped: R 1.5 with FontGrowth 0.5 gives 1.25.
    // Otherwise the font follows R.
    const double G = height > old.height() ? 1 + (R - 1) * FontGrowth : R;
    auto applyFont = [&](QWidget* w) {
        QFont f = w->font();
        // An empty FontName keeps each widget's own family.
        if (!FontName.isEmpty())
            f.setFamily(FontName);
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * G);
        w->setFont(f);
    };
    applyFont(window);

    for (QWidget* c : controlsOf(window)) {
        const ControlKind kind = kindOf(c);
        if (kind == K::Line) {
            auto* line = static_cast<LineControl*>(c);
            line->setLine(line->x1() * Rw, line->y1() * Rh, line->x2() * Rw, line->y2() * Rh);
            continue;
        }
        const QRectF t = twipGeometry(c);
        // Every non-line control is moved and sized here, with no per-control overflow check.
        setTwipGeometry(c, QRectF(t.left() * Rw, t.top() * Rh, t.width() * Rw, t.height() * Rh));
        // Images are sized but keep their font.
        if (kind != K::Image)
            applyFont(c);
        if (kind == K::ListView)
            scaleColumns(c, Rw);
    }
}

}  // namespace platform
