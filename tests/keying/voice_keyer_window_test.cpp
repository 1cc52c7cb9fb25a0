// The voice keyer: F-keys play their wave files with PTT keyed for exactly
// as long as the message plays, F1 repeats, Esc stops, failures never leave
// the transmitter keyed, and the settings go to wave2.txt and come back.

#include "voice_fixture.h"

#include "keying/voice_settings.h"
#include "platform/settings_stream.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::LineEvent;
using platform::PlaybackEvent;
using platform::WavPlayer;

namespace {

// PTT is judged by order: up before the first sample, down after the last
// (and, for a message stopped, before its end). How soon after the last
// sample it drops is a figure of bench/voice_bench.cpp.
constexpr int F1 = 112, F2 = 113, F9 = 120;

// Each test gets a fresh VoiceFixture, so its program folder, recorders and voice windows are new,
// plus helpers that press F2 and read the parallel writes.
class VoiceKeyerWindowTest : public ::testing::Test, public VoiceFixture {
protected:
    /// Parallel PTT at the usual address, no serial port.
    void useParallel()
    {
        // The address box keeps the &H378 the fixture installed, so parallel writes name that
        // port.
        phone().pttLineParallel->setChecked(true);
        phone().pttSerialPortBox->setText(QStringLiteral("0"));
    }
    /// F2 with path as its file, played to its end: the PTT changes on the
    /// parallel port and what played.
    struct Playing {
        // The parallel control writes in order: 3 when PTT is keyed, 2 when it is released.
        std::vector<LineEvent> ptt;
        std::vector<PlaybackEvent> play;
    };
    // Clears both recorders first, so the events returned belong to this one press. Playback must
    // already be running when fkey returns, before any event loop has run.
    Playing playF2(const QString& path)
    {
        phone().waveBoxF2->setText(path);
        lines.clear();
        played.clear();
        fkey(F2);
        EXPECT_TRUE(services.voicePlaying());
        EXPECT_TRUE(waitIdle());
        return {lineEvents(LineEvent::Kind::ParallelControl), played.played()};
    }
    // Only the written values, so a whole sequence such as {3, 2} can be compared at once.
    std::vector<int> parallelValues() const
    {
        std::vector<int> v;
        for (const auto& e : lineEvents(LineEvent::Kind::ParallelControl))
            v.push_back(e.value);
        return v;
    }
};

}  // namespace

// A 300 ms file on F2: exactly one key-up write and one release write. The key-up is stamped
// strictly before playback starts, and the release at or after start plus length. F2 leaves the
// repeat flag at 0.
TEST_F(VoiceKeyerWindowTest, ParallelPttIsUpBeforeTheFirstSampleAndDownAfterTheLast)
{
    phone().waveBoxF2->setText(wave(QStringLiteral("cq.wav"), 300));
    useParallel();
    fkey(F2);
    EXPECT_TRUE(services.voicePlaying());
    ASSERT_TRUE(waitIdle());

    const auto ptt = lineEvents(LineEvent::Kind::ParallelControl);
    const auto play = played.played();
    ASSERT_EQ(ptt.size(), 2u);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(ptt[0].value, 3);
    EXPECT_EQ(ptt[1].value, 2);
    // The device name carries the port address set in the fixture's settings.
    EXPECT_TRUE(ptt[0].device.contains(QStringLiteral("378"))) << ptt[0].device.toStdString();
    EXPECT_LT(ptt[0].monotonicNs, play[0].monotonicNs);
    const std::int64_t lastSample = play[0].monotonicNs + play[0].lengthNs;
    EXPECT_GE(ptt[1].monotonicNs, lastSample);
    EXPECT_FALSE(services.voicePlaying());
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 0);
}

// 111 and 121 lie one either side of F1..F9, and 27 and 0 are further codes outside it. None of
// them stops the F1 message or writes to the port again, so PTT stays at the single keyed write.
TEST_F(VoiceKeyerWindowTest, KeysOutsideF1ToF9DoNothingAndAMessageGoesOn)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("a.wav"), 400));
    useParallel();
    fkey(F1);
    for (int key : {111, 121, 27, 0})
        fkey(key);
    EXPECT_TRUE(services.voicePlaying());
    EXPECT_EQ(played.played().size(), 1u);
    EXPECT_EQ(parallelValues(), std::vector<int>{3});
}

