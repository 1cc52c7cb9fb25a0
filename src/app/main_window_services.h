#pragma once
// How the main window and the subsystems around it meet. Each subsystem is
// one small interface here, declared in app/ so that the main window can ask
// it without knowing it: what the main window asks of it (values in, a
// result returned, nothing changed in place) and, as signals, what it tells
// the others. What a subsystem sees of the main window is its own view
// (main_window_views.h), handed over by the wiring. app::wireProgram
// (program_wiring.h) plugs the program's own subsystems in, hands them their
// views, connects their signals and installs the hooks between them, in one
// list; every operation left unplugged does nothing, so a main window runs
// on its own (and in tests) without any of them.
//
// Who asks whom:
//   main window -> voice keying    prompts, phone messages, Ctrl+P, menus
//   main window -> CW keying       F-keys, speed arrows, keyboard CW
//   main window -> WinKey          Esc and Backspace, its status
//   main window -> rig control     polling, Ctrl+R, Ctrl+G, privileges
//   main window -> DX spotting     the spot display, spot clicks, Ctrl+D/B
//   main window -> reports         the edit dialog, exports, graph, map, list
//   rig control -> main window     the rig's frequency and mode (signals, to
//                                  the main window router)
//   DX spotting -> rig control     a spot's frequency to tune to (signal)
//   WinKey      -> CW keying       the CW window's speed
//   each keyer  -> the others      close your port, end your message (hooks
//                                  in keying::KeyingState)
//   setup       -> the keyers      read your settings files
//                                  (AppState::readKeyerSettings)
//   CW keying, DX spotting, reports, rig control -> their view of the main
//                                  window (a message's "!" logs in it, the
//                                  spot display draws on it, the dialogs
//                                  open over it)

#include "app/main_window_views.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace keying {
class WinKeyDriver;
}

namespace app {

/// The windows and exports that the menu bar opens but that other parts of
/// the program own. The program folder is the current directory when they
/// open. Modal windows are discarded when they close; the keyers, the rig
/// interface, spotting and voice navigation stay loaded once opened.
enum class MenuWindow {
    WriteSubmission,      ///< File > Write Submission File: modal
    ExportAdif,           ///< File > Export ADIF File
    ExportDaybook,        ///< File > Export for Daybook Import (hidden)
    CopyListToClipboard,  ///< File > Copy Listed Items to Clipboard
    CwSetup,              ///< Options > Transmit > CW Setup: modal
    VoiceSetup,           ///< Options > Transmit > Voice Setup: modal
    RigInterface,         ///< Options > Rig Interface: modeless
    DxSpotting,           ///< Options > DX Spotting > Configure: modeless, prefs saved first
    SpectrumMap,          ///< Options > DX Spotting > View Spectrum Map: modal
    VoiceNavigation,      ///< Options > Voice Navigation: modeless
    Privileges,           ///< Band > Privileges: modal
    CountyMap,            ///< Map: modal
    Graph,                ///< Graph: modal
    CountyList,           ///< List: modal
};

/// The windows that the main window's Ctrl shortcuts open. The keyers and
/// the spotting window open modelessly and stay loaded (restored when they
/// were minimised, all but the rig interface); the rest open modally and
/// are discarded when they close.
enum class ShortcutWindow {
    CwKeyer,       ///< Ctrl+C and Ctrl+S: "CW String Selections"
    VoiceKeyer,    ///< Ctrl+P: "Phone Wave Selections"
    DxSpotting,    ///< Ctrl+D
    RigInterface,  ///< Ctrl+R: modeless, window state untouched
    SpectrumMap,   ///< Ctrl+B: modal
    Privileges,    ///< Ctrl+F: "Frequency Privileges", modal
    RigTune,       ///< Ctrl+G: change frequency and mode, modal
};

/// The windows that work for the main window and that its closing unloads,
/// in the order it unloads them. Between the rig interface and the WinKey
/// window the main window lets go of the router to it (app::MainWindowRouter),
/// and so the subsystems of their views of it, and, in-state, unloads the
/// rover county window itself.
enum class SatelliteWindow {
    VoiceKeyerWindow,       ///< voice keyer
    CwWindow,               ///< CW window and sender
    VoiceNavigationWindow,  ///< voice navigation
    SpottingWindow,         ///< DX spotting
    SpectrumMap,
    RigInterfaceWindow,     ///< rig interface
    WinKeyWindow,           ///< WinKey keyer
};

/// The voice keyer (phone messages) and voice navigation (spoken prompts).
class VoiceKeyingServices {
public:
    virtual ~VoiceKeyingServices() = default;
    /// Plays a navigation prompt ("Call", "SerNum", "County", "SPC", "Dupe")
    /// without push-to-talk; a prompt that cannot play is skipped silently.
    virtual void playNavigationPrompt(const QString& promptName) { (void)promptName; }
    /// True while a prompt that is heard whole (the "Dupe" prompt) still
    /// plays; the prompts asked for meanwhile wait for its end.
    [[nodiscard]] virtual bool wholePromptPlaying() const { return false; }
    /// Plays the voice message of F1 to F9 (112 to 120) with push-to-talk;
    /// may arm the F1 repeat.
    virtual void playVoiceMessage(int keyCode) { (void)keyCode; }
    /// Stops the timer that repeats the F1 voice message.
    virtual void stopVoiceRepeatTimer() {}
    /// True while the voice keyer plays a message; stopVoicePlayback stops it.
    [[nodiscard]] virtual bool voicePlaying() const { return false; }
    virtual void stopVoicePlayback() {}
    /// Ctrl+P: the voice keyer, modeless.
    virtual void showVoiceKeyer() {}
    /// Options > Transmit > Voice Setup: the voice keyer, modal.
    virtual void showVoiceSetup() {}
    /// Options > Voice Navigation, modeless.
    virtual void showVoiceNavigation() {}
    /// The main window closes: each window closes its devices and goes.
    virtual void unloadVoiceKeyer() {}
    virtual void unloadVoiceNavigation() {}
    /// File > Exit and the end signals: push-to-talk drops, both players stop
    /// and the push-to-talk port closes.
    virtual void release() {}

