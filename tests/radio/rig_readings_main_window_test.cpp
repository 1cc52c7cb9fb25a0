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
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

/// The contact just logged, as the log holds it.
struct Logged {
    QString frequency, band, mode;
};

/// A station outside the party state on 20 m CW, a rig emulator of the
/// test's on a pty at port RigPort, and the program as the operator has it
/// once the rig is connected: the main window open, the rig chosen in the
/// rig interface and polled at the fastest rate, what the main window takes
/// watched. Members are destroyed watch, station, rig, folder, so the rig
/// answers for as long as the program polls it.
class RigReadingsInTheMainWindow : public testing::Test {
public:
    RigReadingsInTheMainWindow() { testing_support::setUpStation(fx); }

    /// The rig emulator of the test, owned by the fixture.
    template <class Rig, class Kind>
    Rig& makeRig(Kind kind)
    {
        auto rig = std::make_shared<Rig>(kind);
        EXPECT_TRUE(rig->isOk());
        m_rig = rig;
        return *rig;
    }
    /// The port table points at the rig, the main window opens, and the
    /// rig interface gets the rig type (Test, then Done), unless the test
    /// sets the rig interface up itself (chooseRig false).
    template <class Rig>
    radio::RigInterfaceWindow* connect(const Rig& rig, const char* rigType, bool chooseRig = true)
    {
        testing_support::pointSerialPortAt(RigPort, rig.devicePath());
        station.emplace(fx);
        watchMainWindow();
        return chooseRig ? &station->connectRig(rigType, RigPort) : nullptr;
    }
    /// Watches the main window afresh from now on.
    void watchMainWindow()
    {
        watch.reset();
        watch.emplace(fx);
    }
    [[nodiscard]] std::string shown() const
    {
        return (watch->bands.join(",") + " | " + watch->modes.join(",") + " | " + watch->frequencies.join(","))
            .toStdString();
    }
    [[nodiscard]] Logged lastContact() const
    {
        const auto& contacts = fx.state.log.contacts;
        const auto& record = contacts.record(contacts.contactCount());
        return {QString(record.LogFrequency()), QString(record.LogBand()), QString(record.LogMode())};
    }
    /// Lets the polls run until what is asked holds (at most timeoutMs).
    static bool soon(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return waitUntil(condition, timeoutMs);
    }

    ProgramFolderFixture fx;

private:
    std::shared_ptr<void> m_rig;

public:
    std::optional<Station> station;
    std::optional<MainWindowWatch> watch;
};

// --- Each contact is logged with the frequency and band the dial was on ---

/// One position of the dial: the frequency the main window shows and logs,
/// and its band.
struct Dial {
    qint64 hz;
    const char* frequency;
    const char* band;
};

/// A rig connected for the readings table: how its dial is turned, and
/// what has to have happened before the first contact is logged.
struct ConnectedRig {
    std::function<void(qint64 hz)> turnDial;
    std::function<bool()> readyToLog = [] { return true; };
};

struct LoggedReadings {
    const char* name;
    /// Makes the rig, on the first dial's frequency, and connects it.
    std::function<ConnectedRig(RigReadingsInTheMainWindow&)> connect;
    std::vector<Dial> dials;
    /// What the main window took, in its order; empty: not looked at.
    QStringList bandsTaken = {};
    QStringList modesTaken = {};
    /// The main window's mode once the first reading is in; empty: not looked at.
    const char* modeAtFirstReading = "";
    /// The rig interface's frequency caption at the end; empty: not looked at.
    const char* rigInterfaceCaption = "";
};

void PrintTo(const LoggedReadings& c, std::ostream* os) { *os << c.name; }

class ReadingsLogged : public RigReadingsInTheMainWindow, public testing::WithParamInterface<LoggedReadings> {};

template <class Rig>
ConnectedRig dialOf(Rig& rig)
{
    return {[&rig](qint64 hz) { rig.turnDial(hz); }};
}

