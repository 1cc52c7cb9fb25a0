#pragma once
// RigCntrl.txt: the rig interface's settings, 14 values one per line in
// this order: baud (5 characters, digits left-aligned), parity, data bits,
// stop bits, mode query, frequency query, the port's settings string
// ("4800,N,8,2"), port number, connection power (N, R, D), poll rate
// (F, M, S, R), rig type, "Convert to Hex" (0/1), "Use Frequency" (0/1),
// mode by (1 rig, 2 frequency, 3 don't use). A 15th line, written only
// when the operator chose one, holds the folder of the Pegasus files.

#include "platform/settings_values.h"

#include <QByteArray>
#include <QString>

namespace radio {

struct RigSettings {
    static constexpr const char* FileName = "RigCntrl.txt";

    // Until a test or the file fills them: the window's design choices.
    QString Baud = QStringLiteral("56000");
    QString Parity = QStringLiteral("N");
    QString DataBits = QStringLiteral("8");
    QString StopBits = QStringLiteral("1");
    QString ModeQuery;
    QString FrequencyQuery;
    QString PortSettings = QStringLiteral("56000,N,8,1");
    int Port = 1;
    QString Power = QStringLiteral("N");
    QString PollRate = QStringLiteral("M");
    QString RigType;
    int ConvertToHex = 0;
    int UseFrequency = 1;
    int ModeBy = 1;
    /// The folder of the Pegasus control program's files; empty for the
    /// default one beside the other per-user files.
    QString PegasusFolder;
};

/// A text cut or filled with blanks to exactly width characters.
[[nodiscard]] QString fixedWidth(const QString& text, int width);

[[nodiscard]] QByteArray formatRigSettings(const RigSettings& settings);

constexpr int RigSettingCount = 14;

/// Reads the file's 14 values in order, each into its field of settings. A
/// value of the wrong kind (a port number that is no number) is passed
/// over, its field keeping what it held, and reading goes on; a file cut
/// short gives the values before its end. The Pegasus folder is read after
/// the 14 values when the file holds them all (empty when it has none).
/// The reading tells which values the file gave.
platform::SettingsFileReading readRigSettings(const QByteArray& bytes, RigSettings& settings);

}  // namespace radio
