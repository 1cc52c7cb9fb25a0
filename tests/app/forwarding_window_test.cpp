/*
 * Tests a window that is never shown and passes each operation on to one of two main windows,
 * choosing at every call by whether the preference OutOfStateFlag is non-zero. Two recorders stand
 * in for the main windows and note each call by name. The fixture registers them with
 * setMainWindows, and a helper calls all five operations in a fixed order so the recorded lists
 * can be compared with AllCalls. Also covered are spot strings rewritten by the main window
 * reaching the caller, calls dropped when no main window is set, SavePref writing the preferences
 * either way, and the window's own controls.
 */
#include "app/forwarding_window.h"
#include "app/app_state.h"
#include "app/main_window_target.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

/// A main window that records what reaches it and, like the real one,
/// rewrites the spot's frequency and record in place.
struct RecordingMainWindow : app::MainWindowTarget {
    QStringList calls;
    float frequencySeen = 0;
    QString modeSeen;

    // Notes the value the caller passed, to show that it arrives unchanged.
    void BandFreqConversion(float& frequencyValue) override
    {
        calls << QStringLiteral("BandFreqConversion");
        frequencySeen = frequencyValue;
    }
    void ModeSelection(QString& strMode) override
    {
        calls << QStringLiteral("ModeSelection");
        modeSeen = strMode;
    }
    void PacketResize() override { calls << QStringLiteral("PacketResize"); }
    void DisplayBandMapLabels() override { calls << QStringLiteral("DisplayBandMapLabels"); }
    // Rewrites the frequency and the record through the references, which the caller must then
    // see; the call sign is left alone.
    void BandMapSpots(QString& qDXSpotCall, QString& qDXSpotFreq, QString& qDXSpotRecord) override
    {
        calls << QStringLiteral("BandMapSpots:") + qDXSpotCall;
        qDXSpotFreq = QStringLiteral("14025.0");
        qDXSpotRecord = QStringLiteral("rewritten");
    }
};

struct ForwardingWindowFixture : ::testing::Test {
    ProgramFolderFixture fx;
    RecordingMainWindow outOfState;
    RecordingMainWindow inState;
    // Built from fx.state, so fx must be declared above it in order to be constructed first.
    ForwardingWindow form{fx.state};

    void SetUp() override { form.setMainWindows(&outOfState, &inState); }

    // The order here fixes the order of AllCalls; the spot entry carries the call sign K6AA.
    void callEveryOperation()
    {
        float f = 7.025f;
        QString mode = QStringLiteral("CW");
        QString call = QStringLiteral("K6AA"), freq = QStringLiteral("14025"), rec = QStringLiteral("x");
        form.BandFreqConversion(f);
        form.ModeSelection(mode);
        form.PacketResize();
        form.DisplayBandMapLabels();
        form.BandMapSpots(call, freq, rec);
    }
};

const QStringList AllCalls{QStringLiteral("BandFreqConversion"), QStringLiteral("ModeSelection"),
                           QStringLiteral("PacketResize"), QStringLiteral("DisplayBandMapLabels"),
                           QStringLiteral("BandMapSpots:K6AA")};

}  // namespace

TEST_F(ForwardingWindowFixture, EveryCallReachesTheMainWindowTheFlagNames)
{
    // Flag 1 sends all five calls to the out-of-state window, with the frequency and mode passed
    // through unchanged.
    fx.state.prefs.OutOfStateFlag = 1;
    callEveryOperation();
    EXPECT_EQ(outOfState.calls, AllCalls);
    EXPECT_TRUE(inState.calls.isEmpty());
    EXPECT_FLOAT_EQ(outOfState.frequencySeen, 7.025f);
    EXPECT_EQ(outOfState.modeSeen, QStringLiteral("CW"));

    outOfState.calls.clear();
    fx.state.prefs.OutOfStateFlag = 0;
    callEveryOperation();
    EXPECT_EQ(inState.calls, AllCalls);
    EXPECT_TRUE(outOfState.calls.isEmpty());
}

TEST_F(ForwardingWindowFixture, AnyNonZeroFlagMeansOutOfStateAndIsReadAtEveryCall)
{
    // 7 counts as out of state just as 1 does, and the flag is not cached: switching it to 0 sends
    // the next call to the other window.
    fx.state.prefs.OutOfStateFlag = 7;
    form.PacketResize();
    fx.state.prefs.OutOfStateFlag = 0;
    form.PacketResize();
    EXPECT_EQ(outOfState.calls, QStringList{QStringLiteral("PacketResize")});
    EXPECT_EQ(inState.calls, QStringList{QStringLiteral("PacketResize")});
    EXPECT_EQ(form.mainWindow(), &inState);
}

TEST_F(ForwardingWindowFixture, CallerSeesTheSpotAsTheMainWindowRewroteIt)
{
    QString call = QStringLiteral("W1AW");
    QString freq = QStringLiteral("14025");
    QString record = QStringLiteral("CQ de W1AW 1200Z");
    // OutOfStateFlag is left as the fixture set it; both recorders rewrite alike, so the result
    // holds whichever one receives the call.
    form.BandMapSpots(call, freq, record);
    EXPECT_EQ(call, QStringLiteral("W1AW"));
    EXPECT_EQ(freq, QStringLiteral("14025.0"));
    EXPECT_EQ(record, QStringLiteral("rewritten"));
}

TEST_F(ForwardingWindowFixture, CallsWithoutTheMainWindowAreDropped)
{
    // With neither window registered every call returns without effect, and mainWindow() reports
    // null.
    form.setMainWindows(nullptr, nullptr);
    callEveryOperation();
    EXPECT_EQ(form.mainWindow(), nullptr);
}

TEST_F(ForwardingWindowFixture, SavePrefWritesThePreferencesWhicheverWindowIsOpen)
{
    for (quint8 flag : {quint8(0), quint8(1)}) {
        QFile::remove(fx.path(QStringLiteral("QSOpref.txt")));
        fx.state.prefs.OutOfStateFlag = flag;
        fx.state.prefs.RigType = QStringLiteral("Icom");
        // No main window is registered and neither recorder sees a call: SavePref writes
        // QSOpref.txt itself, and the quoted rig type shows the saved content.
        form.setMainWindows(nullptr, nullptr);
        form.SavePref();
        const QByteArray saved = readBytes(fx.path(QStringLiteral("QSOpref.txt")));
        EXPECT_TRUE(saved.contains("\"Icom\"")) << int(flag);
    }
    EXPECT_TRUE(outOfState.calls.isEmpty());
    EXPECT_TRUE(inState.calls.isEmpty());
}

TEST_F(ForwardingWindowFixture, SharedControlsOfTheNeverShownWindow)
{
    // The title, the unshown state and a usable font come with the window; its call box takes text
    // like any line edit.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_GT(form.font().pointSizeF(), 0);

    form.txtCall->setText(QStringLiteral("N6XX"));
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("N6XX"));
}
