#pragma once
// A main window on its own program folder, loaded and shown offscreen, with
// an operator's hands: keys go to whichever control has the focus, as they
// would on a keyboard.

#include "app/in_state_window.h"
#include "app/out_of_state_window.h"
#include "app/app_state.h"
#include "app/contact_list_model.h"
#include "log/contact_log.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>

namespace testing_support {

/// The neighbouring subsystems, recording what the window asked of them:
/// one recorder for each subsystem's interface, plugged in as the program's
/// wiring plugs the real ones.
struct RecordingServices final : app::MainWindowServices {
    QStringList promptsPlayed;
    int rigStarts = 0;
    std::vector<int> edited;
    std::function<void(int)> onEdit;
    /// How long the "Dupe" prompt plays on the program's clock once asked
    /// for (0: it cannot play; -1: it never reports its end).
    qint64 dupePromptMs = 0;
    platform::ManualClock* clock = nullptr;
    qint64 dupePromptEndsMs = 0;
    bool dupePromptEndless = false;

    // The frame's calls into the keyers, the windows it opens and those it
    // unloads, in the order made ("FKeyCW:112", "open:CwKeyer", "unload:CwWindow").
    QStringList calls;
    /// What the keyers report back.
    QString speedText = QStringLiteral("13");
    bool playing = false;
    long winKeyStatus = 0;
    /// Runs inside the keyers' sending loop (events may run there).
    std::function<void()> onLoop;

    RecordingServices()
    {
        plug(m_voice);
        plug(m_cw);
        plug(m_winKey);
        plug(m_rig);
        plug(m_spots);
        plug(m_reports);
    }

    static QString name(app::MenuWindow w) { return QStringLiteral("menu:%1").arg(static_cast<int>(w)); }
    void open(app::MenuWindow w) override { calls << name(w); }
    void open(app::ShortcutWindow w) override
    {
        static const char* const names[] = {"CwKeyer",     "VoiceKeyer", "DxSpotting", "RigInterface",
                                            "SpectrumMap", "Privileges", "RigTune"};
        calls << QStringLiteral("open:") + QLatin1String(names[static_cast<int>(w)]);
    }
    void unload(app::SatelliteWindow w) override
    {
        static const char* const names[] = {"VoiceKeyerWindow",    "CwWindow",         "VoiceNavigationWindow", "SpottingWindow",
                                            "SpectrumMap", "RigInterfaceWindow", "WinKeyWindow"};
        calls << QStringLiteral("unload:") + QLatin1String(names[static_cast<int>(w)]);
    }
    void releaseKeyingAndPorts() override { calls << QStringLiteral("release"); }

private:
    struct Voice final : app::VoiceKeyingServices {
        explicit Voice(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        void playNavigationPrompt(const QString& name) override
        {
            r.promptsPlayed.append(name);
            if (name == QLatin1String("Dupe") && r.clock) {
                r.dupePromptEndless = r.dupePromptMs < 0;
                r.dupePromptEndsMs = r.clock->monotonicMs() + std::max<qint64>(r.dupePromptMs, 0);
            }
        }
        bool wholePromptPlaying() const override
        {
            return r.dupePromptEndless || (r.clock && r.clock->monotonicMs() < r.dupePromptEndsMs);
        }
        void playVoiceMessage(int k) override { r.calls << QStringLiteral("FKeyPhone:%1").arg(k); }
        void stopVoiceRepeatTimer() override { r.calls << QStringLiteral("stopVoiceRepeat"); }
        bool voicePlaying() const override { return r.playing; }
        void stopVoicePlayback() override
        {
            r.calls << QStringLiteral("stopVoice");
            r.playing = false;
        }
    };
    struct Cw final : app::CwKeyingServices {
        explicit Cw(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        void sendCwMessage(int k) override { r.calls << QStringLiteral("FKeyCW:%1").arg(k); }
        void cwSpeedUp() override { r.calls << QStringLiteral("speedUp"); }
        void cwSpeedDown() override { r.calls << QStringLiteral("speedDown"); }
        QString cwSpeedText() override { return r.speedText; }
        void sendCwBuffer() override
        {
            r.calls << QStringLiteral("loop");
            if (r.onLoop)
                r.onLoop();
        }
        void stopCwRepeatTimer() override { r.calls << QStringLiteral("stopCwRepeat"); }
    };
    struct WinKey final : app::WinKeyServices {
        explicit WinKey(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        long keyerStatus() override { return r.winKeyStatus; }
        void clearKeyerBuffer() override
        {
            r.calls << QStringLiteral("wk_clearbuf");
            r.winKeyStatus = 0;
        }
        void keyerBackspace() override { r.calls << QStringLiteral("wk_backspace"); }
    };
    struct Rig final : app::RigServices {
        explicit Rig(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        void startRigPolling() override { ++r.rigStarts; }
    };
    struct Spots final : app::SpotServices {
        explicit Spots(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        void displayBandMapLabels() override { r.calls << QStringLiteral("DisplayBandMapLabels"); }
        void layOutSpotDisplay() override { r.calls << QStringLiteral("PacketResize"); }
    };
    struct Reports final : app::ReportServices {
        explicit Reports(RecordingServices& r) : r(r) {}
        RecordingServices& r;
        void editContact(int n) override
        {
            r.edited.push_back(n);
            if (r.onEdit)
                r.onEdit(n);
        }
    };
    Voice m_voice{*this};
    Cw m_cw{*this};
    WinKey m_winKey{*this};
    Rig m_rig{*this};
    Spots m_spots{*this};
    Reports m_reports{*this};
};

/// A log line as the store writes it.
inline QByteArray logLine(const QString& call, const QString& county, const QString& serialSent,
                          const QString& date, const QString& time, const QString& mode,
                          const QString& band, const QString& serialRcvd)
{
    contactlog::ContactRecord r;
    r.LogCall = call;
    r.LogCountyRcvd = county;
    r.LogSerialSent = serialSent;
    r.LogDate = date;
    r.LogTime = time;
    r.LogMode = mode;
    r.LogBand = band;
    r.LogSerialRcvd = serialRcvd;
    return contactlog::formatContactLine(r);
}

/// A log of count contacts, K1AB to K<count>AB, one a minute, numbered 001 on.
inline QByteArray numberedLog(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += logLine(QStringLiteral("K%1AB").arg(i), QStringLiteral("Alameda"),
                         QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2021/10/02"),
                         QStringLiteral("15:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')), QStringLiteral("CW"),
                         QStringLiteral("20"), QString::number(i));
    return bytes;
}

class MainWindowFixture {
public:
    MainWindowFixture()
    {
        fx.copyShipped(QStringLiteral("county2.txt"));
        auto& p = fx.state.prefs;
        p.MyCall = QStringLiteral("W1AW");
        p.MySPC = QStringLiteral("CT");
        p.MyCountry = QStringLiteral("USA");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.UtcOffsetHours = 7;
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = 1;
        p.RigType = QStringLiteral("None");
        p.MyCounty = QStringLiteral("Alameda");
        p.WorkedMultColor = 32768;
        p.RemainingMultColor = 255;
        // Local 09:02:41 at UTC-7 is 16:02:41 UTC.
        fx.fakes.clock.set(QDate(2021, 10, 2), QTime(9, 2, 41), -7 * 3600);
        services.clock = &fx.fakes.clock;
        fx.state.endProgram = [this] { ++programEnds; };
    }

    ~MainWindowFixture()
    {
        window.reset();
        QApplication::processEvents();
    }

    /// Answers the start-up question with Yes (or what the test queued
    /// first), loads and shows the window.
    MainWindowBase& open(bool answerYes = true)
    {
        if (answerYes)
            fx.fakes.prompt.answer(platform::MsgResult::Yes);
        if (fx.state.prefs.OutOfStateFlag != 0)
            window = std::make_unique<OutOfStateWindow>(fx.state, services);
        else
            window = std::make_unique<InStateWindow>(fx.state, services);
        window->onLoad();
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        window->txtCall->setFocus();
        QApplication::processEvents();
        return *window;
    }

    /// Types text one key at a time into the control that has the focus.
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            if (!target)
                target = window->txtCall;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    void press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window->txtCall, key);
    }
    void enter() { press(Qt::Key_Return); }