// A box of blanks counts as empty: F9 stops F1's 2000 ms message at once, and PTT drops before
// that message could have ended.
TEST_F(VoiceKeyerWindowTest, AnEmptyPathStopsThePlayingMessageAndKeysNothing)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("a.wav"), 2000));
    phone().waveBoxF9->setText(QStringLiteral("   "));
    useParallel();
    fkey(F1);
    fkey(F9);
    EXPECT_FALSE(services.voicePlaying());
    ASSERT_TRUE(waitStoppedBeforeItsEnd());
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2}));
    EXPECT_EQ(played.played().size(), 1u);

    // With nothing playing, the empty F9 starts no end poll and writes nothing.
    lines.clear();
    fkey(F9);
    EXPECT_FALSE(phone().endPollTimer.isActive());
    EXPECT_TRUE(lines.events().empty());
}

// F2 during F1's 2000 ms message replaces it. PTT is written up again (3, 3) without a release
// between, then released once after b.wav's 150 ms.
TEST_F(VoiceKeyerWindowTest, ANewKeyWhileAMessagePlaysKeepsPttUpAndStartsTheNewFile)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("a.wav"), 2000));
    phone().waveBoxF2->setText(wave(QStringLiteral("b.wav"), 150));
    useParallel();
    fkey(F1);
    fkey(F2);
    ASSERT_TRUE(waitIdle());
    const auto play = played.played();
    ASSERT_EQ(play.size(), 2u);
    EXPECT_TRUE(play[1].path.endsWith(QStringLiteral("b.wav")));
    // Keyed once for both, dropped once after the second.
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 3, 2}));
    const auto ptt = lineEvents(LineEvent::Kind::ParallelControl);
    EXPECT_GE(ptt.back().monotonicNs, play[1].monotonicNs + play[1].lengthNs);
}

// Three files that cannot play: one missing, one of plain text, and one of 44 header bytes with
// zero sound bytes. Each is pressed twice, in the order F3, F4, F5, F4, F3, F5.
TEST_F(VoiceKeyerWindowTest, AFileThatCannotBePlayedKeysNothingAndSaysWhyOnce)
{
    const QString gone = fx.path(QStringLiteral("gone.wav"));
    const QString notes = fx.path(QStringLiteral("notes.wav"));
    const QString empty = fx.path(QStringLiteral("empty.wav"));
    writeBytes(notes, "not a wave file");
    writeBytes(empty, silenceWave(0));
    phone().waveBoxF3->setText(gone);
    phone().waveBoxF4->setText(notes);
    phone().waveBoxF5->setText(empty);
    useParallel();
    const QString title = QStringLiteral("Unable to play file.");
    for (int key : {F1 + 2, F1 + 3, F1 + 4, F1 + 3, F1 + 2, F1 + 4}) {
        fkey(key);
        EXPECT_FALSE(services.voicePlaying());
        EXPECT_FALSE(phone().endPollTimer.isActive());
    }
    // Gives any late timer 100 ms to write to the port before the port is checked.
    QTest::qWait(100);
    EXPECT_TRUE(lines.events().empty()) << "PTT rose for a file that cannot be played";
    EXPECT_TRUE(played.played().empty());
    // Each file is named once with its reason; every press beeps.
    ASSERT_EQ(fx.fakes.prompt.countShownWithTitle(title), 3);
    const auto& shown = fx.fakes.prompt.shown();
    for (std::size_t i = 0; i < 3; ++i) {
        // Prompts come in the order of the first presses: gone, notes, empty. Each starts with the
        // path and a colon.
        EXPECT_TRUE(shown[i].text.startsWith((std::vector<QString>{gone, notes, empty})[i] + ": "))
            << shown[i].text.toStdString();
        // Some reason text must follow the colon.
        EXPECT_GT(shown[i].text.size(), shown[i].text.indexOf(": ") + 2) << "no reason given";
    }
    EXPECT_EQ(fx.fakes.beeper.count(), 6);

    // A message playing when the next key's file cannot be played ends, and
    // its PTT drops at the next poll.
    phone().waveBoxF1->setText(wave(QStringLiteral("a.wav"), 2000));
    fkey(F1);
    // F4's file is still unplayable. The F1 message stops, and since notes.wav was already
    // reported, the prompt count stays at 3.
    fkey(F1 + 3);
    EXPECT_FALSE(services.voicePlaying());
    ASSERT_TRUE(waitStoppedBeforeItsEnd());
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2}));
    EXPECT_EQ(fx.fakes.prompt.countShownWithTitle(title), 3);

    // Mended, the file plays; spoilt again, it is said again.
    writeBytes(notes, silenceWave(50));
    // A valid 50 ms file now plays on F4 and keys PTT as usual.
    fkey(F1 + 3);
    ASSERT_TRUE(waitIdle());
    writeBytes(notes, "spoilt again");
    // Spoilt again after a successful play, it is reported again, bringing the count to 4.
    fkey(F1 + 3);
    EXPECT_EQ(fx.fakes.prompt.countShownWithTitle(title), 4);
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2, 3, 2}));
}

