// The activity graph window: its controls, its scaling to the work area and
// the background button. The drawing is in activity_graph_window_paint.cpp.

#include "reports/activity_graph_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/scaling.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using platform::ControlKind;
using platform::FontSpec;
using platform::LineControl;
using platform::makeControl;

namespace {

// The window's size in twips as laid out; every twip position below belongs to that layout, and
// scaleToWorkArea stretches positions by the ratio of the new size to these.
constexpr double DesignWidth = 9465;
constexpr double DesignHeight = 6825;
const FontSpec LabelFont{QStringLiteral("Arial"), 6.75, false};
const FontSpec LegendFont{QStringLiteral("Arial"), 8.25, true};
const FontSpec ButtonFont{QStringLiteral("Times New Roman"), 6, false};
const QColor Grey(128, 128, 128);

// Line endpoints are in the design layout's twips; the window, as parent, owns the control, and
// scaleToWorkArea later rescales the endpoints in place.
LineControl* makeLine(QWidget* parent, const QString& name, double x1, double y1, double x2, double y2,
                      const QColor& color)
{
    auto* line = new LineControl(parent);
    line->setObjectName(name);
    line->setLine(x1, y1, x2, y2);
    line->setColor(color);
    return line;
}

}  // namespace

// The window is built at its design size; fitting it to the screen and the first drawing wait for
// onLoad, which showModal calls before the window runs.
ActivityGraphWindow::ActivityGraphWindow(app::AppState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ActivityGraphWindow"));
    setWindowTitle(QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
    platform::setWindowTwipSize(this, DesignWidth, DesignHeight);
    buildControls();
    connect(backgroundButton, &QPushButton::clicked, this, [this] { onBackgroundClicked(); });
}

void ActivityGraphWindow::buildControls()
{
    // The plot frame spans 480 to 9240 across and 120 to 5880 down; the grid, labels and strip
    // below are placed against these edges.
    plotLeftLine = makeLine(this, QStringLiteral("plotLeftLine"), 480, 120, 480, 5880, Qt::white);
    plotRightLine = makeLine(this, QStringLiteral("plotRightLine"), 9240, 120, 9240, 5880, Qt::white);
    plotTopLine = makeLine(this, QStringLiteral("plotTopLine"), 480, 120, 9240, 120, Qt::white);
    plotBottomLine = makeLine(this, QStringLiteral("plotBottomLine"), 480, 5880, 9240, 5880, Qt::white);
    static const char* const gridNames[15] = {"gridLine",  "gridLine",  "gridLine",  "gridLine", "gridLine",
                                              "gridLine", "gridLine", "gridLine", "gridLine", "gridLine",
                                              "gridLine", "gridLine", "gridLine", "gridLine", "gridLine"};
    for (int k = 0; k < 15; ++k) {
        const double y = 480 + 360.0 * k;
        gridLines[static_cast<std::size_t>(k)] =
            makeLine(this, QString::fromLatin1(gridNames[k]), 500, y, k < 3 ? 9240 : 9220, y, Grey);
    }
    stripTopLine = makeLine(this, QStringLiteral("stripTopLine"), 480, 5900, 9240, 5900, Qt::white);
    stripBottomLine = makeLine(this, QStringLiteral("stripBottomLine"), 480, 6000, 9240, 6000, Qt::white);

    auto label = [this](const char* name, const QRectF& twips, const FontSpec& font, Qt::Alignment align,
                        const QString& text) {
        auto* l = makeControl<QLabel>(this, name, ControlKind::Label, twips, font);
        l->setAlignment(align);
        l->setText(text);
        setTextColor(l, Qt::white);
        return l;
    };
    // Index k counts up from the bottom: k = 0 has its top at 30 + 360 × 16 = 5790, near the
    // bottom frame line, and k = 16 has its top at 30, near the top one; each starts as "0".
    for (int k = 0; k <= 16; ++k)
        lblY[static_cast<std::size_t>(k)] =
            label("lblY", QRectF(0, 30 + 360.0 * (16 - k), 450, 195), LabelFont,
                  Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    bandLabel = label("bandLabel", QRectF(0, 5880, 495, 135), LabelFont, Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("Band "));
    // Each time and date column is 615 wide on a 627 pitch, which leaves 12 twips between
    // neighbours; the date row sits 210 twips below the time row.
    for (int k = 0; k < 15; ++k) {
        const double left = 120 + 627.0 * k;
        lblTime[static_cast<std::size_t>(k)] = label("lblTime", QRectF(left, 6080, 615, 195), LabelFont,
                                                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("00:00"));
        lblDate[static_cast<std::size_t>(k)] = label("lblDate", QRectF(left, 6290, 615, 195), LabelFont,
                                                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("MM/DD"));
    }
    // The legend shares the span from 3660 to 6735 equally among the bands, 3075 / colors.size()
    // twips each, and each caption takes its band's colour.
    const reports::BandColors colors = reports::defaultBandColors();
    const double legendWidth = (6735.0 - 3660.0) / static_cast<double>(colors.size());
    for (std::size_t k = 0; k < colors.size(); ++k) {
        QLabel* l = label("lblBnd", QRectF(3660 + legendWidth * static_cast<double>(k), 6495, legendWidth, 195),
                          LegendFont, Qt::AlignHCenter | Qt::AlignTop, reports::legendCaption(k));
        setTextColor(l, QColor::fromRgb(colors[k]));
        lblBnd[k] = l;
    }
    backgroundButton = makeControl<QPushButton>(this, "backgroundButton", ControlKind::CommandButton,
                                        QRectF(8160, 6600, 1215, 220), ButtonFont);
    backgroundButton->setText(QStringLiteral("Black Background"));
    // Without this the button could become the dialog's default and switch the background when
    // Enter is pressed.
    backgroundButton->setAutoDefault(false);
}

// Setting the palette's WindowText role is what recolours a QLabel's text; onBackgroundClicked
// relies on this for every caption.
void ActivityGraphWindow::setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// Covers every line control, frame, strip and grid alike, so a background switch recolours all of
// them, the grey grid included.
std::vector<LineControl*> ActivityGraphWindow::lines() const
{
    std::vector<LineControl*> all{plotTopLine, plotBottomLine, plotRightLine, plotLeftLine, stripTopLine, stripBottomLine};
    all.insert(all.end(), gridLines.begin(), gridLines.end());
    return all;
}

// The window lives on the stack: runner must run it to its end before returning, and the window is
// destroyed as this returns.
void ActivityGraphWindow::showModal(app::AppState& state, QWidget* parent, const ModalRunner& runner)
{
    ActivityGraphWindow window(state, parent);
    window.onLoad();
    runner(window);
}

void ActivityGraphWindow::onLoad()
{
    scaleToWorkArea();
    // The drawing is made for one size; the window keeps it.
    setFixedSize(size());
    drawRateGraph();
}

void ActivityGraphWindow::scaleToWorkArea()
{
    // The graph takes the work area, not the whole screen, so that the
    // taskbar never hides its time labels.
    const platform::ScreenMetrics screen = m_state.services.screen.metrics();
    // Nearly all of it: the window's title bar and borders take their share
    // first, and the window with them is centred.
    const QSizeF inner = platform::sizeInsideFrame(screen.workAreaTwips, screen.frameTwips);
    // The window takes the same share of the inner area that the design took of a 9600 by 7200
    // twip screen; an inner width of 19200 gives 19200 × 9465 / 9600 = 18930 twips.
    const double width = inner.width() * DesignWidth / 9600;
    const double height = inner.height() * DesignHeight / 7200;
    // Written as a negated test so that NaN also keeps the design size.
    if (!(width > 0 && height > 0))
        return;  // a screen that reports no work area: keep the design size
    platform::setWindowTwipSize(this, width, height);
    platform::placeWindow(this, screen, platform::WindowPlacement::ExactCentre);
    const double rw = width / DesignWidth;
    const double rh = height / DesignHeight;
    // Control fonts follow the full screen width, capped at 1.5: a 12000-twip screen gives 1.25,
    // and a 19200-twip one gives 2, which is cut to 1.5; the window's own font is scaled by width
    // / 9600 with no cap.
    const double fontFactor = std::min(screen.widthTwips / 9600, 1.5);
    auto scaleFont = [](QWidget* w, double factor) {
        QFont f = w->font();
        // A font given in pixels reports a point size of -1, so it is left as it is.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * factor);
        w->setFont(f);
    };
    scaleFont(this, width / 9600);
    for (QWidget* c : findChildren<QWidget*>()) {
        const ControlKind kind = platform::kindOf(c);
        if (kind == ControlKind::Other)
            continue;
        // Lines carry their own endpoints rather than widget geometry, so they are rescaled
        // through setLine and take no font.
        if (kind == ControlKind::Line) {
            auto* line = static_cast<LineControl*>(c);
            line->setLine(line->x1() * rw, line->y1() * rh, line->x2() * rw, line->y2() * rh);
            continue;
        }
        const QRectF t = platform::twipGeometry(c);
        platform::setTwipGeometry(c, QRectF(t.left() * rw, t.top() * rh, t.width() * rw, t.height() * rh));
        scaleFont(c, fontFactor);
    }
}

void ActivityGraphWindow::onBackgroundClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caption names the background a click switches to, so it doubles as the current state:
    // "Black Background" means the background is black now.
    const bool toWhite = backgroundButton->text() == QLatin1String("Black Background");
    backgroundButton->setText(toWhite ? QStringLiteral("White Background") : QStringLiteral("Black Background"));
    m_background = toWhite ? QColor(Qt::white) : QColor(Qt::black);
    const QColor ink = toWhite ? QColor(Qt::black) : QColor(Qt::white);
    for (auto* group : {&lblTime, &lblDate})
        for (QLabel* l : *group)
            setTextColor(l, ink);
    for (QLabel* l : lblY)
        setTextColor(l, ink);
    setTextColor(bandLabel, ink);
    for (LineControl* line : lines())
        line->setColor(ink);
    // The curve and the strip are erased with the old background.
    m_graph = {};
    // update only schedules a repaint; drawRateGraph then builds a new m_graph for the new
    // colours.
    update();
    drawRateGraph();
    QApplication::restoreOverrideCursor();
}

void ActivityGraphWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDrawing(painter);
}

// paintEvent and image share this, so a saved image matches the window pixel for pixel, background
// included.
void ActivityGraphWindow::paintDrawing(QPainter& painter) const
{
    painter.fillRect(rect(), m_background);
    reports::paintRateGraph(painter, m_graph, plotGeometry());
}

QImage ActivityGraphWindow::image() const
{
    // Sized to the whole window, so the image holds the background and graph at the scaled size.
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintDrawing(painter);
    return image;
}
