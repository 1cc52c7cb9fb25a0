#pragma once
// The rig interface window " Rig Interface Setup": the operator chooses the
// transceiver type, its serial port and settings, the polling rate and the
// two query strings, tests the connection and saves it all to
// RigCntrl.txt. The window edits the rig session's settings and shows what
// the session says: the frequency, mode and raw reply of each poll, a rig
// that is silent, a port that was refused, a tune that failed. The port,
// the poll loop and its timer, and tuning are the session's (rig_session.h).
//
// Created on first use and kept, hidden when not shown, until the main
// window closes. The class is spread over several files by concern:
//   rig_interface_window.cpp           construction, wiring, scaling, loading
//   rig_interface_window_layout.cpp    the controls and their captions
//   rig_interface_window_settings.cpp  Test, End Test, Done, the rig list,
//                                      the options and boxes
//   rig_interface_window_readings.cpp  what the session reports: its files
//                                      read and written, its polls, failures

#include "radio/rig_models.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace app {
struct AppState;
}
namespace platform {
class KeyRouter;
}

namespace radio {

class RigSession;
struct PollReading;

/// What the window needs of the program around it.
struct RigWindowLinks {
    /// Shows a window modally and returns once it is hidden.
    std::function<void(QDialog&)> runModal;
};

class RigInterfaceWindow : public QDialog {
public:
    /// session must outlive the window.
    RigInterfaceWindow(app::AppState& state, RigSession& session, RigWindowLinks links,
                       QWidget* parent = nullptr);
    ~RigInterfaceWindow() override;

    /// Scales the window, fills the rig list, applies RigCntrl.txt and reads
    /// the band plan. Polling does not start: only Test starts it.
    void onLoad();

    // ----- public operations --------------------------------------------
    /// Test: collects the settings and, unless the rig type is "None",
    /// has the session open the port and start polling.
    void onTestClicked();

    [[nodiscard]] RigSession& session() { return m_session; }

    // ----- controls -------------------------------------------------------
    QListWidget* rigList = nullptr;
    QGroupBox* fraBaud = nullptr;
    QRadioButton *optBaud12 = nullptr, *optBaud24 = nullptr, *optBaud48 = nullptr, *optBaud96 = nullptr,
                 *optBaud144 = nullptr, *optBaud192 = nullptr, *optBaud288 = nullptr,
                 *optBaud384 = nullptr, *optBaud560 = nullptr;
    QGroupBox* fraParity = nullptr;
    QRadioButton *optParityOdd = nullptr, *optParityNone = nullptr, *optParityEven = nullptr;
    QGroupBox* fraData = nullptr;
    QRadioButton *optData7 = nullptr, *optData8 = nullptr;
    QGroupBox* fraStop = nullptr;
    QRadioButton *optStop1 = nullptr, *optStop2 = nullptr;
    QGroupBox* fraPort = nullptr;
    std::array<QRadioButton*, 10> optComm{};
    QGroupBox* fraPower = nullptr;
    QRadioButton *optPowerNone = nullptr, *optPowerRTS = nullptr, *optPowerDTR = nullptr;
    QGroupBox* fraPoll = nullptr;
    QRadioButton *optPollFast = nullptr, *optPollMed = nullptr, *optPollSlow = nullptr,
                 *optReallySlow = nullptr;
    QLineEdit* txtFreq = nullptr;
    QLineEdit* txtMode = nullptr;
    QCheckBox* chkConvToHex = nullptr;    ///< "Convert to Hex"
    QCheckBox* chkConvFromHex = nullptr;  ///< "Convert from Hex"
    QCheckBox* chkFrequency = nullptr;    ///< "Use Frequency"
    QGroupBox* fraModeBy = nullptr;
    QRadioButton *optModeByRig = nullptr, *optModeByFrequency = nullptr, *optModeNotUsed = nullptr;
    QPushButton* testButton = nullptr;  ///< Test
    QPushButton* endTestButton = nullptr;  ///< End Test
    QPushButton* cmdDone = nullptr;
    QPushButton* changeFrequencyButton = nullptr;  ///< Change Frequency
    QPushButton* copyRepliesButton = nullptr;  ///< Copy unprocessed data to clipboard
    QLabel* lblFreq = nullptr;
    QLabel* lblMode = nullptr;
    QLabel* lblUnProcess = nullptr;
    QLabel* pollingLabel = nullptr;   ///< "Polling Rig"
    QLabel* icomAddressNote = nullptr;  ///< the note on the Icom address
    /// The folder of the Pegasus control program's files, shown for that
    /// rig type; the default is beside the other per-user files.
    QLabel* lblPegasusFolder = nullptr;
    QLineEdit* txtPegasusFolder = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Choice {
        QRadioButton* button;
        const char* value;
    };

    // rig_interface_window_layout.cpp
    void buildControls();
    void buildSerialFrames();
    void buildRightSide();

    // rig_interface_window.cpp
    void wireEvents();
    void scaleToWorkArea();
    [[nodiscard]] std::vector<Choice> baudChoices() const;
    [[nodiscard]] std::vector<Choice> parityChoices() const;
    [[nodiscard]] std::vector<Choice> dataChoices() const;
    [[nodiscard]] std::vector<Choice> stopChoices() const;
    [[nodiscard]] std::vector<Choice> powerChoices() const;
    [[nodiscard]] std::vector<Choice> pollChoices() const;

    // rig_interface_window_settings.cpp
    void onEndTestClicked();
    void onDoneClicked();
    void onChangeFrequencyClicked();
    void onCopyRepliesClicked();
    void onRigListClicked();
    void onSerialOptionClicked();
    void onQueryBoxGotFocus();
    void onFrequencyQueryChanged();
    void onModeQueryChanged();
    /// "Mode by" as RigCntrl.txt holds it: 1 Rig, 2 Frequency, 3 Don't Use.
    [[nodiscard]] int modeByChosen() const;
    void onModeByClicked();
    void onUseFrequencyClicked();
    void onConvertToHexClicked();
    void onPegasusFolderChanged();
    void showPegasusFolder();
    void applyLoadedSettings();
    void applyRigDefaults(const RigModel& model);
    void collectSettings();

    // rig_interface_window_readings.cpp
    void loadRigSettings();
    void saveRigSettings();
    void loadBandPlan();
    void wireSession();
    void onPollRead(const PollReading& reading);
    /// The raw reply in "Unprocessed data returned", as "Convert from Hex"
    /// says.
    void showReply(const QByteArray& reply);
    void onRigSilent();
    void onPortRefused(const QString& reason);
    void onTuneFailed(const QString& description);
    void onModeChangeFailed(const QString& description);

    app::AppState& m_state;
    RigSession& m_session;
    RigWindowLinks m_links;
    platform::KeyRouter* m_keys = nullptr;
    int LoadingRigSettings = 0;
};

}  // namespace radio
