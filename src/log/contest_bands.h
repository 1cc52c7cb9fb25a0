#pragma once
// The contest bands and the frequencies that belong to each: the
// rig's frequency picks the band, and a contact moved to another band
// keeps a frequency only when it lies in that band. Every list of these
// bands (the Band menu, the edit dialogs' check, the band map, the
// submission file, the rate graph and its colours, and their tests) is
// read from this one table and sized by it. Three tables also hold bands
// beyond these and keep rows of their own: the spectrum map's scales
// (spots/band_scales.h), the tune window's presets (radio/rig_tune.cpp)
// and the band map's higher bands (spots/band_map.cpp); the build fails
// while a band of this table lies on no scale, holds no preset, or is
// also a higher band.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace contactlog {

struct ContestBand {
    const char* name;  ///< the band as the log holds it, in metres
    double low;        ///< lower edge, MHz
    double high;       ///< upper edge, MHz
    /// The rate graph's colour of the band (0xRRGGBB) in its strip and its
    /// legend; none for a band the graph does not tell apart (those share
    /// "Other").
    std::optional<std::uint32_t> graphColor;
    [[nodiscard]] constexpr bool graphedApart() const { return graphColor.has_value(); }
};

/// In the order of the Band menu.
inline constexpr auto ContestBands = std::to_array<ContestBand>({
    {"160", 1.8, 2.0, 0xFFFFFF},        // white
    {"80", 3.5, 4.0, 0x0000FF},         // blue
    {"40", 7.0, 7.3, 0xFF0000},         // red
    {"20", 14.0, 14.35, 0x00FF00},      // green
    {"15", 21.0, 21.45, 0x80FFFF},      // light cyan
    {"10", 28.0, 29.7, 0xFF00FF},       // magenta
    {"6", 50.0, 54.0, std::nullopt},    // "Other"
    {"2", 144.0, 148.0, std::nullopt},  // "Other"
});

/// The index in ContestBands of the band named band (as the log holds it,
/// letter case ignored), or -1.
[[nodiscard]] int contestBandIndexOf(QStringView band);
[[nodiscard]] int contestBandIndexOf(QLatin1StringView band);

/// The index in ContestBands of the band frequency (MHz) lies in, or -1. A
/// frequency on an edge, or a tenth of a kilohertz beyond it, still counts.
[[nodiscard]] int contestBandIndex(double frequency);

/// The frequency a contact keeps when an edit moves it from oldBand to
/// newBand: the logged frequency (MHz text, as the rig handed it over) when
/// the band stays or the frequency lies in the new band, else empty (the
/// contact then carries no frequency, as one logged without a rig).
[[nodiscard]] QString frequencyAfterBandChange(const QString& frequency, const QString& oldBand,
                                               const QString& newBand);

}  // namespace contactlog
