#pragma once
// "Test Change Frequency Function": while the rig is polled, the operator
// writes a command of their own to the rig's port (as typed, or as the
// bytes its spaced hexadecimal pairs name) to the rig session's port and
// sends a frequency through the session's set-frequency operation. The
// rig's answer to a command arrives in the session's input and shows at its
// next read. The rig interface opens it modally and discards it when it
// closes.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {
struct AppState;
}
namespace platform {
class KeyRouter;
class LineControl;
}

namespace radio {

class RigSession;

class FrequencyTestWindow : public QDialog {
public:
    FrequencyTestWindow(app::AppState& state, RigSession& rig, QWidget* parent = nullptr);

    /// Scales the window to the screen and fills in the frequency box.
    void onLoad();

    QLabel* commandNote = nullptr;
    QLabel* hexNote = nullptr;
    QLineEdit* commandBox = nullptr;  ///< the command
    QCheckBox* convertToHexCheck = nullptr; ///< "Convert to Hex"
    QPushButton* sendCommandButton = nullptr;
    QLabel* reportNote = nullptr;
    platform::LineControl* dividerLine = nullptr;
    QLabel* frequencyNote = nullptr;
    QLineEdit* frequencyBox = nullptr;  ///< the frequency in MHz
    QPushButton* sendFrequencyButton = nullptr;

private:
    void buildControls();
    void wireEvents();
    void onSendCommandClicked();
    void onSendFrequencyClicked();
    /// The frequency box's key rule, typed or pasted: Backspace, the point
    /// and the digits.
    static void frequencyKey(int& KeyAscii);

    app::AppState& m_state;
    RigSession& m_rig;
    platform::KeyRouter* m_keys = nullptr;
};

}  // namespace radio
