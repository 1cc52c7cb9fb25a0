// A tune that fails because the rig's adapter was pulled out (before the
// tune, or between its mode and frequency commands) says so with "Error
// Changing Frequency" and leaves polling running: once the adapter is back
// at its path, polling resumes, the band follows the rig again and contacts
// carry its frequency. Every command set that tunes over a serial port.
//
// The adapter is a link in the program folder to the pty of the rig
// emulator, as /dev/serial/by-id names a USB adapter: pulled out, the link
// and the pty go; plugged in again, a new pty appears at the same path.

#include "icom_rig_emulator.h"
#include "kenwood_rig_emulator.h"
#include "log/contact_log.h"
#include "main_window_station.h"
#include "radio/rig_models.h"
#include "radio/tune_window.h"
#include "rig_fixture.h"
#include "tentec_rig_emulator.h"
#include "yaesu_rig_emulator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using testing_support::IcomRigEmulator;
using testing_support::KenwoodRigEmulator;
using testing_support::RigFixture;
using testing_support::TenTecRigEmulator;
using testing_support::waitUntil;
using testing_support::YaesuRigEmulator;

namespace {

/// A rig emulator of any command set, as the adapter holds it.
struct PluggedRig {
    std::shared_ptr<void> emulator;
    QString device;
    std::function<void(qint64 hz)> turnDial;
};

template <class Rig, class Kind>
std::function<PluggedRig()> rigOf(Kind kind)
{
    return [kind] {
        auto rig = std::make_shared<Rig>(kind);
        EXPECT_TRUE(rig->isOk());
        Rig* r = rig.get();
        return PluggedRig{rig, rig->devicePath(), [r](qint64 hz) { r->turnDial(hz); }};
    };
}

/// The rig's USB adapter at a path of its own.
class Adapter {
public:
    explicit Adapter(QString path) : m_path(std::move(path)) {}
    ~Adapter() { QFile::remove(m_path); }

    /// The path the port table names, as RigFixture::connect takes a rig.
    [[nodiscard]] QString devicePath() const { return m_path; }
    [[nodiscard]] bool isOk() const { return !m_path.isEmpty(); }
    /// A rig plugged in, its dial on hz.
    void plugIn(const std::function<PluggedRig()>& make, qint64 hz)
    {
        m_rig = make();
        m_rig.turnDial(hz);
        ASSERT_TRUE(QFile::link(m_rig.device, m_path));
    }
    /// Pulled out: the path and the device go.
    void pullOut()
    {
        ASSERT_TRUE(QFile::remove(m_path));
        m_rig = {};
    }

private:
    QString m_path;
    PluggedRig m_rig;
};

struct TuningRig {
    const char* rigType;
    std::function<PluggedRig()> make;
};

void PrintTo(const TuningRig& r, std::ostream* os) { *os << r.rigType; }

const TuningRig TuningRigs[] = {
    {"Kenwood", rigOf<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::Kenwood)},
    {"Elecraft", rigOf<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::Elecraft)},
    {"Yaesu FTdx9000", rigOf<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::FTdx9000)},
    {"Icom", rigOf<IcomRigEmulator>(IcomRigEmulator::Kind::Icom)},
    {"Ten Tec Omni VI", rigOf<IcomRigEmulator>(IcomRigEmulator::Kind::OmniVI)},
    {"Yaesu", rigOf<YaesuRigEmulator>(YaesuRigEmulator::Kind::Yaesu)},
    {"Yaesu 990", rigOf<YaesuRigEmulator>(YaesuRigEmulator::Kind::Ft990)},
    {"Ten Tec Orion", rigOf<TenTecRigEmulator>(TenTecRigEmulator::Kind::Orion)},
    {"Ten Tec Fnt Pnl", rigOf<TenTecRigEmulator>(TenTecRigEmulator::Kind::FrontPanel)},
};

class TuneWithThePortGone : public testing::TestWithParam<TuningRig> {
protected:
    /// The rig polled through its adapter on port 2, read once.
    void SetUp() override
    {
        adapter.plugIn(GetParam().make, 14'025'000);
        f.connect(adapter, GetParam().rigType);
        ASSERT_TRUE(f.handedOver("band:14.025"));
    }

    /// The tune said why it failed, polling runs on and the window says so;
    /// the adapter plugged in again with the dial on 21.300, the rig is
    /// followed again, and tuned.
    void expectFailureShownAndPollingResumed()
    {
        EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle("Error Changing Frequency"));
        EXPECT_TRUE(f.window().session().pollingRunning());
        EXPECT_TRUE(f.window().pollingLabel->isVisible());
        EXPECT_TRUE(f.window().endTestButton->isEnabled());

