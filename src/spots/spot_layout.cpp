// Making room for the spot display at the bottom of a main window. Coming
// up, every label, box, button, list and line of the window moves up and
// shrinks to nine tenths, and the display takes the strip freed below the
// lowest of them; going away, they grow back by 1.1111111. Switching
// between the list and the band map moves nothing; the band map is drawn
// afresh whenever it shows again.

#include "spots/spot_display.h"

#include "app/main_window_views.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "spots/spot_connection_kinds.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace spots {

namespace {

using K = platform::ControlKind;

constexpr double Shrink = 0.9;
constexpr double Grow = 1.1111111;
constexpr double ParkedTop = 1000;

bool isMoved(K kind)
{
    return kind == K::Label || kind == K::TextBox || kind == K::CommandButton || kind == K::ListBox
           || kind == K::ListView;
}

/// Scales Top and Height of the moved controls and Y1 and Y2 of the lines by
/// factor; returns the lowest bottom edge of the moved controls.
double scaleVertically(QWidget* window, double factor)
{
    double bottom = 0;
    for (QWidget* c : platform::controlsOf(window)) {
        const K kind = platform::kindOf(c);
        if (kind == K::Line) {
            auto* line = static_cast<platform::LineControl*>(c);
            line->setLine(line->x1(), line->y1() * factor, line->x2(), line->y2() * factor);
        } else if (isMoved(kind)) {
            const QRectF t = platform::twipGeometry(c);
            platform::setTwipGeometry(c, QRectF(t.left(), t.top() * factor, t.width(), t.height() * factor));
            const QRectF now = platform::twipGeometry(c);
            bottom = std::max(bottom, now.top() + now.height());
        }
    }
    return bottom;
}

/// The lowest bottom edge the moved controls would have after scaling.
double bottomAfter(QWidget* window, double factor)
{
    double bottom = 0;
    for (QWidget* c : platform::controlsOf(window))
        if (isMoved(platform::kindOf(c))) {
            const QRectF t = platform::twipGeometry(c);
            bottom = std::max(bottom, t.top() * factor + t.height() * factor);
        }
    return bottom;
}

/// The height of the window's client area, in twips: the window less its
/// menu bar, whether or not the window has been laid out yet.
double scaleHeight(app::SpotDisplayView& window)
{
    double height = platform::windowTwipGeometry(&window.widget()).height();
    const QMenuBar* menu = window.widget().menuBar();
    if (menu && !menu->isNativeMenuBar() && !menu->isHidden())
        height -= menu->sizeHint().height() * platform::TwipsPerPixel;
    return height;
}

void showBandMap(app::SpotDisplayView& w, bool shown, bool withSpotLabels)
{
    w.bandMapPanel().setVisible(shown);
    w.bandMapLine().setVisible(shown);
    for (QLabel* l : w.scaleLabels())
        l->setVisible(shown);
    if (!shown || withSpotLabels)
        for (QLabel* l : w.spotLabels())
            l->setVisible(shown);
    if (shown) {
        // The panel lies behind its line and labels.
        w.bandMapPanel().raise();
        w.bandMapLine().raise();
        for (QLabel* l : w.scaleLabels())
            l->raise();
        for (QLabel* l : w.spotLabels())
            l->raise();
    }
}

/// The spot list shows at least the three newest spots whole under its
/// heading.
constexpr int ListedSpots = 3;
/// The print is never made smaller than this, in pixels, to be readable.
constexpr int SmallestListPixels = 9;

/// The list's height, in pixels, for its heading, frame and ListedSpots rows
/// in the given font.
int listHeightFor(QTreeView* list, const QFont& font)
{
    list->setFont(font);
    QStyleOptionViewItem row;
    row.initFrom(list->viewport());
    row.font = font;
    row.fontMetrics = QFontMetrics(font);
    row.features |= QStyleOptionViewItem::HasDisplay;
    row.text = QStringLiteral("Wg");
    const int rowHeight = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), list).height();
    int height = list->header()->sizeHint().height() + ListedSpots * rowHeight + 2 * list->frameWidth();
    if (list->header()->length() > list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width())
        height += list->horizontalScrollBar()->sizeHint().height();
    return height;
}