// 2400 frames at 8000 Hz is 300 ms in each of three libsndfile encodings. Each is checked for PTT
// timing around the decoded length.
TEST_F(VoiceKeyerWindowTest, EncodedRecordingsKeyPttForTheirWholeLength)
{
    useParallel();
    const std::vector<std::pair<const char*, int>> files = {
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW},
        {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
        {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610},
    };
    for (const auto& [name, format] : files) {
        SCOPED_TRACE(name);
        const QString path = fx.path(QLatin1String(name));
        ASSERT_TRUE(writeEncodedWave(path, format, 2400));  // 300 ms
        const auto [ptt, play] = playF2(path);
        ASSERT_EQ(ptt.size(), 2u);
        ASSERT_EQ(play.size(), 1u);
        // The decoded length may run up to 64 ms past the 300 ms written, but never short of it.
        EXPECT_GE(play[0].lengthNs, 300'000'000);
        EXPECT_LE(play[0].lengthNs, 300'000'000 + 64'000'000);
        EXPECT_LT(ptt[0].monotonicNs, play[0].monotonicNs);
        const std::int64_t lastSample = play[0].monotonicNs + play[0].lengthNs;
        EXPECT_GE(ptt[1].monotonicNs, lastSample);
    }
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(VoiceKeyerWindowTest, HalfWrittenRecordingsKeyPttForTheSoundTheyHold)
{
    // Recordings cut off before their recorder finished: the sizes as it
    // started them (the container's 36, the sound's 0) over the whole sound,
    // and a whole recording with a list cut short after it. Both play, with
    // PTT up for as long as their sound.
    useParallel();
    QByteArray sizesAsStarted = silenceWave(300);
    // In silenceWave's layout, bytes 4..7 hold the RIFF size and bytes 40..43 hold the data size.
    // They are set to 36 and 0, as for an empty recording, while all 4800 sound bytes (8000 × 0.3
    // × 2) still follow.
    sizesAsStarted.replace(4, 4, QByteArray("\x24\0\0\0", 4)).replace(40, 4, QByteArray(4, '\0'));
    // A complete 300 ms file with 18 bytes appended after its data.
    const QByteArray listCutShort = silenceWave(300) + QByteArray("LIST\x64\0\0\0INFOISFT\x06\0", 18);
    for (const auto& [name, bytes] : {std::pair{"sizes.wav", sizesAsStarted}, std::pair{"list.wav", listCutShort}}) {
        SCOPED_TRACE(name);
        const QString path = fx.path(QLatin1String(name));
        writeBytes(path, bytes);
        const auto [ptt, play] = playF2(path);
        ASSERT_EQ(ptt.size(), 2u);
        ASSERT_EQ(play.size(), 1u);
        // The length is exactly 300 ms in both cases: the sound actually present, not the header's
        // zero, and none of the appended bytes.
        EXPECT_EQ(play[0].lengthNs, 300'000'000);
        EXPECT_GE(ptt[1].monotonicNs, play[0].monotonicNs + play[0].lengthNs);
    }
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(VoiceKeyerWindowTest, F1RepeatsAfterThePauseUntilAKeyInTheMainWindow)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 100));
    // 0.2 seconds between repeats. The focus change sets the timer, and setInterval makes the 200
    // ms explicit.
    phone().txtPHLoop->setText(QStringLiteral("0.2"));
    phone().txtPHLoop->setFocus();
    phone().waveBoxF1->setFocus();  // leaving the box sets the timer
    phone().tmrRepeat.setInterval(200);
    useParallel();
    fkey(F1);
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 1);
    ASSERT_TRUE(waitFor([this] { return played.played().size() >= 3; }, 10000));
    const auto play = played.played();
    for (std::size_t i = 1; i < 3; ++i) {
        // The pause is counted from the message's end (found by the next
        // poll), so a repeat never starts sooner.
        const double gap = ms(play[i].monotonicNs - (play[i - 1].monotonicNs + play[i - 1].lengthNs));
        // 195 rather than 200 leaves 5 ms for timer and clock rounding.
        EXPECT_GE(gap, 195.0);
    }

    // Any key in the main window: the flag falls and the timer stops.
    fx.state.keying.VoiceRepeatArmed = 0;
    services.stopVoiceRepeatTimer();
    ASSERT_TRUE(waitIdle());
    const std::size_t count = played.played().size();
    // 450 ms is longer than one full cycle of 100 ms playing plus a 200 ms pause, so a surviving
    // repeat would have played again.
    QTest::qWait(450);
    EXPECT_EQ(played.played().size(), count);
    EXPECT_EQ(parallelValues().back(), 2);
}

