/*
 * Reads and writes the station preferences in QSOpref.txt of the program folder, and builds the
 * paths and failure texts for files there. saveQSOPref writes through writeFileSafely and shows
 * the operator a failed write only once, keeping prefsWriteFailureShown in AppState until a later
 * write succeeds. readQSOPrefFile opens the file with text after a quote kept and reads straight
 * into state.prefs. It logs a warning for an unusable or partly read file and a debug line for a
 * missing one. readQSOPref reduces that result to whether the file was read whole.
 */
#include "app/app_state.h"

#include "app/app_log.h"
#include "platform/file_kind.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "platform/settings_stream.h"

#include <QFileInfo>

namespace app {

QString ProgramFolders::programFile(const QString& name) const
{
    // A bare name is joined to ProgramFolder through pathIn.
    return platform::pathIn(ProgramFolder, name);
}

QString ProgramFolders::unreadFileText(const QString& name, const QString& consequence) const
{
    const auto why = platform::notAFileText(programFile(name));
    // notAFileText gives a text only when the path is no plain file, and that text replaces the
    // generic one.
    return why ? *why : name + QStringLiteral(" could not be read whole: ") + consequence;
}

bool saveQSOPref(AppState& state)
{
    const auto result = platform::writeFileSafely(state.folders.programFile(QStringLiteral("QSOpref.txt")),
                                                  formatStationPrefs(state.prefs));
    if (result.ok) {
        // A success clears the flag, so the next failure is shown again.
        state.prefsWriteFailureShown = false;
        return true;
    }
    // Every failed write is logged, even when the message box stays hidden.
    qCWarning(appLog).noquote() << "QSOpref.txt not written:" << result.error;
    if (!state.prefsWriteFailureShown) {
        state.prefsWriteFailureShown = true;
        state.services.prompt.message(
            QStringLiteral("The preferences could not be saved to QSOpref.txt in the working directory:\n") +
                result.error,
            QStringLiteral("File Error"), platform::MsgIcon::Exclamation);
    }
    return false;
}

std::optional<StationPrefsReading> readQSOPrefFile(AppState& state)
{
    const QString path = state.folders.programFile(QStringLiteral("QSOpref.txt"));
    auto reader = platform::SettingsReader::open(path, platform::TextAfterQuote::Kept);
    // With no reader, a file that exists but cannot be opened is a warning; a file that does not
    // exist is only debug.
    if (!reader) {
        // None yet is the first run, not a failure.
        if (QFileInfo::exists(path))
            qCWarning(appLog).noquote() << "QSOpref.txt not read:"
                                        << platform::notAFileText(path).value_or(QStringLiteral("unreadable"));
        else
            qCDebug(appLog).noquote() << "QSOpref.txt not there yet: the first run";
        return std::nullopt;
    }
    // Values that convert land in state.prefs even when the reading is partial.
    const StationPrefsReading reading = readStationPrefs(*reader, state.prefs);
    if (!reading.whole())
        qCWarning(appLog).noquote() << "QSOpref.txt read in part:" << reading.problemText();
    return reading;
}

bool readQSOPref(AppState& state)
{
    const auto reading = readQSOPrefFile(state);
    // A missing file (nullopt) and a partial reading both give false.
    return reading && reading->whole();
}

}  // namespace app
