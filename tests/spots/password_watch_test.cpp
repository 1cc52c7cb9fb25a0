// The password watch: which typed lines answer a password prompt, and the
// masking of such a line wherever it comes back.

#include "spots/password_watch.h"

#include <gtest/gtest.h>

#include <vector>

using spots::PasswordWatch;

namespace {

/// What a source sends (its reads, in order) and the line typed after it.
struct PromptCase {
    const char* what;
    std::vector<QByteArray> reads;
    bool hidden;
};

}  // namespace

TEST(PasswordWatch, HidesTheLineTypedAfterAPromptHoweverItCame)
{
    const PromptCase cases[] = {
        {"a prompt without a line end", {"login: W1AW\r\npassword: "}, true},
        {"in capitals, after its line's end", {"Password:\r\n"}, true},
        {"cut over three reads", {"Welcome\r\nPass", "w", "ord> "}, true},
        {"passwd", {"Enter passwd: "}, true},
        {"German", {"Passwort: "}, true},
        {"a pass phrase", {"Your Pass Phrase? "}, true},
        {"after negotiation bytes", {"\xff\xfb\x01", "password: "}, true},
        {"a login prompt", {"Please enter your call: "}, false},
        {"a cluster's own prompt", {"W1AW de GB7DJK 12-Oct-2026 1830Z >\r\n"}, false},
        {"nothing", {}, false},
    };
    for (const PromptCase& c : cases) {
        PasswordWatch watch;
        for (const QByteArray& read : c.reads)
            (void)watch.received(read);
        EXPECT_EQ(watch.hidesSent("S3cretPw"), c.hidden) << c.what;
    }
}

TEST(PasswordWatch, HidesEveryLineUntilTheSourceSpeaksAgainAndThenOnlyAfterANewPrompt)
{
    PasswordWatch watch;
    (void)watch.received("password: ");
    // A password typed in two pieces, or a line typed ahead of the answer.
    EXPECT_TRUE(watch.hidesSent("S3cret"));
    EXPECT_TRUE(watch.hidesSent("Pw"));
    (void)watch.received("\r\nHello W1AW, this is GB7DJK\r\n");
    EXPECT_FALSE(watch.hidesSent("SH/DX"));
    // A wrong password is asked for again.
    (void)watch.received("password: ");
    EXPECT_TRUE(watch.hidesSent("typo"));
    (void)watch.received("\r\nSorry, wrong password.\r\nPassword: ");
    EXPECT_TRUE(watch.hidesSent("S3cretPw"));
    (void)watch.received("\r\nHello\r\n");
    EXPECT_FALSE(watch.hidesSent("SH/DX"));
    // A new connection forgets the prompt.
    (void)watch.received("password: ");
    watch.reset();
    EXPECT_FALSE(watch.hidesSent("SH/DX"));
}

TEST(PasswordWatch, AHiddenLineThatComesBackIsMaskedAlsoWhenCutOverReads)
{
    PasswordWatch watch;
    EXPECT_EQ(watch.received("password: "), QByteArray("password: "));
    ASSERT_TRUE(watch.hidesSent("S3cretPw"));
    // A TNC echoing it whole, then text that only looks like its start.
    EXPECT_EQ(watch.received("S3cretPw\r\nHello\r\n"), QByteArray("********\r\nHello\r\n"));
    EXPECT_EQ(watch.received("Sunny, S3c is no secret\r\n"), QByteArray("Sunny, S3c is no secret\r\n"));
    // Cut over three reads: the end of each read that may start it is
    // masked at once, as a read once written cannot be taken back.
    EXPECT_EQ(watch.received("echo: S3"), QByteArray("echo: **"));
    EXPECT_EQ(watch.received("cre"), QByteArray("***"));
    EXPECT_EQ(watch.received("tPw done\r\n"), QByteArray("*** done\r\n"));
    // Every hidden line of the connection stays masked.
    (void)watch.received("password: ");
    ASSERT_TRUE(watch.hidesSent("other"));
    EXPECT_EQ(watch.received("S3cretPw other\r\n"), QByteArray("******** *****\r\n"));
    // Until the connection is opened again.
    watch.reset();
    EXPECT_EQ(watch.received("S3cretPw\r\n"), QByteArray("S3cretPw\r\n"));
}

TEST(PasswordWatch, AnEchoInAnyLetterCaseIsMasked)
{
    PasswordWatch watch;
    (void)watch.received("password: ");
    ASSERT_TRUE(watch.hidesSent("S3cretPw-\xe9t\xe9"));
    // A cluster that shows everything in capitals, Latin-1's accented
    // letters too; and the same cut over two reads.
    EXPECT_EQ(watch.received("S3CRETPW-\xc9T\xc9\r\n"), QByteArray("************\r\n"));
    EXPECT_EQ(watch.received("echo s3cRET"), QByteArray("echo ******"));
    EXPECT_EQ(watch.received("pW-\xe9t\xc9 ok"), QByteArray("****** ok"));
}