    /// Types keys ahead of the window, as a fast operator does: each key
    /// waits in the queue and goes, when the window gets to it, to whichever
    /// control has the focus then. '\t' is Tab and '\r' Enter. Returns once
    /// the window has taken every one of them.
    void typeAhead(const QString& keys)
    {
        int waiting = static_cast<int>(keys.size());
        for (QChar c : keys)
            QMetaObject::invokeMethod(
                qApp,
                [c, &waiting, this] {
                    QWidget* target = QApplication::focusWidget();
                    if (!target)
                        target = window->focusWidget() ? window->focusWidget() : window->txtCall;
                    if (c == u'\t')
                        QTest::keyClick(target, Qt::Key_Tab);
                    else if (c == u'\r')
                        QTest::keyClick(target, Qt::Key_Return);
                    else
                        QTest::keyClick(target, c.toLatin1());
                    --waiting;
                },
                Qt::QueuedConnection);
        while (waiting > 0)
            QApplication::processEvents();
    }

    /// How far the window system's clock, which stamps each key with the
    /// moment it was typed, is ahead of the program's.
    static constexpr qint64 StampClockLeadMs = 7'000'000;

    /// Types keys ahead of the window as typeAhead does, each stamped with
    /// the moment it was typed: the first at firstMs on the program's clock,
    /// each next one stepMs later (the program's clock itself stands still
    /// meanwhile, as a program that lags sees it).
    void typeAheadAt(const QString& keys, qint64 firstMs, qint64 stepMs)
    {
        int waiting = static_cast<int>(keys.size());
        qint64 typedMs = firstMs;
        for (QChar c : keys) {
            const quint64 stamp = static_cast<quint64>(typedMs + StampClockLeadMs);
            QMetaObject::invokeMethod(
                qApp,
                [c, stamp, &waiting, this] {
                    QWidget* target = QApplication::focusWidget();
                    if (!target)
                        target = window->focusWidget() ? window->focusWidget() : window->txtCall;
                    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                        const std::unique_ptr<QKeyEvent> key = typedKey(type, c);
                        key->setTimestamp(stamp);
                        QApplication::sendEvent(target, key.get());
                    }
                    --waiting;
                },
                Qt::QueuedConnection);
            typedMs += stepMs;
        }
        while (waiting > 0)
            QApplication::processEvents();
    }

    /// Types a whole contact the quick way: call, serial, county, Enter.
    void logContact(const QString& call, const QString& serial, const QString& county)
    {
        window->txtCall->setFocus();
        type(call);
        press(Qt::Key_Space);
        type(serial);
        press(Qt::Key_Space);
        type(county);
        enter();
    }

    [[nodiscard]] QByteArray logBytes() const { return readBytes(fx.path(QStringLiteral("log.txt"))); }
    [[nodiscard]] int contacts() const { return fx.state.log.contacts.contactCount(); }
    [[nodiscard]] QString cell(int row, int column) const
    {
        return window->contactList().cellText(row, column);
    }

    ProgramFolderFixture fx;
    RecordingServices services;
    std::unique_ptr<MainWindowBase> window;
    int programEnds = 0;
};

}  // namespace testing_support
