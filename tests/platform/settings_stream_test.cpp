#include "platform/settings_stream.h"

#include <gtest/gtest.h>

using platform::SettingsReader;
using platform::SettingsWriter;

TEST(SettingsReader, ReadsValuesAsOneStreamWhateverTheLineBreaks)
{
    SettingsReader r(QByteArray("\"a,b\",12, -3.5\r\n\r\n\"x\"\r\n.5\n#TRUE#,#FALSE#\r\n"));
    EXPECT_EQ(r.readText(), QStringLiteral("a,b"));
    EXPECT_EQ(r.readNumber(), 12.0);
    EXPECT_EQ(r.readNumber(), -3.5);
    EXPECT_EQ(r.readText(), QString());  // the blank line is one empty value
    EXPECT_EQ(r.readText(), QStringLiteral("x"));
    EXPECT_EQ(r.readNumber(), 0.5);
    EXPECT_EQ(r.readBool(), true);
    EXPECT_EQ(r.readBool(), false);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readText(), std::nullopt);  // past the end
}

TEST(SettingsReader, NumberFailures)
{
    SettingsReader r(QByteArray("abc\r\n\"\"\r\n1e3\r\n"));
    EXPECT_EQ(r.readNumber(), std::nullopt);
    EXPECT_EQ(r.readNumber(), 0.0);  // an empty value reads as 0
    EXPECT_EQ(r.readNumber(), 1000.0);
}

TEST(SettingsReader, UnclosedQuoteEndsWithItsLine)
{
    SettingsReader r(QByteArray("\"broken\r\n\"next\"\r\n"));
    EXPECT_EQ(r.readText(), QStringLiteral("broken"));
    EXPECT_EQ(r.readText(), QStringLiteral("next"));
    EXPECT_TRUE(r.atEnd());
}

TEST(SettingsReader, AQuoteInsideAValue)
{
    // A slip in a text editor: text after a value's closing quote, a quote in
    // a bare value. Blanks after the closing quote are no slip.
    const QByteArray bytes("\"Jo\"hn\",\"N6\"BB\" ,\"5\"x,\"a\"  ,N6\"B,\"\"\"\r\n\"ok\"\r\n");
    struct Expected {
        QString skipped;
        QString kept;
        bool stray;
    };
    const Expected values[] = {
        {QStringLiteral("Jo"), QStringLiteral("John"), true},
        {QStringLiteral("N6"), QStringLiteral("N6BB"), true},
        {QStringLiteral("5"), QStringLiteral("5x"), true},
        {QStringLiteral("a"), QStringLiteral("a"), false},
        {QStringLiteral("N6\"B"), QStringLiteral("N6\"B"), true},
        {QString(), QString(), true},
        {QStringLiteral("ok"), QStringLiteral("ok"), false},
    };
    SettingsReader skipped(bytes);
    SettingsReader kept(bytes, platform::TextAfterQuote::Kept);
    for (const Expected& e : values) {
        SCOPED_TRACE(e.kept.toStdString());
        EXPECT_EQ(skipped.readText(), e.skipped);
        EXPECT_EQ(skipped.lastValueHadStrayQuote(), e.stray);
        EXPECT_EQ(kept.readText(), e.kept);
        EXPECT_EQ(kept.lastValueHadStrayQuote(), e.stray);
        EXPECT_EQ(kept.line(), skipped.line());
    }
    EXPECT_TRUE(kept.atEnd());
    // A number reads up to its closing quote either way.
    SettingsReader number(QByteArray("\"5\"x\r\n"), platform::TextAfterQuote::Kept);
    EXPECT_EQ(number.readNumber(), 5.0);
}

