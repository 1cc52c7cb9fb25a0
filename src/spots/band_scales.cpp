/*
 * Turns the spectrum map into numbers: band rows, tick captions and spot-label positions.
 * layOutBandScales zooms each row of SpectrumBands with zoomBandScale and writes its five ticks.
 * placeSpectrumSpots reads each band's first and last tick values back as its span, so it needs
 * ticks laid out from the same store. spectrumBandOf picks a spot's row by the table's default
 * edges, not the zoomed ones.
 */
#include "spots/band_scales.h"

#include "log/contest_bands.h"
#include "spots/spot_store.h"

#include <algorithm>
#include <cmath>

namespace spots {

// A spot on a contest band shows on the map: every band of the Band menu
// lies on a scale of the map (compared in single precision, as the scales
// hold their edges).
static_assert(std::ranges::all_of(contactlog::ContestBands, [](const contactlog::ContestBand& band) {
    return std::ranges::any_of(SpectrumBands, [&band](const SpectrumBand& scale) {
        return scale.lower <= static_cast<float>(band.low) && static_cast<float>(band.high) <= scale.upper;
    });
}), "a contest band has no scale on the spectrum map: add its row to SpectrumBands (band_scales.h)");

int spectrumBandOf(float f)
{
    // Edges are strict: a spot at exactly 14.0 lies in no row and gets -1.
    for (int b = 0; b < SpectrumBandCount; ++b) {
        const SpectrumBand& band = SpectrumBands[static_cast<std::size_t>(b)];
        if (band.lower < f && f < band.upper)
            return b;
    }
    return -1;
}

void zoomBandScale(float& upper, float& lower, const SpotStore& store)
{
    // Starting inverted means any in-band spot moves both bounds. With none, maximum stays below
    // minimum and the edges stay; a single frequency gives maximum == minimum, so there is no zoom
    // either.
    float minimum = upper;
    float maximum = lower;
    // Slot 0 is left out, and age does not matter: spots the map no longer
    // shows still shape the zoom.
    for (int s = 1; s <= SpotStore::Newest; ++s) {
        const float f = store.slot(s).SpotFrequency;
        if (lower < f && f < upper) {
            if (f < minimum)
                minimum = f;
            if (f > maximum)
                maximum = f;
        }
    }
    if (maximum > minimum) {
        // Widened in double, then stored as float. Spots at 14.020 and 14.250 give edges near
        // 14.019 and 14.251.
        upper = static_cast<float>(static_cast<double>(maximum) + 0.001);
        lower = static_cast<float>(static_cast<double>(minimum) - 0.001);
    }
}

SpectrumScales layOutBandScales(const SpotStore& store, const SpectrumGeometry& g)
{
    SpectrumScales scales;
    for (int b = 0; b < SpectrumBandCount; ++b) {
        float lower = SpectrumBands[static_cast<std::size_t>(b)].lower;
        float upper = SpectrumBands[static_cast<std::size_t>(b)].upper;
        zoomBandScale(upper, lower, store);
        const SpectrumGeometry::Line& line = g.lines[static_cast<std::size_t>(b)];
        for (int i = 0; i < TicksPerBand; ++i) {
            SpectrumTick& tick = scales.ticks[static_cast<std::size_t>(TicksPerBand * b + i)];
            // Quarter points of the zoomed span. For 14.019 to 14.251 the step is 0.058: 14.019,
            // 14.077, 14.135, 14.193, 14.251.
            const double value =
                static_cast<double>(lower) + (static_cast<double>(upper) - static_cast<double>(lower)) * 0.25 * i;
            tick.caption = formatScaleFrequency(value);
            // Rounded to three decimals so placement spans exactly the numbers the captions show.
            tick.value = std::nearbyint(value * 1000) / 1000;
            tick.top = line.y1 + 0.004 * g.windowHeight;
            // Subtracting half the caption width centres it on its quarter point.
            tick.left = line.x1 + (line.x2 - line.x1) * 0.25 * i - g.tickLabelWidth / 2;
        }
    }
    return scales;
}

std::vector<SpotLabelPlacement> placeSpectrumSpots(const SpotStore& store, const SpectrumScales& scales,
                                                   const SpectrumGeometry& g, const QDateTime& nowLocal,
                                                   double utcOffsetHours)
{
    std::vector<SpotLabelPlacement> result;
    result.reserve(SpotStore::Capacity);
    const qint64 nowMs = nowLocal.toMSecsSinceEpoch();
    for (int i = SpotStore::Newest; i >= 0; --i) {
        const SpotSlot& s = store.slot(i);
        // Every slot is aged, placed or not: the first old one, even one
        // never filled or deleted, ends the walk.
        const qint64 age = (nowMs - s.receivedMs) / 1000;
        if (age >= MaxSpotAgeSeconds)
            break;
        const int b = spectrumBandOf(s.SpotFrequency);
        if (b < 0)
            continue;
        const double low = scales.ticks[static_cast<std::size_t>(TicksPerBand * b)].value;
        const double high = scales.ticks[static_cast<std::size_t>(TicksPerBand * b + TicksPerBand - 1)].value;
        // A span of zero or less, or NaN, is skipped, so the division below never divides by zero.
        if (!(high > low))
            continue;
        const SpectrumGeometry::Line& line = g.lines[static_cast<std::size_t>(b)];
        SpotLabelPlacement p;
        p.slot = i;
        p.spot = s.id;
        p.caption = s.SpotLabel;
        p.tooltip = spotTooltip(s, utcOffsetHours);
        p.top = line.y1 - g.spotLabelSize.height();
        // Linear position along the line. A spot at 14.135 between 14.019 and 14.251 lands
        // halfway, less half the label width.
        p.left = line.x1 + (s.SpotFrequency - low) / (high - low) * (line.x2 - line.x1)
                 - g.spotLabelSize.width() / 2;
        p.color = ageColor(age);
        result.push_back(std::move(p));
    }
    return result;
}

}  // namespace spots