const LoggedReadings LoggedReadingsCases[] = {
    // An FT-991 (or FT-710, FTDX101) on the FTdx9000 rig type: its "FA"
    // answer carries nine digits, and the rig interface shows them all.
    {"NineDigitsOfAnFt991",
     [](RigReadingsInTheMainWindow& f) {
         auto& rig = f.makeRig<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::FT991);
         rig.turnDial(14'074'000);
         f.connect(rig, "Yaesu FTdx9000");
         return dialOf(rig);
     },
     {{14'074'000, "14.074", "20"}, {21'030'500, "21.031", "15"}},
     {"20", "15"},
     {"CW"},
     "",
     "21.03050"},
    // The Orion writes a frequency below 10 MHz in its eight places with a
    // blank in front: "@AF 7250000".
    {"AnOrionBelowTenMegahertz",
     [](RigReadingsInTheMainWindow& f) {
         auto& rig = f.makeRig<TenTecRigEmulator>(TenTecRigEmulator::Kind::Orion);
         rig.turnDial(21'030'000);
         f.connect(rig, "Ten Tec Orion");
         return dialOf(rig);
     },
     {{21'030'000, "21.030", "15"}, {7'250'000, "7.250", "40"}, {14'074'000, "14.074", "20"},
      {1'830'000, "1.830", "160"}},
     {"20", "15", "40", "20", "160"}},
    // The operator sets "IF;" as the frequency query of a Kenwood: the
    // frequency comes in the status, the status's other fields after it.
    {"AKenwoodAskedForItsStatus",
     [](RigReadingsInTheMainWindow& f) {
         auto& rig = f.makeRig<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::Kenwood);
         rig.turnDial(7'250'000);
         rig.switchMode('2');
         f.connect(rig, "Kenwood", false);
         Station& station = *f.station;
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
         ConnectedRig connected = dialOf(rig);
         connected.readyToLog = [&rig] { return rig.commands().contains("IF;"); };
         return connected;
     },
     {{7'250'000, "7.250", "40"}, {21'030'000, "21.030", "15"}},
     {},
     {},
     "PH"},
    // A second program at E1 polls another rig (address 88, on 7.150) on
    // the same CI-V bus; the program's own rig sits on 14.025, and many
    // frames of the other's go by before the contact is logged.
    {"FramesForAnotherControllerOnASharedBusAreNotRead",
     [](RigReadingsInTheMainWindow& f) {
         auto& rig = f.makeRig<IcomRigEmulator>(IcomRigEmulator::Kind::Icom);
         rig.shareBusWith(char(0x88), 7'150'000);
         f.connect(rig, "Icom");
         ConnectedRig connected = dialOf(rig);
         connected.readyToLog = [&rig] { return rig.frames().size() >= 20; };
         return connected;
     },
     {{14'025'000, "14.025", "20"}},
     {"20"}},
};

}  // namespace

TEST_P(ReadingsLogged, EachContactIsLoggedWithTheFrequencyAndBandTheDialWasOn)
{
    const LoggedReadings& c = GetParam();
    const ConnectedRig rig = c.connect(*this);
    int contacts = 0;
    for (const Dial& d : c.dials) {
        SCOPED_TRACE(d.frequency);
        rig.turnDial(d.hz);
        ASSERT_TRUE(soon([&] { return fx.state.log.RigFrequencyText == d.frequency; })) << shown();
        ASSERT_TRUE(soon([&] { return fx.state.prefs.CurrentBand == d.band; })) << shown();
        if (contacts == 0) {
            ASSERT_TRUE(soon(rig.readyToLog, 10000));
            if (*c.modeAtFirstReading) {
                ASSERT_TRUE(soon([&] { return fx.state.prefs.CurrentMode == c.modeAtFirstReading; })) << shown();
            }
        }
        station->logContact(QStringLiteral("K6A") + QChar(char16_t(u'A' + contacts)), QString::number(12 + contacts),
                            QStringLiteral("Alameda"));
        ASSERT_EQ(fx.state.log.contacts.contactCount(), ++contacts);
        EXPECT_EQ(lastContact().frequency, d.frequency);
        EXPECT_EQ(lastContact().band, d.band);
    }
    if (*c.rigInterfaceCaption) {
        // The rig interface shows the whole frequency.
        station->ctrl(Qt::Key_R);
        radio::RigInterfaceWindow& w = *station->radio->loadedRigWindow();
        EXPECT_TRUE(soon([&] { return w.lblFreq->text() == c.rigInterfaceCaption; })) << w.lblFreq->text().toStdString();
    }
    if (!c.bandsTaken.isEmpty()) {
        EXPECT_EQ(watch->bands, c.bandsTaken) << shown();
    }
    if (!c.modesTaken.isEmpty()) {
        EXPECT_EQ(watch->modes, c.modesTaken) << shown();
    }
    // Never a frequency the dial was not on.
    for (const QString& f : watch->frequencies) {
        EXPECT_TRUE(std::any_of(c.dials.begin(), c.dials.end(), [&](const Dial& d) { return f == d.frequency; }))
            << shown();
    }
}

