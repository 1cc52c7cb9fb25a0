// A rig that the opening of its port locks (the Yaesu types of the binary
// command set: five 00 bytes lock the front panel, 00 00 00 00 80 release
// it) is released whenever its polling stops, before the port closes, once
// for each lock; a rig that was not locked never gets the closing bytes.
// Every locking rig type against every way polling stops, the rig on a pty
// noting each lock and release it hears.

#include "rig_fixture.h"
#include "support/pty_peer.h"
#include "yaesu_rig_emulator.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using testing_support::RigFixture;
using testing_support::waitUntil;
using testing_support::YaesuRigEmulator;

namespace {

const QByteArray Lock = QByteArray::fromHex("0000000000");
const QByteArray Release = QByteArray::fromHex("0000000080");

/// A way the operator or the program stops the polling of the rig that
/// RigFixture::connect set up. Done stops it only to open the port afresh
/// and poll again.
struct WayPollingStops {
    const char* name;
    std::function<void(RigFixture&)> take;
    bool pollsAgain = false;
};

/// Clicks the option, which must not be the selected one, as the operator
/// does.
void clickOption(QRadioButton* option)
{
    ASSERT_FALSE(option->isChecked()) << option->objectName().toStdString();
    option->click();
}

const std::vector<WayPollingStops>& waysPollingStops()
{
    static const std::vector<WayPollingStops> ways{
        {"End Test", [](RigFixture& f) { f.window().endTestButton->click(); }},
        {"a baud option", [](RigFixture& f) { clickOption(f.window().optBaud96); }},
        {"a comm port option", [](RigFixture& f) { clickOption(f.window().optComm[4]); }},
        {"a focus on a query box",
         [](RigFixture& f) {
             radio::RigInterfaceWindow& w = f.window();
             QApplication::setActiveWindow(&w);
             w.rigList->setFocus();
             w.txtFreq->setFocus();
         }},
        {"a rig choice", [](RigFixture& f) { f.chooseRig(QStringLiteral("Kenwood")); }},
        {"Done", [](RigFixture& f) { f.window().cmdDone->click(); }, true},
        {"closing the main window", [](RigFixture& f) { f.radio->unloadRigWindow(); }},
        {"File > Exit or an end signal", [](RigFixture& f) { f.radio->release(); }},
    };
    return ways;
}

/// The locks and releases among the commands the rig heard, in order: "L"
/// and "R".
QString locksAndReleases(const QList<QByteArray>& commands)
{
    QString seen;
    for (const QByteArray& c : commands) {
        if (c == Lock)
            seen += QLatin1Char('L');
        else if (c == Release)
            seen += QLatin1Char('R');
    }
    return seen;
}

/// Each lock released once before the next, the last one too, and the
/// release the last thing the rig heard.
void expectEachLockReleasedOnce(const QList<QByteArray>& commands)
{
    const QString seen = locksAndReleases(commands);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen, QStringLiteral("LR").repeated(seen.size() / 2)) << seen.toStdString();
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.last(), Release);
}

}  // namespace

namespace {

struct LockingRig {
    const char* rigType;
    YaesuRigEmulator::Kind kind;
};

void PrintTo(const LockingRig& r, std::ostream* os) { *os << r.rigType; }

using Kind = YaesuRigEmulator::Kind;
const LockingRig LockingRigs[] = {{"Yaesu", Kind::Yaesu},    {"Yaesu 757 GX II", Kind::Ft757},
                                  {"Yaesu 890", Kind::Ft890}, {"Yaesu 920", Kind::Ft920},
                                  {"Yaesu 990", Kind::Ft990}, {"Yaesu 1000 D", Kind::Ft990},
                                  {"Yaesu 1000", Kind::Ft1000}};

class LockedRig : public testing::TestWithParam<LockingRig> {};

}  // namespace

TEST_P(LockedRig, EveryWayPollingStopsReleasesItOncePerLock)
{
    const LockingRig& r = GetParam();
    for (const WayPollingStops& way : waysPollingStops()) {
        SCOPED_TRACE(way.name);
        RigFixture f;
        YaesuRigEmulator rig(r.kind);
        f.connect(rig, r.rigType);
        ASSERT_TRUE(waitUntil([&] { return rig.polls() >= 1; }, 3000));
        ASSERT_EQ(rig.commands().value(0), Lock);

        way.take(f);
        if (way.pollsAgain) {
            // The port opened afresh locks the rig again, and polling goes
            // on until the program ends.
            ASSERT_TRUE(waitUntil([&] { return rig.commands().count(Lock) == 2; }, 3000));
            const int polls = rig.polls();
            ASSERT_TRUE(waitUntil([&] { return rig.polls() > polls; }, 3000));
            f.radio->unloadRigWindow();
        } else {
            EXPECT_FALSE(f.radio->session().pollingRunning());
        }
        ASSERT_TRUE(waitUntil([&] { return locksAndReleases(rig.commands()).endsWith('R'); }, 2000))
            << locksAndReleases(rig.commands()).toStdString();

        // Whatever else stops it afterwards sends nothing more.
        f.radio->unloadRigWindow();
        f.radio->release();
        QTest::qWait(100);
        expectEachLockReleasedOnce(rig.commands());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRigTypeItsPortLocks, LockedRig, testing::ValuesIn(LockingRigs),
                         [](const testing::TestParamInfo<LockingRig>& info) {
                             QString name = QString::fromLatin1(info.param.rigType);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

TEST(RigLockRelease, ARigThatWasNotLockedNeverGetsTheClosingBytes)
{
    // "Yaesu FTdx9000" speaks the text command set and is not locked; the
    // Orion is greeted when its port opens, which locks nothing.
    struct Unlocked {
        const char* rigType;
        QByteArray opening;
    };
    const Unlocked rigs[] = {{"Yaesu FTdx9000", ""}, {"Ten Tec Orion", "X\r"}};
    for (const Unlocked& r : rigs) {
        for (const WayPollingStops& way : waysPollingStops()) {
            if (way.pollsAgain)
                continue;
            SCOPED_TRACE(testing::Message() << r.rigType << ", " << way.name);
            RigFixture f;
            testing_support::PtyEmulator rig;  // a rig that does not answer
            f.connect(rig, r.rigType);
            ASSERT_TRUE(rig.waitForReceivedCount(2, 2000));
            EXPECT_TRUE(rig.received().startsWith(r.opening));
            way.take(f);
            f.radio->unloadRigWindow();
            QTest::qWait(100);
            EXPECT_FALSE(rig.received().contains(Release)) << rig.received().toHex().toStdString();
        }
    }
}
