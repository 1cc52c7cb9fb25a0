// The activity graph's drawing: the computed graph into the labels, and the
// curve and the strip drawn from it.

#include "reports/activity_graph_window.h"

#include "app/app_state.h"
#include "platform/controls.h"
#include "platform/screen.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace reports {

// The image overload opens a painter on the image for the duration of the call, and that painter
// ends when it goes out of scope on return.
void paintRateGraph(QImage& image, const RateGraph& graph, const GraphGeometry& geometry)
{
    QPainter painter(&image);
    paintRateGraph(painter, graph, geometry);
}

void paintRateGraph(QPainter& painter, const RateGraph& graph, const GraphGeometry& g)
{
    // Only a Complete graph carries curve and strip data, so earlier stages draw nothing here and
    // leave only the caller's background.
    if (graph.stage != GraphStage::Complete)
        return;
    // The geometry is in twips of the window; the image in pixels.
    constexpr double px = 1.0 / platform::TwipsPerPixel;
    // w is one column's width in twips, the frame's width divided among GraphColumns columns.
    const double w = (g.right - g.left) / GraphColumns;
    // The span RateMax−RateMin fills 99.5% of the frame's height, and lift raises the baseline by
    // 0.25%. For example, a frame 4000 twips high with rates 0 to 160 gives scale = 4000/160 ×
    // 0.995 = 24.875 twips per QSO/hour and lift = 10 twips, so rate 0 sits 10 twips above the
    // bottom line.
    const double scale = (g.bottom - g.top) / static_cast<double>(graph.RateMax - graph.RateMin) * 0.995;
    const double lift = (g.bottom - g.top) * 0.0025;
    // Point i stands at left + (i−2)·w + 10 twips, so point 2 is 10 twips right of the frame's
    // left line.
    auto x = [&](int i) { return g.left + (i - 2) * w + 10; };
    auto y = [&](float v) { return g.bottom - static_cast<double>(v - graph.RateMin) * scale - lift; };
    const int stripTop = static_cast<int>(std::lround(g.stripTop * px));
    // The +1 makes the strip cover every pixel row from its top line through its bottom line
    // inclusive.
    const int stripHeight = static_cast<int>(std::lround(g.stripBottom * px)) - stripTop + 1;

    painter.save();
    // Antialiasing is off so that lines and strip rectangles land on whole pixels; pen width 0 is
    // Qt's one-pixel cosmetic pen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    // Column i joins point i−1 to point i, so PlotRate and ColumnColor are read at indexes 0
    // through GraphColumns.
    for (int i = 1; i <= GraphColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float now = graph.PlotRate[at];
        const float before = graph.PlotRate[at - 1];
        painter.drawLine(QPointF(x(i) * px, y(now) * px), QPointF((x(i) - w) * px, y(before) * px));
        // A strip segment is filled only where the rate at either end is above zero. The +1 in the
        // width makes neighbouring columns share a pixel, so no gap opens between them.
        if (now > 0 || before > 0) {
            const int from = static_cast<int>(std::lround((x(i) - w) * px));
            const int to = static_cast<int>(std::lround(x(i) * px));
            painter.fillRect(QRect(from, stripTop, to - from + 1, stripHeight), QColor::fromRgb(graph.ColumnColor[at]));
        }
    }
    // The painter's previous pen and render hints are restored for the caller.
    painter.restore();
}

}  // namespace reports

void ActivityGraphWindow::drawRateGraph()
{
    const contactlog::ContactLog& log = m_state.log.contacts;
    // With too few contacts the message is shown and m_graph keeps whatever it held before.
    if (log.contactCount() < reports::GraphMinimumContacts) {
        m_state.services.prompt.message(
            QStringLiteral("The graph will not display with less than 7 contacts.  The graph becomes more "
                           "meaningful as several hours of contest logging are accumulated."),
            QStringLiteral("Not Enough Contacts to Graph."));
        return;
    }
    // The strip takes its colours from the band labels' text colours, so strip and legend match.
    reports::BandColors bands{};
    for (std::size_t k = 0; k < bands.size(); ++k)
        bands[k] = lblBnd[k]->palette().color(QPalette::WindowText).rgb();
    m_graph = reports::computeRateGraph(log, m_background.rgb(), bands);

    using reports::GraphStage;
    const GraphStage stage = m_graph.stage;
    // Each stage fills one more set of labels. Returning early leaves the later labels holding
    // their previous text.
    if (stage == GraphStage::TooFewContacts || stage == GraphStage::NoMoment)
        return;
    for (std::size_t k = 0; k < lblTime.size(); ++k) {
        lblTime[k]->setText(m_graph.timeLabels[k]);
        lblDate[k]->setText(m_graph.dateLabels[k]);
    }
    if (stage == GraphStage::TimeLabelsOnly)
        return;
    for (std::size_t k = 0; k < lblY.size(); ++k)
        lblY[k]->setText(m_graph.rateLabels[k]);
    if (stage != GraphStage::Complete)
        return;
    // update only schedules a repaint; paintEvent then draws the curve and strip from m_graph.
    update();
}

// The geometry is read from the line controls at each paint, so the drawing follows the lines
// wherever they stand.
reports::GraphGeometry ActivityGraphWindow::plotGeometry() const
{
    reports::GraphGeometry geometry;
    geometry.left = plotLeftLine->x1();
    geometry.right = plotRightLine->x1();
    geometry.top = plotTopLine->y1();
    geometry.bottom = plotBottomLine->y1();
    geometry.stripTop = stripTopLine->y1();
    geometry.stripBottom = stripBottomLine->y1();
    return geometry;
}