    // What the other keyers and the setup window ask (hooks the wiring
    // installs in AppState).
    /// Another keyer takes the serial ports: push-to-talk drops and its
    /// port closes.
    virtual void closePttPort() {}
    /// A CW message is about to be keyed: the voice message playing ends at
    /// once (playback stopped, PTT dropped, the F1 repeat disarmed).
    virtual void endVoiceMessage() {}
    /// Reads wave2.txt into the voice keyer's settings as the setup window
    /// loads; a text for the operator when it could not be read whole.
    [[nodiscard]] virtual QStringList readVoiceSettingsFile() { return {}; }
};

/// The CW window: its messages, its speed and its sender. Its view of the
/// main window is the call box and the dialog line a message's "!" and its
/// text reach.
class CwKeyingServices : public ReachesMainWindow<CwMessageView> {
public:
    virtual ~CwKeyingServices() = default;
    /// Sends the CW message of a function key (F1 to F9 as 112 to 120, F10
    /// as 124, F11 as 122); it first empties CWSendBuffer and may arm the F1
    /// repeat. Called whatever CWSendingFlag is.
    virtual void sendCwMessage(int keyCode) { (void)keyCode; }
    /// The CW window's speed box one word per minute up or down.
    virtual void cwSpeedUp() {}
    virtual void cwSpeedDown() {}
    /// The text of the CW window's speed box (the window loads, hidden, when
    /// it is not loaded yet).
    [[nodiscard]] virtual QString cwSpeedText() { return {}; }
    /// Keys CWSendBuffer through the chosen interface; with a serial or
    /// parallel port it sets CWSendingFlag and lets events run between
    /// characters until the buffer is empty.
    virtual void sendCwBuffer() {}
    /// Stops the timer that repeats the F1 CW message.
    virtual void stopCwRepeatTimer() {}
    /// Ctrl+C and Ctrl+S: the CW window, modeless and restored.
    virtual void showCwKeyer() {}
    /// Options > Transmit > CW Setup: the CW window, modal.
    virtual void showCwSetup() {}
    /// The main window closes: key line up, port closed, repeat stopped,
    /// window discarded.
    virtual void unloadCwWindow() {}
    /// File > Exit and the end signals: the line goes up and the keying
    /// thread ends.
    virtual void release() {}

