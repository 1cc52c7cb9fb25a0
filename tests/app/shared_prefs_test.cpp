#include "app/shared_prefs.h"
#include "support/category_log_capture.h"
#include "support/plain_user_rights.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

using namespace testing_support;
using testing_support::CategoryLogCapture;

namespace {

/// The elements of the file as an XML reader reads them, each key with its
/// value; the reader's complaint instead, if it has one. The file has no
/// root element, so one is put around its elements.
std::map<QString, QString> readByXmlReader(const QByteArray& file, QString& complaint)
{
    const qsizetype declarationEnd = file.indexOf("\r\n");
    QXmlStreamReader xml(file.left(declarationEnd) + "<root>" + file.mid(declarationEnd) + "</root>");
    std::map<QString, QString> values;
    if (xml.readNextStartElement())
        while (xml.readNextStartElement())
            values[xml.name().toString()] = xml.readElementText();
    if (xml.hasError())
        complaint = xml.errorString();
    return values;
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8(bytes);  // decoded only when taken
    return !utf8.hasError();
}

}  // namespace

TEST(SharedPrefs, FirstRunWritesDeclarationAndKeysInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    EXPECT_EQ(app::sharedPrefsText(prefs), app::sharedPrefsDeclaration());

    QString key = QStringLiteral("own_call");
    EXPECT_FALSE(app::setPreference(prefs, key, QStringLiteral("K6AA"), 0).has_value());
    EXPECT_EQ(key, QStringLiteral("OWN_CALL"));  // upper-cased in place
    QString key2 = QStringLiteral("OWN_SPC");
    const auto written = app::setPreference(prefs, key2, QStringLiteral("A&B<C"), 1);
    ASSERT_TRUE(written && written->ok);
    EXPECT_EQ(readBytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>K6AA</OWN_CALL>\r\n"
                         "<OWN_SPC>A&amp;B&lt;C</OWN_SPC>\r\n"));

    // Setting a key again changes only its value and keeps its place.
    QString again = QStringLiteral("OWN_CALL");
    app::setPreference(prefs, again, QStringLiteral("W6BB"), 1);
    EXPECT_EQ(readBytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>W6BB</OWN_CALL>\r\n"
                         "<OWN_SPC>A&amp;B&lt;C</OWN_SPC>\r\n"));
}

TEST(SharedPrefs, OtherProgramsElementsSurviveAndRoundTripIsExact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>Zo\xC3\xAB</OTHER>\r\n"
                                "<OWN_CALL>K6AA</OWN_CALL>\r\n\r\n<LAST>x</LAST>\r\n";
    writeBytes(path, original);
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    ASSERT_TRUE(app::savePreferences(prefs, path).ok);
    EXPECT_EQ(readBytes(path), original);

    QString key = QStringLiteral("OWN_CALL");
    app::setPreference(prefs, key, QStringLiteral("N6CC"), 1);
    EXPECT_EQ(readBytes(path), QByteArray(original).replace("K6AA", "N6CC"));
}

// A file another program began with a byte order mark keeps it, and so
// does one that begins with two: each load and save left one mark fewer.
TEST(SharedPrefs, AByteOrderMarkIsWrittenBackAsItWasRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    for (const QByteArray& start : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")}) {
        const QByteArray original = start + "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>1</OTHER>\r\n";
        writeBytes(path, original);
        app::SharedPrefs prefs;
        app::loadPreferences(prefs, path);
        EXPECT_TRUE(prefs.SharedPrefsBytes.startsWith(start.mid(3) + "<?xml"));
        ASSERT_TRUE(app::savePreferences(prefs, path).ok);
        EXPECT_EQ(readBytes(path), original);
        app::SharedPrefs again;
        app::loadPreferences(again, path);
        EXPECT_EQ(again.SharedPrefsBytes, prefs.SharedPrefsBytes);
    }
}

TEST(SharedPrefs, FileOfAnotherProgramWithoutFinalLineBreakKeepsItsLastElement)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    writeBytes(path, "<?xml version=\"1.0\"?>\n<THEIRS>abc</THEIRS>");
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    EXPECT_TRUE(prefs.SharedPrefsBytes.endsWith("<THEIRS>abc</THEIRS>"));
}

TEST(SharedPrefs, MissingClosingTagIsReplacedOnlyToTheEndOfItsLine)
{
    app::SharedPrefs prefs;
    prefs.SharedPrefsBytes = "<?xml?>\r\n<OWN_CALL>K6AA\r\n<OTHER>1</OTHER>\r\n<X></OWN_CALL>";
    QString key = QStringLiteral("OWN_CALL");
    app::setPreference(prefs, key, QStringLiteral("W1AW"), 0);
    EXPECT_EQ(prefs.SharedPrefsBytes, QByteArray("<?xml?>\r\n<OWN_CALL>W1AW</OWN_CALL>\r\n<OTHER>1</OTHER>\r\n<X></OWN_CALL>"));
}

