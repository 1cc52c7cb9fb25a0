#pragma once
// A settings file read value by value, each straight into its setting. A
// value that does not convert to its setting's type (or lies outside the
// range the program keeps it in) is passed over, its setting keeping what
// it held, and reading goes on with the next: one bad value costs its own
// setting alone. Reading stops where the file ends. What the reading found
// is kept, to apply the values the file gave and to tell the operator what
// became of the others before anything is saved over the file.

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class SettingsReader;

struct SettingsFileReading {
    QString fileName;  ///< as named to the operator ("QSOpref.txt")
    QString setting;   ///< what one of its values is called ("preference", "setting")
    int count = 0;     ///< the values a whole file holds
    int taken = 0;     ///< values that went into their setting (count: the whole file)
    int found = 0;     ///< values the file holds, at most count
    /// Whether value n (1 to count, file order) went into its setting.
    std::vector<bool> gave;
    /// The values that did not convert, by their line in the file and their
    /// text; their settings kept what they held.
    struct Refused {
        int line = 0;
        QString text;
    };
    std::vector<Refused> refused;

    [[nodiscard]] bool whole() const { return taken == count; }
    [[nodiscard]] bool gaveValue(int n) const { return n >= 1 && n < static_cast<int>(gave.size()) && gave[n]; }
    /// What was wrong, for the operator, naming the file; empty when whole.
    [[nodiscard]] QString problemText() const;
};

/// Reads one value a step, in file order: each step reads its value from
/// the reader and returns whether it went into its setting.
SettingsFileReading readSettingsValues(SettingsReader& reader, const QString& fileName, const QString& setting,
                                       std::span<const std::function<bool()>> steps);

}  // namespace platform
