#pragma once
// "CW String Selections": the CW keyer's settings window and its sender.
// Its controls are the live settings (the eleven messages, interface and
// port, speed, word space, repeat pause, mirror box, timing method): a
// change acts on the next character, and Done writes cw.txt and the two
// registry values. A number typed into a keying box (port, speed, word
// space, loop count, parallel address) acts only once it is whole: when the
// box is left (for another box or another window) or Enter is pressed in
// it, never digit by digit; a change made by the program (the arrow keys,
// Faster and Slower, Less and More, F and S) acts at once. Created hidden
// from the settings the setup window read, it stays loaded until the main
// window closes.
//
// The class is spread over several files by concern:
//   cw_window.cpp           controls and their layout, wiring, loading
//   cw_window_settings.cpp  the boxes' rules, Done, the option buttons
//   cw_window_sending.cpp   sendCwMessage, the sender's hooks, the keying thread's
//                           line, settings and reports, setUpKeyingPort

#include "keying/cw_sender.h"
#include "keying/keying_reports.h"
#include "keying/keying_thread.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace app {
struct AppState;
class CwMessageView;
}
namespace platform {
class KeyRouter;
class SerialLink;
}  // namespace platform

class CwWindow : public QDialog {
public:
    /// mainWindow gives the CW window's view of the open main window (null
    /// while none is open): the "!" logs there, and the sender writes its
    /// dialog line.
    CwWindow(app::AppState& state, std::function<app::CwMessageView*()> mainWindow, QWidget* parent = nullptr);
    ~CwWindow() override;

    /// Scales the window to the work area, reads the timing method and the
    /// loop count from the registry.
    void onLoad();

    // ----- public operations -------------------------------------------
    void sendCwMessage(int keyCode);
    void sendCwBuffer();
    void onSpeedUp();
    void onSpeedDown();
    /// Closes the CW serial port and, with a port number above 0 (the one
    /// last taken from the port box), opens it with both lines off (closing
    /// the voice keyer's push-to-talk port); a port that cannot be opened
    /// stops the message being keyed at once and is reported.
    /// While a message is keyed, the port it is keyed on stays open until
    /// the character in progress has ended on it, and the rest of the
    /// message goes out on the new port; the same port is left as it is.
    void setUpKeyingPort();
    /// Lets the key line up at once, ends the message being sent and closes
    /// the CW serial port (closing, Exit, another keyer taking the port).
    void releaseLine();
    /// Ends the keying thread (after releaseLine: the program is ending or
    /// the window goes); a later message starts it again.
    void endKeyingThread();
    /// Stops the F1 repeat's pause, and the wait for the keyer to finish
    /// that comes before it with the WinKey.
    void stopRepeatTimer();
    /// Esc in this window: the message being sent and its repeat stop, as
    /// Esc in the main window stops them (after the character in progress).
    void stopSending();
    /// Another keyer takes the transmitter: as stopSending, and the
    /// character in progress is given up at once, the line up.
    void stopSendingAtOnce();
    /// Calls keyed with each character the keying thread has keyed, and
    /// ended when a sending on a line ends, until unwatchSending(context)
    /// or context's destruction (code practice follows its sending so).
    void watchSending(QObject* context, std::function<void(QChar)> keyed, std::function<void()> ended);
    void unwatchSending(QObject* context);
    [[nodiscard]] bool portOpen() const;
    /// The last send could not key its text, and the operator has been told
    /// why: its port or line failed (said once for the message), or the
    /// WinKey keyer could not be opened or stopped answering. A caller that
    /// hands over its text piece by piece (code practice) stops there
    /// rather than bring one box per piece.
    [[nodiscard]] bool sendFailed() const;
    [[nodiscard]] double loopsPer60ms() const { return m_loopsPer60ms; }

    /// Shows a window modally; tests put a function in its place.
    std::function<void(QDialog&)> runModal;

