// The rig interface polling and tuning CI-V rigs on ptys.

#include "rig_bytes.h"
#include "icom_rig_emulator.h"
#include "rig_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using testing_support::IcomRigEmulator;
using testing_support::RigFixture;
using testing_support::waitUntil;

namespace {

using Kind = IcomRigEmulator::Kind;

using rig_bytes::hex;

}  // namespace

// The emulator starts at 14,025,000 Hz in CW, so the first readings handed over must say so.
TEST(IcomPolling, EachRigTypeIsReadThroughItsEchoAndTuned)
{
    struct Case {
        const char* rigType;
        Kind kind;
        QList<QByteArray> sets;  ///< for 21.300 MHz, upper sideband
    };
    // The Icom is sent the mode (06 01, USB) and then the frequency. The 735 gets the frequency
    // alone. The Omni VI gets both at its own address, 04.
    const Case cases[] = {
        {"Icom", Kind::Icom, {hex("FE FE 64 E0 06 01 FD"), hex("FE FE 64 E0 05 00 00 30 21 00 FD")}},
        {"Icom 735", Kind::Icom735, {hex("FE FE 64 E0 05 00 00 30 21 FD")}},
        {"Ten Tec Omni VI", Kind::OmniVI, {hex("FE FE 04 E0 06 01 FD"), hex("FE FE 04 E0 05 00 00 30 21 00 FD")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rigType);
        RigFixture f;
        IcomRigEmulator rig(c.kind);
        f.connect(rig, c.rigType);
        ASSERT_TRUE(f.handedOver("band:14.025"));
        ASSERT_TRUE(f.handedOver("mode:CW"));
        // The frequency label shows five decimals.
        EXPECT_TRUE(waitUntil([&] { return f.window().lblFreq->text() == "14.02500"; }, 2000));

        rig.turnDial(7'040'000);
        // Mode byte 00 is LSB, which is handed on as the phone mode "PH".
        rig.switchMode(0x00);
        ASSERT_TRUE(f.handedOver("band:7.040"));
        ASSERT_TRUE(f.handedOver("mode:PH"));
        // Every frequency handed to the target must be one of the two dial settings, never a value
        // read from a half-received frame.
        for (float mhz : f.target.frequencies)
            EXPECT_TRUE(mhz == 14.025f || mhz == 7.04f) << mhz;

        float mhz = 21.3f;
        f.radio->changeFrequency(mhz);
        // Waits until as many set frames as expected have reached the rig, so the frame comparison
        // does not race the writes.
        ASSERT_TRUE(rig.waitForFrames(static_cast<int>(c.sets.size()), 3000));
        EXPECT_EQ(rig.setFrames(), c.sets);
        EXPECT_EQ(rig.frequency(), 21'300'000);
        ASSERT_TRUE(f.handedOver("band:21.300"));
    }
}

TEST(IcomPolling, TheOmniVIPausesLongerBeforeSettingTheFrequency)
{
    RigFixture f;
    IcomRigEmulator rig(Kind::OmniVI);
    f.connect(rig, "Ten Tec Omni VI");
    float mhz = 1.85f;  // 160 m: no mode is set
    f.radio->changeFrequency(mhz);
    ASSERT_TRUE(rig.waitForFrames(1, 3000));
    // The full list of drains, pauses and event processing the rig interface logged while tuning,
    // in order; it must match exactly.
    EXPECT_EQ(f.waits->log, (QStringList{"drain", "drain", "pause:140", "events", "pause:220", "drain"}));
}

TEST(IcomPolling, ARigThatAnswersLateIsFollowed)
{
    // Each answer starts 80 ms after its question, behind the echo: the
    // answers to the frequency and the mode question come in the other's
    // cycle and are read by their command bytes.
    RigFixture f;
    IcomRigEmulator rig(IcomRigEmulator::Kind::Icom);
    // An 80 ms delay makes each answer arrive after the next poll has gone out.
    rig.setAnswerDelay(80);
    f.connect(rig, "Icom");
    ASSERT_TRUE(f.handedOver("band:14.025"));
    rig.turnDial(7'040'000);
    rig.switchMode(0x00);
    ASSERT_TRUE(f.handedOver("band:7.040"));
    ASSERT_TRUE(f.handedOver("mode:PH"));
    // Even with answers out of step, no mixed-up value reaches the target.
    for (float mhz : f.target.frequencies)
        EXPECT_TRUE(mhz == 14.025f || mhz == 7.04f) << mhz;
}
