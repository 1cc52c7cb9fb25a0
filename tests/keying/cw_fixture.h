#pragma once
// The CW keyer installed in a program of its own, wired as the program wires
// it: an out-of-state main window on the program's services and router, the
// CW window behind them, and the hardware layer's recorder watching every
// line change. The parallel port only records, so no device is touched.

#include "app/in_state_window.h"
#include "app/out_of_state_window.h"
#include "app/app_state.h"
#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/program_wiring.h"
#include "keying/cw_window.h"
#include "keying/cw_keyer.h"
#include "keying/winkey_support.h"
#include "platform/line_recorder.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class CwFixture {
public:
    CwFixture()
    {
        fx.copyShipped(QStringLiteral("county2.txt"));
        auto& p = fx.state.prefs;
        p.MyCall = QStringLiteral("W1AW");
        p.MySPC = QStringLiteral("CT");
        p.MyCountry = QStringLiteral("USA");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = 1;
        p.RigType = QStringLiteral("None");
        fx.fakes.clock.set(QDate(2021, 10, 2), QTime(9, 2, 41), -7 * 3600);
        fx.state.hardware.setRecorder(&recorder);
        fx.state.hardware.parallel().setRecordOnly(true);
        fx.state.endProgram = [] {};
        fx.state.cwSettings.speed = QStringLiteral("99");  // 12 ms units keep the tests short
        keyer = std::make_unique<keying::CwKeyer>(fx.state);
        wire();
    }

    /// The WinKey support beside the CW keyer, as the program has it: it
    /// takes the speed of the CW window.
    keying::WinKeySupport& installWinKey()
    {
        winKeySupport = std::make_unique<keying::WinKeySupport>(fx.state);
        wire();
        return *winKeySupport;
    }

    /// Wires the keyers the fixture has, and the voice keying when a test
    /// adds it, as the program wires them.
    void wire(app::VoiceKeyingServices* voice = nullptr)
    {
        app::wireProgram(fx.state, services, router,
                         {.voice = voice, .cw = keyer.get(), .winKey = winKeySupport.get()});
    }

    ~CwFixture()
    {
        if (keyer)
            keyer->unloadCwWindow();
        window.reset();
        QApplication::processEvents();
        // The CW window is deleted later; it lets its line up on the way
        // out, so it must go while the hardware it keys is still here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CwWindow& cw()
    {
        CwWindow& w = keyer->window();
        w.runModal = [this](QDialog&) { ++modalShows; };
        return w;
    }

    /// The main window, loaded and shown, the call box focused.
    OutOfStateWindow& open()
    {
        window = std::make_unique<OutOfStateWindow>(fx.state, services);
        show();
        return static_cast<OutOfStateWindow&>(*window);
    }
    /// The same for an operator in the party state, in Alameda County.
    InStateWindow& openInState()
    {
        fx.state.prefs.OutOfStateFlag = 0;
        fx.state.prefs.MyCounty = QStringLiteral("Alameda");
        window = std::make_unique<InStateWindow>(fx.state, services);
        show();
        return static_cast<InStateWindow&>(*window);
    }
    void show()
    {
        router.setMainWindow(window.get());
        fx.fakes.prompt.answer(platform::MsgResult::Yes);
        window->onLoad();
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        window->txtCall->setFocus();
        QApplication::processEvents();
    }

    /// Chooses the printer interface (recorded only) with the given messages.
    void usePrinter()
    {
        CwWindow& w = cw();
        w.keyLinePrinter->click();
    }

    void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window->txtCall, k);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : window->txtCall, c.toLatin1());
        }
    }
    /// Waits (bounded) until the sending on a line under way has ended:
    /// the keying thread keys while the window's thread goes on.
    [[nodiscard]] bool waitSent(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([this] { return fx.state.keying.CWSendingFlag == 0; }, timeoutMs);
    }
    /// Presses a key and waits until what it started has been sent.
    void keyAndWait(Qt::Key k)
    {
        key(k);
        EXPECT_TRUE(waitSent());
    }
    /// Runs what, on the window's thread, as soon as the first character of
    /// the next sending has been keyed (the keying thread is then in that
    /// character's trailing gap or keying the next one), and records the
    /// key-down edges there were at that moment.
    void atFirstKeyed(std::function<void()> what)
    {
        downsAtFirstKeyed = -1;
        cw().watchSending(
            &sendingWatcher,
            [this, what = std::move(what)](QChar) {
                if (downsAtFirstKeyed >= 0)
                    return;
                downsAtFirstKeyed = keyDowns();
                what();
            },
            {});
    }

    /// The parallel-port control values written, in order.
    [[nodiscard]] std::vector<int> controlValues() const
    {
        std::vector<int> v;
        for (const auto& e : recorder.events())
            if (e.kind == platform::LineEvent::Kind::ParallelControl)
                v.push_back(e.value);
        return v;
    }
    /// Key-down edges on the parallel port.
    [[nodiscard]] int keyDowns() const
    {
        int n = 0;
        for (int v : controlValues())
            n += v == 3 ? 1 : 0;
        return n;
    }

    // The recorder outlives the hardware layer, which records its closing.
    platform::LineRecorder recorder;
    ProgramFolderFixture fx;
    app::MainWindowServices services;
    /// The main window the keyers meet, once one is open.
    app::MainWindowRouter router;
    /// The WinKey support, once installWinKey made it.
    std::unique_ptr<keying::WinKeySupport> winKeySupport;
    std::unique_ptr<keying::CwKeyer> keyer;
    std::unique_ptr<MainWindowBase> window;
    int modalShows = 0;
    QObject sendingWatcher;
    int downsAtFirstKeyed = -1;
};

}  // namespace testing_support
