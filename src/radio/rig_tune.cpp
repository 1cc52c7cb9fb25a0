/*
 * Holds the tune and scan window's fixed tables and its frequency arithmetic. Every box text is
 * read with platform::typedNumber. A tune step adds in double precision and is written back with
 * 15 significant digits. A scan counts in whole tens of Hz through llround and writes its result
 * with scanFrequencyText.
 */
#include "radio/rig_tune.h"

#include "log/contest_bands.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace radio::tune {

constexpr std::array<BandPreset, 16> BandPresets = {{
    {"160", 1.9},    {"80", 3.75},  {"60", 5.368}, {"40", 7.15},  {"30", 10.13},   {"20", 14.175},
    {"17", 18.118},  {"15", 21.225}, {"12", 24.94}, {"10", 28.5},  {"6", 52},       {"2", 146},
    {"1.25", 223.5}, {"70", 435},   {"33", 915},   {"23", 1270},
}};

// Every band of the Band menu can be tuned to from the window.
static_assert(std::ranges::all_of(contactlog::ContestBands, [](const contactlog::ContestBand& band) {
    // Checked at compile time: each contest band must hold at least one preset between its low and
    // high edges.
    return std::ranges::any_of(BandPresets,
                               [&band](const BandPreset& p) { return band.low <= p.mhz && p.mhz <= band.high; });
}), "a contest band has no tune preset inside it (BandPresets, rig_tune.cpp)");

// Pairs of one size, the step up first and the step down second.
const std::array<TuneStep, 10> TuneSteps = {{
    {"10 Hz", +0.00001},
    {"10 Hz", -0.00001},
    {"1 MHz", +1},
    {"1 MHz", -1},
    {"5 KHz", +0.005},
    {"5 KHz", -0.005},
    {"1 KHz", +0.001},
    {"1 KHz", -0.001},
    {"100 Hz", +0.0001},
    {"100 Hz", -0.0001},
}};

const std::array<ScanStep, 5> ScanSteps = {{
    {"scanStep2500Hz", "2.5 KHz", 250},
    {"scanStep500Hz", "500 Hz", 50},
    {"scanStep100Hz", "100 Hz", 10},
    {"scanStep30Hz", "30 Hz", 3},
    {"scanStep10Hz", "10 Hz", 1},
}};

namespace {

/// Tens of Hz in a MHz.
constexpr double TensPerMHz = 100000;
/// Far above any rig; keeps the counts in tens of Hz well inside 64 bits.
constexpr double LargestScanMHz = 1e9;

}  // namespace

std::optional<float> frequencyToTune(const QString& text)
{
    const auto mhz = platform::typedNumber(text);
    // The negated test also refuses NaN, which no comparison passes. The upper check keeps the
    // cast to float defined.
    if (!mhz || !(*mhz > 0) || *mhz > std::numeric_limits<float>::max())
        return std::nullopt;
    const auto single = static_cast<float>(*mhz);
    // A positive value below the smallest single becomes 0.
    if (!(single > 0))
        return std::nullopt;
    return single;
}

// Fifteen significant digits hide the binary error, so 1.9 shows as 1.9 and 146 as 146.
QString presetText(const BandPreset& preset) { return QString::number(preset.mhz, 'g', 15); }

std::optional<QString> steppedFrequency(const QString& frequencyText, double change)
{
    const auto mhz = platform::typedNumber(frequencyText);
    if (!mhz)
        return std::nullopt;
    const double stepped = *mhz + change;
    if (!std::isfinite(stepped))
        return std::nullopt;
    // 1 - 1 and its like give an exact 0, never "-0".
    return QString::number(stepped == 0 ? 0.0 : stepped, 'g', 15);
}

QString scanFrequencyText(double mhz)
{
    // Works in whole tens of Hz. For 14.0003 the count is 1400030: whole part 14, fraction "00030"
    // trimmed to "0003", giving "14.0003". 54 gives "54.", and 0.5 gives ".5" because a zero whole
    // part is left out.
    const qint64 tens = std::llround(mhz * TensPerMHz);
    const qint64 magnitude = tens < 0 ? -tens : tens;
    const qint64 whole = magnitude / 100000;
    QString fraction = QStringLiteral("%1").arg(magnitude % 100000, 5, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = tens < 0 ? QStringLiteral("-") : QString();
    if (whole != 0)
        text += QString::number(whole);
    return text + QLatin1Char('.') + fraction;
}

std::optional<QString> nextScanFrequency(const QString& frequencyText, const QString& fromText,
                                         const QString& toText, int stepTensOfHz)
{
    const auto from = platform::typedNumber(fromText);
    const auto to = platform::typedNumber(toText);
    const auto frequency = platform::typedNumber(frequencyText);
    if (!from || !to || !frequency)
        return std::nullopt;
    // Values above 1e9 MHz are refused before llround, so the counts in tens of Hz stay well
    // inside 64 bits.
    for (double v : {*from, *to, *frequency})
        if (std::abs(v) > LargestScanMHz)
            return std::nullopt;
    const qint64 next = std::llround(*frequency * TensPerMHz) + stepTensOfHz;
    // To is compared at the box's own resolution, so a scan up to 14.0003
    // reaches 14.0003 although neither has an exact binary form.
    if (static_cast<double>(next) > std::round(*to * TensPerMHz * 1000) / 1000)
        return scanFrequencyText(*from);
    return scanFrequencyText(static_cast<double>(next) / TensPerMHz);
}

// ASCII 8 and 46 to 57: Backspace, '.', '/' and '0' to '9'.
bool keyPasses(int keyAscii) { return keyAscii == 8 || (keyAscii >= 46 && keyAscii <= 57); }

}  // namespace radio::tune
