// The Icom CI-V command set on its own: received bytes in, frequency and
// mode out, and the bytes of the set commands.

#include "rig_bytes.h"
#include "radio/frame_buffer.h"
#include "radio/icom_family.h"

#include <gtest/gtest.h>

using namespace radio;

namespace {

using rig_bytes::hex;

// The default queries ask rig 64, from controller E0, for its frequency (command 03) and its mode
// (command 04). convertToHex marks the query texts as hex to be turned into bytes.
RigContext icomQueries(const char* frequency = "FE FE 64 E0 03 FD", const char* mode = "FE FE 64 E0 04 FD")
{
    RigContext rig;
    rig.frequencyQuery = QString::fromLatin1(frequency);
    rig.modeQuery = QString::fromLatin1(mode);
    rig.convertToHex = true;
    return rig;
}

/// Reads the whole frames of the pieces, fed one after the other as the
/// poll loop does; what is left unfinished stays in the buffer.
RigReading read(const RigFamily& family, std::initializer_list<QByteArray> pieces)
{
    return rig_bytes::readPieces(family, icomQueries(), pieces);
}

}  // namespace

// Each case feeds raw bus bytes through the family's frame reader. An expected empty optional
// means that value must not be read at all.
TEST(IcomFamily, RepliesAreReadFromWholeFramesOnly)
{
    struct Case {
        const char* name;
        const RigFamily* family;
        std::initializer_list<QByteArray> pieces;
        std::optional<float> frequency;
        std::optional<QString> mode;
    };
    // The first frame is the bus echo of the query, addressed to the rig, so it is skipped. In the
    // answer, the BCD bytes 00 50 02 14 00 are taken least significant pair first: 0 + 50·100 +
    // 2·10⁴ + 14·10⁶ = 14,025,000 Hz, which is 14.025 MHz.
    const Case cases[] = {
        {"echo then answer", &icom::icom(), {hex("FE FE 64 E0 03 FD FE FE E0 64 03 00 50 02 14 00 FD")}, 14.025f, {}},
        {"735 four bytes", &icom::icom735(), {hex("FE FE 64 E0 03 FD FE FE E0 64 03 00 50 02 14 FD")}, 14.025f, {}},
        {"split anywhere", &icom::icom(), {hex("00 FE"), hex("FE E0 64 03 00 00 04"), hex("07 00 FD")}, 7.04f, {}},
        {"cut short before FD", &icom::icom(), {hex("FE FE E0 64 03 00 50 02")}, {}, {}},
        {"FD lost, next frame read", &icom::icom(),
         {hex("FE FE E0 64 03 00 50 FE FE E0 64 03 00 00 30 21 00 FD")}, 21.3f, {}},
        {"junk and a lone FE", &icom::icom(), {hex("12 FE 34 FE FE E0 64 03 00 00 25 18 00 FD FE FE")}, 18.25f, {}},
        // Only as many data bytes as the rig's frequency field holds.
        {"more data than the field", &icom::icom(),
         {hex("FE FE E0 04 03 00 50 02 14 50") + QByteArray(20, '\0') + hex("FD")}, {}, {}},
        {"more digits than a count holds", &icom::icom(),
         {hex("FE FE E0 64 03") + QByteArray(12, char(0x99)) + hex("FD")}, {}, {}},
        {"six bytes", &icom::icom(), {hex("FE FE E0 64 03 00 50 02 14 00 00 FD")}, {}, {}},
        {"four bytes to an Icom", &icom::icom(), {hex("FE FE E0 64 03 00 50 02 14 FD")}, {}, {}},
        {"five bytes to a 735", &icom::icom735(), {hex("FE FE E0 64 03 00 50 02 14 00 FD")}, {}, {}},
        {"not decimal", &icom::icom(), {hex("FE FE E0 64 03 00 5A 02 14 00 FD")}, {}, {}},
        {"acknowledgements say nothing", &icom::icom(), {hex("FE FE E0 64 FB FD FE FE E0 64 FA FD")}, {}, {}},
        {"echo of a set command", &icom::icom(), {hex("FE FE 64 E0 05 00 50 02 14 00 FD")}, {}, {}},
        {"mode CW", &icom::icom(), {hex("FE FE 64 E0 04 FD FE FE E0 64 04 03 01 FD")}, {}, QString("CW")},
        {"mode CW-R", &icom::omniVI(), {hex("FE FE E0 64 04 07 02 FD")}, {}, QString("CW")},
        {"mode USB", &icom::icom(), {hex("FE FE E0 64 04 01 03 FD")}, {}, QString("PH")},
        {"mode without data", &icom::icom(), {hex("FE FE E0 64 04 FD")}, {}, {}},
        {"frequency and mode", &icom::icom(),
         {hex("FE FE E0 64 03 00 00 20 14 00 FD FE FE E0 64 04 00 01 FD")}, 14.2f, QString("PH")},
    };
    // SCOPED_TRACE labels any failure with the case name, since all cases share one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RigReading r = read(*c.family, c.pieces);
        EXPECT_EQ(r.frequency, c.frequency);
        EXPECT_EQ(r.mode, c.mode);
    }
}