    // ----- controls -----------------------------------------------------
    std::array<QLineEdit*, 9> messageBoxesF1ToF9{};  ///< F1 to F9
    QLineEdit* messageBoxF10 = nullptr;           ///< F10
    QLineEdit* messageBoxF11 = nullptr;           ///< F11
    QLineEdit* serialPortBox = nullptr;           ///< serial port number
    QLineEdit* parallelAddressBox = nullptr;           ///< parallel port address
    QLineEdit* speedBox = nullptr;           ///< speed
    QLineEdit* txtSpace = nullptr;         ///< word space
    QLineEdit* txtCWLoop = nullptr;        ///< repeat seconds
    QCheckBox* showTextOnMainCheck = nullptr;
    QGroupBox* keyingOptionsGroup = nullptr;           ///< "Keying Options"
    QRadioButton* keyLineRts = nullptr;       ///< RTS
    QRadioButton* keyLineDtr = nullptr;       ///< DTR
    QRadioButton* keyLinePrinter = nullptr;       ///< Printer
    QRadioButton* keyLineNone = nullptr;       ///< None
    QRadioButton* keyLineWinKey = nullptr;       ///< WinKey
    QRadioButton* optTimer = nullptr;
    QRadioButton* optLoop = nullptr;
    QRadioButton* optSleep = nullptr;
    QLabel* lblLoop = nullptr;
    QLineEdit* txtLoop = nullptr;
    QPushButton* cmdLoopFaster = nullptr;
    QPushButton* cmdLoopSlower = nullptr;
    QPushButton* doneButton = nullptr;  ///< Done
    QPushButton* testButton = nullptr;  ///< Test
    QLabel* sendingLabel = nullptr;        ///< "Sending!"
    QPushButton* fasterButton = nullptr;  ///< Faster
    QPushButton* slowerButton = nullptr;  ///< Slower
    QPushButton* lessSpaceButton = nullptr;  ///< Less
    QPushButton* moreSpaceButton = nullptr;  ///< More
    QPushButton* codePracticeButton = nullptr;  ///< Send Code Practice
    QPushButton* cmdConfWinkey = nullptr;
    QTimer* tmrRepeat = nullptr;
    /// Polls the WinKey keyer's status while an F1 repeat waits for the
    /// keyer to finish sending.
    QTimer* keyerDoneWatch = nullptr;

protected:
    /// Esc stops the sending; it does not hide the window, which has no
    /// Cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    /// Leaving the window for another leaves its box too: what was typed
    /// there is whole.
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildLegends();
    void wireEvents();
    void fillFromSettings();

    // The boxes' rules, Done and the buttons (cw_window_settings.cpp).
    void onDoneClicked();
    void onTestClicked();
    void onLessSpaceClicked();
    void onMoreSpaceClicked();
    void onCodePracticeClicked();
    void onConfigureWinKeyClicked();
    void onLoopFasterClicked();
    void onLoopSlowerClicked();
    void onKeyingOptionClicked(int keyingOption);
    /// The keying option's own effects, without loading the WinKey window.
    void chooseKeyingOption(int keyingOption);
    void onTimingTimerClicked();
    void onTimingLoopClicked();
    void onTimingSleepClicked();
    void onSerialPortLostFocus();
    void onSpeedLostFocus();
    void onWordSpaceChanged();
    void onWordSpaceLostFocus();
    void onRepeatSecondsLostFocus();
    void onMessageBoxKeyPress(int& KeyAscii);
    // The keying boxes (speed, word space, loop count, parallel address):
    // typing marks a box as being typed in, and what it holds is taken when
    // it is whole; any other change of its text is taken at once.
    void onKeyingBoxEdited(QLineEdit* box);
    void onKeyingBoxChanged(QLineEdit* box);
    /// The box was left or Enter pressed in it: its own tidying (a port or
    /// word space that is no number shown as 0, a speed brought within
    /// range, a loop count refused shown as the one in force), then what was
    /// typed taken; the port is then set up (setUpKeyingPort), typed or not.
    void onKeyingBoxLeft(QLineEdit* box);
    /// Takes what box holds into the keying settings.
    void takeKeyingBox(QLineEdit* box);
    /// The program sets a keying box: taken at once, whatever was typed.
    void setKeyingBoxText(QLineEdit* box, const QString& text);
    /// The rounds the counting loop makes in 60 ms on this machine,
    /// measured the first time it is asked for in a run.
    double loopCalibration();
    [[nodiscard]] int selectedOptionButton() const;
    [[nodiscard]] QString timingSelection() const;
    void saveSettingsToState();

