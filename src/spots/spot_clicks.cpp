// Working spots with the mouse: the main window's spot list and band-map
// labels, and the spectrum map they open.
//
// A click works the spot that was shown where the operator clicked. A
// click and a spot that both waited while the program was busy are handled
// spot first, before the maps are redrawn: the store has shifted under the
// labels, so a label names its spot by id, not by slot. The click then takes
// the spot's frequency and call as they are at that moment: tuning lets
// events run while the rig answers, and a spot that arrives then shifts
// every slot of the store (and a row into the top of the list); what is
// tuned and typed must still be the spot that was clicked.

#include "spots/spots_subsystem.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "log/same_text.h"
#include "platform/number_text.h"
#include "spots/spectrum_map.h"
#include "platform/nested_loops.h"

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QTreeView>
#include <cmath>
#include <limits>

namespace spots {

void SpotsSubsystem::tuneTo(float mhz)
{
    // The rig tunes only to a real frequency.
    if (mhz > 0)
        emit tuneRequested(mhz);
}

void SpotsSubsystem::spotListClicked()
{
    if (app::SpotDisplayView* window = mainWindow())
        spotListClicked(*window);
}

void SpotsSubsystem::spotLabelPressed(int Index, int Button)
{
    if (app::SpotDisplayView* window = mainWindow())
        spotLabelPressed(*window, Index, Button);
}

void SpotsSubsystem::spotListClicked(app::SpotDisplayView& window)
{
    window.focusCallBox();
    QTreeView& list = window.spotList();
    QAbstractItemModel* rows = list.model();
    if (!rows || rows->rowCount() == 0)
        return;
    const QModelIndex current = list.currentIndex();
    if (!current.isValid() || !list.selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    const auto number = platform::typedNumber(rows->index(current.row(), 1).data().toString());
    if (!number)
        return;
    // A number beyond what a single-precision value holds tunes nothing.
    const float mhz = std::fabs(*number) <= std::numeric_limits<float>::max() ? static_cast<float>(*number) : 0.0f;
    const QString call = rows->index(current.row(), 0).data().toString();
    const QPointer<QMainWindow> still(&window.widget());
    if (!contactlog::sameText(m_state.prefs.RigType, QLatin1StringView("None")))
        tuneTo(mhz);
    if (still)
        window.takeSpotCall(call);
}

void SpotsSubsystem::spotLabelPressed(app::SpotDisplayView& window, int Index, int Button)
{
    if (Index < 0 || Index >= SpotStore::Capacity)
        return;
    // The spot the label shows, wherever spots stored since its redraw have
    // moved it; one shifted out of the store meanwhile is clicked no more.
    const int at = display.store().slotOf(window.spotLabelShows()[static_cast<std::size_t>(Index)]);
    if (at < 0)
        return;
    if (Button != 2) {
        display.store().deleteSpot(at);
        display.displayBandMapLabels(window);
        return;
    }
    const SpotSlot& slot = display.store().slot(at);
    const float mhz = slot.SpotFrequency;
    const QString call = slot.SpotCall;
    const QPointer<QMainWindow> still(&window.widget());
    // Whatever the rig type: the rig interface itself does nothing while it
    // is not polling.
    tuneTo(mhz);
    if (still)
        window.takeSpotCall(call);
}

void SpotsSubsystem::showSpectrumMap()
{
    // One map at a time: the one open already stays.
    app::SpotDisplayView* window = mainWindow();
    if (m_spectrumMap || !window)
        return;
    SpectrumMapLinks links;
    links.tune = [this](float mhz) { emit tuneRequested(mhz); };
    links.mainWindow = [this] { return mainWindow(); };
    SpectrumMap map(m_state, display.store(), std::move(links), &window->widget());
    m_spectrumMap = &map;
    map.onLoad();
    window->showModally(map);
    m_spectrumMap = nullptr;
}

SpectrumMap* SpotsSubsystem::openSpectrumMap() const { return m_spectrumMap; }

void SpotsSubsystem::unloadSpectrumMap()
{
    if (m_spectrumMap)
        m_spectrumMap->hide();
}

}  // namespace spots
