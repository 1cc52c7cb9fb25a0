#pragma once
// What the keyer windows show and their settings files hold: the CW
// window's settings (cw.txt) and the voice keyer window's (wave2.txt).
// app::AppState holds them for the whole run, so their types live beside
// it; the keying subsystem reads and writes the files (keying/keyer_settings.h,
// keying/voice_settings.h).

#include <QString>
#include <array>

namespace keying {

/// The CW window's settings, by the control that holds each.
struct CwWindowSettings {
    std::array<QString, 9> messagesF1ToF9;    ///< messages of F1 to F9
    QString serialPort = QStringLiteral("0");     ///< serial port number for RTS/DTR keying
    QString speed = QStringLiteral("13");    ///< speed, words per minute
    QString messageF10;                           ///< message of F10
    QString messageF11;                           ///< message of F11
    QString txtSpace = QStringLiteral("0");   ///< word-space adjustment
    QString parallelAddress = QStringLiteral("&H378"); ///< parallel port base address
    int showTextOnMain = 1;                           ///< echo the text sent on the main window
    QString txtCWLoop = QStringLiteral("0");  ///< repeat pause in seconds
    int repeatIntervalMs = 0;                 ///< the repeat timer's interval
    /// The keying option button selected in the window (0 None, 1 RTS,
    /// 2 DTR, 3 Printer, 5 WinKey): a whole file selects the one its
    /// interface number names; a short file leaves None selected.
    int keyingOptionButton = 0;
};

/// The voice keyer window's settings, by the control that holds each.
struct PhoneWindowSettings {
    std::array<QString, 10> wavePathsAndPttPort;  ///< wave paths of F1 to F9, then the PTT port
    int pttLineOption = -1;             ///< -1 none selected, 0 RTS, 1 DTR, 2 parallel port
    QString txtPHLoop;                  ///< repeat seconds, as typed
    int repeatIntervalMs = 0;           ///< the repeat timer's interval
    QString parallelAddress;                     ///< parallel port address
};

}  // namespace keying
