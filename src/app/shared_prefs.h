#pragma once
// SharedUserPreferences.xml: station data for other programs to read, one
// element per key after an XML declaration, no root element. The file is
// what its declaration says, UTF-8, and a value is element text as every
// XML reader reads it: the five characters XML gives a meaning are escaped,
// and no character XML forbids, nor any control character, is written.
// The whole file is held in memory so that other programs' elements
// survive; this program only ever sets keys.

#include "platform/safe_file.h"

#include <QString>
#include <optional>

namespace app {

struct SharedPrefs {
    QString SharedPrefsText;  ///< the file content, without its final line break
    QString SharedPrefsPath;  ///< path of the last load or save
    /// Why the file that was there at the load could not be read; while set,
    /// the file is never written: the other programs' elements in it, which
    /// the text lacks, would be lost.
    std::optional<QString> unreadable;
};

/// The declaration that starts a new file.
[[nodiscard]] QString sharedPrefsDeclaration();

/// Loads the file at path; a missing file starts a text holding only the
/// declaration. Only a final line break that is really there is removed.
/// The file is read as UTF-8; one that is not valid UTF-8 was written in
/// the 8-bit code page (as earlier versions and other programs do) and is
/// read as Windows-1252, so that it is written back in UTF-8 with its
/// quotes and euro signs. Returns why a file that is there could not be
/// read (it is then never written over), nullopt otherwise.
std::optional<QString> LoadPreferences(SharedPrefs& prefs, const QString& path);

/// Sets key's element (key is upper-cased in place) to value, escaped as
/// element text, without its control characters and the characters XML
/// forbids. With save == 1 the file is written, and the result of that
/// write is returned.
std::optional<platform::FileWriteResult> SetPreference(SharedPrefs& prefs, QString& key,
                                                       const QString& value, quint8 save);

/// Writes the text and one final CR LF to path in UTF-8, safely; refused
/// while the file read at the start could not be read.
[[nodiscard]] platform::FileWriteResult SavePreferences(SharedPrefs& prefs, const QString& path);

}  // namespace app
