#pragma once
// What most tests need: a program folder of their own, scripted platform
// services, and small file helpers.

#include "app/app_state.h"
#include "platform/services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <ostream>

// Readable QString values and log texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(QLatin1StringView s, std::ostream* os) { PrintTo(QString(s), os); }

class QWidget;

namespace testing_support {

/// Records 1 to ContactCount of log, as records to compare.
[[nodiscard]] inline std::vector<contactlog::ContactRecord> recordsOf(const contactlog::ContactLog& log)
{
    std::vector<contactlog::ContactRecord> records;
    for (const contactlog::ContactView r : log.records())
        records.push_back(r.toRecord());
    return records;
}

/// Scripted prompts, a silent beeper, a manual clock, a design-size screen
/// and a registry file in a temporary folder.
struct FakeServices {
    FakeServices();
    platform::ScriptedPrompt prompt;
    platform::Beeper beeper{false};
    platform::ManualClock clock;
    platform::FixedScreen screen;
    QTemporaryDir registryDir;
    std::unique_ptr<platform::Registry> registry;
    platform::Services services();
};

/// A temporary program folder that is the current directory while it lives,
/// with the per-user folders below it, and an AppState pointing at them.
class ProgramFolderFixture {
public:
    ProgramFolderFixture();
    ~ProgramFolderFixture();

    QString path(const QString& name) const;
    /// Copies a shipped table from data/ into the program folder.
    void copyShipped(const QString& name) const;

    FakeServices fakes;
    platform::Services services;
    app::AppState state;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

/// Writes lines joined and ended by CR LF.
void writeLines(const QString& path, const QStringList& lines);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);
QString sourceDir();

/// The bytes this process holds on the heap now (what a test's own work
/// added is the difference of two readings).
std::size_t heapInUse();

/// Types text into widget a character at a time as a keyboard sends a
/// character that has no key code of its own (a letter of another script,
/// an accented letter, an emoji whole): a key press and a release with the
/// character as their text.
void typeCharacters(QWidget* widget, const QString& text);

/// Limits how large this process may make a file while it lives, as a full
/// disk does: a write runs up to the limit and then fails ("File too large").
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldCurrent = 0;
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace testing_support
