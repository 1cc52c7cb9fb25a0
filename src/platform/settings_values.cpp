/*
 * Reads a settings file one value a step through caller-supplied steps and records what became of
 * each value, then turns that record into a message for the operator. readSettingsValues runs the
 * steps in file order against the caller's SettingsReader and stops where the stream ends;
 * problemText works from the resulting SettingsFileReading alone.
 */
#include "platform/settings_values.h"

#include "platform/settings_stream.h"

#include <QStringList>

namespace platform {

SettingsFileReading readSettingsValues(SettingsReader& r, const QString& fileName, const QString& setting,
                                       std::span<const std::function<bool()>> steps)
{
    SettingsFileReading reading;
    reading.fileName = fileName;
    reading.setting = setting;
    reading.count = static_cast<int>(steps.size());
    // Slot 0 stays false: values are numbered from 1, so gaveValue(n) answers for value n.
    reading.gave.assign(steps.size() + 1, false);
    for (const auto& step : steps) {
        if (r.atEnd())
            break;
        // The value as it stands, to name it should it not convert.
        SettingsReader value = r;
        // Counted before the step runs, so the third value read sets gave[3].
        ++reading.found;
        if (step()) {
            ++reading.taken;
            reading.gave[static_cast<std::size_t>(reading.found)] = true;
            continue;
        }
        reading.refused.push_back({value.line(), value.readText().value_or(QString())});
    }
    return reading;
}

QString SettingsFileReading::problemText() const
{
    if (whole())
        return {};
    QStringList lines;
    for (const Refused& bad : refused) {
        lines << QStringLiteral("%1, line %2: \"%3\" is not a value that %4 can hold; it was passed over.")
                     .arg(fileName)
                     .arg(bad.line)
                     .arg(bad.text.left(40), setting);
    }
    // Holds whether or not any value was refused: a file holding 5 of its 8 values gets this line
    // even when all 5 were taken.
    if (found < count) {
        lines << QStringLiteral("%1 ends after %2 of its %3 values; the others keep their defaults.")
                     .arg(fileName)
                     .arg(found)
                     .arg(count);
    }
    return lines.join(u'\n');
}

}  // namespace platform
