#pragma once
// DX spotting's place in the program: the spot feed, the session with the
// spot source, made with its connections when the program starts and ended
// when the main window closes or the program ends, as the rig session is;
// the spotting window, created at its first use and kept until the main
// window closes; and the main window's spot display, which takes the feed's
// spots. The spot display and the spotting window are plugged into the main
// windows' services.

#include "spots/spot_connection.h"
#include "spots/spot_display.h"
#include "spots/spot_feed.h"

#include <memory>

class SpottingWindow;
class QDialog;
class MainWindowBase;

namespace app {
struct AppState;
class MainWindows;
class ProgramServices;
}  // namespace app

namespace spots {

class SpectrumMap;

class SpotsSubsystem {
public:
    /// connections makes the feed's connections (the program's own, or
    /// stand-ins).
    SpotsSubsystem(app::AppState& state, app::MainWindows& mainWindows, const ConnectionFactory& connections);
    ~SpotsSubsystem();

    /// The spotting window, created and loaded at its first use (which reads
    /// the settings and opens the saved connection).
    SpottingWindow& spottingWindow();
    /// The window when it exists; null before its first use and after unload.
    [[nodiscard]] SpottingWindow* existingSpottingWindow() const { return m_window.get(); }
    /// Ctrl+D, the "Configure" menu item and a click on the band map: shows
    /// the window without waiting.
    void showSpottingWindow();
    /// The main window closes: the feed ends (its connections say goodbye
    /// and close), whether or not the window was ever opened, and the window
    /// goes.
    void unloadSpottingWindow();
    /// File > Exit and the end signals: the feed ends at once; the window
    /// stays hidden until the program goes.
    void release();

    /// Ctrl+B, "View Spectrum Map" and a double-click on the spot list or
    /// the band map's background: the spectrum map, created, shown modally
    /// over the window and discarded when it closes.
    void showSpectrumMap(MainWindowBase& window);
    /// The map while it is open; null otherwise.
    [[nodiscard]] SpectrumMap* openSpectrumMap() const;
    /// The main window closes: an open map closes too.
    void unloadSpectrumMap();

    /// A click on the main window's spot list: tunes to the selected row's
    /// spot (when a rig is chosen) and hands its call to the call box.
    void txtDX_Click(MainWindowBase& window);
    /// A mouse button on band-map label Index: the right button tunes to the
    /// spot and hands its call on, any other deletes the spot.
    void lblDXSpot_MouseDown(MainWindowBase& window, int Index, int Button);

    /// The main window's spot list, band map and layout, and the spot store.
    SpotDisplay display;
    /// The session with the spot source; its spots go to the display.
    SpotFeed feed;
    /// The rig interface's ChangeFrequency (MHz), which the clicks tune by.
    std::function<void(float&)> tune;

private:
    /// The feed's spots and bursts go to the display of the main window the
    /// router names; its periodic redraw to the band map.
    void wireFeed();

    app::AppState& m_state;
    app::MainWindows& m_mainWindows;
    std::unique_ptr<SpottingWindow> m_window;
    SpectrumMap* m_spectrumMap = nullptr;
};

/// Plugs DX spotting into the main windows' services; the returned
/// subsystem lives as long as the services. The feed's connections are the
/// program's own unless connections makes stand-ins.
SpotsSubsystem& installSpots(app::ProgramServices& services, app::AppState& state, app::MainWindows& mainWindows,
                             const ConnectionFactory& connections = {});

}  // namespace spots
