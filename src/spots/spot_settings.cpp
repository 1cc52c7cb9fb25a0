/*
 * Reads and writes PackSpot.txt as fourteen values, one per line, in one fixed order that both
 * functions keep. Reading builds one step per value, each bound to its field of the settings, and
 * the shared reader runs them in order; writing puts out the same fields in the same order.
 */
#include "spots/spot_settings.h"

#include "platform/settings_stream.h"

#include <functional>

namespace spots {

platform::SettingsFileReading readSpotSettings(const QByteArray& bytes, SpotSettings& s)
{
    platform::SettingsReader r(bytes, platform::TextAfterQuote::Kept);
    // Each helper returns a step that captures the reader and the field by reference, so running
    // it writes straight into s. A failed read returns false and leaves that field as it was.
    const auto text = [&](QString& into) {
        return [&r, &into] {
            auto v = r.readText();
            if (!v)
                return false;
            into = *v;
            return true;
        };
    };
    const auto byte = [&](quint8& into) {
        return [&r, &into] {
            // The range 0 to 255 keeps the cast to quint8 from wrapping; word does the same with
            // -32768 to 32767 for qint16.
            const auto v = r.readWhole(0, 255);
            if (!v)
                return false;
            into = static_cast<quint8>(*v);
            return true;
        };
    };
    const auto word = [&](qint16& into) {
        return [&r, &into] {
            const auto v = r.readWhole(-32768, 32767);
            if (!v)
                return false;
            into = static_cast<qint16>(*v);
            return true;
        };
    };
    // This order must match formatSpotSettings line for line: moving one entry shifts every later
    // value into the wrong field.
    const std::function<bool()> steps[SpotSettingCount] = {
        text(s.Baud),
        text(s.Parity),
        text(s.DataBits),
        text(s.StopBits),
        byte(s.Port),
        text(s.Power),
        text(s.ConnectionType),
        word(s.ConvertToHex),
        byte(s.Handshaking),
        word(s.ListDxOnly),
        [&] {
            const auto v = r.readBool();
            if (!v)
                return false;
            s.ListDisplay = *v;
            return true;
        },
        text(s.TncCommandHex),
        text(s.TelnetPort),
        text(s.TelnetHost),
    };
    return platform::readSettingsValues(r, QStringLiteral("PackSpot.txt"), QStringLiteral("setting"), steps);
}

QByteArray formatSpotSettings(const SpotSettings& s)
{
    platform::SettingsWriter w;
    w.text(s.Baud).endLine();
    w.text(s.Parity).endLine();
    w.text(s.DataBits).endLine();
    w.text(s.StopBits).endLine();
    // Port, ConvertToHex, Handshaking and ListDxOnly are written as whole numbers so that their
    // readers' range checks accept them on the next read.
    w.integer(s.Port).endLine();
    w.text(s.Power).endLine();
    w.text(s.ConnectionType).endLine();
    w.integer(s.ConvertToHex).endLine();
    w.integer(s.Handshaking).endLine();
    w.integer(s.ListDxOnly).endLine();
    w.boolean(s.ListDisplay).endLine();
    w.text(s.TncCommandHex).endLine();
    w.text(s.TelnetPort).endLine();
    w.text(s.TelnetHost).endLine();
    return w.bytes();
}

}  // namespace spots
