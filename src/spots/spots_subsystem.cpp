#include "spots/spots_subsystem.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "spots/spectrum_map.h"
#include "spots/spotting_window.h"

namespace spots {

SpotsSubsystem::SpotsSubsystem(app::AppState& state, const ConnectionFactory& connections)
    : display(state), feed(state, connections ? connections : programConnections(state)), m_state(state)
{
    wireFeed();
    // Every spot stored while the map is shown redraws it.
    display.redrawSpectrumMap = [this] {
        if (SpectrumMap* map = openSpectrumMap(); map && map->isVisible())
            map->redrawScalesAndLabels();
    };
}

SpotsSubsystem::~SpotsSubsystem()
{
    // The window shows the feed: it goes first.
    m_window.reset();
}

void SpotsSubsystem::wireFeed()
{
    // Direct connections: each spot is in the store, and each burst's rows
    // in the list, before the feed goes on.
    connect(&feed, &SpotFeed::spotReceived, this, [this](const ClusterSpotLine& spot) {
        // Spots come only while the main window is open: the feed opens
        // from its spotting window and ends when the main window closes.
        if (app::SpotDisplayView* window = mainWindow())
            display.addBandMapSpot(*window, spot);
    });
    connect(&feed, &SpotFeed::burstEnded, this, [this] { display.flushSpotList(); });
    // The spots age on the band map with no new spot to redraw it: the
    // periodic redraw does nothing while the band map is not the display
    // shown.
    connect(&feed, &SpotFeed::bandMapRedrawDue, this, [this] { displayBandMapLabels(); });
}

SpottingWindow& SpotsSubsystem::spottingWindow()
{
    if (!m_window) {
        // Its Done lays out the display it chose.
        m_window = std::make_unique<SpottingWindow>(m_state, feed, [this] { layOutSpotDisplay(); });
        m_window->onLoad();
    }
    return *m_window;
}

void SpotsSubsystem::setBandMapScale()
{
    if (app::SpotDisplayView* window = mainWindow())
        display.setBandMapScale(*window);
}

void SpotsSubsystem::displayBandMapLabels()
{
    if (app::SpotDisplayView* window = mainWindow())
        display.displayBandMapLabels(*window);
}

void SpotsSubsystem::layOutSpotDisplay()
{
    SpottingWindow* settings = existingSpottingWindow();
    app::SpotDisplayView* window = mainWindow();
    if (!settings || !window)
        return;
    display.layOutSpotDisplay(*window, settings->listDisplayChosen(), settings->selectedType());
}

void SpotsSubsystem::showSpottingWindow() { spottingWindow().showModeless(); }

void SpotsSubsystem::unloadSpottingWindow()
{
    feed.shutDown();
    if (!m_window)
        return;
    m_window->onUnload();
    m_window.reset();
}

void SpotsSubsystem::release()
{
    feed.shutDown();
    if (m_window)
        m_window->onUnload();
}

}  // namespace spots
