#pragma once
// PackSpot.txt: the spotting window's settings, 14 values one a line.
//
//  1 Baud            text  "1200" ... "19200"; empty before any TNC connection
//  2 Parity          text  "O", "N", "E"
//  3 DataBits        text  "7", "8"
//  4 StopBits        text  "1", "2"
//  5 Port            byte  1 to 10; 0 before any TNC connection
//  6 Power           text  "N", "R", "D"
//  7 ConnectionType  text  "None", "TNC", "Telnet", "AGW Packet Engine" or ""
//  8 ConvertToHex    16-bit number, carried through unchanged
//  9 Handshaking     byte  1 None, 2 Xon Xoff, 3 RTS, 4 RTS OnOff; 0 before
// 10 ListDxOnly      16-bit number, written and never applied
// 11 ListDisplay     #TRUE# list, #FALSE# band map
// 12 TncCommandHex   text
// 13 TelnetPort      text
// 14 TelnetHost      text

#include "platform/settings_values.h"

#include <QByteArray>
#include <QString>

namespace spots {

struct SpotSettings {
    QString Baud;
    QString Parity;
    QString DataBits;
    QString StopBits;
    quint8 Port = 0;
    QString Power;
    QString ConnectionType;
    qint16 ConvertToHex = 0;
    quint8 Handshaking = 0;
    qint16 ListDxOnly = 0;
    bool ListDisplay = false;
    QString TncCommandHex;
    QString TelnetPort;
    QString TelnetHost;
};

constexpr int SpotSettingCount = 14;
/// Each value's place in the file, as a reading tells which it gave.
enum SpotSettingValue : int {
    BaudValue = 1,
    ParityValue,
    DataBitsValue,
    StopBitsValue,
    PortValue,
    PowerValue,
    ConnectionTypeValue,
    ConvertToHexValue,
    HandshakingValue,
    ListDxOnlyValue,
    ListDisplayValue,
    TncCommandHexValue,
    TelnetPortValue,
    TelnetHostValue,
};

/// Reads the 14 values in file order, each into its field of settings. A
/// value that does not fit its field (text where a number belongs, a byte
/// above 255) is passed over, its field keeping what it held, and reading
/// goes on; a file cut short gives the values before its end. The reading
/// tells which values the file gave.
platform::SettingsFileReading readSpotSettings(const QByteArray& bytes, SpotSettings& settings);
[[nodiscard]] QByteArray formatSpotSettings(const SpotSettings& settings);

}  // namespace spots
