/*
 * Works out what the band map draws. Band edges come from the contest-band table or from two extra
 * rows. The zoomed scale is five frequency captions, and each spot young enough to show gets a
 * label position, colour and tooltip. The captions that setBandMapScale writes can be read back by
 * edgesFromCaptions into the ScaleEdges that placeSpotLabels takes. Frequencies are in MHz and
 * ages are in whole seconds.
 */
#include "spots/band_map.h"

#include "log/contest_bands.h"
#include "log/same_text.h"
#include "platform/settings_stream.h"
#include "spots/spot_store.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace spots {

namespace {

struct BandRow {
    const char* band;
    double low;
    double high;
};

// Beyond the contest bands the band map knows two higher bands, should the
// preferences name one.
constexpr BandRow HigherBands[] = {{"1.25", 219, 225}, {"440", 420, 450}};

// A band has its edges in one table: a contest band leaves this one.
static_assert(std::ranges::none_of(HigherBands, [](const BandRow& row) {
    return std::ranges::any_of(contactlog::ContestBands, [&row](const contactlog::ContestBand& band) {
        return std::string_view(band.name) == std::string_view(row.band);
    });
}), "a contest band is also among HigherBands (band_map.cpp): remove its row there");

}  // namespace

BandEdges bandEdges(const QString& band)
{
    // A contest band is found before HigherBands is searched. A band in neither table gives a
    // default-constructed BandEdges.
    if (const int i = contactlog::contestBandIndexOf(band); i >= 0) {
        const contactlog::ContestBand& b = contactlog::ContestBands[static_cast<std::size_t>(i)];
        return {b.low, b.high};
    }
    for (const BandRow& row : HigherBands)
        if (contactlog::sameText(band, QLatin1StringView(row.band)))
            return {row.low, row.high};
    return {};
}

namespace {

/// Appends mhz in whole thousandths (halves to the even neighbour), written
/// by hand: the band map writes one for every spot label at every redraw.
void appendScaleFrequency(QString& text, double mhz)
{
    const double thousandths = std::nearbyint(mhz * 1000);
    // NaN, infinite or very large values fall back to QString::number with three decimals.
    if (!std::isfinite(thousandths) || std::fabs(thousandths) > 9e15) {
        text += QString::number(mhz, 'f', 3);
        return;
    }
    const qint64 t = static_cast<qint64>(thousandths);
    const qint64 magnitude = t < 0 ? -t : t;
    const qint64 whole = magnitude / 1000;
    const int fraction = static_cast<int>(magnitude % 1000);
    if (t < 0)
        text += u'-';
    // For example, 0.25 writes ".250" with no leading zero, 7.0 writes "7.000" and -3.5 writes
    // "-3.500".
    if (whole != 0)
        text += QString::number(whole);
    text += u'.';
    text += QChar(u'0' + fraction / 100);
    text += QChar(u'0' + fraction / 10 % 10);
    text += QChar(u'0' + fraction % 10);
}

/// Appends "hh:mm:ss" on the 24-hour clock.
void appendClock(QString& text, int secondOfDay)
{
    // For example, 3725 seconds gives 01:02:05.
    const int parts[] = {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += u':';
        text += QChar(u'0' + parts[i] / 10);
        text += QChar(u'0' + parts[i] % 10);
    }
}

}  // namespace

QString formatScaleFrequency(double mhz)
{
    QString text;
    appendScaleFrequency(text, mhz);
    return text;
}

BandMapScale setBandMapScale(const QString& band, const SpotStore& store)
{
    BandEdges edges = bandEdges(band);
    // Starting minimum at the high edge and maximum at the low edge means any in-band spot moves
    // both. With no such spot, maximum never passes minimum and the whole band is kept.
    double minimum = edges.high;
    double maximum = edges.low;
    // Slot 0 is left out, and age does not matter: spots the redraw will not
    // show still widen the zoom.
    for (int i = 1; i <= SpotStore::Newest; ++i) {
        const double f = store.slot(i).SpotFrequency;
        // The strict comparisons leave out spots that lie exactly on a band edge.
        if (f > edges.low && f < edges.high) {
            if (f < minimum)
                minimum = f;
            if (f > maximum)
                maximum = f;
        }
    }
    // A single spot makes the two equal, so there is no zoom. For example, spots at 14.020 and
    // 14.080 give edges of 14.019 and 14.081.
    if (maximum > minimum) {
        edges.high = maximum + 0.001;
        edges.low = minimum - 0.001;
    }
    BandMapScale scale;
    // The captions are the two edges and the three quarter points between them. For example, 7.000
    // to 7.200 gives 7.000, 7.050, 7.100, 7.150 and 7.200.
    for (int k = 0; k < 5; ++k)
        scale.captions[static_cast<std::size_t>(k)] =
            formatScaleFrequency(edges.low + k * (0.25 * (edges.high - edges.low)));
    return scale;
}

