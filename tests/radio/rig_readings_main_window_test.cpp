// Rigs whose answers are easy to misread, polled on ptys through the rig
// interface into the main window as the operator runs them: a frequency
// field of nine digits, a status stream far longer than the block the rig
// type reads, CW on the reverse sideband, a rig that recalls a band's own
// mode when a frequency on another band is set, and a CI-V bus shared with
// another controller. What counts is what the operator sees and logs.

#include "icom_rig_emulator.h"
#include "kenwood_rig_emulator.h"
#include "log/contact_log.h"
#include "main_window_station.h"
#include "rig_fixture.h"
#include "tentec_rig_emulator.h"
#include "yaesu_rig_emulator.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

using testing_support::IcomRigEmulator;
using testing_support::KenwoodRigEmulator;
using testing_support::ProgramFolderFixture;
using testing_support::Station;
using testing_support::TenTecRigEmulator;
using testing_support::waitUntil;
using testing_support::YaesuRigEmulator;

namespace {

constexpr int RigPort = 3;

/// Notes every band and mode the main window takes, and every frequency
/// the next contact would be logged with, each once in a row.
class MainWindowWatch {
public:
    explicit MainWindowWatch(ProgramFolderFixture& fx) : m_fx(fx)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
        m_timer.start(5);
        note();
    }
    void note()
    {
        const auto add = [](QStringList& seen, const QString& now) {
            if (seen.isEmpty() || seen.last() != now)
                seen << now;
        };
        add(bands, m_fx.state.prefs.CurrentBand);
        add(modes, m_fx.state.prefs.CurrentMode);
        if (!m_fx.state.log.RigFrequencyText.isEmpty())
            add(frequencies, m_fx.state.log.RigFrequencyText);
    }
    QStringList bands, modes, frequencies;

private:
    ProgramFolderFixture& m_fx;
    QTimer m_timer;
};

std::string shown(const MainWindowWatch& watch)
{
    return (watch.bands.join(",") + " | " + watch.modes.join(",") + " | " + watch.frequencies.join(","))
        .toStdString();
}

/// The contact just logged, as the log holds it.
struct Logged {
    QString frequency, band, mode;
};

Logged lastContact(ProgramFolderFixture& fx)
{
    const auto& contacts = fx.state.log.contacts;
    const auto& record = contacts.record(contacts.ContactCount());
    return {QString(record.LogFrequency()), QString(record.LogBand()), QString(record.LogMode())};
}

}  // namespace

TEST(RigReadingsInTheMainWindow, ANineDigitFrequencyIsReadShownAndLogged)
{
    // An FT-991 (or FT-710, FTDX101) on the FTdx9000 rig type: its "FA"
    // answer carries nine digits.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::FT991);
    ASSERT_TRUE(rig.isOk());
    rig.turnDial(14'074'000);
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    MainWindowWatch watch(fx);
    radio::RigInterfaceWindow& w = station.connectRig("Yaesu FTdx9000", RigPort);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.074"; }, 5000)) << shown(watch);
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 1);
    EXPECT_EQ(lastContact(fx).frequency, "14.074");
    EXPECT_EQ(lastContact(fx).band, "20");

    rig.turnDial(21'030'500);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "15"; }, 5000)) << shown(watch);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "21.031"; }, 5000)) << shown(watch);
    station.logContact("K6ABC", "13", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 2);
    EXPECT_EQ(lastContact(fx).frequency, "21.031");
    EXPECT_EQ(lastContact(fx).band, "15");

    // The rig interface shows the whole frequency.
    station.ctrl(Qt::Key_R);
    EXPECT_TRUE(waitUntil([&] { return w.lblFreq->text() == "21.03050"; }, 5000)) << w.lblFreq->text().toStdString();
    EXPECT_EQ(watch.bands, (QStringList{"20", "15"}));
    EXPECT_EQ(watch.modes, QStringList{"CW"});
    for (const QString& f : watch.frequencies)
        EXPECT_TRUE(f == "14.074" || f == "21.031") << shown(watch);
}