TEST_F(VoiceKeyerWindowTest, F1WithoutARepeatTimePlaysOnceAndTestPlaysF1)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 80));
    // The fixture's repeat time is "0", so F1 does not arm the repeat.
    fkey(F1);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 0);
    ASSERT_EQ(played.played().size(), 1u);
    // And it does not come again.
    QTest::qWait(150);
    EXPECT_EQ(played.played().size(), 1u);

    // Test arms the repeat just as F1 does.
    phone().txtPHLoop->setText(QStringLiteral("5"));
    phone().tmrRepeat.setInterval(5000);
    // Test plays F1's file at once, so two plays are recorded right after the click. It also arms
    // the repeat, whose timer runs with the 5000 ms interval once the message ends.
    phone().testButton->click();
    EXPECT_EQ(played.played().size(), 2u);
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 1);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(phone().tmrRepeat.isActive());
    EXPECT_EQ(phone().tmrRepeat.interval(), 5000);
}

TEST_F(VoiceKeyerWindowTest, EscStopsTheMessageAndPttDropsAfterTheStopBeforeItsEnd)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 3000));
    phone().txtPHLoop->setText(QStringLiteral("1"));
    phone().tmrRepeat.setInterval(1000);
    useParallel();
    fkey(F1);
    ASSERT_TRUE(services.voicePlaying());
    // The main window: the key clears the repeat, then Esc stops the player.
    fx.state.keying.VoiceRepeatArmed = 0;
    services.stopVoiceRepeatTimer();
    // Stamped before the stop, so the release write must come after it and, by
    // waitStoppedBeforeItsEnd, before the 3000 ms message could end.
    const std::int64_t stopped = platform::monotonicNs();
    services.stopVoicePlayback();
    EXPECT_FALSE(services.voicePlaying());
    ASSERT_TRUE(waitStoppedBeforeItsEnd());
    const auto ptt = lineEvents(LineEvent::Kind::ParallelControl);
    ASSERT_EQ(parallelValues(), (std::vector<int>{3, 2}));
    EXPECT_GT(ptt[1].monotonicNs, stopped);
    // With the flag cleared first, the message's end does not start the repeat timer.
    EXPECT_FALSE(phone().tmrRepeat.isActive());
}

