#include "log/contest_bands.h"

#include "log/same_text.h"
#include "platform/settings_stream.h"

namespace contactlog {

namespace {
// A rig's reading at a band's very edge must not lose the band to rounding:
// the band is taken open, 0.0001 MHz beyond each edge, in single precision
// as the rig's frequency comes.
constexpr double EdgeAllowance = 0.0001;
constexpr float below(double edge) { return static_cast<float>(edge - EdgeAllowance); }
constexpr float above(double edge) { return static_cast<float>(edge + EdgeAllowance); }
}  // namespace

namespace {
template <class Text>
int indexOfBandNamed(Text band)
{
    for (std::size_t i = 0; i < ContestBands.size(); ++i)
        if (sameText(band, QLatin1StringView(ContestBands[i].name)))
            return static_cast<int>(i);
    return -1;
}
}  // namespace

int contestBandIndexOf(QStringView band) { return indexOfBandNamed(band); }

int contestBandIndexOf(QLatin1StringView band) { return indexOfBandNamed(band); }

int contestBandIndex(double frequency)
{
    for (std::size_t i = 0; i < ContestBands.size(); ++i)
        if (frequency > below(ContestBands[i].low) && frequency < above(ContestBands[i].high))
            return static_cast<int>(i);
    return -1;
}

QString frequencyAfterBandChange(const QString& frequency, const QString& oldBand, const QString& newBand)
{
    if (frequency.trimmed().isEmpty() || sameText(newBand, oldBand))
        return frequency;
    // The log holds the frequency without a leading zero (".475").
    const auto mhz = platform::parseNumber(frequency.trimmed());
    if (mhz) {
        const int index = contestBandIndex(*mhz);
        if (index >= 0 && sameText(newBand, QLatin1StringView(ContestBands[static_cast<std::size_t>(index)].name)))
            return frequency;
    }
    return QString();
}

}  // namespace contactlog
