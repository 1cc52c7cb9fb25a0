#pragma once
// The spotting window " DX Spotting Setup": the operator chooses the source
// of DX spots and sets it up, chooses how the main window shows spots,
// watches what the source sends (the monitor) and types to it (the send
// box). It edits the spot feed's settings and asks the feed to open and
// close; the feed holds the connections, and the window shows what the feed
// tells (the monitor, whether it listens, the AGW station connected) and
// says its alerts (the beep and the box of a failure, a station's notice).
//
// The window is created at its first use in a run, which reads the settings
// and opens the saved connection, and lives until the main window closes;
// Done only hides it. The feed lives on without it, before and after.
//
// The class is spread over several files by concern:
//   spotting_window.cpp           construction, controls, wiring
//   spotting_window_settings.cpp  loading, PackSpot.txt, type choice, control states
//   spotting_window_ports.cpp     Open Port, Close Port, Done, keys, Spot Last
//   spotting_window_lines.cpp     the monitor box

#include "spots/spot_connection_kinds.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace app {
struct AppState;
}
namespace platform {
class KeyRouter;
struct SettingsFileReading;
}
namespace spots {
class SpotFeed;
}

class SpottingWindow : public QWidget {
public:
    /// feed is the session the window edits and shows, and must outlive the
    /// window; displayChosen runs at Done, once the settings are written, for
    /// the main window to lay out the display chosen.
    SpottingWindow(app::AppState& state, spots::SpotFeed& feed, std::function<void()> displayChosen,
                   QWidget* parent = nullptr);
    ~SpottingWindow() override;

    /// Scales and places the window, fills the type list, reads the settings
    /// and opens the saved connection. Once, before the window is first shown.
    void onLoad();
    /// Shows the window without waiting, restored when it was minimised.
    void showModeless();
    /// The main window closes, or the program ends: the window hides for
    /// good (the feed is ended by its owner).
    void onUnload();

    // ----- operations ---------------------------------------------------
    void onOpenPortClicked();  ///< Open Port
    void onClosePortClicked();  ///< Close Port
    void onSpotLastClicked();  ///< Spot Last
    void onDoneClicked();   ///< Done

    // ----- what the window shows of the feed ----------------------------
    /// The monitor's text and its caret (selection start).
    [[nodiscard]] const QString& monitorText() const;
    [[nodiscard]] qsizetype monitorCaret() const;
    /// The "Listening" indicator: the feed listens.
    [[nodiscard]] bool listening() const;
    /// The connection type as the settings hold it.
    [[nodiscard]] const QString& connectionType() const;
    /// The main window's display choice: true for the spot list.
    [[nodiscard]] bool listDisplayChosen() const;
    /// The selected entry of the type list; empty when none is selected.
    [[nodiscard]] QString selectedType() const;

    // ----- controls -----------------------------------------------------
    QLabel* typeListLabel = nullptr;
    QListWidget* typeList = nullptr;
    QGroupBox* displayGroup = nullptr;
    QRadioButton* displayBandMap = nullptr;
    QRadioButton* displayList = nullptr;
    QCheckBox* listDxOnlyCheck = nullptr;
    QLabel* telnetHostLabel = nullptr;
    QLineEdit* telnetHostBox = nullptr;
    QLabel* telnetPortLabel = nullptr;
    QLineEdit* telnetPortBox = nullptr;
    QLabel* commandCharLabel = nullptr;
    QLineEdit* commandCharBox = nullptr;
    QGroupBox* fraPort = nullptr;
    std::array<QRadioButton*, 10> optComm{};
    QGroupBox* fraBaud = nullptr;
    QRadioButton *optBaud12 = nullptr, *optBaud24 = nullptr, *optBaud48 = nullptr,
                 *optBaud96 = nullptr, *optBaud144 = nullptr, *optBaud192 = nullptr;
    QGroupBox* fraParity = nullptr;
    QRadioButton *optParityOdd = nullptr, *optParityNone = nullptr, *optParityEven = nullptr;
    QGroupBox* fraData = nullptr;
    QRadioButton *optData7 = nullptr, *optData8 = nullptr;
    QGroupBox* fraStop = nullptr;
    QRadioButton *optStop1 = nullptr, *optStop2 = nullptr;
    QGroupBox* fraPower = nullptr;
    QRadioButton *optPowerNone = nullptr, *optPowerRTS = nullptr, *optPowerDTR = nullptr;
    QGroupBox* handshakingGroup = nullptr;
    QRadioButton *handshakeNone = nullptr, *handshakeXonXoff = nullptr, *handshakeRts = nullptr, *handshakeRtsXonXoff = nullptr;
    QCheckBox* convertToHexCheck = nullptr;
    QLabel* listeningLabel = nullptr;  ///< "Listening": shown while the feed listens
    QPlainTextEdit* monitorBox = nullptr;
    QLabel* sendBoxLabel = nullptr;
    QLineEdit* sendBox = nullptr;
    QPushButton* openPortButton = nullptr;
    QPushButton* closePortButton = nullptr;
    QPushButton* spotLastButton = nullptr;
    QPushButton* doneButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void buildSerialGroups();
    void wireEvents();
    void wireFeed();

    // Settings and type choice (spotting_window_settings.cpp).
    void loadSpotSettings();
    void applySettings(const platform::SettingsFileReading& read);
    void applySerialSettings(const platform::SettingsFileReading& read);
    void saveSpotSettings();
    void onTypeListClicked();
    void chooseSerialDefaults(const spots::SpotKind& kind);
    void showSpottingHelp();
    void disableSpotControls();
    void enableControls(const spots::SpotKind& kind);
    void onSerialOptionClicked();
    /// Reads the option groups into the settings fields (port, baud,
    /// parity, data bits, stop bits, power, handshaking); a group with no
    /// button set leaves its field.
    void readSerialOptions();

    // Keys and the send box (spotting_window_ports.cpp).
    void onActivate();
    void onKeyDown(int& KeyCode, int Shift);
    void onKeyPress(int& KeyAscii);
    void onSendBoxKeyPress(int& KeyAscii);
    void onSendBoxChanged();

    // The monitor box (spotting_window_lines.cpp).
    void refreshMonitorBox();
    void onStationChanged(const QString& call);

    app::AppState& m_state;
    spots::SpotFeed& m_feed;
    std::function<void()> m_displayChosen;
    bool m_monitorRefreshPending = false;
    bool LoadingSettings = false;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_cancelKeyPress = false;
    bool m_sendingPiece = false;
    platform::KeyRouter* m_keys = nullptr;
};