TEST(IcomFamily, OnlyFramesFromTheRigToThisProgramAreRead)
{
    // A shared bus carries frames between other controllers and other
    // rigs; only the rig's (the query's address) to this program's (E0 as
    // the query names it, or 00 to every controller) are read.
    struct Case {
        const char* name;
        const char* frequencyQuery;
        QByteArray bytes;
        std::optional<float> frequency;
        std::optional<QString> mode;
    };
    // The query names the rig at 64 and this program at E0. Replies must come from 64 and go to E0
    // or 00.
    const char* ours = "FE FE 64 E0 03 FD";
    // In the edited-query case, the first answer goes to E0 while the query names E2, so only the
    // second frame, to E2, is read.
    const Case cases[] = {
        {"the rig to us", ours, hex("FE FE E0 64 03 00 50 02 14 00 FD"), 14.025f, {}},
        {"the rig to another controller", ours, hex("FE FE E1 64 03 00 50 15 07 00 FD"), {}, {}},
        {"another rig to another controller", ours, hex("FE FE E1 88 03 00 50 15 07 00 FD"), {}, {}},
        {"another rig to us", ours, hex("FE FE E0 88 03 00 50 15 07 00 FD"), {}, {}},
        {"the rig to every controller", ours, hex("FE FE 00 64 03 00 50 02 14 00 FD"), 14.025f, {}},
        {"a mode to another controller", ours, hex("FE FE E1 64 04 00 01 FD"), {}, {}},
        {"the rig's answer among the others' frames", ours,
         hex("FE FE 88 E1 03 FD FE FE E1 88 03 00 50 15 07 00 FD FE FE E0 64 04 03 01 FD"), {}, QString("CW")},
        {"an edited query: rig 5C, controller E2", "FE FE 5C E2 03 FD",
         hex("FE FE E0 5C 03 00 50 15 07 00 FD FE FE E2 5C 03 00 50 02 14 00 FD"), 14.025f, {}},
        {"no address in the query", "FE FE", hex("FE FE E0 64 03 00 50 02 14 00 FD"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RigReading r =
            rig_bytes::readPieces(icom::icom(), icomQueries(c.frequencyQuery), {c.bytes});
        EXPECT_EQ(r.frequency, c.frequency);
        EXPECT_EQ(r.mode, c.mode);
    }
}

// The toggle picks which query goes out and flips after each call: 0 sends the frequency query,
// and 1 sends the mode query.
TEST(IcomFamily, QueriesAlternateAndShortOnesSendNothing)
{
    const RigFamily& family = icom::icom();
    RigContext rig = icomQueries();
    quint8 toggle = 0;
    EXPECT_EQ(family.pollQueries(rig, toggle), hex("FE FE 64 E0 03 FD"));
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(family.pollQueries(rig, toggle), hex("FE FE 64 E0 04 FD"));
    EXPECT_EQ(toggle, 0);
    // A query cut to an odd number of hex digits sends nothing, but the toggle still moves on, so
    // the mode query is not starved.
    rig.frequencyQuery = "FE FE 64 E0 03 F";  // 16 characters
    EXPECT_TRUE(family.pollQueries(rig, toggle).isEmpty());
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(family.pollQueries(rig, toggle), hex("FE FE 64 E0 04 FD"));
    // A character that is not a hex digit also makes the query send nothing.
    rig.frequencyQuery = "FE FE 64 E0 0G FD";
    EXPECT_TRUE(family.pollQueries(rig, toggle).isEmpty());
}

// Set commands reuse the query's header, with command 05 plus the same BCD bytes a frequency
// answer carries. For example, 7.0 MHz is 7,000,000 Hz, giving pairs 00 00 00 07 00.
TEST(IcomFamily, SetCommandGoldenBytes)
{
    const RigContext rig = icomQueries();
    EXPECT_EQ(icom::icom().setFrequencyCommand(14.025f, rig), hex("FE FE 64 E0 05 00 50 02 14 00 FD"));
    EXPECT_EQ(icom::icom().setFrequencyCommand(7.0f, rig), hex("FE FE 64 E0 05 00 00 00 07 00 FD"));
    // 144.2 MHz is 144,200,000 Hz, giving pairs 00 00 20 44 01. Five bytes hold up to ten digits.
    EXPECT_EQ(icom::omniVI().setFrequencyCommand(144.2f, rig), hex("FE FE 64 E0 05 00 00 20 44 01 FD"));
    // The 735 is set with the four bytes it answers with.
    EXPECT_EQ(icom::icom735().setFrequencyCommand(14.025f, rig), hex("FE FE 64 E0 05 00 50 02 14 FD"));
    // Four BCD bytes hold at most 99,999,999 Hz, so 144.2 MHz gives no command for the 735.
    EXPECT_EQ(icom::icom735().setFrequencyCommand(144.2f, rig), std::nullopt);
    // The address follows the edited query.
    const RigContext edited = icomQueries("FE FE 5C E0 03 FD");
    EXPECT_EQ(icom::icom().setFrequencyCommand(14.025f, edited), hex("FE FE 5C E0 05 00 50 02 14 00 FD"));
    // Command 06 with one mode byte, 01 for USB, to the rig at the edited address.
    EXPECT_EQ(icom::icom().setModeCommand("USB", edited), hex("FE FE 5C E0 06 01 FD"));
    // A query with no addresses in it gives no header to build a set command from.
    EXPECT_EQ(icom::icom().setFrequencyCommand(14.025f, icomQueries("FE FE")), std::nullopt);

    // Each mode maps to its one-byte CI-V code, following the list in the emulator's header.
    const struct {
        const char* mode;
        const char* bytes;
    } modes[] = {{"LSB", "00"}, {"USB", "01"}, {"AM", "02"}, {"CW", "03"},
                 {"RTTY", "04"}, {"FM", "05"}, {"CW-R", "07"}, {"RTTY-R", "08"}};
    for (const auto& m : modes)
        EXPECT_EQ(icom::omniVI().setModeCommand(m.mode, rig),
                  hex("FE FE 64 E0 06") + hex(m.bytes) + hex("FD"))
            << m.mode;
    // Modes with no CI-V code here give no command rather than a guessed byte.
    for (const char* none : {"FSK", "DIG", "PKT"})
        EXPECT_EQ(icom::icom().setModeCommand(none, rig), std::nullopt) << none;
    // The 735 is never sent a mode command; only its frequency is set.
    EXPECT_EQ(icom::icom735().setModeCommand("CW", rig), std::nullopt);
}