TEST(SettingsReader, PassesOverAByteOrderMark)
{
    SettingsReader r(QByteArray("\xEF\xBB\xBF\"W6AAA\",7\r\n"));
    EXPECT_EQ(r.readText(), QStringLiteral("W6AAA"));
    EXPECT_FALSE(r.lastValueHadStrayQuote());
    // Offsets stay those of the file on disk, mark included.
    EXPECT_EQ(r.lastValueEnd(), 10);
    EXPECT_EQ(r.readNumber(), 7.0);
    EXPECT_TRUE(r.atEnd());

    SettingsReader onlyMark(QByteArray("\xEF\xBB\xBF"));
    EXPECT_TRUE(onlyMark.atEnd());
    SettingsReader markAndBlankLines(QByteArray("\xEF\xBB\xBF\r\n\r\n"));
    EXPECT_TRUE(markAndBlankLines.onlyBlankLinesLeft());
    // Only at the start: a second mark is text.
    SettingsReader twice(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"));
    EXPECT_EQ(twice.readText(), QStringLiteral("\u00EF\u00BB\u00BFx"));
}

TEST(SettingsReader, BlankLinesLeftAtTheEnd)
{
    SettingsReader r(QByteArray("\"a\"\r\n\r\n  \r\n"));
    ASSERT_TRUE(r.readText());
    EXPECT_FALSE(r.atEnd());
    EXPECT_TRUE(r.onlyBlankLinesLeft());
}

// A text taken in place, as the log reads its texts, stands where readText
// finds it and leaves the reader where readText leaves it, for the plain
// quoted values of a long file and for every other kind of value alike.
TEST(SettingsReader, ATextViewReadsAsReadTextDoes)
{
    const char* const inputs[] = {
        "\"a\",\"b\"\r\n\"c\"\n\"d\"\r\"e\"",
        "\"\",\"\",,\"\"\r\n\r\n\"x\"",
        "\"a,b\",\"\"\r\n",
        "\"a\" ,\"b\"\t\r\n \"c\", d ,e\r\n",
        "\"Jo\"hn\",\"N6\"\"\",\"5\"x\r\n\"\"\"\r\n",
        "\"open\r\n\"open again\n\"last",
        "\"a\"",
        "\"a\"\r",
        "\xEF\xBB\xBF\"W6AAA\",7\r\n",
        "\"caf\xE9 \xA0\x85\",\"\x01\"\r\n",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const QByteArray bytes(input);
        SettingsReader inPlace(bytes);
        SettingsReader copied(bytes);
        for (int value = 0; !copied.atEnd(); ++value) {
            SCOPED_TRACE(value);
            QLatin1StringView view;
            ASSERT_TRUE(inPlace.readTextView(view));
            const std::optional<QString> text = copied.readText();
            ASSERT_TRUE(text);
            EXPECT_EQ(QString(view), *text);
            EXPECT_EQ(inPlace.lastValueEnd(), copied.lastValueEnd());
            EXPECT_EQ(inPlace.lastValueHadStrayQuote(), copied.lastValueHadStrayQuote());
            EXPECT_EQ(inPlace.line(), copied.line());
            EXPECT_EQ(inPlace.atEnd(), copied.atEnd());
            EXPECT_EQ(inPlace.onlyBlankLinesLeft(), copied.onlyBlankLinesLeft());
        }
        QLatin1StringView past;
        EXPECT_FALSE(inPlace.readTextView(past));
    }
}

TEST(SettingsWriter, WritesTheFileFormAndDropsQuotes)
{
    SettingsWriter w;
    w.text(QStringLiteral("He said \"hi\", then left")).single(7.5f).integer(255).endLine();
    w.single(7.99f).number(-0.25).boolean(true).endLine();
    EXPECT_EQ(w.bytes(), QByteArray("\"He said hi, then left\",7.5,255\r\n7.99,-0.25,#TRUE#\r\n"));

    SettingsReader r(w.bytes());
    EXPECT_EQ(r.readText(), QStringLiteral("He said hi, then left"));
    EXPECT_EQ(r.readNumber(), 7.5);
    EXPECT_EQ(r.readNumber(), 255.0);
    EXPECT_EQ(static_cast<float>(*r.readNumber()), 7.99f);
}

TEST(SettingsWriter, AValueWithControlCharactersStaysOneValueOnOneLine)
{
    SettingsWriter w;
    w.text(QStringLiteral("N6BBB\r\nW1XYZ")).text(QStringLiteral("Japan\n")).text(QStringLiteral("a\tb\x01\x7f\u0085c"));
    w.endLine();
    w.text(QStringLiteral("\r")).endLine();
    EXPECT_EQ(w.bytes(), QByteArray("\"N6BBBW1XYZ\",\"Japan\",\"abc\"\r\n\"\"\r\n"));

    SettingsReader r(w.bytes());
    EXPECT_EQ(r.readText(), QStringLiteral("N6BBBW1XYZ"));
    EXPECT_EQ(r.readText(), QStringLiteral("Japan"));
    EXPECT_EQ(r.readText(), QStringLiteral("abc"));
    EXPECT_EQ(r.line(), 2);
    EXPECT_EQ(r.readText(), QString());
    EXPECT_TRUE(r.atEnd());
}

// A path is stored so that it reads back as the path it was: Latin-1 as
// it always was (so files written before read the same), anything else as
// the file system names it.
TEST(SettingsWriter, APathReadsBackAsThePathItWas)
{
    struct Case {
        QString path;
        QByteArray stored;
    };
    const Case cases[] = {
        {QStringLiteral("/msgs/cq.wav"), "/msgs/cq.wav"},
        {QStringLiteral("/home/jos\u00e9/caf\u00e9.wav"), "/home/jos\xe9/caf\xe9.wav"},
        {QStringLiteral("/home/ivan/Записи/cq.wav"), "/home/ivan/\xd0\x97\xd0\xb0\xd0\xbf\xd0\xb8\xd1\x81\xd0\xb8/cq.wav"},
        {QStringLiteral("/\u9332\u97f3/cq.wav"), "/\xe9\x8c\xb2\xe9\x9f\xb3/cq.wav"},
        // Latin-1 letters whose bytes would read as a name of the file
        // system are stored as that name, not taken for another.
        {QStringLiteral("/\u00c3\u00a9.wav"), "/\xc3\x83\xc2\xa9.wav"},
        {QStringLiteral("/a\"b\r\n.wav"), "/ab.wav"},
        // A name that begins with a byte-order mark keeps it.
        {QStringLiteral("\uFEFF\u0417.wav"), "\xef\xbb\xbf\xd0\x97.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        SettingsWriter w;
        w.path(c.path).endLine();
        EXPECT_EQ(w.bytes(), "\"" + c.stored + "\"\r\n");
        SettingsReader r(w.bytes());
        QString kept = c.path;
        kept.remove(u'"').remove(u'\r').remove(u'\n');
        EXPECT_EQ(r.readPath(), kept);
    }
    EXPECT_FALSE(platform::pathRefusal(QStringLiteral("/home/ivan/Записи/cq.wav"), QStringLiteral("wave2.txt")));
    for (const QString& refused : {QStringLiteral("/a\"b.wav"), QStringLiteral("/a\tb.wav"), QStringLiteral("/a\u0085.wav")})
        EXPECT_TRUE(platform::pathRefusal(refused, QStringLiteral("wave2.txt"))) << refused.toStdString();
}

// The log's texts are Latin-1 already and are written straight into bytes:
// the bytes are those SettingsWriter writes for the same values.
TEST(Latin1Writer, WritesWhatSettingsWriterWrites)
{
    const QByteArray texts[] = {
        "",        "W6AAA",      "He said \"hi\", then left", "N6BBB\r\nW1XYZ", "a\tb\x01\x7f\x85\x9f\xa0" "c",
        "caf\xe9", "\"\"\"", QByteArray(300, 'L'),
    };
    const double numbers[] = {0.0, -0.0, 1.0, -12.5, 0.1, 1e300, 5e-324};
    platform::Latin1Writer bytes(8);
    SettingsWriter text;
    for (const QByteArray& t : texts) {
        const QLatin1StringView value(t);
        bytes.text(value);
        text.text(value);
        for (const double n : numbers) {
            bytes.number(n);
            text.number(n);
        }
        bytes.endLine();
        text.endLine();
    }
    const QByteArray written = bytes.take();
    EXPECT_EQ(written, text.bytes());
    EXPECT_TRUE(bytes.take().isEmpty());
}
