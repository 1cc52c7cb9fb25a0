#pragma once
// SharedUserPreferences.xml: station data for other programs to read, one
// element per key after an XML declaration, no root element. The values
// this program sets are what the declaration says, UTF-8, and element text
// as every XML reader reads it: the five characters XML gives a meaning are
// escaped, and no character XML forbids, nor any control character, is
// written. The whole file is held in memory, as bytes, so that other
// programs' elements survive; this program only ever sets keys.
//
// Another program's element is written back byte for byte as it was read,
// whatever the file was read as. A file that is not valid UTF-8 reads as
// Windows-1252 (written in the 8-bit code page, as earlier versions and
// other programs do), but one stray 8-bit byte makes a UTF-8 file read so
// too: converting its elements would turn another program's "José" into
// "JosÃ©", and one written in the code page into what its own program no
// longer reads. Bytes kept are never worse than they were.

#include "platform/safe_file.h"

#include <QString>
#include <optional>

namespace app {

struct SharedPrefs {
    /// The file's bytes, without a byte order mark and its final line
    /// break, with this program's elements set in them.
    QByteArray SharedPrefsBytes;
    /// The byte order mark the file began with, if any: written back as it
    /// was read, so that the file keeps every byte this program does not set.
    QByteArray byteOrderMark;
    QString SharedPrefsPath;  ///< path of the last load or save
    /// Why the file that was there at the load could not be read; while set,
    /// the file is never written: the other programs' elements in it, which
    /// the text lacks, would be lost.
    std::optional<QString> unreadable;
};

/// The declaration that starts a new file.
[[nodiscard]] QString sharedPrefsDeclaration();

/// The file's content as text, read as a whole: UTF-8, or Windows-1252
/// when it is not valid UTF-8.
[[nodiscard]] QString sharedPrefsText(const SharedPrefs& prefs);

/// Loads the file at path; a missing file starts with only the
/// declaration. Only a final line break that is really there is removed.
/// Returns why a file that is there could not be read (it is then never
/// written over), nullopt otherwise.
std::optional<QString> loadPreferences(SharedPrefs& prefs, const QString& path);

/// Sets key's element (key is upper-cased in place) to value, escaped as
/// element text, without its control characters and the characters XML
/// forbids. With save == 1 the file is written, and the result of that
/// write is returned.
std::optional<platform::FileWriteResult> setPreference(SharedPrefs& prefs, QString& key,
                                                       const QString& value, quint8 save);

/// Writes the bytes and one final CR LF to path, safely; refused while the
/// file read at the start could not be read.
[[nodiscard]] platform::FileWriteResult savePreferences(SharedPrefs& prefs, const QString& path);

}  // namespace app
