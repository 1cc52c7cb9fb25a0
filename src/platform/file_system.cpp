/*
 * Resolves a path to the spelling that actually exists on disk, matching each component against
 * directory entries with sameText. existingPath strips trailing slashes, recurses up to the
 * nearest existing ancestor, then rebuilds downward with findEntry and joinPath. pathIn,
 * folderExists and fileExists build on it, and createFolderLevel makes one directory.
 */
#include "platform/file_system.h"

#include "platform/same_text.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return name;
    QString n = name;
    // Leading separators are stripped so the name is appended rather than read as absolute:
    // joinPath("a/", "/b") gives "a/b".
    while (n.startsWith(u'/') || n.startsWith(u'\\'))
        n.remove(0, 1);
    if (dir.endsWith(u'/'))
        return dir + n;
    return dir + u'/' + n;
}

std::optional<QString> findEntry(const QString& dir, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (QFileInfo(d.filePath(name)).exists() && !name.startsWith(u'.'))
        return name;
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& e : entries)
        if (sameText(e, name))
            return e;
    return std::nullopt;
}

std::optional<QString> existingPath(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    // A single "/" is kept, and other trailing slashes go, so fileName() gives the last component
    // instead of an empty string.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const QFileInfo info(p);
    if (info.exists())
        return p;
    const QString parent = info.path();
    // A path that is its own parent, such as "/" or ".", ends the recursion.
    if (parent == p)
        return std::nullopt;
    const auto realParent = existingPath(parent);
    if (!realParent)
        return std::nullopt;
    const auto entry = findEntry(*realParent, info.fileName());
    if (!entry)
        return std::nullopt;
    return joinPath(*realParent, *entry);
}

QString pathIn(const QString& dir, const QString& name)
{
    // The whole path's existing spelling is used first, then the directory's spelling with name as
    // given, then the input as joined.
    if (auto real = existingPath(joinPath(dir, name)))
        return *real;
    if (auto realDir = existingPath(dir))
        return joinPath(*realDir, name);
    return joinPath(dir, name);
}

bool folderExists(const QString& path)
{
    const auto p = existingPath(path);
    return p && QFileInfo(*p).isDir();
}

bool fileExists(const QString& path)
{
    const auto p = existingPath(path);
    return p && QFileInfo(*p).isFile();
}

std::optional<QString> createFolderLevel(const QString& path)
{
    const QByteArray native = QFile::encodeName(QDir::fromNativeSeparators(path));
    // Only this one level is created, so a missing parent fails here with its error text.
    if (::mkdir(native.constData(), 0777) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

}  // namespace platform