TEST(RigReadingsInTheMainWindow, ANineDigitRigIsTunedToTheFrequencyAskedFor)
{
    // The FT-991 refuses a frequency of eight digits ("?;") and stays where
    // it is: a spot click or the tune window must reach it with nine.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::FT991);
    ASSERT_TRUE(rig.isOk());
    rig.turnDial(14'074'000);
    rig.switchMode('2');
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    station.connectRig("Yaesu FTdx9000", RigPort);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.074"; }, 5000));

    float mhz = 7.025f;
    station.radio->ChangeFrequency(mhz);
    // The mode goes again after the frequency: the tune is over once the
    // last "MD03;" has gone out, and nothing follows it.
    const QList<QByteArray> tune{"MD03;", "FA007025000;", "MD03;"};
    EXPECT_TRUE(waitUntil([&] { return rig.setCommands() == tune; }, 5000)) << rig.setCommands().join(' ').toStdString();
    EXPECT_FALSE(waitUntil([&] { return rig.setCommands().size() > tune.size(); }, 300))
        << rig.setCommands().join(' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return rig.vfoA() == 7'025'000; }, 5000)) << rig.vfoA();
    EXPECT_TRUE(waitUntil([&] { return rig.mode() == '3'; }, 5000)) << rig.mode();
    EXPECT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "7.025"; }, 5000))
        << fx.state.log.RigFrequencyText.toStdString();
    EXPECT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "40"; }, 5000))
        << fx.state.prefs.CurrentBand.toStdString();
    EXPECT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "CW"; }, 5000))
        << fx.state.prefs.CurrentMode.toStdString();
}

TEST(RigReadingsInTheMainWindow, AStatusStreamLongerThanItsBlockNeverReachesTheMainWindow)
{
    // An FT-990 with ROM 1.2 answers every status request with all its
    // 1,492 bytes, memory channels on many bands among them, while it sits
    // on 14.074 in CW.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    YaesuRigEmulator rig(YaesuRigEmulator::Kind::Ft990);
    ASSERT_TRUE(rig.isOk());
    rig.turnDial(14'074'000);
    rig.switchMode("CW");
    rig.sendAllData(true);
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    MainWindowWatch watch(fx);
    radio::RigInterfaceWindow& w = station.connectRig("Yaesu 990", RigPort);
    station.ctrl(Qt::Key_R);  // the operator watches the rig interface
    // Two whole streams and the start of a third.
    ASSERT_TRUE(waitUntil([&] { return rig.polls() >= 3; }, 20000));
    EXPECT_TRUE(waitUntil([&] { return w.lblFreq->text() == "No Response"; }, 5000)) << w.lblFreq->text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return w.lblMode->text() == "No Response"; }, 5000)) << w.lblMode->text().toStdString();
    EXPECT_EQ(watch.bands, QStringList{"20"}) << shown(watch);
    EXPECT_EQ(watch.modes, QStringList{"CW"}) << shown(watch);
    EXPECT_TRUE(watch.frequencies.isEmpty()) << shown(watch);
    EXPECT_TRUE(w.session().pollingRunning());

    // The rig answers with its status block alone again: it is read.
    rig.sendAllData(false);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.074"; }, 15000)) << shown(watch);
    EXPECT_TRUE(waitUntil([&] { return w.lblFreq->text() == "14.07400"; }, 5000));
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 1);
    EXPECT_EQ(lastContact(fx).frequency, "14.074");
    EXPECT_EQ(watch.bands, QStringList{"20"}) << shown(watch);
    EXPECT_EQ(watch.modes, QStringList{"CW"}) << shown(watch);
}

