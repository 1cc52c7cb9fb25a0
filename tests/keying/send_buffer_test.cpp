// The send buffer as the window's thread and the keying thread share it:
// a character taken is gone from every view of what is left, and the
// window's edits act on what is left; a copy the window keeps (the mirror on
// the main window) stays as it was; characters typed while the keying thread
// takes them are each taken once, in order.

#include "app/send_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using keying::SendBuffer;

TEST(SendBuffer, TakenCharactersAreGoneAndEditsActOnWhatIsLeft)
{
    SendBuffer buffer;
    buffer = QStringLiteral("CQ TEST");
    const QString mirror = buffer.text();
    EXPECT_EQ(buffer.takeFirst(), QLatin1Char('C'));
    EXPECT_EQ(buffer.takeFirst(), QLatin1Char('Q'));
    EXPECT_EQ(buffer.text(), QStringLiteral(" TEST"));
    EXPECT_EQ(buffer.size(), 5);
    EXPECT_FALSE(buffer.contains(QLatin1Char('C')));
    EXPECT_TRUE(buffer.contains(QLatin1Char('S')));
    // The window's copy is left as it was shown.
    EXPECT_EQ(mirror, QStringLiteral("CQ TEST"));

    buffer.chop(2);  // Backspace twice
    EXPECT_EQ(buffer, QStringLiteral(" TE"));
    buffer += QStringLiteral("ST");
    buffer.append(QLatin1Char('!'));
    EXPECT_EQ(buffer, QStringLiteral(" TEST!"));
    EXPECT_EQ(buffer.takeFirst(), QLatin1Char(' '));
    buffer.chop(-1);
    EXPECT_EQ(buffer, QStringLiteral("TEST!"));
    buffer.chop(10);  // more than is left: none, and nothing taken back
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.takeFirst(), std::nullopt);

    buffer += QStringLiteral("E");
    EXPECT_EQ(buffer.takeFirst(), QLatin1Char('E'));
    buffer = QStringLiteral("AB");
    EXPECT_EQ(buffer.takeFirst(), QLatin1Char('A'));
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.takeFirst(), std::nullopt);
}

TEST(SendBuffer, CharactersTypedWhileTheKeyingThreadTakesThemAreEachTakenOnceInOrder)
{
    SendBuffer buffer;
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    constexpr int Count = 20000;
    QString typed;
    typed.reserve(Count);
    for (int i = 0; i < Count; ++i)
        typed += alphabet[i % alphabet.size()];
    std::atomic<bool> typing{true};
    QString taken;
    std::thread keying([&] {
        taken.reserve(Count);
        for (;;) {
            const bool more = typing.load();
            if (const auto c = buffer.takeFirst()) {
                taken += *c;
                continue;
            }
            if (!more)
                break;
        }
    });
    for (QChar c : typed)
        buffer.append(c);
    typing = false;
    keying.join();
    EXPECT_EQ(taken, typed);
    EXPECT_TRUE(buffer.isEmpty());
}
