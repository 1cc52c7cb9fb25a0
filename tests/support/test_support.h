#pragma once
// What most tests need: a program folder of their own, scripted platform
// services, and small file helpers.

#include "app/app_state.h"
#include "platform/services.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include <ostream>

// Readable QString values and log texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(QLatin1StringView s, std::ostream* os) { PrintTo(QString(s), os); }

class QKeyEvent;
class QWidget;

namespace testing_support {

/// Records 1 to contactCount of log, as records to compare.
[[nodiscard]] inline std::vector<contactlog::ContactRecord> recordsOf(const contactlog::ContactLog& log)
{
    std::vector<contactlog::ContactRecord> records;
    for (const contactlog::ContactView r : log.records())
        records.push_back(r.toRecord());
    return records;
}

/// The scripted prompts, or the program's real boxes for a test that
/// answers them from the keyboard as an operator does.
class SwitchablePrompt final : public platform::Prompt {
public:
    explicit SwitchablePrompt(platform::ScriptedPrompt& scripted) : m_scripted(scripted) {}
    /// Real boxes from now on (or the script again).
    void showRealBoxes(bool real) { m_real = real; }

    platform::MsgResult messageBox(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                   const QString& title) override
    {
        return now().messageBox(text, buttons, icon, title);
    }
    QString inputBox(const QString& text, const QString& title, const QString& defaultText) override
    {
        return now().inputBox(text, title, defaultText);
    }
    QString openFileName(const platform::FileDialogRequest& r) override { return now().openFileName(r); }
    QString saveFileName(const platform::FileDialogRequest& r) override { return now().saveFileName(r); }
    std::optional<qint32> chooseColor(qint32 initial) override { return now().chooseColor(initial); }

private:
    platform::Prompt& now() { return m_real ? static_cast<platform::Prompt&>(m_widgets) : m_scripted; }
    platform::ScriptedPrompt& m_scripted;
    platform::WidgetPrompt m_widgets;
    bool m_real = false;
};

/// Scripted prompts (or the real boxes, see SwitchablePrompt), a silent
/// beeper, a manual clock, a design-size screen and a registry file in a
/// temporary folder.
/// The clock a fixture's program runs on: one the test moves, or the
/// system's (a test on a desktop session, whose keys are stamped by a real
/// X server as they are typed).
enum class FixtureClock { Manual, System };

struct FakeServices {
    FakeServices();
    platform::ScriptedPrompt prompt;
    SwitchablePrompt prompts{prompt};
    platform::Beeper beeper{false};
    platform::ManualClock clock;
    platform::SystemClock systemClock;
    platform::FixedScreen screen;
    QTemporaryDir registryDir;
    std::unique_ptr<platform::Registry> registry;
    platform::Services services(FixtureClock which = FixtureClock::Manual);
};

/// A temporary program folder that is the current directory while it lives,
/// with the per-user folders below it, and an AppState pointing at them,
/// wired to the keyers' settings reader as the program's start wires it.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(FixtureClock clock = FixtureClock::Manual);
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

/// The key event of a character as a keyboard sends it: '\r' is Enter and
/// '\t' Tab.
[[nodiscard]] std::unique_ptr<QKeyEvent> typedKey(QEvent::Type type, QChar c);

/// Types keys ahead of the program into window, as the window system hands
/// each key to the window that has the keyboard when it is typed: every key
/// waits in the queue, addressed to the control that has the focus in
/// window now, until the program gets to it. '\r' is Enter.
void typeAheadInto(QWidget* window, const QString& keys);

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
