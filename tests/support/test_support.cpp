/*
 * Implements the shared test helpers. FakeServices bundles the scripted platform services and
 * hands them out with the chosen clock. ProgramFolderFixture makes a temporary folder the current
 * directory, lays out the per-user folders below it and points an AppState at them, restoring the
 * previous directory when destroyed. The rest are free helpers: whole-file reads and writes, a
 * heap reading, synthetic key events sent at once or queued, and a scoped limit on file size.
 */
#include "support/test_support.h"

#include "keying/keyer_files.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the heap (its allocator stands in for malloc's).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <QFile>
#include <stdexcept>
#include <csignal>
#include <sys/resource.h>

namespace testing_support {

FakeServices::FakeServices()
    : registry(std::make_unique<platform::Registry>(registryDir.filePath(QStringLiteral("registry.ini"))))
{
}

platform::Services FakeServices::services(FixtureClock which)
{
    // Both clocks always exist; the choice only decides which one the returned Services refers to,
    // so a fixture built with System never sees the manual clock move.
    platform::Clock& chosen = which == FixtureClock::System ? static_cast<platform::Clock&>(systemClock)
                                                             : static_cast<platform::Clock&>(clock);
    return {prompts, beeper, chosen, screen, *registry};
}

ProgramFolderFixture::ProgramFolderFixture(FixtureClock clock)
    : services(fakes.services(clock)), state(services), m_previousDir(QDir::currentPath())
{
    // The fixture cannot stand without its folder, so construction fails outright rather than
    // leaving a test running in the wrong directory.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir::setCurrent(m_dir.path());
    auto& f = state.folders;
    f.ProgramFolder = m_dir.path();
    // The first character of the folder path, e.g. "/" for "/tmp/abc".
    f.ProgramDrive = f.ProgramFolder.left(1);
    QDir(m_dir.path()).mkpath(QStringLiteral("user/Ostrel Software/Zivudaduri/BACKUP"));
    QDir(m_dir.path()).mkpath(QStringLiteral("user/Ostrel Software/Shared"));
    f.UserDataFolder = m_dir.filePath(QStringLiteral("user/Ostrel Software/Zivudaduri"));
    f.SharedDataFolder = m_dir.filePath(QStringLiteral("user/Ostrel Software/Shared"));
    app::loadPreferences(state.sharedPrefs, f.SharedDataFolder + QStringLiteral("/SharedUserPreferences.xml"));
    // Captures this, so the reader is only valid while the fixture lives.
    state.readKeyerSettings = [this] { return keying::readKeyerSettingsFiles(state); };
}

ProgramFolderFixture::~ProgramFolderFixture() { QDir::setCurrent(m_previousDir); }

QString ProgramFolderFixture::path(const QString& name) const { return m_dir.filePath(name); }

void ProgramFolderFixture::copyShipped(const QString& name) const
{
    // QFile::copy does not overwrite an existing file, so a second copy of the same table would
    // otherwise silently keep the first.
    QFile::remove(path(name));
    QFile::copy(sourceDir() + QStringLiteral("/data/") + name, path(name));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file");
    f.write(bytes);
}

void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    // Characters outside Latin-1 do not survive toLatin1 (they become '?'), so the files hold
    // single-byte text.
    for (const QString& l : lines)
        bytes += l.toLatin1() + "\r\n";
    writeBytes(path, bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, not as an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString sourceDir() { return QStringLiteral(ZQP_SOURCE_DIR); }

std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Bytes handed out from malloc's arenas plus those in separately mapped large blocks.
    return info.uordblks + info.hblkhd;
#endif
}

void typeCharacters(QWidget* widget, const QString& text)
{
    // Goes by code point, so a character made of a surrogate pair is sent as one key event.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

std::unique_ptr<QKeyEvent> typedKey(QEvent::Type type, QChar c)
{
    int key = Qt::Key_unknown;
    // Any character not listed here keeps Key_unknown and travels only as the event's text.
    if (c == u'\r')
        key = Qt::Key_Return;
    else if (c == u'\t')
        key = Qt::Key_Tab;
    else if (c >= u'a' && c <= u'z')
        key = Qt::Key_A + (c.unicode() - u'a');
    else if (c >= u'A' && c <= u'Z')
        key = Qt::Key_A + (c.unicode() - u'A');
    else if (c.isDigit())
        key = Qt::Key_0 + (c.unicode() - u'0');
    else if (c == u' ')
        key = Qt::Key_Space;
    return std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, QString(c));
}

void typeAheadInto(QWidget* window, const QString& keys)
{
    // The target is fixed now, so keys already queued still go there if the focus later moves.
    QWidget* to = window->focusWidget() ? window->focusWidget() : window;
    for (const QChar c : keys)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(to, typedKey(type, c).release());
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldCurrent = limit.rlim_cur;
    // Going over the limit raises a signal that would end the test program.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays as it was.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_oldCurrent);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

}  // namespace testing_support