/// The room below the window's controls grows with the window's height,
/// but the list's print with the smaller of its width and height, and its
/// heading, frame and row margins take pixels that do not scale: on some
/// screens the room holds only two rows. The print is made smaller, never
/// larger than the window's own print for it, until the heading and three
/// rows fit.
void fitListPrint(QTreeView* list)
{
    static const char* const OwnFont = "spotListFont";
    if (!list->property(OwnFont).isValid())
        list->setProperty(OwnFont, list->font());
    const QFont own = list->property(OwnFont).value<QFont>();
    QFont font = own;
    if (font.pixelSize() > 0)
        font.setPointSizeF(QFontInfo(own).pointSizeF());
    while (listHeightFor(list, font) > list->height()) {
        const double smaller = font.pointSizeF() - 0.25;
        QFont next = font;
        next.setPointSizeF(smaller);
        if (smaller <= 0 || QFontInfo(next).pixelSize() < SmallestListPixels)
            break;
        font = next;
    }
    list->setFont(font);
}

}  // namespace

void SpotDisplay::layOutSpotDisplay(app::SpotDisplayView& w, bool listChosen, const QString& connectionType)
{
    // Switching a display that shows already: nothing moves. The band map
    // is drawn as it comes back: its labels were last drawn before the list
    // showed, and since then spots have come and gone, the band may have
    // changed, and a label whose spot has left the store no longer works.
    if (!w.spotList().isHidden() && !listChosen) {
        w.spotList().hide();
        showBandMap(w, true, false);
        displayBandMapLabels(w);
    } else if (!w.bandMapPanel().isHidden() && listChosen) {
        w.spotList().show();
        w.spotList().raise();
        showBandMap(w, false, true);
    }

    if (w.spotList().isHidden() && w.bandMapPanel().isHidden() && !namesNoSource(connectionType)) {
        const double width = platform::windowTwipGeometry(&w.widget()).width();
        // A window whose lowest control would still end below the client
        // area leaves no room: the display stays hidden and nothing moves.
        if (scaleHeight(w) - bottomAfter(&w.widget(), Shrink) < 0)
            return;
        const double bottom = scaleVertically(&w.widget(), Shrink);
        w.fitListHeights();
        const QRectF panel(0.01 * width, bottom, 0.97 * width, scaleHeight(w) - bottom);
        platform::setTwipGeometry(&w.spotList(), panel);
        platform::setTwipGeometry(&w.bandMapPanel(), panel);
        fitListPrint(&w.spotList());
        const double half = platform::twipGeometry(w.spotLabels()[0]).width() / 2;
        const double y = panel.top() + panel.height() / 2;
        w.bandMapLine().setLine(panel.left() + half, y, panel.left() + panel.width() - half, y);
        for (QLabel* l : w.scaleLabels()) {
            QRectF g = platform::twipGeometry(l);
            g.moveTop(w.bandMapLine().y1() + 0.004 * platform::windowTwipGeometry(&w.widget()).height());
            platform::setTwipGeometry(l, g);
        }
        setBandMapScale(w);
        const double x1 = w.bandMapLine().x1();
        const double length = w.bandMapLine().x2() - x1;
        for (int i = 0; i < 5; ++i) {
            QLabel* l = w.scaleLabels()[static_cast<std::size_t>(i)];
            QRectF g = platform::twipGeometry(l);
            g.moveLeft(x1 + i * 0.25 * length - g.width() / 2);
            platform::setTwipGeometry(l, g);
        }
        if (listChosen) {
            w.spotList().show();
            w.spotList().raise();
            showBandMap(w, false, true);
        } else {
            w.spotList().hide();
            showBandMap(w, true, false);
        }
    }

    if (namesNoSource(connectionType) && (!w.spotList().isHidden() || !w.bandMapPanel().isHidden())) {
        scaleVertically(&w.widget(), Grow);
        w.fitListHeights();
        auto park = [](QWidget* c) {
            c->hide();
            QRectF g = platform::twipGeometry(c);
            g.moveTop(ParkedTop);
            platform::setTwipGeometry(c, g);
        };
        park(&w.spotList());
        park(&w.bandMapPanel());
        w.bandMapLine().setLine(w.bandMapLine().x1(), ParkedTop, w.bandMapLine().x2(), ParkedTop);
        w.bandMapLine().hide();
        for (QLabel* l : w.spotLabels())
            park(l);
        for (QLabel* l : w.scaleLabels())
            park(l);
    }
}

}  // namespace spots
