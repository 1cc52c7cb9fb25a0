#pragma once
// DX spotting as the main window meets it (app::SpotServices): the spot
// feed, the session with the spot source, made with its connections when
// the program starts and ended when the main window closes or the program
// ends, as the rig session is; the spotting window, created at its first
// use and kept until the main window closes; and the main window's spot
// display, which takes the feed's spots, the feed's periodic redraw and the
// spotting window's layout, and draws them on DX spotting's view of the main
// window, which the wiring hands over. A spot clicked asks the rig to tune
// by tuneRequested.

#include "app/main_window_services.h"
#include "spots/spot_connection.h"
#include "spots/spot_display.h"
#include "spots/spot_feed.h"

#include <memory>

class SpottingWindow;
class QDialog;

namespace app {
struct AppState;
}  // namespace app

namespace spots {

class SpectrumMap;

class SpotsSubsystem final : public app::SpotServices {
public:
    /// connections makes the feed's connections: the program's own when
    /// empty, or stand-ins.
    explicit SpotsSubsystem(app::AppState& state, const ConnectionFactory& connections = {});
    ~SpotsSubsystem() override;

    /// The spotting window, created and loaded at its first use (which reads
    /// the settings and opens the saved connection).
    SpottingWindow& spottingWindow();
    /// The window when it exists; null before its first use and after unload.
    [[nodiscard]] SpottingWindow* existingSpottingWindow() const { return m_window.get(); }
    /// The spectrum map while it is open; null otherwise.
    [[nodiscard]] SpectrumMap* openSpectrumMap() const;

    // ----- app::SpotServices ---------------------------------------------
    // Each on the spot display of the main window that is open.
    void setBandMapScale() override;
    void displayBandMapLabels() override;
    /// The display follows the spotting window's choices; before it was
    /// ever opened there is nothing to lay out.
    void layOutSpotDisplay() override;
    /// A click on the main window's spot list: tunes to the selected row's
    /// spot (when a rig is chosen) and hands its call to the call box.
    void spotListClicked() override;
    void spotListClicked(app::SpotDisplayView& window) override;
    /// A mouse button on band-map label index: the right button tunes to the
    /// spot and hands its call on, any other deletes the spot.
    void spotLabelPressed(int index, int button) override;
    void spotLabelPressed(app::SpotDisplayView& window, int index, int button) override;
    /// Ctrl+D, the "Configure" menu item and a click on the band map: shows
    /// the window without waiting.
    void showSpottingWindow() override;
    /// Ctrl+B, "View Spectrum Map" and a double-click on the spot list or
    /// the band map's background: the spectrum map, created, shown modally
    /// over the window and discarded when it closes.
    void showSpectrumMap() override;
    /// The main window closes: the feed ends (its connections say goodbye
    /// and close), whether or not the window was ever opened, and the window
    /// goes.
    void unloadSpottingWindow() override;
    /// The main window closes: an open map closes too.
    void unloadSpectrumMap() override;
    /// File > Exit and the end signals: the feed ends at once; the window
    /// stays hidden until the program goes.
    void release() override;

    /// The main window's spot list, band map and layout, and the spot store.
    SpotDisplay display;
    /// The session with the spot source; its spots go to the display.
    SpotFeed feed;

private:
    /// The feed's spots and bursts go to the display of the main window that
    /// is open, and so does its periodic redraw of the band map.
    void wireFeed();
    /// Asks the rig to tune to a real frequency.
    void tuneTo(float mhz);

    app::AppState& m_state;
    std::unique_ptr<SpottingWindow> m_window;
    SpectrumMap* m_spectrumMap = nullptr;
};

}  // namespace spots
