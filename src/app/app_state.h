#pragma once
// The state that several windows share, owned by main() and passed by
// reference: the folders, the station preferences, the shared preferences
// text, the reference tables and the keying state. Each part has one
// owning subsystem; the others read it.

#include "app/keyer_window_settings.h"
#include "app/keying_state.h"
#include "app/shared_prefs.h"
#include "app/station_prefs.h"
#include "log/county_table.h"
#include "log/log_state.h"
#include "log/reference_tables.h"
#include "platform/hardware.h"
#include "platform/services.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace app {

struct ProgramFolders {
    QString ProgramFolder;     ///< the working directory the program started in
    QString ProgramDrive;      ///< its first character
    QString UserDataFolder;    ///< …/Ostrel Software/Zivudaduri
    QString SharedDataFolder;  ///< …/Ostrel Software/Shared

    /// A file named without a folder: it lives in the program folder.
    [[nodiscard]] QString programFile(const QString& name) const;

    /// What the start-up says of a file of the program folder it could not
    /// read whole: what the file is when it is no plain file (a pipe, a
    /// folder), else its name and what becomes of the values it did not give.
    [[nodiscard]] QString unreadFileText(const QString& name, const QString& consequence) const;
};

struct AppState {
    explicit AppState(platform::Services& s) : services(s) {}

    platform::Services& services;
    ProgramFolders folders;
    StationPrefs prefs;
    SharedPrefs sharedPrefs;
    contactlog::CountryPrefixTable countryPrefixes;
    contactlog::StateLocationTable stateLocations;
    contactlog::CountyTable counties;
    contactlog::LogState log;  ///< the contact log and its shared values
    keying::KeyingState keying;
    keying::CwWindowSettings cwSettings;
    keying::PhoneWindowSettings phoneSettings;
    /// The serial links and the parallel port, shared by the keyers, rig
    /// control and the TNC.
    platform::Hardware hardware;

    // The hooks below are installed by app::wireProgram (program_wiring.h).
    /// Opens the main window of the operator's location (the setup window's
    /// hand-over).
    std::function<void()> openMainWindow;
    /// Ends the program (the event loop).
    std::function<void()> endProgram;
    /// Reads the keyers' settings files (wave2.txt, then cw.txt) into
    /// phoneSettings, cwSettings and keying.CWKeyingOption as the station
    /// setup window loads; returns a text for each file that could not be
    /// read whole. The keyers' own readers, so that the setup window knows
    /// nothing of their files; unwired, the keyers keep their defaults.
    std::function<QStringList()> readKeyerSettings;

    /// Set while the last preferences write failed, so that a full disk is
    /// reported once and not after every band change.
    bool prefsWriteFailureShown = false;
};

/// Writes the 25 preferences to QSOpref.txt in the program folder, safely.
/// A failure is reported to the operator (once until a write succeeds again)
/// and the values in memory stay for the next try. Returns true on success.
bool saveQSOPref(AppState& state);

/// Reads QSOpref.txt into the preferences: every value that converts is
/// taken, the others keep theirs. nullopt when the file cannot be read at
/// all (missing, unreadable).
[[nodiscard]] std::optional<StationPrefsReading> readQSOPrefFile(AppState& state);

/// readQSOPrefFile; true when the file was read whole.
[[nodiscard]] bool readQSOPref(AppState& state);

}  // namespace app
