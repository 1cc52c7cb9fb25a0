#pragma once
// The settings files of the CW keyer (cw.txt, 18 values) and of the voice
// keyer (wave2.txt, 13 values), read at start-up into the values the keyer
// windows show. The windows themselves take these values when they open.
// cw.txt is read and written here alone, its reader beside its writer.

#include "app/keyer_window_settings.h"

#include <QByteArray>
#include <QString>

namespace platform {
class SettingsReader;
struct FileWriteResult;
}

namespace keying {

/// Reads cw.txt; values already read stay when the file is missing or short,
/// and the rest keep their defaults. CWKeyingOption receives value 15.
/// Returns the number of values read (18 for a whole file).
int loadCwSettings(const QString& path, CwWindowSettings& settings, int& CWKeyingOption);

/// The 18 values of cw.txt, in the order loadCwSettings reads them:
/// CWKeyingOption as value 15, the rest from settings.
[[nodiscard]] QByteArray cwSettingsFileBytes(const CwWindowSettings& settings, int CWKeyingOption);

/// Writes cw.txt at path whole or not at all (platform::writeFileSafely).
[[nodiscard]] platform::FileWriteResult saveCwSettings(const QString& path, const CwWindowSettings& settings,
                                                       int CWKeyingOption);

/// Reads the 13 values of wave2.txt; false when the file is missing, short or
/// a value does not convert (the values read before stay).
[[nodiscard]] bool readVoiceKeyerSettings(platform::SettingsReader& reader,
                                          PhoneWindowSettings& settings);

}  // namespace keying
