// The Kenwood-style command sets on their own: whole replies in, frequency
// and mode out, and the bytes of the set commands.

#include "radio/frame_buffer.h"
#include "radio/kenwood_family.h"

#include <gtest/gtest.h>

#include <vector>

using namespace radio;

namespace {

// Kenwood-style queries are plain text, so convertToHex is left unset.
RigContext queries(const char* frequency, const char* mode)
{
    RigContext rig;
    rig.frequencyQuery = QString::fromLatin1(frequency);
    rig.modeQuery = QString::fromLatin1(mode);
    return rig;
}

/// Reads every whole reply of a text the way the poll loop does.
RigReading read(const RigFamily& family, RigContext& rig, const QByteArray& text, quint8 toggle = 0)
{
    // The buffer cuts the text into whole replies at the family's terminator. Each reply is parsed
    // into one shared reading, so later replies add to or replace earlier ones.
    FrameBuffer buffer;
    buffer.append(text);
    RigReading reading;
    for (const QByteArray& frame : buffer.takeFrames(family))
        family.parseFrame(frame, toggle, rig, reading);
    return reading;
}

/// A Kenwood "IF" status of 38 characters: frequency, step, RIT, flags,
/// memory channel, TX/RX, then mode and VFO.
QByteArray status(const char* hz11, char mode, char vfo)
{
    // The pieces add up to 38 characters. The mode is the 30th character and the VFO the 31st,
    // counting from the "I" of "IF".
    return QByteArray("IF") + hz11 + "00000" + "+0000" + "000" + "00" + "0" + mode + vfo + "000" + "00" +
           "0" + ";";
}

}  // namespace

