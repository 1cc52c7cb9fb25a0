#pragma once
// SharedUserPreferences.xml: station data for other programs to read, one
// element per key after an XML declaration, no root element. The values
// this program sets are element text as every XML reader reads it: the five
// characters XML gives a meaning are escaped, and no character XML forbids,
// nor any control character, is written. The whole file is held in memory,
// as bytes, so that other programs' elements survive; this program only
// ever sets keys.
//
// Another program's element is written back byte for byte as it was read.
// This program's values go in in the encoding the file is in
// (shared_prefs_encoding.h): UTF-8 in a UTF-8 file and in a new one, the
// 8-bit code page (Windows-1252) in a file of the code page, whose
// declaration is then made to say so. A file that cannot take a value in
// its own encoding (a character the code page lacks, a file in UTF-16) is
// left as it was at the next save, which says why: one value in another
// encoding would leave a file that no program reads right.

#include "app/shared_prefs_encoding.h"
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
    /// What the file is in, found at the load (UTF-8 for a new file).
    SharedPrefsEncoding encoding;
    /// Why a value set since the last save could not go into the file in
    /// its encoding: the next save leaves the file as it was and says so.
    std::optional<QString> valueRefused;
};

/// The declaration that starts a new file.
[[nodiscard]] QString sharedPrefsDeclaration();

/// The file's content as text, read in the encoding the file is in.
[[nodiscard]] QString sharedPrefsText(const SharedPrefs& prefs);

/// Loads the file at path; a missing file starts with only the
/// declaration. Only a final line break that is really there is removed.
/// Returns why a file that is there could not be read (it is then never
/// written over), nullopt otherwise.
std::optional<QString> loadPreferences(SharedPrefs& prefs, const QString& path);

/// Sets key's element (key is upper-cased in place) to value, escaped as
/// element text, without its control characters and the characters XML
/// forbids, in the file's encoding; a value the encoding cannot hold leaves
/// the element as it was and the file unwritten at the next save. With
/// save == 1 the file is written, and the result of that write is returned.
std::optional<platform::FileWriteResult> setPreference(SharedPrefs& prefs, QString& key,
                                                       const QString& value, quint8 save);

/// Writes the bytes and one final CR LF to path, safely; refused while the
/// file read at the start could not be read, when it is in an encoding this
/// program does not write (UTF-16), and once when a value set since the last
/// save could not be held by its encoding.
[[nodiscard]] platform::FileWriteResult savePreferences(SharedPrefs& prefs, const QString& path);

}  // namespace app
