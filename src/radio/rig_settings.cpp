/*
 * Stores the rig settings as text and reads them back. formatRigSettings writes the 14 values one
 * per line in field order, adding the folder line only when one is set. readRigSettings builds one
 * reading step per value in that same order and hands the steps to platform::readSettingsValues.
 * The two lists must stay in step, or a value lands in its neighbour's field.
 */
#include "radio/rig_settings.h"

#include "platform/settings_stream.h"

#include <functional>

namespace radio {

QString fixedWidth(const QString& text, int width)
{
    // Cuts first, then pads: "4800" at width 5 gives "4800 ", and "5600000" gives "56000".
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QByteArray formatRigSettings(const RigSettings& s)
{
    platform::SettingsWriter w;
    w.text(s.Baud).endLine();
    w.text(s.Parity).endLine();
    w.text(s.DataBits).endLine();
    w.text(s.StopBits).endLine();
    w.text(s.ModeQuery).endLine();
    w.text(s.FrequencyQuery).endLine();
    w.text(s.PortSettings).endLine();
    w.integer(s.Port).endLine();
    w.text(s.Power).endLine();
    w.text(s.PollRate).endLine();
    w.text(s.RigType).endLine();
    w.integer(s.ConvertToHex).endLine();
    w.integer(s.UseFrequency).endLine();
    w.integer(s.ModeBy).endLine();
    if (!s.PegasusFolder.isEmpty())
        w.path(s.PegasusFolder).endLine();
    return w.bytes();
}

platform::SettingsFileReading readRigSettings(const QByteArray& bytes, RigSettings& s)
{
    platform::SettingsReader r(bytes, platform::TextAfterQuote::Kept);
    // A step for a text value: width 0 keeps the text as read, and any other width fixes its
    // length with fixedWidth.
    const auto text = [&r](QString& field, int width) {
        return [&r, &field, width] {
            const auto v = r.readText();
            if (!v)
                return false;
            field = width > 0 ? fixedWidth(*v, width) : *v;
            return true;
        };
    };
    // A value outside low..high, or no number at all, makes the step fail without assigning, so
    // the field keeps what it held.
    const auto number = [&r](int& field, int low, int high) {
        return [&r, &field, low, high] {
            const auto v = r.readWhole(low, high);
            if (!v)
                return false;
            field = static_cast<int>(*v);
            return true;
        };
    };
    // The port number is a byte; the three boxes are small numbers.
    const std::function<bool()> steps[RigSettingCount] = {
        text(s.Baud, 5),
        text(s.Parity, 1),
        text(s.DataBits, 1),
        text(s.StopBits, 1),
        text(s.ModeQuery, 0),
        text(s.FrequencyQuery, 0),
        text(s.PortSettings, 0),
        number(s.Port, 0, 255),
        text(s.Power, 1),
        text(s.PollRate, 1),
        text(s.RigType, 0),
        number(s.ConvertToHex, -32768, 32767),
        number(s.UseFrequency, -32768, 32767),
        number(s.ModeBy, -32768, 32767),
    };
    const platform::SettingsFileReading reading =
        platform::readSettingsValues(r, QString::fromLatin1(RigSettings::FileName), QStringLiteral("setting"), steps);
    // Cleared first, so a file without the folder line, or one cut short before it, leaves the
    // folder empty.
    s.PegasusFolder.clear();
    if (reading.found == RigSettingCount) {
        if (auto folder = r.readPath())
            s.PegasusFolder = *folder;
    }
    return reading;
}

}  // namespace radio
