// cw.txt and wave2.txt, the keyers' settings. A whole cw.txt that the CW
// window's Done writes back reads back as the values it was written from,
// as the writer keeps texts (and an empty F9 message reads as "VVV DE ").

#include "fuzz_input.h"
#include "keying/keyer_settings.h"
#include "keying/morse.h"
#include "platform/settings_stream.h"
#include "settings_check.h"

using fuzzing::keptByWriter;
using fuzzing::require;

namespace {

// Writes cw and option with the CW window's writer, reads that file back through the same reader,
// and requires each field to equal what the writer keeps; it is called only for a fuzzed file that
// gave all 18 values.
void requireWrittenBack(const keying::CwWindowSettings& cw, int option)
{
    const QByteArray written = keying::cwSettingsFileBytes(cw, option);
    keying::CwWindowSettings back;
    int backOption = -1;
    const QString path = fuzzing::inputFile(QStringLiteral("cw.txt"), reinterpret_cast<const uint8_t*>(written.data()),
                                            static_cast<size_t>(written.size()));
    // A file the writer produced must give all 18 values again, whatever the fuzzed input held.
    require(keying::loadCwSettings(path, back, backOption) == 18);
    require(backOption == option);
    for (int i = 0; i < 8; ++i)
        require(back.messagesF1ToF9[i] == keptByWriter(cw.messagesF1ToF9[i]));
    const QString f9 = keptByWriter(cw.messagesF1ToF9[8]);
    require(back.messagesF1ToF9[8] == (f9.isEmpty() ? QStringLiteral("VVV DE ") : f9));
    require(back.serialPort == keptByWriter(cw.serialPort));
    // The reader gives the speed in keyedSpeedText's form of the kept text, so the expected value
    // is passed through it too.
    require(back.speed == keying::keyedSpeedText(keptByWriter(cw.speed)));
    require(back.messageF10 == keptByWriter(cw.messageF10));
    require(back.messageF11 == keptByWriter(cw.messageF11));
    require(back.txtSpace == keptByWriter(cw.txtSpace));
    require(back.parallelAddress == keptByWriter(cw.parallelAddress));
    require(back.showTextOnMain == cw.showTextOnMain);
    require(back.txtCWLoop == keptByWriter(cw.txtCWLoop));
    // The repeat interval is compared only when the loop text itself came back unchanged.
    if (back.txtCWLoop == cw.txtCWLoop)
        require(back.repeatIntervalMs == cw.repeatIntervalMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    keying::CwWindowSettings cw;
    int option = 0;
    // loadCwSettings returns how many values it read, from 0 to 18, and only a whole file of 18 is
    // written back and checked.
    const int values = keying::loadCwSettings(fuzzing::inputFile(QStringLiteral("cw.txt"), data, size), cw, option);
    require(values >= 0 && values <= 18);
    if (values == 18)
        requireWrittenBack(cw, option);

    // The same bytes are also read as the voice keyer's settings, keeping text after a quote; here
    // only the absence of a crash is checked.
    platform::SettingsReader reader(fuzzing::bytesOf(data, size), platform::TextAfterQuote::Kept);
    keying::PhoneWindowSettings phone;
    (void)keying::readVoiceKeyerSettings(reader, phone);
    return 0;
}
