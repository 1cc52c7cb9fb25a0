// The memory log: records held packed, read back as the file holds them,
// changed one at a time, and a full log held once in about a megabyte.

#include "log/contact_log.h"
#include "log/contact_store.h"
#include "log_test_helpers.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace contactlog;
using namespace testing_support;

namespace {

ContactRecord everyField(const QString& text)
{
    ContactRecord r;
    int i = 0;
    for (QString* field : textFieldsOf(r))
        *field = text + QString::number(++i);
    return r;
}

// What the file gives back for record: the memory log must hold the same,
// or a change that no longer reads the file would show something else.
ContactRecord readBackFromFile(const ContactRecord& record)
{
    const LogReadResult read = parseLogFile(formatContactLine(record));
    return read.ok() && read.records.size() == 1 ? read.records[0] : ContactRecord{};
}

}  // namespace

TEST(ContactLogMemory, RecordsReadBackAsTheFileHoldsThem)
{
    struct Case {
        const char* name;
        ContactRecord record;
        ContactRecord held;
    };
    ContactRecord empty;
    ContactRecord spread = everyField(QStringLiteral("v,"));  // a comma inside a value
    spread.LogSpareNumber = -12.5;
    ContactRecord longest = everyField(QString(253, u'L'));  // up to 255 characters: one-byte lengths still
    ContactRecord longTexts = longest;
    longTexts.LogSPC = QString(256, u'S');
    longTexts.LogFrequency = QString(20000, u'F');
    longTexts.LogSpareNumber = 1e300;
    ContactRecord odd = logtest::contact(QStringLiteral("K6\"AA"), QStringLiteral("1\t2"));
    odd.LogCountyRcvd = QStringLiteral("San Jos\u00e9 \u20ac");  // Latin-1 kept, the euro is no Latin-1
    odd.LogSpareNumber = std::numeric_limits<double>::infinity();
    ContactRecord oddHeld = odd;
    oddHeld.LogCall = QStringLiteral("K6AA");
    oddHeld.LogSerialRcvd = QStringLiteral("12");
    oddHeld.LogCountyRcvd = QStringLiteral("San Jos\u00e9 ?");
    oddHeld.LogSpareNumber = 0;
    ContactRecord minusZero;
    minusZero.LogSpareNumber = -0.0;
    const Case cases[] = {
        {"every field empty", empty, empty},
        {"every field its own", spread, spread},
        {"texts of 255 characters", longest, longest},
        {"longer texts and a large number", longTexts, longTexts},
        {"a quote, a control character, no Latin-1", odd, oddHeld},
        {"minus zero", minusZero, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactLog log;
        ASSERT_TRUE(log.add(logtest::contact("W1AW", "9")));
        ASSERT_TRUE(log.add(c.record));
        ASSERT_TRUE(log.add(logtest::contact("N6XX", "8")));
        const ContactRecord held = log.record(2).toRecord();
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(held, readBackFromFile(c.record));
        EXPECT_EQ(log.record(2), ContactView(c.record));
        EXPECT_EQ(log.record(1).LogCall(), "W1AW");
        EXPECT_EQ(log.record(3).LogCall(), "N6XX");
    }
}

TEST(ContactLogMemory, ChangesKeepEveryOtherRecordInItsPlace)
{
    ContactLog log = logtest::logOf({logtest::contact("K1AA", "1"), logtest::contact("K2AA", "2"),
                                     logtest::contact("K3AA", "3")});
    ContactRecord edited = log.record(2).toRecord();
    edited.LogCountyRcvd = QStringLiteral("AMADOR");
    log.replace(2, edited);
    log.insert(1, logtest::contact("K0AA", "0"));
    log.remove(3);
    log.insert(4, logtest::contact("K4AA", "4"));
    log.replace(9, edited);  // no record 9: nothing changes
    log.remove(0);
    QStringList calls;
    for (const ContactView r : log.records())
        calls << QString(r.LogCall()) + u'/' + r.LogCountyRcvd();
    EXPECT_EQ(calls, QStringList({"K0AA/ALAMEDA", "K1AA/ALAMEDA", "K3AA/ALAMEDA", "K4AA/ALAMEDA"}));

    // Edited over and over, a record leaves no growing trail behind it.
    for (int i = 0; i < 5000; ++i) {
        edited.LogSerialRcvd = QString::number(i);
        log.replace(2, edited);
    }
    EXPECT_EQ(log.record(2).LogSerialRcvd(), "4999");
    EXPECT_EQ(log.record(3).LogCall(), "K3AA");
    EXPECT_LT(log.bytesHeld(), 1000U);

    // A record of the store put in again while the store grows under it.
    ContactStore store;
    store.append(logtest::contact("K6AA", "1"));
    for (int i = 0; i < 200; ++i)
        store.insert(0, store.view(store.count() - 1));
    EXPECT_EQ(store.count(), 201);
    EXPECT_EQ(store.view(0), store.view(200));
    EXPECT_EQ(store.view(100).LogCall(), "K6AA");
}

TEST(ContactLogMemory, AFullLogIsHeldOnceInAboutAMegabyte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QByteArray bytes;
    for (int i = 0; i < ContactLog::MaxContacts; ++i) {
        ContactRecord r = logtest::contact(QStringLiteral("K%1AB").arg(i), QString::number(i % 700), "CW", "20",
                                           QStringLiteral("SAN BERNARDINO"));
        r.LogSerialSent = QString::number(i + 1);
        r.LogFrequency = QStringLiteral("14025.000");
        bytes += formatContactLine(r);
    }
    writeBytes(path, bytes);
    bytes.clear();

    ContactLog log;
    const std::size_t before = heapInUse();
    for (int load = 0; load < 3; ++load)
        ASSERT_EQ(loadLog(log, path), LogReadError::None);
    const std::size_t held = heapInUse() - before;
    EXPECT_EQ(log.contactCount(), ContactLog::MaxContacts);
    EXPECT_EQ(log.record(ContactLog::MaxContacts).LogCall(), "K10999AB");
    // About 70 bytes a contact; a reload leaves no second copy behind.
    EXPECT_LT(held, 1200U * 1024U) << held;
}