    // What the other keyers and the setup window ask (hooks the wiring
    // installs in AppState).
    /// Another keyer takes the serial ports: the key line goes up and the
    /// CW keying port closes.
    virtual void closeKeyingPort() {}
    /// A voice message is about to play: the CW message being sent ends at
    /// once, the character being keyed on a line with it (the buffer
    /// emptied, the line up, the F1 repeat disarmed, a busy WinKey emptied).
    virtual void endCwMessage() {}
    /// Reads cw.txt into the CW window's settings and the keying interface
    /// as the setup window loads; a text for the operator when a cw.txt
    /// that is there could not be read whole.
    [[nodiscard]] virtual QStringList readCwSettingsFile() { return {}; }
};

/// The WinKey keyer as the main window's keys reach it.
class WinKeyServices {
public:
    virtual ~WinKeyServices() = default;
    /// Its status (above 0 while it is busy), emptying its buffer, and
    /// removing the last character of its buffer.
    [[nodiscard]] virtual long keyerStatus() { return 0; }
    virtual void clearKeyerBuffer() {}
    virtual void keyerBackspace() {}
    /// The main window closes: the WinKey window unloads and closes the keyer.
    virtual void unloadWinKeyWindow() {}
    /// File > Exit and the end signals: the keyer is closed.
    virtual void release() {}

    // What the CW window and the other keyers ask (hooks the wiring
    // installs in AppState).
    /// The keyer's side of the CW sender (keying/winkey_driver.h).
    [[nodiscard]] virtual keying::WinKeyDriver* cwDriver() { return nullptr; }
    /// Another keyer takes the serial ports: the keyer is closed.
    virtual void closeKeyer() {}
    /// Where the keyer's speed comes from: the CW window's speed box. Until
    /// it is given, the speed the setup window read.
    virtual void takeCwSpeedFrom(std::function<QString()> cwSpeedText) { (void)cwSpeedText; }
};

/// Rig control: the rig session (port, poll loop, tuning) and its windows.
/// Its view of the main window is the window the privileges chart opens
/// over.
class RigServices : public QObject, public ReachesMainWindow<ModalOwnerView> {
    Q_OBJECT
public:
    /// Opens the rig's port and starts polling it (the rig interface's Test).
    virtual void startRigPolling() {}
    /// Tunes the rig to a frequency in MHz, in the band plan's sideband for
    /// it; does nothing while the rig is not polled. DX spotting tunes by it.
    virtual void changeFrequency(float mhz) { (void)mhz; }
    /// Ctrl+R and Options > Rig Interface: the rig interface, modeless.
    virtual void showRigWindow() {}
    /// Ctrl+G: the tune and scan window, modal.
    virtual void showTuneWindow() {}
    /// Ctrl+F and Band > Privileges: the privileges chart over the window.
    virtual void showPrivileges() {}
    /// The main window closes: the session ends (the rig's closing bytes,
    /// the port closed), then the rig interface window goes.
    virtual void unloadRigWindow() {}
    /// File > Exit and the end signals: polling stops and the port closes.
    virtual void release() {}

signals:
    /// After each answered poll: the rig's frequency in MHz (when "Use
    /// Frequency" is ticked) and its mode (unless "Mode by" is "Don't Use").
    void frequencyRead(float mhz);
    void modeRead(const QString& mode);
};

/// DX spotting: the spot feed, the spotting window, the spectrum map and the
/// main window's spot display (the spot list and the band map, drawn on its
/// view of the main window). The spots, the periodic redraw of the band map
/// and the spotting window's layout go to the display within DX spotting.
class SpotServices : public QObject, public ReachesMainWindow<SpotDisplayView> {
    Q_OBJECT
public:
    /// The band map follows a band change: rescale for the new band, and
    /// redraw when the band map is the chosen display.
    virtual void setBandMapScale() {}
    virtual void displayBandMapLabels() {}
    /// Lays out the spot list or the band map on the window, as the spotting
    /// window's display option says.
    virtual void layOutSpotDisplay() {}
    /// The spot clicks. A click on the spot list tunes the rig to the
    /// selected row's spot and hands its call to the call box; a mouse
    /// button pressed on band-map spot label index (1 left, 2 right, 4
    /// middle) tunes and hands the call on (right) or deletes the spot.
    virtual void spotListClicked() {}
    virtual void spotLabelPressed(int index, int button)
    {
        (void)index;
        (void)button;
    }
    /// The same clicks on the spot display of the window named, for callers
    /// that name it.
    virtual void spotListClicked(SpotDisplayView& window) { (void)window; }
    virtual void spotLabelPressed(SpotDisplayView& window, int index, int button)
    {
        (void)window;
        (void)index;
        (void)button;
    }
    /// Ctrl+D, Options > DX Spotting > Configure and a click on the band
    /// map: the spotting window, modeless.
    virtual void showSpottingWindow() {}
    /// Ctrl+B, View Spectrum Map and a double-click on the spot list or the
    /// band map: the spectrum map, modal over the window.
    virtual void showSpectrumMap() {}
    /// The main window closes: the feed ends and the spotting window goes;
    /// an open spectrum map closes.
    virtual void unloadSpottingWindow() {}
    virtual void unloadSpectrumMap() {}
    /// File > Exit and the end signals: the feed's connections close at once.
    virtual void release() {}

signals:
    /// A spot clicked (on the list, the band map or the spectrum map): the
    /// rig is to tune to it, in MHz, before its call goes to the call box.
    void tuneRequested(float mhz);
};

/// The edit dialogs, the submission writer, the exports and the views of
/// the log, each modal over its view of the main window.
class ReportServices : public ReachesMainWindow<ReportView> {
public:
    virtual ~ReportServices() = default;
    /// Shows the window's edit dialog modally for record recordIndex; its
    /// Done writes the edited fields into the contact log in memory.
    virtual void editContact(int recordIndex) { (void)recordIndex; }
    /// File > Write Submission File: the summary sheet, modal.
    virtual void writeSubmission() {}
    virtual void exportAdif() {}
    virtual void exportDaybook() {}
    virtual void copyListToClipboard() {}
    /// Graph, Map and List: modal over the window.
    virtual void showGraph() {}
    virtual void showCountyMap() {}
    virtual void showCountyList() {}
};

/// The subsystems as a main window reaches them: one of each, plugged in by
/// app::wireProgram (or by a test); each unplugged one does nothing.
class MainWindowServices {
public:
    MainWindowServices();
    virtual ~MainWindowServices();
    MainWindowServices(const MainWindowServices&) = delete;
    MainWindowServices& operator=(const MainWindowServices&) = delete;