TEST_F(VoiceKeyerWindowTest, EscInTheWindowStopsTheMessageAndTheRepeatAndKeepsTheWindowOpen)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 3000));
    phone().txtPHLoop->setText(QStringLiteral("1"));
    phone().tmrRepeat.setInterval(1000);
    useParallel();
    phone().show();
    phone().activateWindow();
    (void)QTest::qWaitForWindowActive(&phone());
    phone().testButton->click();
    ASSERT_TRUE(services.voicePlaying());
    QWidget* focused = QApplication::focusWidget();
    // Esc goes to whatever has focus in the keyer window, or to the window itself.
    QTest::keyClick(focused ? focused : &phone(), Qt::Key_Escape);
    // Esc stops the message and clears the repeat flag, but the window stays open.
    EXPECT_TRUE(phone().isVisible());
    EXPECT_FALSE(services.voicePlaying());
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 0);
    ASSERT_TRUE(waitStoppedBeforeItsEnd());
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2}));
    EXPECT_FALSE(phone().tmrRepeat.isActive());
}

// Each invalid address is refused before anything plays, and so is a repeat time that is not a
// number.
TEST_F(VoiceKeyerWindowTest, ABadAddressOrRepeatTimeEndsTheKeyWithNothingKeyed)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 500));
    useParallel();
    for (const char* address : {"XYZ", "70000", "&HFFFF"}) {
        phone().parallelAddressBox->setText(QLatin1String(address));
        fkey(F1);
        EXPECT_FALSE(services.voicePlaying()) << address;
    }
    phone().parallelAddressBox->setText(QStringLiteral("&H378"));
    phone().txtPHLoop->setText(QStringLiteral("soon"));
    fkey(F1);
    EXPECT_FALSE(services.voicePlaying());
    EXPECT_TRUE(played.played().empty());
    // Whatever was written was taken back.
    const auto values = parallelValues();
    // Either the port was never written, or its last write is the release.
    EXPECT_TRUE(values.empty() || values.back() == 2);
}

TEST_F(VoiceKeyerWindowTest, SettingsBoxesCleanWhatIsTypedIntoThem)
{
    VoiceKeyerWindowTest& t = *this;
    t.phone().show();
    t.phone().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.phone()));
    QLineEdit* loop = t.phone().txtPHLoop;
    struct Case {
        const char* typed;
        const char* shown;
        int intervalMs;
    };
    // Seconds become milliseconds: "2.5" gives 2500. "60" and above, and malformed text such as
    // "1.2.3", become "0" with interval 0. Letters and the minus sign are dropped, so "a-1"
    // becomes "1". Editing never starts the timer.
    for (const Case& c : {Case{"5", "5", 5000}, Case{"2.5", "2.5", 2500}, Case{"59.9", "59.9", 59900},
                          Case{"60", "0", 0}, Case{"75", "0", 0}, Case{"1.2.3", "0", 0}, Case{"a-1", "1", 1000}}) {
        loop->clear();
        loop->setFocus();
        QTest::keyClicks(loop, QLatin1String(c.typed));
        // Leaving the box applies what was typed.
        t.phone().waveBoxF1->setFocus();
        EXPECT_EQ(loop->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(t.phone().tmrRepeat.interval(), c.intervalMs) << c.typed;
        EXPECT_FALSE(t.phone().tmrRepeat.isActive());
    }

    QLineEdit* address = t.phone().parallelAddressBox;
    address->clear();
    address->setFocus();
    // The address is uppercased and the quote dropped.
    QTest::keyClicks(address, QStringLiteral("&h3\"bc"));
    EXPECT_EQ(address->text(), QStringLiteral("&H3BC"));

    QLineEdit* port = t.phone().pttSerialPortBox;
    port->setFocus();
    // Entering the port box selects all of its text.
    EXPECT_EQ(port->selectedText(), port->text());
    port->clear();
    QTest::keyClicks(port, QStringLiteral("COM"));
    t.phone().waveBoxF1->setFocus();
    // A port name that is not a number falls back to "0", and openPttPort reports 0.
    EXPECT_EQ(port->text(), QStringLiteral("0"));
    EXPECT_EQ(t.phone().openPttPort(), 0);
}

