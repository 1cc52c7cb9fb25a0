#include "app/shared_prefs.h"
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
    (void)utf8(bytes);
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
        // This program's own value goes in as the declaration says.
        QString county = QStringLiteral("OWN_COUNTY");
        ASSERT_TRUE(app::setPreference(prefs, county, QStringLiteral("Los \u00c1ngeles"), 1)->ok) << c.what;
        EXPECT_EQ(readBytes(path), declaration + "<OWN_COUNTY>Los \xC3\x81ngeles</OWN_COUNTY>\r\n" + c.theirs)
            << c.what;
        QString name = QStringLiteral("OWN_ADDRESS_NAME");
        ASSERT_TRUE(app::setPreference(prefs, name, QStringLiteral("Z\u00f6e"), 1)->ok) << c.what;
        EXPECT_EQ(readBytes(path), declaration + "<OWN_COUNTY>Los \xC3\x81ngeles</OWN_COUNTY>\r\n" + c.theirs
                                       + "<OWN_ADDRESS_NAME>Z\xC3\xB6" "e</OWN_ADDRESS_NAME>\r\n")
            << c.what;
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
