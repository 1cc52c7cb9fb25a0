#pragma once
// The eight contest bands and the frequencies that belong to each: the
// rig's frequency picks the band, and a contact moved to another band
// keeps a frequency only when it lies in that band. Every list of the bands
// in the program (the Band menu, the edit dialogs' check, the band map, the
// submission file, the rate graph) is read from this one table.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>

namespace contactlog {

struct ContestBand {
    const char* name;  ///< the band as the log holds it, in metres
    double low;        ///< lower edge, MHz
    double high;       ///< upper edge, MHz
    /// The rate graph gives the band a colour of its own; the bands it does
    /// not graph apart share "Other".
    bool graphedApart;
};

/// In the order of the Band menu.
inline constexpr std::array<ContestBand, 8> ContestBands = {{{"160", 1.8, 2.0, true},
                                                            {"80", 3.5, 4.0, true},
                                                            {"40", 7.0, 7.3, true},
                                                            {"20", 14.0, 14.35, true},
                                                            {"15", 21.0, 21.45, true},
                                                            {"10", 28.0, 29.7, true},
                                                            {"6", 50.0, 54.0, false},
                                                            {"2", 144.0, 148.0, false}}};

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
