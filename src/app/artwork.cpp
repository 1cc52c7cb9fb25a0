/*
 * Draws the start-up logo and the banner with QPainter into pixmaps, so no image files are needed.
 * drawLogo paints in a fixed 1000 by 563 design space and scales the painter to the requested
 * size, so every coordinate below is in design units. drawBanner paints at its own fixed 316 by 85
 * pixels.
 */
#include "app/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace app {

QPixmap drawLogo(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, a size of 500 by 281 gives a scale of about 0.5 on both axes; fonts shrink with
    // the painter too.
    p.scale(size.width() / 1000.0, size.height() / 563.0);

    QLinearGradient sky(0, 0, 0, 563);
    sky.setColorAt(0, QColor(8, 20, 58));
    sky.setColorAt(0.6, QColor(22, 64, 120));
    sky.setColorAt(1, QColor(240, 140, 40));
    // The whole design area is filled first, since a new QPixmap's contents are undefined.
    p.fillRect(QRect(0, 0, 1000, 563), sky);

    // Rolling hills of the party state.
    QPainterPath hills;
    hills.moveTo(0, 470);
    // Points every 10 units, with a height of 450 plus two sine waves of amplitude 30 and 15, so
    // the ridge stays between 405 and 495.
    for (int x = 0; x <= 1000; x += 10)
        hills.lineTo(x, 450 + 30 * std::sin(x / 90.0) + 15 * std::sin(x / 37.0));
    // The path is closed along the bottom edge so fillPath fills the ground under the ridge.
    hills.lineTo(1000, 563);
    hills.lineTo(0, 563);
    p.fillPath(hills, QColor(20, 40, 24));

    // A lattice tower with waves going out from its top.
    const QPointF top(210, 170);
    p.setPen(QPen(QColor(200, 200, 210), 4));
    p.drawLine(top, QPointF(160, 460));
    p.drawLine(top, QPointF(260, 460));
    // Seven diagonal braces run from the left leg at y to the right leg 36 units lower; the
    // half-width grows from 0 at the top to 50 at 290 units down, where the legs reach 160 and
    // 260.
    for (int i = 1; i < 8; ++i) {
        const double y = 170 + i * 36;
        const double half = (y - 170) * 50.0 / 290.0;
        p.drawLine(QPointF(210 - half, y), QPointF(210 + half, y + 36 > 460 ? 460 : y + 36));
    }
    for (int r = 1; r <= 4; ++r) {
        // Four arcs of radius 45, 90, 135 and 180; alpha falls from 210 to 75. Angles are in
        // sixteenths of a degree, so each arc spans from 40 degrees below to 40 degrees above the
        // right-hand side.
        p.setPen(QPen(QColor(255, 210, 90, 255 - r * 45), 6));
        p.drawArc(QRectF(top.x() - r * 45, top.y() - r * 45, r * 90, r * 90), -40 * 16, 80 * 16);
    }

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 54, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(330, 120, 660, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zivudaduri"));
    QFont sub(QStringLiteral("Arial"), 34, QFont::Bold);
    p.setFont(sub);
    p.setPen(QColor(255, 210, 90));
    p.drawText(QRectF(330, 215, 660, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QSO Party Logger"));
    QFont small(QStringLiteral("Arial"), 16);
    p.setFont(small);
    p.setPen(QColor(220, 230, 255));
    p.drawText(QRectF(330, 290, 660, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Counties, serials, rates and the radio in one window"));
    return pix;
}

QPixmap drawBanner()
{
    QPixmap pix(316, 85);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 316, 0);
    g.setColorAt(0, QColor(120, 20, 20));
    g.setColorAt(1, QColor(200, 60, 20));
    p.fillRect(pix.rect(), g);
    p.setPen(QPen(QColor(255, 220, 120), 3));
    // The border is inset by 2 so the 3-wide pen stays inside the pixmap.
    p.drawRect(QRectF(2, 2, 312, 81));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    p.drawText(QRectF(0, 8, 316, 40), Qt::AlignCenter, QStringLiteral("Ostrel Software"));
    p.setFont(QFont(QStringLiteral("Arial"), 11));
    p.drawText(QRectF(0, 46, 316, 30), Qt::AlignCenter, QStringLiteral("Good luck in the contest!"));
    return pix;
}

}  // namespace app