ScaleEdges edgesFromCaptions(const QString& lowCaption, const QString& highCaption)
{
    auto read = [](const QString& caption) {
        const auto v = platform::parseNumber(caption);
        // A caption that does not parse reads as 0.
        return v ? static_cast<float>(*v) : 0.0f;
    };
    return {read(lowCaption), read(highCaption)};
}

QColor ageColor(qint64 ageSeconds)
{
    // A spot under 10 minutes old is pale yellow, one under 30 minutes is white, and an older one
    // is grey.
    if (ageSeconds < 600)
        return QColor(255, 255, 128);
    if (ageSeconds < 1800)
        return QColor(255, 255, 255);
    return QColor(192, 192, 192);
}

std::vector<SpotLabelPlacement> placeSpotLabels(const SpotStore& store, ScaleEdges edges,
                                                const BandMapGeometry& g, QSizeF labelSize,
                                                const QDateTime& nowLocal, double utcOffsetHours)
{
    std::vector<SpotLabelPlacement> result;
    result.reserve(SpotStore::Capacity);
    const double span = static_cast<double>(edges.high) - edges.low;
    constexpr int Day = 24 * 3600;
    // fmod keeps the offset within one day and keeps its sign. The double modulo below maps a
    // negative sum back into the day: 3600 seconds with an offset of -2 hours gives -3600, then
    // 82800, which is 23:00:00.
    const int offsetSeconds = static_cast<int>(std::lround(std::fmod(utcOffsetHours * 3600, Day)));
    const qint64 nowMs = nowLocal.toMSecsSinceEpoch();
    // Unlike the scale, this walk includes slot 0. It goes from newest to oldest and ends at the
    // first in-band spot that is at least MaxSpotAgeSeconds old, so every lower slot goes
    // unchecked.
    for (int i = SpotStore::Newest; i >= 0; --i) {
        const SpotSlot& s = store.slot(i);
        const float f = s.SpotFrequency;
        // The negated test also skips a NaN frequency.
        if (!(edges.low < f && f < edges.high))
            continue;
        const qint64 age = (nowMs - s.receivedMs) / 1000;
        if (age >= MaxSpotAgeSeconds)
            break;
        SpotLabelPlacement p;
        p.slot = i;
        p.spot = s.id;
        p.caption = s.SpotLabel;
        p.tooltip.reserve(s.SpotCall.size() + 24);
        p.tooltip += s.SpotCall;
        p.tooltip += QLatin1String("  ");
        appendScaleFrequency(p.tooltip, f);
        p.tooltip += QLatin1String("  ");
        appendClock(p.tooltip, ((s.receivedSecondOfDay + offsetSeconds) % Day + Day) % Day);
        // A label sits above the line, raised by 0.4% of the window height. It is centred on the
        // frequency's proportional position between lineX1 and lineX2.
        p.top = g.lineY1 - labelSize.height() - 0.004 * g.windowHeight;
        p.left = g.lineX1 + (f - edges.low) / span * (g.lineX2 - g.lineX1) - labelSize.width() / 2;
        p.color = ageColor(age);
        result.push_back(std::move(p));
    }
    return result;
}

// Builds, for a single slot, the same "call  frequency  hh:mm:ss" text that placeSpotLabels gives
// each label as its tooltip.
QString spotTooltip(const SpotSlot& s, double utcOffsetHours)
{
    constexpr int Day = 24 * 3600;
    const int offsetSeconds = static_cast<int>(std::lround(std::fmod(utcOffsetHours * 3600, Day)));
    QString tooltip;
    tooltip.reserve(s.SpotCall.size() + 24);
    tooltip += s.SpotCall;
    tooltip += QLatin1String("  ");
    appendScaleFrequency(tooltip, s.SpotFrequency);
    tooltip += QLatin1String("  ");
    appendClock(tooltip, ((s.receivedSecondOfDay + offsetSeconds) % Day + Day) % Day);
    return tooltip;
}

}  // namespace spots