TEST(Kenwood, FrequencyAndModeReplies)
{
    struct Case {
        const char* reply;
        std::optional<float> frequency;
        std::optional<const char*> mode;
    };
    // FA carries eleven digits in Hz, so 00014025000 is 14,025,000 Hz, or 14.025 MHz. MD digits: 1
    // LSB and 2 USB become "PH", while 3 CW and 7 CW-R become "CW".
    const Case cases[] = {
        {"FA00014025000;MD3;", 14.025f, "CW"},
        {"FA00007040000;MD7;", 7.04f, "CW"},
        {"FA00014250000;MD2;", 14.25f, "PH"},
        {"MD1;", std::nullopt, "PH"},
        // A stray byte before the reply does not hide it.
        {"\xff" "FA00021300000;", 21.3f, std::nullopt},
        // Digits lost on the line: the field is not read at all.
        {"FA0001402500;", std::nullopt, std::nullopt},
        // The mode digit is missing: no mode, and above all no phone.
        {"MD;", std::nullopt, std::nullopt},
        // An error reply.
        {"?;", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh context, so no state carries over from the case before.
        RigContext rig = queries("FA;", "MD;");
        const RigReading r = read(kenwood::kenwood(), rig, QByteArray(c.reply));
        SCOPED_TRACE(c.reply);
        // Presence is compared first; the value is then checked with a float tolerance only when
        // both sides have one.
        EXPECT_EQ(r.frequency.has_value(), c.frequency.has_value());
        if (c.frequency && r.frequency) {
            EXPECT_FLOAT_EQ(*r.frequency, *c.frequency);
        }
        EXPECT_EQ(r.mode.has_value(), c.mode.has_value());
        if (c.mode && r.mode) {
            EXPECT_EQ(*r.mode, QString::fromLatin1(*c.mode));
        }
    }
}

TEST(Kenwood, ReplyNotEndedIsNotRead)
{
    // Ends right after the eleventh digit: the reply is not whole yet.
    RigContext rig = queries("FA;", "MD;");
    // Without the ";" the reply never leaves the buffer, so nothing is parsed.
    EXPECT_FALSE(read(kenwood::kenwood(), rig, "FA00014025000").frequency);
    // The FA reply is whole and is read, but "MD" has no terminator yet, so no mode comes out.
    EXPECT_FALSE(read(kenwood::kenwood(), rig, "FA00014025000;MD").mode);
}

TEST(Kenwood, ShortFrequencyQueryReadsNoFrequency)
{
    for (const RigFamily* f : {&kenwood::kenwood(), &kenwood::elecraft()}) {
        // "FA" without its ";" is not taken as a frequency query, so FA replies are not read as
        // frequencies. The mode is still read.
        RigContext rig = queries("FA", "MD;");
        const RigReading r = read(*f, rig, "FA00014025000;MD3;");
        EXPECT_FALSE(r.frequency);
        EXPECT_EQ(r.mode, QStringLiteral("CW"));
    }
}

TEST(Kenwood, EditedQueryReadsAndSetsItsOwnVfo)
{
    // The frequency query names VFO B. Only FB replies are read, and the Kenwood sets that same
    // VFO.
    RigContext rig = queries("FB;", "MD;");
    EXPECT_FLOAT_EQ(*read(kenwood::kenwood(), rig, "FB00003525000;").frequency, 3.525f);
    EXPECT_FALSE(read(kenwood::kenwood(), rig, "FA00003525000;").frequency);
    EXPECT_EQ(kenwood::kenwood().setFrequencyCommand(3.525f, rig), QByteArray("FB00003525000;"));
    // The Elecraft always sets VFO A.
    EXPECT_EQ(kenwood::elecraft().setFrequencyCommand(3.525f, rig), QByteArray("FA00003525000;"));
}

TEST(Kenwood, PollQueries)
{
    quint8 toggle = 0;
    const RigContext rig = queries("FA;", "MD;");
    // Kenwood and Elecraft send both queries in one write and leave the toggle untouched.
    EXPECT_EQ(kenwood::kenwood().pollQueries(rig, toggle), QByteArray("FA;MD;"));
    EXPECT_EQ(kenwood::elecraft().pollQueries(rig, toggle), QByteArray("FA;MD;"));
    EXPECT_EQ(toggle, 0);
    // The second Kenwood type sends only the status query; the status carries the mode too.
    EXPECT_EQ(kenwood::kenwood2().pollQueries(queries("IF;", ""), toggle), QByteArray("IF;"));
}

TEST(Kenwood, SetCommands)
{
    const RigContext rig = queries("FA;", "MD;");
    EXPECT_EQ(kenwood::kenwood().setFrequencyCommand(14.025f, rig), QByteArray("FA00014025000;"));
    // 50.1 MHz becomes eleven zero-padded Hz digits: 50,100,000 gives 00050100000.
    EXPECT_EQ(kenwood::kenwood().setFrequencyCommand(50.1f, rig), QByteArray("FA00050100000;"));
    struct ModeCase {
        const char* mode;
        std::optional<QByteArray> command;
    };
    // RTTY and FSK share MD6. CW-R and PKT have no MD code, so no command is built for them.
    const ModeCase modes[] = {
        {"LSB", QByteArray("MD1;")}, {"USB", QByteArray("MD2;")},  {"CW", QByteArray("MD3;")},
        {"FM", QByteArray("MD4;")},  {"AM", QByteArray("MD5;")},   {"RTTY", QByteArray("MD6;")},
        {"FSK", QByteArray("MD6;")}, {"CW-R", std::nullopt},       {"PKT", std::nullopt},
    };
    for (const RigFamily* f : {&kenwood::kenwood(), &kenwood::kenwood2(), &kenwood::elecraft()})
        for (const ModeCase& m : modes)
            EXPECT_EQ(f->setModeCommand(QString::fromLatin1(m.mode), rig), m.command) << m.mode;
}

TEST(Kenwood2, StatusReplySetsFrequencyModeAndVfo)
{
    RigContext rig = queries("IF;", "");
    // Guards the helper: a status of another length would make the cases below test something
    // else.
    ASSERT_EQ(status("00014025000", '3', '0').size(), 38);
    // VFO digit 1 is stored in the context, so the next frequency set goes out as FB.
    RigReading r = read(kenwood::kenwood2(), rig, status("00014025000", '3', '1'));
    EXPECT_FLOAT_EQ(*r.frequency, 14.025f);
    EXPECT_EQ(r.mode, QStringLiteral("CW"));
    EXPECT_EQ(rig.vfoDigit, 1);
    EXPECT_EQ(kenwood::kenwood2().setFrequencyCommand(7.04f, rig), QByteArray("FB00007040000;"));

    // Mode 1 (LSB) reads as phone, and VFO digit 0 switches sets back to FA.
    r = read(kenwood::kenwood2(), rig, status("00007200000", '1', '0'));
    EXPECT_EQ(r.mode, QStringLiteral("PH"));
    EXPECT_EQ(rig.vfoDigit, 0);
    EXPECT_EQ(kenwood::kenwood2().setFrequencyCommand(7.04f, rig), QByteArray("FA00007040000;"));
}

TEST(KenwoodFamilies, AFrequencyFieldOfAnotherShapeIsNoReading)
{
    // Only as many digits as the rig type's field holds, all of them
    // digits, ending where the field ends; never the part that fits.
    struct Case {
        const char* what;
        const RigFamily* family;
        const char* frequencyQuery;
        QByteArray reply;
        std::optional<float> frequency;
    };
    // Short aliases for the four families. ftdx also picks the "MD0;" mode query in the loop
    // below.
    const RigFamily* kw = &kenwood::kenwood();
    const RigFamily* k3 = &kenwood::elecraft();
    const RigFamily* kw2 = &kenwood::kenwood2();
    const RigFamily* ftdx = &kenwood::ftdx9000();
    // A blank in front of the digits is still read. A blank among the digits or at the end of the
    // field rejects the whole field. The FTdx family accepts eight or nine digits, and nothing
    // else.
    const Case cases[] = {
        {"eleven digits", kw, "FA;", "FA00014025000;", 14.025f},
        {"twelve digits", kw, "FA;", "FA000140250000;", std::nullopt},
        {"ten digits", kw, "FA;", "FA0014025000;", std::nullopt},
        {"a blank in front of the digits", kw, "FA;", "FA 0014025000;", 14.025f},
        {"a blank among the digits", kw, "FA;", "FA00014 25000;", std::nullopt},
        {"a blank at its end", kw, "FA;", "FA0014025000 ;", std::nullopt},
        {"a field of blanks", kw, "FA;", "FA           ;", std::nullopt},
        {"the Elecraft's twelve digits", k3, "FA;", "FA000140250000;", std::nullopt},
        {"the Elecraft's eleven", k3, "FA;", "FA00007040000;", 7.04f},
        {"eight digits (FTdx9000)", ftdx, "FA;", "FA14025000;", 14.025f},
        {"nine digits (FT-991, FT-710, FTDX101)", ftdx, "FA;", "FA014074000;", 14.074f},
        {"nine digits on 21.0305", ftdx, "FA;", "FA021030500;", 21.0305f},
        {"nine digits on 50.313", ftdx, "FA;", "FA050313000;", 50.313f},
        {"seven digits", ftdx, "FA;", "FA1407400;", std::nullopt},
        {"ten digits to the FTdx9000", ftdx, "FA;", "FA0014074000;", std::nullopt},
        {"a blank among nine", ftdx, "FA;", "FA0140 4000;", std::nullopt},
        {"a sign", ftdx, "FA;", "FA-14074000;", std::nullopt},
        {"the status", kw2, "IF;", status("00014025000", '3', '0'), 14.025f},
        {"a blank in front of the status's digits", kw2, "IF;", status(" 0014025000", '3', '0'), 14.025f},
        {"a blank among the status's digits", kw2, "IF;", status("00014 25000", '3', '0'), std::nullopt},
        {"a status cut after nine digits", kw2, "IF;", "IF014074000;", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The FTdx family's mode query carries a sub-receiver digit, so its cases use "MD0;".
        RigContext rig = queries(c.frequencyQuery, c.family == ftdx ? "MD0;" : "MD;");
        const RigReading r = read(*c.family, rig, c.reply);
        EXPECT_EQ(r.frequency.has_value(), c.frequency.has_value());
        if (c.frequency && r.frequency) {
            EXPECT_FLOAT_EQ(*r.frequency, *c.frequency);
        }
    }
}

TEST(KenwoodFamilies, CwOnEitherSidebandIsCw)
{
    // Mode 7 is CW on the reverse sideband (CW-R; CW-L on the Yaesus),
    // whether it comes in a mode reply or in the status.
    struct Case {
        const RigFamily* family;
        const char* frequencyQuery;
        const char* modeQuery;
        QByteArray reply;
        const char* mode;
    };
    // Status mode 9 and FTdx mode C are data modes on a sideband, and they come out as "PH", not
    // "CW".
    const Case cases[] = {
        {&kenwood::kenwood(), "FA;", "MD;", "MD7;", "CW"},
        {&kenwood::elecraft(), "FA;", "MD;", "MD7;", "CW"},
        {&kenwood::kenwood2(), "IF;", "", status("00014025000", '7', '0'), "CW"},
        {&kenwood::kenwood2(), "IF;", "", status("00014025000", '3', '0'), "CW"},
        {&kenwood::kenwood2(), "IF;", "", status("00014250000", '2', '0'), "PH"},
        {&kenwood::kenwood2(), "IF;", "", status("00014250000", '9', '0'), "PH"},  // FSK reverse
        {&kenwood::ftdx9000(), "FA;", "MD0;", "MD07;", "CW"},
        {&kenwood::ftdx9000(), "FA;", "MD0;", "MD03;", "CW"},
        {&kenwood::ftdx9000(), "FA;", "MD0;", "MD02;", "PH"},
        {&kenwood::ftdx9000(), "FA;", "MD0;", "MD0C;", "PH"},  // data on the upper sideband
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        RigContext rig = queries(c.frequencyQuery, c.modeQuery);
        EXPECT_EQ(read(*c.family, rig, c.reply).mode, QString::fromLatin1(c.mode));
    }
}

TEST(KenwoodFamilies, AStatusQueryInPlaceOfFaReadsTheStatusFrequency)
{
    // The operator may set "IF;" as the frequency query of a Kenwood or an
    // Elecraft: the status then brings the frequency, with the status's
    // other fields after it.
    const QByteArray kenwoodStatus = status("00007250000", '3', '0');
    // The K3 puts five blanks after the frequency.
    const QByteArray k3Status = "IF00021030000     -000000 0003000001 ;";
    for (const RigFamily* f : {&kenwood::kenwood(), &kenwood::elecraft()}) {
        RigContext rig = queries("IF;", "MD;");
        // The status reply and a following mode reply are both read from one text.
        RigReading r = read(*f, rig, kenwoodStatus + "MD3;");
        ASSERT_TRUE(r.frequency);
        EXPECT_FLOAT_EQ(*r.frequency, 7.25f);
        EXPECT_EQ(r.mode, QStringLiteral("CW"));
        r = read(*f, rig, k3Status);
        ASSERT_TRUE(r.frequency);
        EXPECT_FLOAT_EQ(*r.frequency, 21.03f);
        // Still never a part of the field: a status cut inside it, or one
        // whose field is garbled.
        EXPECT_FALSE(read(*f, rig, "IF0000725;").frequency);
        // Ten digits before the ";" is still not the eleven-digit field.
        EXPECT_FALSE(read(*f, rig, "IF0000725000;").frequency);
        // An X inside the digits rejects the field, even with the rest of the status present.
        EXPECT_FALSE(read(*f, rig, "IF0000X250000     +000000;").frequency);
    }
}

TEST(Kenwood2, VfoUnknownUntilAStatusArrivesSetsVfoA)
{
    RigContext rig = queries("IF;", "");
    // Before any status, vfoDigit holds 10, and with that a frequency set goes to VFO A.
    EXPECT_EQ(rig.vfoDigit, 10);
    EXPECT_EQ(kenwood::kenwood2().setFrequencyCommand(21.3f, rig), QByteArray("FA00021300000;"));
}

TEST(Kenwood2, ShortStatusKeepsModeAndVfo)
{
    RigContext rig = queries("IF;", "");
    rig.vfoDigit = 1;
    // The status stops after the frequency. The frequency is read, but there is no mode, and the
    // earlier VFO digit stays.
    const RigReading r = read(kenwood::kenwood2(), rig, "IF00014025000000;");
    EXPECT_FLOAT_EQ(*r.frequency, 14.025f);
    EXPECT_FALSE(r.mode);
    EXPECT_EQ(rig.vfoDigit, 1);
}

TEST(FTdx9000, RepliesAlternatingQueriesAndCommands)
{
    RigContext rig = queries("FA;", "MD0;");
    RigReading r = read(kenwood::ftdx9000(), rig, "FA14025000;");
    EXPECT_FLOAT_EQ(*r.frequency, 14.025f);
    r = read(kenwood::ftdx9000(), rig, "MD03;");
    EXPECT_EQ(r.mode, QStringLiteral("CW"));
    // FTdx mode A is a data mode and reads as phone.
    r = read(kenwood::ftdx9000(), rig, "MD0A;");
    EXPECT_EQ(r.mode, QStringLiteral("PH"));
    // A frequency field cut short is not read.
    EXPECT_FALSE(read(kenwood::ftdx9000(), rig, "FA140250;").frequency);
    // "MD0;" has no mode digit after the sub-receiver digit, so no mode is read.
    EXPECT_FALSE(read(kenwood::ftdx9000(), rig, "MD0;").mode);

    quint8 toggle = 0;
    // This family sends one query per poll, alternating by the toggle like the Icom.
    EXPECT_EQ(kenwood::ftdx9000().pollQueries(rig, toggle), QByteArray("FA;"));
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(kenwood::ftdx9000().pollQueries(rig, toggle), QByteArray("MD0;"));
    EXPECT_EQ(toggle, 0);
    // A one-character query is no command, but the turn still passes.
    RigContext shortMode = queries("FA;", "M");
    toggle = 1;
    // The one-character mode query sends nothing, yet the toggle goes from 1 to 0, so the
    // frequency query comes next.
    EXPECT_EQ(kenwood::ftdx9000().pollQueries(shortMode, toggle), QByteArray());
    EXPECT_EQ(toggle, 0);

    EXPECT_EQ(kenwood::ftdx9000().setFrequencyCommand(14.025f, rig), QByteArray("FA14025000;"));
    EXPECT_EQ(kenwood::ftdx9000().setModeCommand("CW", rig), QByteArray("MD03;"));
    EXPECT_EQ(kenwood::ftdx9000().setModeCommand("CW-R", rig), QByteArray("MD07;"));
    EXPECT_EQ(kenwood::ftdx9000().setModeCommand("FSK", rig), std::nullopt);
}

TEST(FTdx9000, FrequencyIsSetWithAsManyDigitsAsTheRigAnswersWith)
{
    // The FTdx9000 takes eight digits and the FT-991 and its kin nine; each
    // refuses a frequency of the other width. Until a frequency was read,
    // the FTdx9000's eight go.
    struct Case {
        const char* name;
        std::vector<const char*> replies;
        const char* command;
    };
    // The width of the last well-formed frequency reply decides the set command's width: 7.025 MHz
    // is 07025000 in eight digits and 007025000 in nine. Mode replies and misshapen fields leave
    // the width as it was.
    const std::vector<Case> cases = {
        {"nothing read yet", {}, "FA07025000;"},
        {"eight digits read", {"FA14074000;"}, "FA07025000;"},
        {"nine digits read", {"FA014074000;"}, "FA007025000;"},
        {"a mode reply keeps the width", {"FA014074000;", "MD03;"}, "FA007025000;"},
        {"a field of another shape keeps it", {"FA014074000;", "FA1407400;"}, "FA007025000;"},
        {"the rig changed", {"FA014074000;", "FA14074000;"}, "FA07025000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigContext rig = queries("FA;", "MD0;");
        for (const char* reply : c.replies)
            (void)read(kenwood::ftdx9000(), rig, reply);
        EXPECT_EQ(kenwood::ftdx9000().setFrequencyCommand(7.025f, rig), QByteArray(c.command));
    }
    // 470 MHz needs nine digits: only a nine-digit rig is sent it.
    RigContext nine = queries("FA;", "MD0;");
    (void)read(kenwood::ftdx9000(), nine, "FA014074000;");
    // 432,100,000 Hz needs nine digits, so it is sent only to a rig known to take nine. An
    // eight-digit rig gets no command.
    EXPECT_EQ(kenwood::ftdx9000().setFrequencyCommand(432.1f, nine), QByteArray("FA432100000;"));
    RigContext eight = queries("FA;", "MD0;");
    EXPECT_EQ(kenwood::ftdx9000().setFrequencyCommand(432.1f, eight), std::nullopt);
}

TEST(FrameBuffer, RepliesSplitAcrossReadsComeOutWhole)
{
    FrameBuffer buffer;
    const RigFamily& family = kenwood::kenwood();
    // No terminator yet, so no frame comes out and the bytes wait in the buffer.
    buffer.append("FA000140");
    EXPECT_TRUE(buffer.takeFrames(family).empty());
    buffer.append("25000;MD");
    // The first reply is completed. The trailing "MD" has no terminator, so it stays pending.
    auto frames = buffer.takeFrames(family);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], QByteArray("FA00014025000;"));
    buffer.append("3;FA00007");
    frames = buffer.takeFrames(family);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], QByteArray("MD3;"));
    // The unfinished "FA00007" stays pending for the next read.
    EXPECT_EQ(buffer.pending(), QByteArray("FA00007"));
}

TEST(FrameBuffer, GarbageWithoutTerminatorIsBounded)
{
    FrameBuffer buffer;
    // 10,000 bytes with no terminator are appended; the buffer keeps no more than Capacity of
    // them.
    for (int i = 0; i < 100; ++i)
        buffer.append(QByteArray(100, 'x'));
    EXPECT_EQ(buffer.size(), FrameBuffer::Capacity);
    EXPECT_TRUE(buffer.takeFrames(kenwood::kenwood()).empty());
    // After being capped, the buffer still yields the new reply whole, so junk without a
    // terminator does not block later replies.
    buffer.append("FA00014025000;");
    const auto frames = buffer.takeFrames(kenwood::kenwood());
    ASSERT_EQ(frames.size(), 1u);
    RigContext rig = queries("FA;", "MD;");
    RigReading r;
    // Parsed directly with toggle 0, which the Kenwood family reads as a frequency.
    kenwood::kenwood().parseFrame(frames[0], 0, rig, r);
    EXPECT_FLOAT_EQ(*r.frequency, 14.025f);
}
