#include "spots/spot_display.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "platform/controls.h"
#include "spots/band_map.h"
#include "spots/spot_country.h"

#include <QLabel>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace spots {

namespace {

/// The clock's local time with its offset from UTC fixed, so that ageing
/// the spots at every redraw needs no time-zone work.
QDateTime localNow(const app::AppState& state)
{
    const QDateTime now = state.services.clock.now();
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

}  // namespace

void SpotDisplay::KeptView::keep(app::SpotDisplayView& view)
{
    m_view = &view;
    m_window = &view.widget();
}

void SpotDisplay::setBandMapScale(app::SpotDisplayView& window)
{
    const BandMapScale scale = spots::setBandMapScale(m_state.prefs.CurrentBand, m_store);
    for (std::size_t k = 0; k < 5; ++k)
        window.scaleLabels()[k]->setText(scale.captions[k]);
}

void SpotDisplay::displayBandMapLabels(app::SpotDisplayView& window)
{
    if (window.bandMapPanel().isHidden())
        return;
    std::array<QLabel*, 50>& spotLabels = window.spotLabels();
    for (QLabel* l : spotLabels)
        l->hide();
    window.spotLabelShows().fill(0);
    setBandMapScale(window);

    const std::array<QLabel*, 5>& scale = window.scaleLabels();
    const ScaleEdges edges = edgesFromCaptions(scale[0]->text(), scale[4]->text());
    const platform::LineControl& line = window.bandMapLine();
    BandMapGeometry g;
    g.lineX1 = line.x1();
    g.lineX2 = line.x2();
    g.lineY1 = line.y1();
    g.windowHeight = platform::windowTwipGeometry(&window.widget()).height();
    const QSizeF labelSize = platform::twipGeometry(spotLabels[0]).size();
    const auto placements = placeSpotLabels(m_store, edges, g, labelSize, localNow(m_state),
                                            m_state.prefs.UtcOffsetHours);
    for (const SpotLabelPlacement& p : placements) {
        QLabel* l = spotLabels[static_cast<std::size_t>(p.slot)];
        window.spotLabelShows()[static_cast<std::size_t>(p.slot)] = p.spot;
        l->setToolTip(p.tooltip);
        l->setText(p.caption);
        const QRectF old = platform::twipGeometry(l);
        platform::setTwipGeometry(l, QRectF(p.left, p.top, old.width(), old.height()));
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, p.color);
        l->setPalette(palette);
        l->show();
        l->raise();
    }
}

void SpotDisplay::addBandMapSpot(app::SpotDisplayView& window, const ClusterSpotLine& spot)
{
    const auto mhz = spotFrequencyMHz(spot.frequency);
    if (!mhz)
        return;
    m_store.store(spot.call, static_cast<float>(*mhz), localNow(m_state));

    // The list row waits for the end of the burst: a spot list with 200 rows
    // pays for each row it drops, so a burst of a thousand spots inserts only
    // the 200 newest and drops the old rows once.
    if (m_listWindow.get() != &window)
        flushSpotList();
    m_listWindow.keep(window);
    m_pendingRows.push_back({spot.call, *mhz, recordBeforeCR(spot.record)});
    scheduleRedraw(window);
}

void SpotDisplay::scheduleRedraw(app::SpotDisplayView& window)
{
    // One redraw for the whole burst, after the event that brought it.
    m_redrawWindow.keep(window);
    if (!m_redrawPending) {
        m_redrawPending = true;
        QTimer::singleShot(0, &window.widget(), [this] { flushRedraw(); });
    }
}

void SpotDisplay::flushRedraw()
{
    flushSpotList();
    if (!m_redrawPending)
        return;
    m_redrawPending = false;
    app::SpotDisplayView* window = m_redrawWindow.get();
    if (window && !window->bandMapPanel().isHidden())
        displayBandMapLabels(*window);
    if (redrawSpectrumMap)
        redrawSpectrumMap();
}

void SpotDisplay::flushSpotList()
{
    const std::vector<PendingRow> pending = std::move(m_pendingRows);
    m_pendingRows.clear();
    app::SpotDisplayView* window = m_listWindow.get();
    if (pending.empty() || !window)
        return;
    auto* model = qobject_cast<QStandardItemModel*>(window->spotList().model());
    if (!model)
        return;
    // Inserted one by one, each spot would push the bottom row out once the
    // list is full: only the newest MaxListRows of old and new rows stay.
    const int fresh = static_cast<int>(std::min<std::size_t>(pending.size(), MaxListRows));
    const int kept = std::min(model->rowCount(), MaxListRows - fresh);
    if (model->rowCount() > kept)
        model->removeRows(kept, model->rowCount() - kept);
    for (std::size_t i = pending.size() - static_cast<std::size_t>(fresh); i < pending.size(); ++i) {
        const PendingRow& p = pending[i];
        const SpotListRow row = spotListRow(p.call, p.mhz, p.record, spotCountry(m_state.countryPrefixes, p.call));
        QList<QStandardItem*> items;
        for (int c = 0; c < SpotListRow::Columns; ++c) {
            auto* item = new QStandardItem(row.text[static_cast<std::size_t>(c)]);
            item->setEditable(false);
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (c == 3)
                item->setTextAlignment(Qt::AlignCenter);
            items.append(item);
        }
        model->insertRow(0, items);
    }
}

}  // namespace spots
