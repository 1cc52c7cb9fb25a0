// PackSpot.txt: a value the reader passes over is counted as such, and
// whatever it read, whole or in part, written back reads back whole and the
// same.

#include "fuzz_input.h"
#include "settings_check.h"
#include "spots/spot_settings.h"

using fuzzing::keptByWriter;
using fuzzing::require;

// Reads the input bytes as a PackSpot.txt file, then checks the reading's counts and that writing
// what was read gives a file that reads back whole and the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    spots::SpotSettings read;
    const platform::SettingsFileReading reading = spots::readSpotSettings(fuzzing::bytesOf(data, size), read);
    // No more values can be taken than were found, and no more found than the file has settings.
    require(reading.taken <= reading.found && reading.found <= spots::SpotSettingCount);
    // Every value found is counted once, either as taken or as refused.
    require(reading.taken + static_cast<int>(reading.refused.size()) == reading.found);
    spots::SpotSettings expected = read;
    // Each text value must hold no line end; the expected value is what keptByWriter says the
    // writer keeps of it.
    for (QString* text : {&expected.Baud, &expected.Parity, &expected.DataBits, &expected.StopBits, &expected.Power,
                          &expected.ConnectionType, &expected.TncCommandHex, &expected.TelnetPort,
                          &expected.TelnetHost}) {
        require(!fuzzing::hasLineEnd(*text));
        *text = keptByWriter(*text);
    }
    spots::SpotSettings back;
    // What was read, even in part, is written and read again, and that second reading must be
    // whole.
    require(spots::readSpotSettings(spots::formatSpotSettings(read), back).whole());
    // Port, ConvertToHex, Handshaking, ListDxOnly and ListDisplay must come back unchanged; the
    // text fields come back in their written form.
    require(back.Baud == expected.Baud && back.Parity == expected.Parity && back.DataBits == expected.DataBits &&
            back.StopBits == expected.StopBits && back.Port == expected.Port && back.Power == expected.Power &&
            back.ConnectionType == expected.ConnectionType && back.ConvertToHex == expected.ConvertToHex &&
            back.Handshaking == expected.Handshaking && back.ListDxOnly == expected.ListDxOnly &&
            back.ListDisplay == expected.ListDisplay && back.TncCommandHex == expected.TncCommandHex &&
            back.TelnetPort == expected.TelnetPort && back.TelnetHost == expected.TelnetHost);
    return 0;
}