INSTANTIATE_TEST_SUITE_P(Rigs, ReadingsLogged, testing::ValuesIn(LoggedReadingsCases),
                         [](const testing::TestParamInfo<LoggedReadings>& info) { return info.param.name; });

// --- CW on the reverse sideband ---

namespace {

/// A rig of the Kenwood-style command set goes from USB to CW on the
/// reverse sideband (its mode 7).
struct ReverseCwRig {
    const char* name;
    const char* rigType;
    KenwoodRigEmulator::Kind kind;
};

const ReverseCwRig ReverseCwRigs[] = {
    {"KenwoodMd7", "Kenwood", KenwoodRigEmulator::Kind::Kenwood},
    {"Kenwood2Mode7InTheStatus", "Kenwood 2", KenwoodRigEmulator::Kind::Kenwood},
    {"YaesuFtdx9000Md07", "Yaesu FTdx9000", KenwoodRigEmulator::Kind::FTdx9000},
};

void PrintTo(const ReverseCwRig& c, std::ostream* os) { *os << c.rigType; }

class ReverseCw : public RigReadingsInTheMainWindow, public testing::WithParamInterface<ReverseCwRig> {};

}  // namespace

TEST_P(ReverseCw, CwOnTheReverseSidebandIsCw)
{
    const ReverseCwRig& c = GetParam();
    auto& rig = makeRig<KenwoodRigEmulator>(c.kind);
    rig.switchMode('2');  // USB
    connect(rig, c.rigType);
    ASSERT_TRUE(soon([&] { return fx.state.prefs.CurrentMode == "PH"; }));
    watchMainWindow();
    rig.switchMode('7');
    ASSERT_TRUE(soon([&] { return fx.state.prefs.CurrentMode == "CW"; })) << shown();
    const qsizetype before = rig.commands().size();
    ASSERT_TRUE(soon([&] { return rig.commands().size() >= before + 8; }));
    watch->note();
    EXPECT_EQ(watch->modes, (QStringList{"PH", "CW"}));
    station->logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.contactCount(), 1);
    EXPECT_EQ(lastContact().mode, "CW");
}

INSTANTIATE_TEST_SUITE_P(KenwoodStyleRigs, ReverseCw, testing::ValuesIn(ReverseCwRigs),
                         [](const testing::TestParamInfo<ReverseCwRig>& info) { return info.param.name; });

// --- Tuning ---

TEST_F(RigReadingsInTheMainWindow, ANineDigitRigIsTunedToTheFrequencyAskedFor)
{
    // The FT-991 refuses a frequency of eight digits ("?;") and stays where
    // it is: a spot click or the tune window must reach it with nine.
    auto& rig = makeRig<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::FT991);
    rig.turnDial(14'074'000);
    rig.switchMode('2');
    connect(rig, "Yaesu FTdx9000");
    ASSERT_TRUE(soon([&] { return fx.state.log.RigFrequencyText == "14.074"; }));

    float mhz = 7.025f;
    station->radio->changeFrequency(mhz);
    // The mode goes again after the frequency: the tune is over once the
    // last "MD03;" has gone out, and nothing follows it.
    const QList<QByteArray> tune{"MD03;", "FA007025000;", "MD03;"};
    EXPECT_TRUE(soon([&] { return rig.setCommands() == tune; })) << rig.setCommands().join(' ').toStdString();
    EXPECT_FALSE(waitUntil([&] { return rig.setCommands().size() > tune.size(); }, 300))
        << rig.setCommands().join(' ').toStdString();
    EXPECT_TRUE(soon([&] { return rig.vfoA() == 7'025'000; })) << rig.vfoA();
    EXPECT_TRUE(soon([&] { return rig.mode() == '3'; })) << rig.mode();
    EXPECT_TRUE(soon([&] { return fx.state.log.RigFrequencyText == "7.025"; }))
        << fx.state.log.RigFrequencyText.toStdString();
    EXPECT_TRUE(soon([&] { return fx.state.prefs.CurrentBand == "40"; })) << fx.state.prefs.CurrentBand.toStdString();
    EXPECT_TRUE(soon([&] { return fx.state.prefs.CurrentMode == "CW"; })) << fx.state.prefs.CurrentMode.toStdString();
}

