#include "spots/install_spots.h"

#include "app/app_state.h"
#include "app/main_window_base.h"
#include "app/main_window_router.h"
#include "app/main_windows.h"
#include "app/program_services.h"
#include "spots/spotting_window.h"
#include "spots/all_bands_window.h"

namespace spots {

SpotsSubsystem::SpotsSubsystem(app::AppState& state, app::MainWindows& mainWindows)
    : display(state), feed(state), m_state(state), m_mainWindows(mainWindows)
{
    wireFeed();
}

SpotsSubsystem::~SpotsSubsystem()
{
    // The window shows the feed: it goes first.
    m_window.reset();
}

void SpotsSubsystem::wireFeed()
{
    // Direct connections: each spot is in the store, and each burst's rows
    // in the list, before the feed goes on. The router is their context: the
    // spots and redraws stop with it.
    app::MainWindowRouter& router = m_mainWindows.router();
    QObject::connect(&feed, &SpotFeed::spotReceived, &router, [this, &router](const ClusterSpotLine& spot) {
        // Spots come only while the main window is open: the feed opens
        // from its spotting window and closes with it.
        if (MainWindowBase* window = router.mainWindow())
            display.BandMapSpots(*window, spot);
    });
    QObject::connect(&feed, &SpotFeed::burstEnded, &feed, [this] { display.flushSpotList(); });
    // The spots age on the band map with no new spot to redraw it: the
    // periodic redraw is for whichever main window is open, and does
    // nothing while its band map is not the display shown.
    QObject::connect(&feed, &SpotFeed::bandMapRedrawDue, &router, [&router] { router.DisplayBandMapLabels(); });
}

SpottingWindow& SpotsSubsystem::spottingWindow()
{
    if (!m_window) {
        feed.makeConnections(connections);
        m_window = std::make_unique<SpottingWindow>(m_state, feed, m_mainWindows.router());
        m_window->onLoad();
    }
    return *m_window;
}

void SpotsSubsystem::showSpottingWindow() { spottingWindow().showModeless(); }

void SpotsSubsystem::unloadSpottingWindow()
{
    if (!m_window)
        return;
    m_window->onUnload();
    m_window.reset();
}

SpotsSubsystem& installSpots(app::ProgramServices& services, app::AppState& state,
                             app::MainWindows& mainWindows)
{
    auto spots = std::make_shared<SpotsSubsystem>(state, mainWindows);
    SpotsSubsystem& s = *spots;
    services.onSetBandMapScale = [spots](MainWindowBase& w) { spots->display.SetBandMapScale(w); };
    services.onDisplayBandMapLabels = [spots](MainWindowBase& w) { spots->display.DisplayBandMapLabels(w); };
    services.onPacketResize = [spots](MainWindowBase& w) {
        // The display follows the spotting window's choices; before it was
        // ever opened there is nothing to lay out.
        SpottingWindow* window = spots->existingSpottingWindow();
        if (!window)
            return;
        spots->display.PacketResize(w, window->listDisplayChosen(), window->selectedType());
    };
    // Clicks tune through the rig interface, wherever it is plugged in.
    s.tune = [&services](float& mhz) { services.ChangeFrequency(mhz); };
    services.onSpotListClick = [spots](MainWindowBase& w) { spots->txtDX_Click(w); };
    services.onSpotLabelMouseDown = [spots](MainWindowBase& w, int index, int button) {
        spots->lblDXSpot_MouseDown(w, index, button);
    };
    // Every spot stored while the map is shown redraws it.
    s.display.redrawSpectrumMap = [&s] {
        if (SpectrumMap* map = s.openSpectrumMap(); map && map->isVisible())
            map->BandMapLabelDisplay();
    };
    const auto showMap = [spots](MainWindowBase& w) { spots->showSpectrumMap(w); };
    services.shortcutWindows[app::ShortcutWindow::SpectrumMap] = showMap;
    services.menuWindows[app::MenuWindow::SpectrumMap] = showMap;
    services.unloaders[app::SatelliteWindow::SpectrumMap] = [spots](MainWindowBase&) {
        spots->unloadSpectrumMap();
    };
    services.shortcutWindows[app::ShortcutWindow::DxSpotting] = [spots](MainWindowBase&) {
        spots->showSpottingWindow();
    };
    services.menuWindows[app::MenuWindow::DxSpotting] = [spots](MainWindowBase&) {
        spots->showSpottingWindow();
    };
    services.unloaders[app::SatelliteWindow::SpottingWindow] = [spots](MainWindowBase&) {
        spots->unloadSpottingWindow();
    };
    // File > Exit ends at once: the connections close first.
    services.releaseHooks.push_back([spots] {
        if (SpottingWindow* window = spots->existingSpottingWindow())
            window->onUnload();
    });
    return s;
}

}  // namespace spots
