#pragma once
// The rig session: the rig's port, the poll loop and its timer, and the
// tuning of the rig, apart from every window. It holds the rig interface's
// settings (RigCntrl.txt) and the band plan's sideband rows, polls the rig
// on alternate send and read ticks, and says what came of each poll by its
// signals: what was read, for the rig interface window to show, and the
// frequency and mode for the main window ("Use Frequency" and "Mode by" are
// settings, read at every poll). It tunes the rig for the other windows
// (changeFrequency, changeMode) and reports what failed by its signals too;
// the windows show the messages.
//
// Every signal is emitted on the GUI thread inside the tick or the call
// that caused it, and is meant for direct connections: a slot runs before
// the session goes on, so the steps keep their order (the window shows a
// reading before the main window's band follows it).
//
// Some rigs are locked by the bytes sent when their port opens (a Yaesu's
// front panel) and released by their closing bytes. A lock is owed its
// release: whenever polling of a locked rig stops (End Test, a serial
// option, a rig choice, Test opening the port afresh, the way out), the
// closing bytes go before the port closes, once for each lock, and a rig
// that never got the lock never gets them.
//
// A tune that fails (the port gone before it or between its commands)
// leaves polling as it was: the timer runs on, a lost port is tried again
// every second, and the rig is followed again as soon as it is back.
//
// RadioControl owns it for the whole run; shutDown() ends it for good when
// the main window closes or the program ends. The class is spread over
// several files by concern:
//   rig_session.cpp          settings, RigCntrl.txt, the band plan, Test's
//                            start and stop, the way out
//   rig_session_poll.cpp     opening the port, the poll ticks, hand-over
//   rig_session_tuning.cpp   changeFrequency and changeMode

#include "radio/band_plan.h"
#include "radio/poll_loop.h"
#include "radio/rig_port.h"
#include "radio/rig_settings.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QTimer;

namespace app {
struct AppState;
}

namespace radio {

class RigWaits;

/// What one read tick of the poll loop took in.
struct PollReading {
    /// The rig was heard: a reading came, or an answer of a rig type whose
    /// answers are only shown.
    bool heard = false;
    bool answered = false;       ///< bytes arrived, readable or not
    bool frequencyRead = false;  ///< this poll's whole reply gave the frequency
    float frequency = 0;         ///< MHz; the last one read, 0 before any
    QString mode;                ///< the last mode read ("CW", "PH", …) or empty
    QByteArray reply;            ///< everything the read tick took from the port
    /// A rig reached through files: what is wrong with its file when it
    /// gave no reading.
    QString problem;
};

/// What loading RigCntrl.txt found, for the window to show.
struct RigSettingsLoad {
    /// The path is no file (a folder, a device, …): the text that says so.
    std::optional<QString> notAFile;
    bool read = false;  ///< the file's bytes were read
    /// What could not be read of it; empty when it was read whole.
    QString problem;
};

class RigSession : public QObject {
    Q_OBJECT
public:
    /// waits must outlive the session (or be replaced by setWaits first).
    RigSession(app::AppState& state, RigWaits& waits, QObject* parent = nullptr);
    ~RigSession() override;

    /// The waits of tuning; tests put stand-ins in their place.
    void setWaits(RigWaits& waits) { m_waits = &waits; }

    // ----- settings ------------------------------------------------------
    [[nodiscard]] const RigSettings& settings() const { return m_settings; }
    /// Changes the settings; the poll loop takes them at its next tick.
    template <class Edit>
    void editSettings(Edit edit)
    {
        edit(m_settings);
        settingsChanged();
    }
    /// Reads RigCntrl.txt; a value it gives replaces the one held, and its
    /// rig type becomes the program's.
    RigSettingsLoad loadSettings();
    /// Writes RigCntrl.txt; the error when it could not be written.
    [[nodiscard]] std::optional<QString> saveSettings();
    /// Reads the Extra-class rows of BandPlan.txt, the sidebands of tuning.
    BandPlan::Problem loadBandPlan();
    [[nodiscard]] const std::vector<BandPlanEntry>& sidebandTable() const { return m_bandPlan; }
    /// The folder of the Pegasus files when the settings name none.
    [[nodiscard]] QString defaultPegasusFolder() const;

    /// The operator chose a rig type: whatever the old rig said is
    /// forgotten, the frequency kept for the next contact too.
    void chooseRigType(const QString& rigType);
    /// The rig interface window loaded: the rig is one not heard yet.
    void prepareRig();

    // ----- Test and End Test ----------------------------------------------
    /// A new test of the rig: its mode is forgotten and its silence counted
    /// afresh.
    void beginTest();
    /// Opens the port with the settings (or none, for a rig reached through
    /// files), polls once and starts the poll timer. False when the port
    /// could not be opened (portRefused was emitted).
    bool startPolling();
    /// Stops the poll timer and closes the port, releasing a rig that its
    /// opening locked.
    void stopPolling();
    [[nodiscard]] bool pollingRunning() const;
    /// Forgets the mode read ("Mode by" changed).
    void forgetMode();
    /// One tick of the poll loop (the timer runs it; startPolling runs it once).
    void onPollTick();