TEST_F(RigReadingsInTheMainWindow, TheModeAskedForHoldsWhenTheRigRecallsABandsOwnMode)
{
    // A TS-890S: its 40 m memory holds LSB, and the mode it is in on 20 m
    // goes into the 20 m memory when it leaves the band.
    auto& rig = makeRig<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::Kenwood);
    rig.keepModePerBand({{40, '1'}});
    rig.turnDial(14'025'000);
    rig.switchMode('3');
    connect(rig, "Kenwood");
    ASSERT_TRUE(soon([&] { return fx.state.log.RigFrequencyText == "14.025"; }));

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
        station->radio->changeFrequency(mhz);
        const qint64 hz = std::lround(static_cast<double>(t.mhz) * 1e6);
        EXPECT_TRUE(soon([&] { return rig.vfoA() == hz; })) << rig.vfoA();
        EXPECT_TRUE(soon([&] { return rig.mode() == t.rigMode; })) << rig.mode();
        EXPECT_FALSE(waitUntil([&] { return rig.mode() != t.rigMode; }, 300)) << rig.mode();
        EXPECT_TRUE(soon([&] { return fx.state.prefs.CurrentBand == t.band; }));
        EXPECT_TRUE(soon([&] { return fx.state.prefs.CurrentMode == t.mode; }));
    }
    // The mode goes before the frequency, as the band plan's sideband
    // always has, and again after it when the band changed.
    const QList<QByteArray> tunes{"MD3;", "FA00007030000;", "MD3;", "MD2;", "FA00014260000;", "MD2;"};
    EXPECT_TRUE(soon([&] { return rig.setCommands() == tunes; })) << rig.setCommands().join(' ').toStdString();

    // Within the band the mode is set once, before the frequency.
    rig.clear();
    float mhz = 14.2f;
    station->radio->changeFrequency(mhz);
    ASSERT_TRUE(soon([&] { return rig.vfoA() == 14'200'000; }));
    EXPECT_FALSE(waitUntil([&] { return rig.setCommands().size() > 2; }, 300));
    EXPECT_EQ(rig.setCommands(), (QList<QByteArray>{"MD2;", "FA00014200000;"}));
}

// --- A stream far longer than the rig's block ---

TEST_F(RigReadingsInTheMainWindow, AStatusStreamLongerThanItsBlockNeverReachesTheMainWindow)
{
    // An FT-990 with ROM 1.2 answers every status request with all its
    // 1,492 bytes, memory channels on many bands among them, while it sits
    // on 14.074 in CW.
    auto& rig = makeRig<YaesuRigEmulator>(YaesuRigEmulator::Kind::Ft990);
    rig.turnDial(14'074'000);
    rig.switchMode("CW");
    rig.sendAllData(true);
    radio::RigInterfaceWindow& w = *connect(rig, "Yaesu 990");
    station->ctrl(Qt::Key_R);  // the operator watches the rig interface
    // Two whole streams and the start of a third.
    ASSERT_TRUE(soon([&] { return rig.polls() >= 3; }, 20000));
    EXPECT_TRUE(soon([&] { return w.lblFreq->text() == "No Response"; })) << w.lblFreq->text().toStdString();
    EXPECT_TRUE(soon([&] { return w.lblMode->text() == "No Response"; })) << w.lblMode->text().toStdString();
    EXPECT_EQ(watch->bands, QStringList{"20"}) << shown();
    EXPECT_EQ(watch->modes, QStringList{"CW"}) << shown();
    EXPECT_TRUE(watch->frequencies.isEmpty()) << shown();
    EXPECT_TRUE(w.session().pollingRunning());

    // The rig answers with its status block alone again: it is read.
    rig.sendAllData(false);
    ASSERT_TRUE(soon([&] { return fx.state.log.RigFrequencyText == "14.074"; }, 15000)) << shown();
    EXPECT_TRUE(soon([&] { return w.lblFreq->text() == "14.07400"; }));
    station->logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.contactCount(), 1);
    EXPECT_EQ(lastContact().frequency, "14.074");
    EXPECT_EQ(watch->bands, QStringList{"20"}) << shown();
    EXPECT_EQ(watch->modes, QStringList{"CW"}) << shown();
}
