#pragma once
// The encoding SharedUserPreferences.xml is written in, as far as this
// program must know it to add its own values: the file is shared, and each
// program writes into it as it sees fit. Earlier versions of this program,
// and other programs, write the 8-bit code page (Windows-1252) whatever the
// declaration says; newer ones write UTF-8. A value is only ever written in
// the encoding the rest of the file is in, so that the file stays in one
// encoding throughout: a UTF-8 value beside another program's Windows-1252
// "José" would make a file no reader reads right, whichever way it reads it.
//
// What the file is in:
// - UTF-8 when its bytes are UTF-8 and its declaration says so or names no
//   encoding (pure ASCII included, and a new file);
// - Windows-1252 when its declaration names that code page (or one of the
//   labels that mean it on Windows and on the web: "ISO-8859-1", "latin1",
//   "us-ascii"), or when its bytes are not UTF-8 and it declares nothing
//   else: the code page is what the other programs write;
// - another 8-bit encoding a declaration names ("ISO-8859-2"): only ASCII
//   values can go in, as this program does not write that encoding;
// - nothing this program can add a line to: UTF-16 or UTF-32 (a byte order
//   mark of theirs or NUL bytes), where one-byte characters would corrupt it.

#include <QByteArray>
#include <QString>
#include <optional>

namespace app {

enum class SharedPrefsCharset { Utf8, Windows1252, OtherEightBit, Unwritable };

struct SharedPrefsEncoding {
    SharedPrefsCharset charset = SharedPrefsCharset::Utf8;
    /// The encoding by name, for messages ("UTF-8", "windows-1252", "UTF-16").
    QString name = QStringLiteral("UTF-8");
};

/// What a file of these bytes is in; bytes from the file's first byte, its
/// byte order mark included.
[[nodiscard]] SharedPrefsEncoding sharedPrefsEncodingOf(const QByteArray& bytes);

/// The Windows-1252 characters of bytes (0x80 to 0x9F as the code page has
/// them; its five undefined bytes stay the control characters of the same
/// number, as Windows reads them).
[[nodiscard]] QString fromWindows1252(const QByteArray& bytes);

/// text in the encoding, or the first character it cannot hold.
struct EncodedText {
    QByteArray bytes;
    std::optional<char32_t> unheld;
};
[[nodiscard]] EncodedText encodeForSharedPrefs(const QString& text, SharedPrefsCharset charset);

/// The bytes (without a byte order mark) with an XML declaration on their
/// first line that names Windows-1252 where it named UTF-8, or nothing, or
/// a label whose characters the bytes go beyond (US-ASCII, ISO-8859-1).
/// Bytes without a declaration are returned as they are.
[[nodiscard]] QByteArray withWindows1252Declaration(const QByteArray& bytes);

}  // namespace app