    [[nodiscard]] VoiceKeyingServices& voice() const { return *m_voice; }
    [[nodiscard]] CwKeyingServices& cw() const { return *m_cw; }
    [[nodiscard]] WinKeyServices& winKey() const { return *m_winKey; }
    [[nodiscard]] RigServices& rig() const { return *m_rig; }
    [[nodiscard]] SpotServices& spots() const { return *m_spots; }
    [[nodiscard]] ReportServices& reports() const { return *m_reports; }

    /// Plugs a subsystem in; it must outlive the main window.
    void plug(VoiceKeyingServices& voice) { m_voice = &voice; }
    void plug(CwKeyingServices& cw) { m_cw = &cw; }
    void plug(WinKeyServices& winKey) { m_winKey = &winKey; }
    void plug(RigServices& rig) { m_rig = &rig; }
    void plug(SpotServices& spots) { m_spots = &spots; }
    void plug(ReportServices& reports) { m_reports = &reports; }

    /// Opens the window or runs the export of a menu item, by the subsystem
    /// that owns it.
    virtual void open(MenuWindow which);
    /// Opens the window of a Ctrl shortcut (see ShortcutWindow for how).
    virtual void open(ShortcutWindow which);
    /// Unloads one window that works for the main window, as the main
    /// window closes; the window runs its own closing steps (the keyers and
    /// voice navigation close their devices, spotting its connections, the
    /// WinKey window the keyer). A window never opened closes unseen.
    virtual void unload(SatelliteWindow which);

    /// File > Exit ends the program at once, without the closing that
    /// unloads each window: before it does, every keying line (RTS, DTR,
    /// parallel-port pin, push-to-talk) is released, the WinKey is closed
    /// and every serial port and connection is closed, so that no
    /// transmitter is left keyed. In this order: the WinKey, the voice
    /// keyer, the spot feed, the CW line, and last the rig, whose port waits
    /// for its closing bytes once every line is up.
    virtual void releaseKeyingAndPorts();

private:
    VoiceKeyingServices m_noVoice;
    CwKeyingServices m_noCw;
    WinKeyServices m_noWinKey;
    RigServices m_noRig;
    SpotServices m_noSpots;
    ReportServices m_noReports;
    VoiceKeyingServices* m_voice = &m_noVoice;
    CwKeyingServices* m_cw = &m_noCw;
    WinKeyServices* m_winKey = &m_noWinKey;
    RigServices* m_rig = &m_noRig;
    SpotServices* m_spots = &m_noSpots;
    ReportServices* m_reports = &m_noReports;
};

}  // namespace app