TEST_F(VoiceKeyerWindowTest, DoneWritesWave2ThatTheStartUpReadsBackIntoTheSameBoxes)
{
    phone().waveBoxF1->setText(QStringLiteral("  /msgs/cq.wav "));
    phone().waveBoxF5->setText(QStringLiteral("/msgs/tu.wav"));
    phone().pttSerialPortBox->setText(QStringLiteral("0"));
    phone().pttLineDtr->setChecked(true);
    phone().txtPHLoop->setText(QStringLiteral("5"));
    phone().parallelAddressBox->setText(QStringLiteral("&H278"));
    phone().show();
    phone().doneButton->click();
    EXPECT_FALSE(phone().isVisible());

    const QByteArray file = readBytes(fx.path(QStringLiteral("wave2.txt")));
    // wave2.txt holds one CRLF line per value, with strings quoted. The first five lines are
    // F1..F5, and F1's path is trimmed of spaces.
    EXPECT_TRUE(file.startsWith("\"/msgs/cq.wav\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"/msgs/tu.wav\"\r\n")) << file.constData();
    // The tail holds the serial port "0", the line option 1 (DTR), the repeat "5" and the address.
    EXPECT_TRUE(file.endsWith("\"0\"\r\n1\r\n\"5\"\r\n\"&H278\"\r\n")) << file.constData();

    auto reader = platform::SettingsReader::open(fx.path(QStringLiteral("wave2.txt")));
    ASSERT_TRUE(reader);
    keying::PhoneWindowSettings back;
    ASSERT_TRUE(keying::readVoiceKeyerSettings(*reader, back));
    // A second window on the same state, filled from what was read back.
    keying::VoiceKeyerWindow fresh(fx.state);
    fresh.fill(back);
    EXPECT_EQ(fresh.waveBoxF1->text(), QStringLiteral("/msgs/cq.wav"));
    EXPECT_EQ(fresh.waveBoxF5->text(), QStringLiteral("/msgs/tu.wav"));
    EXPECT_TRUE(fresh.pttLineDtr->isChecked());
    EXPECT_EQ(fresh.txtPHLoop->text(), QStringLiteral("5"));
    // The repeat interval is derived again from "5" seconds as 5000 ms.
    EXPECT_EQ(fresh.tmrRepeat.interval(), 5000);
    EXPECT_EQ(fresh.parallelAddressBox->text(), QStringLiteral("&H278"));

    // Parallel comes back as Parallel, and no line at all as RTS.
    for (auto [option, written] : {std::pair{2, "2"}, std::pair{-1, "0"}}) {
        keying::PhoneWindowSettings s = back;
        s.pttLineOption = option;
        EXPECT_TRUE(keying::voiceSettingsFileBytes(s).contains(QByteArray("\r\n") + written + "\r\n\"5\""));
    }
}

TEST_F(VoiceKeyerWindowTest, BrowsePutsTheChosenFileInItsBoxAndCancelBeeps)
{
    phone().waveBoxF3->setText(QStringLiteral("old.wav"));
    fx.fakes.prompt.answer(QStringLiteral("/msgs/new.wav"));
    // BrowseButtons is zero-based, so index 2 is F3's button.
    phone().BrowseButtons[2]->click();
    EXPECT_EQ(phone().waveBoxF3->text(), QStringLiteral("/msgs/new.wav"));
    ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fx.fakes.prompt.shown()[0].kind, platform::ScriptedPrompt::Kind::OpenFile);

    // With no answer queued, the dialog counts as cancelled: the box keeps its path and one beep
    // sounds.
    phone().BrowseButtons[2]->click();  // cancelled
    EXPECT_EQ(phone().waveBoxF3->text(), QStringLiteral("/msgs/new.wav"));
    EXPECT_EQ(fx.fakes.beeper.count(), 1);
}

