#pragma once
// The screen a window lays itself out on, in twips (15 twips a pixel). Tests
// use a fixed screen so layouts are the same on every machine.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace platform {

constexpr double TwipsPerPixel = 15.0;

struct ScreenMetrics {
    double widthTwips = 9600;
    double heightTwips = 7200;
    QRectF workAreaTwips{0, 0, 9600, 7200};  ///< the screen less the taskbar
    /// The frame the window manager draws around a window (title bar and
    /// borders), which a window's own size does not include; none where no
    /// window has been seen framed yet.
    QMarginsF frameTwips;
};

/// The size a window may take inside area with the window manager's frame
/// around it: the frame's title bar and borders take their share. The
/// window placed at area's corner then has its frame on that corner.
[[nodiscard]] inline QSizeF sizeInsideFrame(const QRectF& area, const QMarginsF& frame)
{
    return {area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom()};
}

class Screen {
public:
    virtual ~Screen() = default;
    [[nodiscard]] virtual ScreenMetrics metrics() const;

private:
    /// The last frame seen around a shown window; windows come and go, and
    /// one being laid out is not shown yet.
    mutable QMarginsF m_frameTwips;
};

class FixedScreen final : public Screen {
public:
    explicit FixedScreen(ScreenMetrics m = {}) : m_metrics(m) {}
    void set(ScreenMetrics m) { m_metrics = m; }
    ScreenMetrics metrics() const override { return m_metrics; }

private:
    ScreenMetrics m_metrics;
};

}  // namespace platform