namespace {

/// A rig of the Kenwood-style command set goes from USB to CW on the
/// reverse sideband (its mode 7): the main window goes from phone to CW.
void expectReverseCwIsCw(const char* rigType, KenwoodRigEmulator::Kind kind)
{
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(kind);
    ASSERT_TRUE(rig.isOk());
    rig.switchMode('2');  // USB
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    station.connectRig(rigType, RigPort);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "PH"; }, 5000));
    MainWindowWatch watch(fx);
    rig.switchMode('7');
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "CW"; }, 5000)) << shown(watch);
    const qsizetype before = rig.commands().size();
    ASSERT_TRUE(waitUntil([&] { return rig.commands().size() >= before + 8; }, 5000));
    watch.note();
    EXPECT_EQ(watch.modes, (QStringList{"PH", "CW"}));
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 1);
    EXPECT_EQ(lastContact(fx).mode, "CW");
}

}  // namespace

TEST(RigReadingsInTheMainWindow, CwOnTheReverseSidebandIsCw)
{
    {
        SCOPED_TRACE("Kenwood, MD7;");
        expectReverseCwIsCw("Kenwood", KenwoodRigEmulator::Kind::Kenwood);
    }
    {
        SCOPED_TRACE("Kenwood 2, mode 7 in the status");
        expectReverseCwIsCw("Kenwood 2", KenwoodRigEmulator::Kind::Kenwood);
    }
    {
        SCOPED_TRACE("Yaesu FTdx9000, MD07;");
        expectReverseCwIsCw("Yaesu FTdx9000", KenwoodRigEmulator::Kind::FTdx9000);
    }
}

TEST(RigReadingsInTheMainWindow, TheModeAskedForHoldsWhenTheRigRecallsABandsOwnMode)
{
    // A TS-890S: its 40 m memory holds LSB, and the mode it is in on 20 m
    // goes into the 20 m memory when it leaves the band.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(rig.isOk());
    rig.keepModePerBand({{40, '1'}});
    rig.turnDial(14'025'000);
    rig.switchMode('3');
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    station.connectRig("Kenwood", RigPort);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.025"; }, 5000));

    // A spot on 7.030 (CW in the band plan), then one on 14.260 (phone):
    // each tune ends in the mode it asked for, and the main window follows.
    struct Tune {
        float mhz;
        char rigMode;
        const char* band;
        const char* mode;
    };
    for (const Tune& t : {Tune{7.03f, '3', "40", "CW"}, Tune{14.26f, '2', "20", "PH"}}) {
        SCOPED_TRACE(t.mhz);
        float mhz = t.mhz;
        station.radio->ChangeFrequency(mhz);
        const qint64 hz = std::lround(static_cast<double>(t.mhz) * 1e6);
        EXPECT_TRUE(waitUntil([&] { return rig.vfoA() == hz; }, 5000)) << rig.vfoA();
        EXPECT_TRUE(waitUntil([&] { return rig.mode() == t.rigMode; }, 5000)) << rig.mode();
        EXPECT_FALSE(waitUntil([&] { return rig.mode() != t.rigMode; }, 300)) << rig.mode();
        EXPECT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == t.band; }, 5000));
        EXPECT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == t.mode; }, 5000));
    }
    // The mode goes before the frequency, as the band plan's sideband
    // always has, and again after it when the band changed.
    const QList<QByteArray> tunes{"MD3;", "FA00007030000;", "MD3;", "MD2;", "FA00014260000;", "MD2;"};
    EXPECT_TRUE(waitUntil([&] { return rig.setCommands() == tunes; }, 5000))
        << rig.setCommands().join(' ').toStdString();

    // Within the band the mode is set once, before the frequency.
    rig.clear();
    float mhz = 14.2f;
    station.radio->ChangeFrequency(mhz);
    ASSERT_TRUE(waitUntil([&] { return rig.vfoA() == 14'200'000; }, 5000));
    EXPECT_FALSE(waitUntil([&] { return rig.setCommands().size() > 2; }, 300));
    EXPECT_EQ(rig.setCommands(), (QList<QByteArray>{"MD2;", "FA00014200000;"}));
}

