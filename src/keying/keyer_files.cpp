/*
 * Reads the two keyer settings files into the application state and turns a file that could not be
 * read whole into one text for the operator, also logged as a warning. readKeyerSettingsFiles runs
 * the voice reader before the CW reader and joins their texts in that order, so an empty list
 * means both files gave everything they hold.
 */
#include "keying/keyer_files.h"

#include "app/app_state.h"
#include "keying/keyer_settings.h"
#include "keying/keying_log.h"
#include "platform/file_kind.h"
#include "platform/settings_stream.h"

namespace keying {

QStringList readVoiceSettingsFileInto(app::AppState& state)
{
    const app::ProgramFolders& f = state.folders;
    auto wave = platform::SettingsReader::open(f.programFile(QStringLiteral("wave2.txt")),
                                               platform::TextAfterQuote::Kept);
    // A wave2.txt that cannot be opened and one that is short or holds a value that does not
    // convert are reported alike; values read before the failure stay in state.phoneSettings.
    if (!wave || !readVoiceKeyerSettings(*wave, state.phoneSettings)) {
        const QString problem = f.unreadFileText(
            QStringLiteral("wave2.txt"), QStringLiteral("the voice keyer's settings it did not give keep their defaults."));
        qCWarning(keyingLog).noquote() << problem;
        return {problem};
    }
    return {};
}

QStringList readCwSettingsFileInto(app::AppState& state)
{
    const app::ProgramFolders& f = state.folders;
    // No cw.txt is no failure (the CW window shows its defaults); one that
    // is there and cannot be read whole is named.
    const QString cwPath = f.programFile(QStringLiteral("cw.txt"));
    const int cwValues = loadCwSettings(cwPath, state.cwSettings, state.keying.CWKeyingOption);
    constexpr int CwFileValues = 18;
    // A whole cw.txt gives 18 values; loadCwSettings returns fewer when the file is missing,
    // cannot be opened or stops early.
    if (cwValues < CwFileValues) {
        const platform::FileKind kind = platform::examineFile(cwPath).kind;
        // A missing file, or a link whose target is missing, means there was no cw.txt at all, so
        // the short count is not reported.
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::DanglingLink) {
            const QString problem = f.unreadFileText(QStringLiteral("cw.txt"),
                                                     QStringLiteral("the CW settings it did not give keep their defaults."));
            qCWarning(keyingLog).noquote() << problem;
            return {problem};
        }
    }
    return {};
}

QStringList readKeyerSettingsFiles(app::AppState& state)
{
    QStringList problems = readVoiceSettingsFileInto(state);
    problems << readCwSettingsFileInto(state);
    return problems;
}

}  // namespace keying