    // Sending (cw_window_sending.cpp).
    keying::CwSenderHooks senderHooks();
    [[nodiscard]] QString messageText(int index) const;
    /// The timing of the next character (Loop measures the machine first).
    [[nodiscard]] keying::UnitTiming unitTiming();
    [[nodiscard]] int wordSpace() const { return m_keyedWordSpace; }
    keying::KeyingThread& keyingThread();
    /// The sender's startKeying: the line and settings, then a run.
    bool startKeying();
    /// The line of the selected option button, with the port set up when
    /// it is not open yet; false (the message stopped and reported) when
    /// the parallel address names no port.
    bool prepareLine();
    /// The line the option buttons choose now, on the port as it is; null
    /// when none can key.
    std::unique_ptr<keying::KeyLine> chosenLine();
    /// Hands the keying thread the speed, word space and timing method.
    void publishKeyingSettings();
    /// An option button, the address or the port changed while sending: the
    /// next character goes out on the line now chosen.
    void onKeyLineChanged();
    /// A message is being keyed on a line by the keying thread.
    [[nodiscard]] bool keyingOnALine() const;
    /// Closes the ports given up while a message was keyed on them, once no
    /// line on them is left to the keying thread.
    void closeRetiredPorts();
    /// Gives up the CW port at once (the keying thread holds no line on it
    /// then); false when the thread could not let go of it.
    bool closePortNow();
    /// A report of the keying thread, on this window's thread.
    void onKeyingReport(const keying::KeyingThread::Report& report);
    /// The keying thread could not set the line: the port is let go and
    /// the operator told.
    void onLineFailed(const QString& why);
    void onSendingEnded();
    void logStep();
    /// The keys the main window kept back while a "!" was ahead go on, if
    /// none is any longer.
    void handOnKeysTypedMeanwhile();
    void setMainDialog(const QString& text);
    void onRepeatTick();
    /// Watches the WinKey keyer until it has sent the message, then starts
    /// the repeat pause.
    void onKeyerDoneWatchTick();
    /// The port could not be opened; why is the port's own word on it: who
    /// holds it, or the device and the system's reason.
    void reportInvalidPort(const QString& why);
    /// Stops the message whose key line failed and reports why.
    void stopOnLineFailure(const QString& why);

    app::AppState& m_state;
    std::function<app::CwMessageView*()> m_mainWindow;
    platform::KeyRouter* m_keys = nullptr;
    std::unique_ptr<keying::CwSender> m_sender;
    /// The keying thread's reports, handed to this window's thread; made
    /// before the thread and gone after it.
    std::unique_ptr<keying::KeyingReports> m_keyingReports;
    std::unique_ptr<keying::KeyingThread> m_keying;
    /// The keying thread's run that keys the present sending; reports of
    /// other runs are stale.
    std::uint64_t m_keyingRun = 0;
    struct SendingWatch {
        QPointer<QObject> context;
        std::function<void(QChar)> keyed;
        std::function<void()> ended;
    };
    std::vector<SendingWatch> m_sendingWatches;
    /// The Test button's message is being sent ("Sending!" shows).
    bool m_testSending = false;
    /// The serial link this window opened for keying; null while closed.
    platform::SerialLink* m_comm = nullptr;
    /// Held by every line on m_comm handed to the keying thread; null while
    /// m_comm is.
    std::shared_ptr<const void> m_commInUse;
    /// CW ports given up while a message was keyed on them: each is closed
    /// once no line on it is left (the keying thread let go of it).
    struct RetiredPort {
        platform::SerialLink* link;
        std::weak_ptr<const void> inUse;
    };
    std::vector<RetiredPort> m_retiredPorts;
    double m_loopsPer60ms = 0;
    /// What the counting loop makes in 60 ms on this machine; 0 until
    /// measured.
    double m_loopCalibration = 0;
    /// The values taken from the keying boxes: what the next character is
    /// keyed by, whatever is being typed meanwhile.
    double m_keyedWpm = 13;
    int m_keyedWordSpace = 0;
    QString m_keyedAddress;
    QString m_keyedPort;
    /// Keying boxes typed in since their value was last taken.
    std::vector<QLineEdit*> m_boxesBeingTyped;
    /// The parallel port address last keyed on; -1 before.
    int m_parallelBase = -1;
    /// The port or line failure of the message being sent has been reported.
    bool m_portFailureShown = false;
};