TEST(SharedPrefs, AValueNeverBringsAControlCharacterIntoTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    QString call = QStringLiteral("OWN_CALL");
    app::setPreference(prefs, call, QStringLiteral("n6\r\nab\tc"), 0);
    QString name = QStringLiteral("OWN_ADDRESS_NAME");
    ASSERT_TRUE(app::setPreference(prefs, name, QStringLiteral("A&B <C>\u0085\u2028\u007f"), 1)->ok);
    // Values otherwise as given, but for what XML escapes: no case change.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>n6abc</OWN_CALL>\r\n"
                                "<OWN_ADDRESS_NAME>A&amp;B &lt;C&gt;</OWN_ADDRESS_NAME>\r\n";
    EXPECT_EQ(readBytes(path), expected);
    // Set again, the element is found and replaced in place.
    app::setPreference(prefs, call, QStringLiteral("w1aw\n"), 1);
    EXPECT_EQ(readBytes(path), QByteArray(expected).replace("n6abc", "w1aw"));
}

TEST(SharedPrefs, ValuesAreWrittenAsTheDeclarationSaysAndReadBackAsGiven)
{
    // An "&" or "<" in a name broke the file, and a letter beyond ASCII,
    // written in the 8-bit code page under a UTF-8 declaration, was invalid
    // to every XML reader.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    const std::map<QString, QString> given = {
        {QStringLiteral("OWN_ADDRESS_NAME"), QStringLiteral("Zo\u00eb & S\u00f8ren <\"Q\"> 'Ops'")},
        {QStringLiteral("OWN_CLUB_NAME"), QStringLiteral("\u00d1and\u00fa DX Club \u65e5\u672c \U0001F4FB")},
        {QStringLiteral("OWN_ADDRESS_LINE1"), QStringLiteral("1 Main St")},
    };
    for (const auto& [name, value] : given) {
        QString key = name;
        app::setPreference(prefs, key, value, 0);
    }
    // Characters that XML has no room for go, as control characters do.
    QString other = QStringLiteral("OWN_EMAIL");
    ASSERT_TRUE(app::setPreference(prefs, other, QStringLiteral("a\uFFFEb\uFFFFc") + QChar(0xD800) + u'd', 1)->ok);

    const QByteArray file = readBytes(path);
    EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    EXPECT_TRUE(isUtf8(file));
    EXPECT_TRUE(file.contains("<OWN_ADDRESS_NAME>Zo\xC3\xAB &amp; S\xC3\xB8ren &lt;&quot;Q&quot;&gt; &apos;Ops&apos;"
                              "</OWN_ADDRESS_NAME>\r\n"));
    QString complaint;
    auto expected = given;
    expected[QStringLiteral("OWN_EMAIL")] = QStringLiteral("abcd");
    EXPECT_EQ(readByXmlReader(file, complaint), expected);
    EXPECT_TRUE(complaint.isEmpty()) << complaint.toStdString();

    // Read back, the file gives the bytes that were written.
    app::SharedPrefs again;
    app::loadPreferences(again, path);
    EXPECT_EQ(again.SharedPrefsBytes, prefs.SharedPrefsBytes);
}

