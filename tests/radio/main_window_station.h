#pragma once
// The program as the operator has it: the main window opened on the station
// of a program folder, and the rig control wired to it with
// waits that take their real time, so that a rig emulated on a pty answers
// while they run. Modal windows of the rig control are run by the test.

#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "radio/radio_control.h"
#include "rig_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

namespace testing_support {

class Station {
public:
    explicit Station(ProgramFolderFixture& folder) : fx(folder)
    {
        app::wireProgram(windows, {.rig = radio.get()});
        auto w = std::make_unique<RecordingWaits>();
        w->realTime = true;
        radio->setWaits(std::move(w));
        radio->runModal = [this](QDialog& d) {
            if (onModal)
                onModal(d);
            d.hide();
        };
        fx.fakes.prompt.answer(platform::MsgResult::Yes);  // continue the existing log
        windows.open();
    }
    ~Station()
    {
        if (windows.window() && windows.window()->isVisible())
            windows.window()->close();
        QApplication::processEvents();
    }

    MainWindowBase& main() { return *windows.window(); }
    void ctrl(Qt::Key key) { QTest::keyClick(main().txtCall, key, Qt::ControlModifier); }
    void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    void logContact(const QString& call, const QString& serial, const QString& county)
    {
        type(main().txtCall, call);
        type(main().serialReceivedBox, serial);
        type(main().txtSec, county);
        QTest::keyClick(main().txtSec, Qt::Key_Return);
    }

    /// The operator opens the rig interface with Ctrl+R, picks the rig
    /// type, the port (a number that pointSerialPortAt() gave the rig) and
    /// the fastest poll rate, clicks Test and then Done: polling runs on
    /// with the window hidden.
    radio::RigInterfaceWindow& connectRig(const char* rigType, int port)
    {
        ctrl(Qt::Key_R);
        radio::RigInterfaceWindow& w = *radio->loadedRigWindow();
        w.rigList->setCurrentItem(w.rigList->findItems(QString::fromLatin1(rigType), Qt::MatchExactly).first());
        w.optComm[port - 1]->setChecked(true);
        w.optPollFast->setChecked(true);
        w.testButton->click();
        w.cmdDone->click();
        return w;
    }

    ProgramFolderFixture& fx;
    std::unique_ptr<radio::RadioControl> radio = std::make_unique<radio::RadioControl>(fx.state);
    app::MainWindows windows{fx.state};
    std::function<void(QDialog&)> onModal;
};

}  // namespace testing_support
