#pragma once
// The WinKey window as the program installs it, on a program folder of its
// own, with an emulated keyer on serial port 4.

#include "app/app_state.h"
#include "app/main_window_base.h"
#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/program_wiring.h"
#include "keying/cw_keyer.h"
#include "keying/winkey_window.h"
#include "keying/winkey_emulator.h"
#include "keying/winkey_support.h"
#include "keying/winkey_link.h"
#include "platform/events.h"
#include "support/pty_peer.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace testing_support {

class WinKeyWindowFixture {
public:
    static constexpr int Port = 4;

    WinKeyWindowFixture()
    {
        pointSerialPortAt(Port, keyer.devicePath());
        fx.state.prefs.MyCall = QStringLiteral("K6XX");
        fx.state.cwSettings.speed = QStringLiteral("22");
        // The speed is the CW window's once a CW keyer is installed, the
        // one the setup window read before.
        support = std::make_unique<keying::WinKeySupport>(fx.state);
        app::wireProgram(fx.state, services, router, {.winKey = support.get()});
        // The other keyers give their ports up when the WinKey opens.
        fx.state.keying.closePort.voicePttPort = [this] { closed << QStringLiteral("ptt"); };
        fx.state.keying.closePort.cwKeyingPort = [this] { closed << QStringLiteral("cw"); };
    }
    ~WinKeyWindowFixture()
    {
        if (support->existing())
            support->existing()->hide();
        QApplication::processEvents();
    }

    /// The CW keyer beside the WinKey, as the program has it, its CW window
    /// logging in the main window mainWindow gives.
    keying::CwKeyer* installCwKeyer(std::function<MainWindowBase*()> mainWindow)
    {
        cwKeyer = std::make_unique<keying::CwKeyer>(fx.state);
        app::wireProgram(fx.state, services, router, {.cw = cwKeyer.get(), .winKey = support.get()});
        cwKeyer->reachMainWindowBy(std::move(mainWindow));
        return cwKeyer.get();
    }

    WinKeyWindow& window() { return support->window(); }
    keying::KeyingState& keying() { return fx.state.keying; }
    platform::ScriptedPrompt& prompt() { return fx.fakes.prompt; }

    /// Shows the window and makes it active, as the operator sees it.
    WinKeyWindow& show()
    {
        WinKeyWindow& w = window();
        w.show();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        return w;
    }

    /// Puts the focus into a box, sets its text as typed, and leaves it.
    void enterAndLeave(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QApplication::processEvents();
        box->setText(text);
        window().typingBox->setFocus();
        QApplication::processEvents();
    }

    /// Opens the keyer with the Open button, with a keyer that sends a letter
    /// in about unitScale / 2 ms at 22 WPM.
    void openKeyer()
    {
        window().WinKeyComPort = Port;
        window().txtWKComPort->setText(QString::number(Port));
        window().cmdOpenWinkey->click();
    }

    [[nodiscard]] QString wkFile() const
    {
        return fx.state.folders.UserDataFolder + QStringLiteral("/WK.txt");
    }

    ProgramFolderFixture fx;
    WinKeyEmulator keyer;
    app::MainWindowServices services;
    /// No main window: a test that opens one hands it to the CW keyer.
    app::MainWindowRouter router;
    std::unique_ptr<keying::CwKeyer> cwKeyer;
    std::unique_ptr<keying::WinKeySupport> support;
    QStringList closed;
};

}  // namespace testing_support
