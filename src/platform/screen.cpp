#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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
    // screen now (the widest one, should they differ). Only the windows the
    // system knows are looked at: the widgets' list of top-level windows is
    // made from every widget of the program, and this runs on every key
    // typed into the call box.
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || w->type() == Qt::Popup || w->type() == Qt::ToolTip ||
            w->flags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QMarginsF frame = QMarginsF(w->frameMargins()) * TwipsPerPixel;
        if (frame.top() > m_frameTwips.top() || frame.left() > m_frameTwips.left() ||
            frame.bottom() > m_frameTwips.bottom())
            m_frameTwips = frame;
    }
    m.frameTwips = m_frameTwips;
    return m;
}

}  // namespace platform
