#pragma once
// The program's registry values (application "Ostrel_Software"), kept in an
// ini file through QSettings. Tests give a file of their own.
//
// The file is examined like every other file the program reads before the
// settings reader opens it: a named pipe, a device or a folder in its place
// would hold the program at its start for ever, or read on without end. Such
// a file is never opened; its values read as their defaults, nothing is
// written to it, and unreadableText() names it.

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QSettings;

namespace platform {

class Registry {
public:
    /// The user's settings file of the application; a non-empty iniPath uses
    /// that file instead. Only that one file is read.
    explicit Registry(const QString& iniPath = {});
    ~Registry();

    [[nodiscard]] QString readSetting(const QString& section, const QString& key,
                                     const QString& defaultValue = {}) const;
    /// Stores the value at once; false when the settings file could not be
    /// written (lastError() then says why, naming the file).
    bool saveSetting(const QString& section, const QString& key, const QString& value);

    /// The file the values are kept in.
    [[nodiscard]] QString fileName() const { return m_path; }
    /// Why the file was not read at the start (it is no plain file, or too
    /// large); nullopt when it was read or is not there yet.
    [[nodiscard]] std::optional<QString> unreadableText() const { return m_unreadable; }
    /// Why the last saveSetting failed, naming the file.
    [[nodiscard]] QString lastError() const { return m_lastError; }

private:
    QString m_path;
    std::optional<QString> m_unreadable;
    QString m_lastError;
    std::unique_ptr<QSettings> m_settings;
};

/// The toolkit's own settings (the file dialogs' and the colour dialog's
/// remembered state, QtProject.conf) kept in a private folder of this run:
/// the toolkit reads that file whenever a file dialog opens, and a pipe put
/// in its place would freeze the program there. The program gives every
/// dialog its folder and colours, so it needs none of it. Made once, before
/// any dialog; the folder goes when the object does.
class PrivateToolkitSettings {
public:
    PrivateToolkitSettings();
    /// The folder the toolkit's settings are read from and written to.
    [[nodiscard]] QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

}  // namespace platform