TEST(SharedPrefs, AFileReadAsWindows1252KeepsEveryOtherProgramsElementByteForByte)
{
    struct Case {
        const char* what;
        QByteArray theirs;   ///< another program's elements, as it wrote them
        QString readAs;      ///< one of them as the whole file reads
    };
    const Case cases[] = {
        // Written in the 8-bit code page: its curly quotes and euro sign
        // read as the code page's characters, never the control characters
        // of the same number, and go back as the code page's bytes, which
        // their own program reads.
        {"a file in the 8-bit code page",
         "<THEIRS>Caf\xE9 \xA9 \x93quoted\x94 \x80 \x8A\x9F</THEIRS>\r\n<MORE>\x81\x8D\x8F\x90\x9D</MORE>\r\n",
         QStringLiteral("<THEIRS>Caf\u00e9 \u00a9 \u201cquoted\u201d \u20ac \u0160\u0178</THEIRS>")},
        // A UTF-8 file with one stray 8-bit byte reads as the code page
        // too; its "Jos\u00e9" stays the UTF-8 it was, not "Jos\u00c3\u00a9".
        {"a UTF-8 file with one stray byte",
         "<THEIRS>Jos\xC3\xA9 \xE2\x82\xAC</THEIRS>\r\n<STRAY>caf\xE9</STRAY>\r\n",
         QStringLiteral("<THEIRS>Jos\u00c3\u00a9 \u00e2\u201a\u00ac</THEIRS>")},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
        writeBytes(path, declaration + "<OWN_COUNTY>San Diego</OWN_COUNTY>\r\n" + c.theirs);
        app::SharedPrefs prefs;
        EXPECT_EQ(app::loadPreferences(prefs, path), std::nullopt) << c.what;
        EXPECT_TRUE(app::sharedPrefsText(prefs).contains(c.readAs)) << c.what;
        // This program's own values go in in the code page, as the rest of
        // the file is, and the declaration says so once it is written.
        const QByteArray codePage = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n";
        QString county = QStringLiteral("OWN_COUNTY");
        ASSERT_TRUE(app::setPreference(prefs, county, QStringLiteral("Los \u00c1ngeles"), 1)->ok) << c.what;
        EXPECT_EQ(readBytes(path), codePage + "<OWN_COUNTY>Los \xC1ngeles</OWN_COUNTY>\r\n" + c.theirs) << c.what;
        QString name = QStringLiteral("OWN_ADDRESS_NAME");
        ASSERT_TRUE(app::setPreference(prefs, name, QStringLiteral("Z\u00f6e \u20ac"), 1)->ok) << c.what;
        EXPECT_EQ(readBytes(path), codePage + "<OWN_COUNTY>Los \xC1ngeles</OWN_COUNTY>\r\n" + c.theirs
                                       + "<OWN_ADDRESS_NAME>Z\xF6" "e \x80</OWN_ADDRESS_NAME>\r\n")
            << c.what;
    }
}