        f.target.calls.clear();
        adapter.plugIn(GetParam().make, 21'300'000);
        ASSERT_TRUE(f.handedOver("band:21.300", 5000)) << f.target.calls.join(" ").toStdString();
        EXPECT_TRUE(waitUntil([&] { return f.window().lblFreq->text() == "21.30000"; }, 2000));

        const std::size_t prompts = f.fx.fakes.prompt.shown().size();
        f.radio->changeFrequency(7.04f);
        EXPECT_TRUE(f.handedOver("band:7.040"));
        EXPECT_EQ(f.fx.fakes.prompt.shown().size(), prompts);
    }

    // Gone after the program: the rig answers as long as it polls.
    QTemporaryDir adapterFolder;
    Adapter adapter{adapterFolder.filePath(QStringLiteral("rig-adapter"))};
    RigFixture f;
};

}  // namespace

TEST_P(TuneWithThePortGone, PulledOutBeforeTheTune)
{
    adapter.pullOut();
    // Polling has found the device gone, and a try to open it again failed.
    ASSERT_TRUE(waitUntil([&] { return !f.window().session().rigPort().isOpen(); }, 4000));
    f.radio->changeFrequency(21.3f);
    expectFailureShownAndPollingResumed();
}

TEST_P(TuneWithThePortGone, PulledOutBetweenTheModeAndTheFrequencyCommands)
{
    // Pulled out in the pause before the set-frequency command, after the
    // sideband went (the rig types without a set-mode command send nothing
    // there).
    const radio::RigModel* model = radio::findRigModel(QString::fromLatin1(GetParam().rigType));
    ASSERT_NE(model, nullptr);
    f.waits->duringWaitAt = QStringLiteral("pause:%1").arg(model->setFrequencyPauseMs[0]);
    f.waits->duringWait = [&] { adapter.pullOut(); };
    f.radio->changeFrequency(21.3f);
    ASSERT_FALSE(f.waits->duringWait) << "never pulled out";
    EXPECT_FALSE(f.fx.fakes.prompt.anyShownWithTitle("Error Changing Mode"));
    expectFailureShownAndPollingResumed();
}

INSTANTIATE_TEST_SUITE_P(EveryCommandSetThatTunes, TuneWithThePortGone, testing::ValuesIn(TuningRigs),
                         [](const testing::TestParamInfo<TuningRig>& info) {
                             QString name = QString::fromLatin1(info.param.rigType);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

// The operator's road: a Kenwood polled from the main window, its adapter
// pulled out, a tune by Ctrl+G, the adapter back.
TEST(TuneWithThePortGoneInTheMainWindow, TheBandAndTheLoggedFrequencyFollowTheRigAgain)
{
    testing_support::ProgramFolderFixture fx;
    testing_support::setUpStation(fx);
    Adapter adapter(fx.path("rig-adapter"));
    const auto kenwood = rigOf<KenwoodRigEmulator>(KenwoodRigEmulator::Kind::Kenwood);
    adapter.plugIn(kenwood, 14'025'000);
    testing_support::pointSerialPortAt(3, adapter.devicePath());
    testing_support::Station station(fx);
    radio::RigInterfaceWindow& w = station.connectRig("Kenwood", 3);
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "14.025"; }, 5000));

    adapter.pullOut();
    ASSERT_TRUE(waitUntil([&] { return !w.session().rigPort().isOpen(); }, 4000));
    station.onModal = [&](QDialog& d) {
        auto* tune = dynamic_cast<radio::TuneWindow*>(&d);
        ASSERT_NE(tune, nullptr);
        tune->txtFreq->setText(QStringLiteral("21.300"));
        tune->goButton->click();
    };
    station.ctrl(Qt::Key_G);
    EXPECT_TRUE(fx.fakes.prompt.anyShownWithTitle("Error Changing Frequency"));

    // Back in, the dial turned to 21.300 by hand meanwhile.
    adapter.plugIn(kenwood, 21'300'000);
    ASSERT_TRUE(waitUntil([&] { return fx.state.prefs.CurrentBand == "15"; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return fx.state.log.RigFrequencyText == "21.300"; }, 5000));
    station.logContact("K6XYZ", "12", "Alameda");
    ASSERT_EQ(fx.state.log.contacts.contactCount(), 1);
    EXPECT_EQ(fx.state.log.contacts.record(1).LogFrequency(), "21.300");
    EXPECT_EQ(fx.state.log.contacts.record(1).LogBand(), "15");
}