// Operators' folders carry their languages' names: a recording chosen in
// "Записи" was stored as "???????" and named no file at the next start.
TEST_F(VoiceKeyerWindowTest, AFileInAFolderOfAnotherScriptIsStoredAsItsNameAndPlaysAfterARestart)
{
    useParallel();
    const QString folder = fx.path(QStringLiteral("Записи"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString chosen = folder + QStringLiteral("/cq.wav");
    ASSERT_TRUE(QFile::rename(wave(QStringLiteral("cq.wav"), 200), chosen));
    fx.fakes.prompt.answer(chosen);
    phone().BrowseButtons[1]->click();
    EXPECT_EQ(phone().waveBoxF2->text(), chosen);
    phone().doneButton->click();
    // The path is stored in the bytes QFile::encodeName gives for it, inside quotes.
    EXPECT_TRUE(readBytes(fx.path(QStringLiteral("wave2.txt"))).contains("\"" + QFile::encodeName(chosen) + "\""));

    // The next start reads the path that names the file, and F2 plays it.
    auto reader = platform::SettingsReader::open(fx.path(QStringLiteral("wave2.txt")), platform::TextAfterQuote::Kept);
    ASSERT_TRUE(reader);
    keying::PhoneWindowSettings back;
    ASSERT_TRUE(keying::readVoiceKeyerSettings(*reader, back));
    EXPECT_EQ(back.wavePathsAndPttPort[1], chosen);
    phone().fill(back);
    fx.fakes.prompt.clear();
    // Plays from the path the box got back from wave2.txt, with no prompt shown.
    const Playing p = playF2(phone().waveBoxF2->text());
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    ASSERT_FALSE(p.play.empty());
    EXPECT_EQ(p.play.back().kind, PlaybackEvent::Kind::Played);
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2}));

    // A name wave2.txt cannot hold is refused when it is chosen; the box
    // keeps what it had.
    const QString quoted = fx.path(QStringLiteral("say \"hi\"/cq.wav"));
    fx.fakes.prompt.answer(quoted);
    phone().BrowseButtons[1]->click();
    ASSERT_EQ(fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid file path.")), 1);
    EXPECT_EQ(fx.fakes.prompt.shown().back().text,
              QStringLiteral("wave2.txt cannot keep the path %1: it holds a double quote, a control character or a "
                             "character the file system cannot name. Rename the file or its folder, or choose "
                             "another file.")
                  .arg(quoted));
    EXPECT_EQ(phone().waveBoxF2->text(), chosen);
}

TEST_F(VoiceKeyerWindowTest, TheMainWindowsClosingAndExitLeaveNothingKeyed)
{
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 3000));
    useParallel();
    fkey(F1);
    // release() stops the message and drops PTT at once.
    services.release();
    EXPECT_FALSE(services.voicePlaying());
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2}));

    fkey(F1);
    // Unloading the keyer while F1 plays drops PTT again and closes its player. That gives two
    // closes in total, one per play.
    voice->unloadVoiceKeyer();
    EXPECT_EQ(voice->phoneIfLoaded(), nullptr);
    EXPECT_EQ(parallelValues(), (std::vector<int>{3, 2, 3, 2}));
    EXPECT_EQ(playback(PlaybackEvent::Kind::Closed).size(), 2u);
    // The window comes back as it was left.
    EXPECT_TRUE(phone().pttLineParallel->isChecked());
    EXPECT_TRUE(phone().waveBoxF1->text().endsWith(QStringLiteral("cq.wav")));
}

TEST_F(VoiceKeyerWindowTest, EnterInABoxOpensNoFileDialog)
{
    phone().show();
    phone().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&phone()));
    for (QLineEdit* box : {phone().waveBoxF1, phone().txtPHLoop, phone().pttSerialPortBox, phone().parallelAddressBox}) {
        box->setFocus();
        // Return in each of these boxes opens no file dialog and does not close the window.
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    EXPECT_TRUE(phone().isVisible());
}