// Another program's "Jos\u00e9" in the code page and this program's value in
// UTF-8 made a file in two encodings, which every reader read wrong in one
// place or the other ("\u00c3\u2013sterreich" at the next start).
TEST(SharedPrefs, OurValueGoesInInTheEncodingTheFileIsInAndItsDeclarationSaysSo)
{
    struct Case {
        const char* what;
        QByteArray file;     ///< as the other programs left it
        QString value;       ///< set to OWN_COUNTRY and saved
        QByteArray written;  ///< the whole file afterwards
    };
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
    const QByteArray codePage = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n";
    const QByteArray jose = "<THEIRS>Jos\xE9</THEIRS>";
    const QString austria = QStringLiteral("\u00d6sterreich");
    const QByteArray ours = "<OWN_COUNTRY>\xD6sterreich</OWN_COUNTRY>\r\n";
    const Case cases[] = {
        {"the code page under the UTF-8 declaration", utf8 + jose + "\r\n", austria,
         codePage + jose + "\r\n" + ours},
        {"a file an earlier version left in two encodings",
         utf8 + jose + "\r\n<OWN_COUNTRY>\xC3\x96sterreich</OWN_COUNTRY>\r\n", austria,
         codePage + jose + "\r\n" + ours},
        {"declared in the code page, ASCII so far", codePage + "<THEIRS>Jose</THEIRS>\r\n", austria,
         codePage + "<THEIRS>Jose</THEIRS>\r\n" + ours},
        {"declared ISO-8859-1, which holds the letter",
         "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n" + jose + "\r\n", austria,
         "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n" + jose + "\r\n" + ours},
        {"declared ISO-8859-1, and a euro sign only the code page has",
         "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n" + jose + "\r\n", QStringLiteral("5 \u20ac"),
         "<?xml version='1.0' encoding='windows-1252'?>\r\n" + jose + "\r\n<OWN_COUNTRY>5 \x80</OWN_COUNTRY>\r\n"},
        {"a declaration that names no encoding", "<?xml version=\"1.0\"?>\n" + jose + "\n", austria,
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + jose + "\r\n" + ours},
        {"no declaration at all", jose + "\r\n", austria, jose + "\r\n" + ours},
        {"UTF-8 throughout", utf8 + "<THEIRS>Jos\xC3\xA9</THEIRS>\r\n", austria,
         utf8 + "<THEIRS>Jos\xC3\xA9</THEIRS>\r\n<OWN_COUNTRY>\xC3\x96sterreich</OWN_COUNTRY>\r\n"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
        writeBytes(path, c.file);
        app::SharedPrefs prefs;
        ASSERT_EQ(app::loadPreferences(prefs, path), std::nullopt) << c.what;
        QString key = QStringLiteral("OWN_COUNTRY");
        const auto written = app::setPreference(prefs, key, c.value, 1);
        ASSERT_TRUE(written && written->ok) << c.what;
        EXPECT_EQ(readBytes(path), c.written) << c.what;
        // The next start reads both programs' names as they were meant.
        app::SharedPrefs again;
        app::loadPreferences(again, path);
        const QString text = app::sharedPrefsText(again);
        EXPECT_TRUE(text.contains(QStringLiteral("<OWN_COUNTRY>") + c.value + QStringLiteral("</OWN_COUNTRY>")))
            << c.what << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Jos"))) << c.what;
        EXPECT_FALSE(text.contains(QStringLiteral("\u00c3"))) << c.what << ": " << text.toStdString();
    }
}

TEST(SharedPrefs, AFileThatCannotHoldAValueInItsOwnEncodingIsLeftAsItWasAndSaysWhy)
{
    struct Case {
        const char* what;
        QByteArray file;
        QString value;     ///< one the file cannot hold
        QString why;       ///< what the refusal names
        QString fitting;   ///< one it holds, written by a later save; empty: none
    };
    QByteArray utf16 = "\xFF\xFE";
    for (const char c : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<THEIRS>x</THEIRS>\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const Case cases[] = {
        {"a letter the code page lacks",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\r\n<THEIRS>Jos\xE9</THEIRS>\r\n",
         QStringLiteral("\u0141\u00f3d\u017a"), QStringLiteral("windows-1252, which has no \"\u0141\" (U+0141)"),
         QStringLiteral("\u00d6sterreich")},
        {"UTF-16, even for ASCII", utf16, QStringLiteral("K6AA"),
         QStringLiteral("it is in UTF-16, which this program does not write"), QString()},
        {"another 8-bit encoding the file declares",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<THEIRS>\xA3\xF3" "d\xBC</THEIRS>\r\n",
         QStringLiteral("\u00d6sterreich"), QStringLiteral("ISO-8859-2, which has no \"\u00d6\""),
         QStringLiteral("Austria")},
    };
    for (const Case& c : cases) {
        CategoryLogCapture log("zqp.app");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
        writeBytes(path, c.file);
        app::SharedPrefs prefs;
        ASSERT_EQ(app::loadPreferences(prefs, path), std::nullopt) << c.what;
        QString call = QStringLiteral("OWN_CALL");
        EXPECT_FALSE(app::setPreference(prefs, call, QStringLiteral("K6AA"), 0).has_value()) << c.what;
        QString key = QStringLiteral("OWN_COUNTRY");
        const auto written = app::setPreference(prefs, key, c.value, 1);
        ASSERT_TRUE(written.has_value()) << c.what;
        EXPECT_FALSE(written->ok) << c.what;
        EXPECT_TRUE(written->error.contains(QStringLiteral("was left as it was")) && written->error.contains(c.why))
            << c.what << ": " << written->error.toStdString();
        EXPECT_EQ(readBytes(path), c.file) << c.what;
        ASSERT_EQ(log.lines(QtWarningMsg).size(), 1) << c.what << ": " << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.lines(QtWarningMsg)[0].contains(c.why)) << log.lines(QtWarningMsg)[0].toStdString();
        if (c.fitting.isEmpty())
            continue;
        // Said once: the values the file holds go in at the next save.
        ASSERT_TRUE(app::setPreference(prefs, key, c.fitting, 1)->ok) << c.what;
        app::SharedPrefs again;
        app::loadPreferences(again, path);
        EXPECT_TRUE(app::sharedPrefsText(again).contains(QStringLiteral("<OWN_CALL>K6AA</OWN_CALL>"))) << c.what;
        EXPECT_TRUE(app::sharedPrefsText(again).contains(c.fitting)) << c.what;
    }
}

// A file the program may write but not read: writing it back would lose
// the other programs' elements, so it is named and never written.
TEST(SharedPrefs, AFileThatCouldNotBeReadIsNeverWrittenBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    const QByteArray theirs = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<THEIRS>kept</THEIRS>\r\n";
    writeBytes(path, theirs);
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    std::optional<QString> unreadable;
    std::optional<platform::FileWriteResult> written;
    {
        PlainUserRights operatorRights;
        app::SharedPrefs prefs;
        unreadable = app::loadPreferences(prefs, path);
        QString key = QStringLiteral("OWN_CALL");
        written = app::setPreference(prefs, key, QStringLiteral("K6AA"), 1);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_TRUE(unreadable->contains(QDir::toNativeSeparators(path))) << unreadable->toStdString();
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(written->ok);
    EXPECT_TRUE(written->error.contains(QStringLiteral("It was not written"))) << written->error.toStdString();
    EXPECT_EQ(readBytes(path), theirs);
}
