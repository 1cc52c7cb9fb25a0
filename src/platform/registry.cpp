#include "platform/registry.h"

#include "platform/file_kind.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

// Where the settings reader keeps the user's values of the application:
// the file is named here, so that it can be examined before it is opened
// and no other file (the system-wide ones) is read with it.
QString userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ostrel_Software/Ostrel_Software.ini");
}

// Why path cannot be read as the settings file: no plain file, or larger
// than any settings file.
std::optional<QString> refusalToRead(const QString& path)
{
    const FileExamination found = examineFile(path);
    if (auto text = notAFileText(path, found))
        return text;
    if (found.kind == FileKind::PlainFile && QFileInfo(path).size() > MaxFileBytes)
        return tooLargeText(path, MaxFileBytes);
    return std::nullopt;
}

}  // namespace

Registry::Registry(const QString& iniPath) : m_path(iniPath.isEmpty() ? userSettingsFile() : iniPath)
{
    m_unreadable = refusalToRead(m_path);
    if (!m_unreadable)
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

Registry::~Registry() = default;

QString Registry::readSetting(const QString& section, const QString& key,
                             const QString& defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    return m_settings->value(section + u'/' + key, defaultValue).toString();
}

bool Registry::saveSetting(const QString& section, const QString& key, const QString& value)
{
    // Writing reads the file again when it changed: it is examined again.
    if (auto refusal = m_unreadable ? m_unreadable : refusalToRead(m_path)) {
        m_lastError = *refusal;
        return false;
    }
    if (isReadOnly(m_path)) {
        m_lastError = readOnlyText(m_path);
        return false;
    }
    m_settings->setValue(section + u'/' + key, value);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    m_lastError = QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(m_path));
    return false;
}

PrivateToolkitSettings::PrivateToolkitSettings()
{
    // The system-wide files too: the toolkit reads them for the same values.
    if (m_folder.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_folder.path());
    }
}

}  // namespace platform
