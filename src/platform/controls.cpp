/*
 * Keeps each control's kind and exact twip geometry as dynamic properties on its widget, so
 * repeated scaling starts from the stored twips rather than from rounded pixels. The setters
 * convert twips to pixels through twipsToPixels and store the twips. The getters read the property
 * back, or derive twips from the pixel geometry when none was set. LineControl keeps its endpoints
 * in twips, sizes itself to their bounding box and paints relative to its own corner.
 */
#include "platform/controls.h"

#include "platform/screen.h"

#include <QPainter>
#include <QVariant>
#include <cmath>

namespace platform {

namespace {
constexpr char KindProperty[] = "zqpKind";
constexpr char TwipProperty[] = "zqpTwips";
}  // namespace

// Rounds to the nearest pixel, halves away from zero: if TwipsPerPixel is 15, 22 twips give 1
// pixel and 23 give 2.
int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }

void setKind(QWidget* control, ControlKind kind)
{
    control->setProperty(KindProperty, static_cast<int>(kind));
}

ControlKind kindOf(const QWidget* control)
{
    const QVariant v = control->property(KindProperty);
    // A widget never given a kind reads as Other, which is how controlsOf leaves it out.
    return v.isValid() ? static_cast<ControlKind>(v.toInt()) : ControlKind::Other;
}

QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> result;
    // findChildren searches recursively, so controls nested inside frames are included.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (kindOf(w) != ControlKind::Other)
            result.append(w);
    return result;
}

void setTwipGeometry(QWidget* control, const QRectF& t)
{
    // A line keeps its endpoints instead of a rectangle: the corners become its ends, so a
    // negative width or height slopes it the other way.
    if (auto* line = dynamic_cast<LineControl*>(control)) {
        line->setLine(t.left(), t.top(), t.right(), t.bottom());
        return;
    }
    // Stored so that twipGeometry returns these exact twips, not pixels multiplied back.
    control->setProperty(TwipProperty, t);
    control->setGeometry(twipsToPixels(t.left()), twipsToPixels(t.top()),
                         std::max(0, twipsToPixels(t.width())),
                         std::max(0, twipsToPixels(t.height())));
}

QRectF twipGeometry(const QWidget* control)
{
    const QVariant v = control->property(TwipProperty);
    if (v.isValid())
        return v.toRectF();
    // Only for widgets never placed through setTwipGeometry; precision lost to pixel rounding
    // stays lost.
    const QRect g = control->geometry();
    return QRectF(g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
                  g.height() * TwipsPerPixel);
}

void setWindowTwipSize(QWidget* window, double width, double height)
{
    // Starts from the stored geometry so a resize keeps the remembered position, as
    // setWindowTwipPos keeps the size.
    QRectF g = windowTwipGeometry(window);
    g.setWidth(width);
    g.setHeight(height);
    window->setProperty(TwipProperty, g);
    window->resize(std::max(1, twipsToPixels(width)), std::max(1, twipsToPixels(height)));
}

void setWindowTwipPos(QWidget* window, double left, double top)
{
    QRectF g = windowTwipGeometry(window);
    g.moveTo(left, top);
    window->setProperty(TwipProperty, g);
    window->move(twipsToPixels(left), twipsToPixels(top));
}

QRectF windowTwipGeometry(const QWidget* window)
{
    const QVariant v = window->property(TwipProperty);
    if (v.isValid())
        return v.toRectF();
    return QRectF(window->x() * TwipsPerPixel, window->y() * TwipsPerPixel,
                  window->width() * TwipsPerPixel, window->height() * TwipsPerPixel);
}

void setFontSpec(QWidget* control, const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    control->setFont(f);
}

LineControl::LineControl(QWidget* parent) : QWidget(parent)
{
    setKind(this, ControlKind::Line);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::setLine(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    const int left = twipsToPixels(std::min(x1, x2));
    const int top = twipsToPixels(std::min(y1, y2));
    // The +1 gives a horizontal or vertical line, whose extent is zero, a pixel of width to paint
    // in.
    setGeometry(left, top, twipsToPixels(std::abs(x2 - x1)) + 1,
                twipsToPixels(std::abs(y2 - y1)) + 1);
    update();
}

void LineControl::setColor(const QColor& c)
{
    m_color = c;
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    // The same rounded corner as setLine's geometry, so the endpoints land in widget-local pixels.
    const int ox = twipsToPixels(std::min(m_x1, m_x2));
    const int oy = twipsToPixels(std::min(m_y1, m_y2));
    p.drawLine(twipsToPixels(m_x1) - ox, twipsToPixels(m_y1) - oy, twipsToPixels(m_x2) - ox,
               twipsToPixels(m_y2) - oy);
}

int mouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace platform