TEST(RigReadingsInTheMainWindow, FramesForAnotherControllerOnASharedBusAreNotRead)
{
    // A second program at E1 polls another rig (address 88, on 7.150) on
    // the same CI-V bus; the program's own rig sits on 14.025.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    IcomRigEmulator rig(IcomRigEmulator::Kind::Icom);
    ASSERT_TRUE(rig.isOk());
    rig.shareBusWith(char(0x88), 7'150'000);
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    MainWindowWatch watch(fx);
    station.connectRig("Icom", RigPort);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.025"; }, 5000)) << shown(watch);
    ASSERT_TRUE(waitUntil([&] { return rig.frames().size() >= 20; }, 6000));
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 1);
    EXPECT_EQ(lastContact(fx).frequency, "14.025");
    EXPECT_EQ(watch.bands, QStringList{"20"}) << shown(watch);
    EXPECT_EQ(watch.frequencies, QStringList{"14.025"}) << shown(watch);
}

TEST(RigReadingsInTheMainWindow, AnOrionBelowTenMegahertzIsLoggedWhereItIs)
{
    // The Orion writes a frequency below 10 MHz in its eight places with a
    // blank in front: "@AF 7250000".
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    TenTecRigEmulator rig(TenTecRigEmulator::Kind::Orion);
    ASSERT_TRUE(rig.isOk());
    rig.turnDial(21'030'000);
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    MainWindowWatch watch(fx);
    station.connectRig("Ten Tec Orion", RigPort);
    struct Dial {
        qint64 hz;
        const char* frequency;
        const char* band;
    };
    const Dial dials[] = {{21'030'000, "21.030", "15"}, {7'250'000, "7.250", "40"},
                          {14'074'000, "14.074", "20"}, {1'830'000, "1.830", "160"}};
    const char* calls[] = {"K6AA", "K6AB", "K6AC", "K6AD"};
    for (int i = 0; i < 4; ++i) {
        const Dial& d = dials[i];
        SCOPED_TRACE(d.frequency);
        rig.turnDial(d.hz);
        ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == d.frequency; }, 5000))
            << shown(watch);
        ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == d.band; }, 5000)) << shown(watch);
        station.logContact(calls[i], "12", "Alameda");
        ASSERT_EQ(fx.state.log.contacts.ContactCount(), i + 1);
        EXPECT_EQ(lastContact(fx).frequency, d.frequency);
        EXPECT_EQ(lastContact(fx).band, d.band);
    }
    EXPECT_EQ(watch.bands, (QStringList{"20", "15", "40", "20", "160"})) << shown(watch);
}

TEST(RigReadingsInTheMainWindow, AKenwoodAskedForItsStatusIsLoggedWhereItIs)
{
    // The operator sets "IF;" as the frequency query of a Kenwood: the
    // frequency comes in the status, the status's other fields after it.
    ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(rig.isOk());
    rig.turnDial(7'250'000);
    rig.switchMode('2');
    testing_support::pointSerialPortAt(RigPort, rig.devicePath());
    Station station(fx);
    MainWindowWatch watch(fx);
    station.ctrl(Qt::Key_R);
    radio::RigInterfaceWindow& w = *station.radio->loadedRigWindow();
    w.rigList->setCurrentItem(w.rigList->findItems(QStringLiteral("Kenwood"), Qt::MatchExactly).first());
    w.txtFreq->setFocus();
    w.txtFreq->selectAll();
    QTest::keyClicks(w.txtFreq, QStringLiteral("IF;"));
    w.optComm[RigPort - 1]->setChecked(true);
    w.optPollFast->setChecked(true);
    w.testButton->click();
    w.cmdDone->click();
    ASSERT_TRUE(waitUntil([&] { return rig.commands().contains("IF;"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "7.250"; }, 5000)) << shown(watch);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "40"; }, 5000)) << shown(watch);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentMode == "PH"; }, 5000)) << shown(watch);
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 1);
    EXPECT_EQ(lastContact(fx).frequency, "7.250");
    EXPECT_EQ(lastContact(fx).band, "40");

    rig.turnDial(21'030'000);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "21.030"; }, 5000)) << shown(watch);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "15"; }, 5000)) << shown(watch);
    station.logContact("K6ABC", "13", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.ContactCount(), 2);
    EXPECT_EQ(lastContact(fx).frequency, "21.030");
    EXPECT_EQ(lastContact(fx).band, "15");
}
