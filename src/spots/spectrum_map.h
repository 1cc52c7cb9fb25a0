#pragma once
// " HF Spectrum Map": every remembered DX spot on the band scales at once,
// one for each row of SpectrumBands (eleven, 160 m to 2 m). Each scale zooms
// in on its spots; each spot label is coloured by its age and carries the
// call, frequency and UTC time as its tooltip. A
// right-click on a spot tunes the rig to it and hands its call to the main
// window's call box, closing the map; any other click deletes the spot.
//
// The main windows create the map, show it modally and discard it when it
// closes (SpotsSubsystem::showSpectrumMap), so each opening starts afresh.

#include "spots/band_scales.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;

namespace app {
struct AppState;
class SpotDisplayView;
}
namespace platform {
class LineControl;
}

namespace spots {

class SpotStore;

struct SpectrumMapLinks {
    /// The rig interface's changeFrequency (MHz); it does nothing while the
    /// rig is not polled.
    std::function<void(float mhz)> tune;
    /// DX spotting's view of the open main window, whose call box takes a
    /// right-clicked call.
    std::function<app::SpotDisplayView*()> mainWindow;
};

class SpectrumMap : public QDialog {
public:
    SpectrumMap(app::AppState& state, SpotStore& store, SpectrumMapLinks links, QWidget* parent = nullptr);
    ~SpectrumMap() override;

    /// Scales the window to the screen, lays the scales out, shows their
    /// captions and fills the work area.
    void onLoad();
    /// Redraws the scales and every spot label from the store.
    void redrawScalesAndLabels();
    /// A mouse button pressed on spot label Index: 2 (right) tunes and hands
    /// the call on, any other deletes the spot.
    void onSpotLabelMouseDown(int Index, int Button);

    std::array<platform::LineControl*, SpectrumBandCount> lineHF{};
    std::array<QLabel*, SpectrumBandCount> lblHFSpots{};
    std::array<QLabel*, SpectrumTickCount> lblFreqSpot{};
    /// Label i is drawn for slot i of the spot store as the store stood at
    /// the last redraw.
    std::array<QLabel*, 50> lblDXSpot{};
    /// The spot store's id of the spot each of lblDXSpot shows, 0 for none;
    /// a click works that spot wherever later arrivals have moved it.
    std::array<quint64, 50> lblDXSpotShows{};

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onActivate();
    /// Lays the scales and their captions out afresh; returns them for the
    /// spot labels.
    SpectrumScales layOutBandScales(const SpectrumGeometry& geometry);
    void resizeToWorkArea();
    [[nodiscard]] SpectrumGeometry geometry() const;

    app::AppState& m_state;
    SpotStore& m_store;
    SpectrumMapLinks m_links;
};

}  // namespace spots