    // ----- tuning -----------------------------------------------------------
    /// Puts the rig on a frequency (MHz), first in the band plan's sideband
    /// for it. Does nothing unless polling runs; stops polling for its own
    /// length and lets events run in its waits, so a second call meanwhile
    /// does nothing. Polling runs again afterwards, after a failure too,
    /// unless it was stopped meanwhile.
    void changeFrequency(float qChangeFreq);
    /// Puts the rig in a mode; an empty mode is first the band plan's
    /// sideband for qChangeFrequency. Returns the mode it was to put (the
    /// sideband for an empty one, empty when the plan has none). Does not
    /// touch polling.
    QString changeMode(float qChangeFrequency, const QString& mode);
    [[nodiscard]] bool tuning() const { return m_tuning; }
    /// Writes an operator's own command to the rig as it is (the frequency
    /// test); nothing while the port is not open.
    void writeCommand(const QByteArray& bytes);

    /// The poll timer; tests hold it back to order a step before the next
    /// tick.
    [[nodiscard]] QTimer& pollTimer() { return *m_pollTimer; }

    // ----- the way out ------------------------------------------------------
    /// Stops everything for good: the main window is closing or the program
    /// ends, by Exit or a signal as well. A rig still locked gets its
    /// closing bytes first, once, however many ways out the program takes,
    /// and the port closes once they and two characters more are on the
    /// line. A tune that waits finishes without sending anything further.
    void shutDown();
    [[nodiscard]] bool isShutDown() const { return m_shutDown; }

    [[nodiscard]] const PollLoop& pollState() const { return m_loop; }
    [[nodiscard]] RigPort& rigPort() { return m_port; }

signals:
    /// A read tick took something in, or heard nothing from a rig that has
    /// a reply to show.
    void pollRead(const radio::PollReading& reading);
    /// The last polls gave no reading: the rig is switched off, unplugged,
    /// or says nothing that can be read. Polling goes on.
    void rigSilent();
    /// The rig's frequency (MHz) from this poll, when "Use Frequency" is on.
    void frequencyRead(float mhz);
    /// The rig's mode from this poll ("CW", "PH", … or empty), unless "Mode
    /// by" is "Don't Use".
    void modeRead(const QString& mode);
    /// Test could not open the rig's port; reason says why (who holds it,
    /// the device and the system's reason).
    void portRefused(const QString& reason);
    /// A set-frequency command failed; polling goes on as it was.
    void tuneFailed(const QString& description);
    /// A set-mode command failed: the description, a blank and the mode.
    void modeChangeFailed(const QString& description);

private:
    // rig_session.cpp
    void settingsChanged();
    /// The closing bytes a locked rig is owed, once; nothing for a rig that
    /// was not locked.
    void releaseRig();

    // rig_session_poll.cpp
    [[nodiscard]] bool usesPort() const;
    bool openRigPort();
    bool openPortQuietly(bool reopening = false);
    bool reopenLostPort();
    void startPollTimer();
    void sendTick();
    void readTick();
    /// Hands what the port has taken in since the last tick to the poll loop.
    void takeArrivals();
    void handOver(const PollLoop::ReadOutcome& outcome);
    void noteSilence();
    /// The rig's bytes are logged as hexadecimal pairs.
    [[nodiscard]] bool binaryCommandSet() const;

    // rig_session_tuning.cpp
    void waitForOutputDrain();
    /// The steps of changeFrequency while the poll timer is held.
    void tune(float frequency);
    /// The tune (or a mode change) may send on: the session is not shut
    /// down, and the polling a tune paused was not stopped or started
    /// afresh meanwhile.
    [[nodiscard]] bool tuneGoesOn() const;
    /// The pauses and the command of a set frequency for the rig type the
    /// tune began with; false when it failed (reported) or the session
    /// ended meanwhile.
    bool sendFrequency(float frequency, const RigModel* model, const RigFamily* family);

    app::AppState& m_state;
    RigWaits* m_waits;
    RigSettings m_settings;
    PollLoop m_loop;
    RigPort m_port;
    QTimer* m_pollTimer = nullptr;
    std::vector<BandPlanEntry> m_bandPlan;
    bool m_inTick = false;
    bool m_tuning = false;
    bool m_shutDown = false;
    /// Test started polling and nothing has stopped it since (a tune only
    /// holds the timer).
    bool m_pollingOn = false;
    /// Counts the starts and stops of polling: a tune goes on only while
    /// the polling it held is the one running.
    std::uint64_t m_pollingRun = 0;
    std::uint64_t m_tunedRun = 0;  ///< m_pollingRun when the tune began
    /// The closing bytes the rig is owed: its opening bytes locked it and
    /// it has not been released since. Empty when nothing is owed.
    QByteArray m_releaseOwed;
    bool m_portLost = false;  ///< a write failed: the device went away
    /// Why the last opening of the port failed (the device and the system's
    /// reason, or who holds the port); empty once it opened.
    QString m_portError;
    std::int64_t m_lastReopenNs = 0;
    /// The queries of the poll under way, logged with its answer.
    QByteArray m_pollSent;
    /// The rig's silence has been logged, and not yet its answering again.
    bool m_silenceLogged = false;
    /// A port lost and not yet opened again has been logged as refused.
    bool m_reopenRefusedLogged = false;
};

}  // namespace radio
