#pragma once
// The whole spotting road as the program wires it: a main window opened by
// the setup hand-over, the router to it, and DX spotting wired to it (and
// to a rig that does what the test says) as the program wires them. The connections are stand-ins that record what
// the feed asks of them, unless the fixture is made with the program's own;
// spot lines are fed into the feed's pipeline directly, as a source would
// feed them.

#include "app/app_state.h"
#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "log/reference_tables.h"
#include "spot_test_helpers.h"
#include "spots/spot_connection_kinds.h"
#include "spots/spot_feed.h"
#include "spots/spotting_window.h"
#include "spots/spots_subsystem.h"
#include "support/test_support.h"

#include "platform/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace spots_testing {

/// A connection that opens at once (or fails) and records every request,
/// under the first word of its kind's name ("AGW" for "AGW Packet Engine").
class RecordingConnection final : public spots::SpotConnection {
public:
    RecordingConnection(spots::SpotFeed& feed, const spots::SpotKind& kind, QStringList& log)
        : m_feed(feed), m_name(QString::fromLatin1(kind.name).section(u' ', 0, 0)),
          m_holdsPort((kind.needs & spots::NeedsSerialPort) != 0), m_log(log)
    {
    }
    void open() override
    {
        m_log << QStringLiteral("open:") + m_name;
        m_open = true;
        m_feed.startPolling();
    }
    void close() override
    {
        m_log << QStringLiteral("close:") + m_name;
        m_open = false;
    }
    void releasePort() override
    {
        if (m_open && m_holdsPort)
            close();
    }
    void sendTyped(const QString& text) override { m_log << QStringLiteral("send:") + m_name + u':' + text; }
    bool isOpen() const override { return m_open; }
    void writeRaw(const QByteArray& bytes) override
    {
        m_log << QStringLiteral("raw:") + m_name + u':' + QString::fromLatin1(bytes.toHex());
    }

private:
    spots::SpotFeed& m_feed;
    QString m_name;
    bool m_holdsPort;
    QStringList& m_log;
    bool m_open = false;
};

/// The 14 lines of PackSpot.txt.
inline QByteArray packSpot(const char* type, int port = 1, bool list = false)
{
    return QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n") + QByteArray::number(port) + "\r\n\"N\"\r\n\""
           + type + "\"\r\n0\r\n3\r\n0\r\n" + (list ? "#TRUE#" : "#FALSE#")
           + "\r\n\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n";
}

/// The connections the feed is made with.
enum class Connections { Recording, Program };

class SpottingFixture {
public:
    /// The main window opens on the given screen (by default the design
    /// screen).
    explicit SpottingFixture(bool outOfState = true, std::optional<platform::ScreenMetrics> screen = {},
                             Connections connections = Connections::Recording)
    {
        if (screen)
            fx.fakes.screen.set(*screen);
        fx.copyShipped(QStringLiteral("county2.txt"));
        auto& p = fx.state.prefs;
        p.MyCall = QStringLiteral("W1AW");
        p.MySPC = QStringLiteral("CT");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.UtcOffsetHours = 7;
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = outOfState ? 1 : 0;
        p.RigType = QStringLiteral("None");
        p.MyCounty = QStringLiteral("Alameda");
        p.WorkedMultColor = 32768;
        p.RemainingMultColor = 255;
        fx.fakes.clock.set(QDate(2021, 10, 2), QTime(9, 2, 41), -7 * 3600);
        (void)contactlog::loadCountryPrefixTable(fx.state.countryPrefixes,
                                          {testing_support::sourceDir() + QStringLiteral("/data/arrlpre2.txt")});
        const auto recording = [this](spots::ConnectionKind kind,
                                      spots::SpotFeed& feed) -> std::unique_ptr<spots::SpotConnection> {
            const auto kinds = spots::spotKinds();
            const auto row = std::ranges::find(kinds, kind, &spots::SpotKind::kind);
            if (row == kinds.end())
                return nullptr;
            return std::make_unique<RecordingConnection>(feed, *row, connectionLog);
        };
        ownSpots = std::make_unique<spots::SpotsSubsystem>(
            fx.state, connections == Connections::Recording ? spots::ConnectionFactory(recording)
                                                            : spots::programConnections(fx.state));
        spots = ownSpots.get();
        app::wireProgram(mainWindows, {.rig = &rig, .spots = spots});
        // Counted, and still passed on to the spectrum map while it is shown.
        spots->display.redrawSpectrumMap = [this, map = spots->display.redrawSpectrumMap] {
            ++burstRedraws;
            if (map)
                map();
        };
        fx.fakes.prompt.answer(platform::MsgResult::Yes);
        mainWindows.open();
        QApplication::processEvents();
    }

    /// The main window out of state on the design screen, the feed with the
    /// given connections.
    explicit SpottingFixture(Connections connections) : SpottingFixture(true, {}, connections) {}

    ~SpottingFixture() { QApplication::processEvents(); }

    MainWindowBase& main() { return *mainWindows.window(); }
    spots::SpotFeed& feed() { return spots->feed; }

    /// Ctrl+D in the main window, as the operator opens the window.
    SpottingWindow& openSpotting()
    {
        main().activateWindow();
        main().txtCall->setFocus();
        QTest::keyClick(main().txtCall, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        return *spots->existingSpottingWindow();
    }

    void writePackSpot(const QByteArray& bytes) { testing_support::writeBytes(fx.path(QStringLiteral("PackSpot.txt")), bytes); }

    void chooseType(SpottingWindow& w, const char* type)
    {
        const auto items = w.typeList->findItems(QString::fromLatin1(type), Qt::MatchExactly);
        w.typeList->setCurrentItem(items.front());
    }

    QRectF twips(QWidget* w) const { return platform::twipGeometry(w); }

    testing_support::ProgramFolderFixture fx;
    QStringList connectionLog;
    int burstRedraws = 0;
    /// The rig as DX spotting reaches it: a test says what its tuning does.
    struct TuningRig final : app::RigServices {
        std::function<void(float)> onTune;
        void changeFrequency(float mhz) override
        {
            if (onTune)
                onTune(mhz);
        }
    };
    TuningRig rig;
    std::unique_ptr<spots::SpotsSubsystem> ownSpots;
    app::MainWindows mainWindows{fx.state};
    spots::SpotsSubsystem* spots = nullptr;
    /// What the main window asks of the subsystems.
    app::MainWindowServices& services() { return mainWindows.services(); }
};

}  // namespace spots_testing
