#include "platform/screen.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

ScreenMetrics Screen::metrics() const
{
    ScreenMetrics m;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        const QRect a = screen->availableGeometry();
        m.widthTwips = g.width() * TwipsPerPixel;
        m.heightTwips = g.height() * TwipsPerPixel;
        m.workAreaTwips = QRectF((a.x() - g.x()) * TwipsPerPixel, (a.y() - g.y()) * TwipsPerPixel,
                                 a.width() * TwipsPerPixel, a.height() * TwipsPerPixel);
    }
    // The window manager's frame, as it stands around a window on the
    // screen now (the widest one, should they differ).
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        const QMarginsF frame((inner.left() - outer.left()) * TwipsPerPixel,
                              (inner.top() - outer.top()) * TwipsPerPixel,
                              (outer.right() - inner.right()) * TwipsPerPixel,
                              (outer.bottom() - inner.bottom()) * TwipsPerPixel);
        if (frame.top() > m_frameTwips.top() || frame.left() > m_frameTwips.left() ||
            frame.bottom() > m_frameTwips.bottom())
            m_frameTwips = frame;
    }
    m.frameTwips = m_frameTwips;
    return m;
}

}  // namespace platform
