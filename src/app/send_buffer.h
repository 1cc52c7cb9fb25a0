#pragma once
// The characters waiting to be keyed, the next one first: the text the
// window's thread fills, empties and edits (a function key's message,
// keyboard CW, Backspace, Esc, code practice) and the keying thread takes
// its characters from, one at a time, as it reaches them. Every operation
// is whole under one lock, so a character is either still waiting (and Esc
// or Backspace can take it back) or taken (and it is keyed), never both.
// Part of the keying state app::AppState holds (app/keying_state.h).
//
// The keying thread takes a character at the moment its first edge is due,
// so taking one must never wait on the window's thread nor on the memory
// system: the lock lends its holder the keying thread's priority
// (platform::PiMutex), a character taken only moves a mark past it (the
// text is never rewritten, so no copy is made even while the window shows
// the text, sharing it), and the window's thread builds whatever new text it
// needs outside the lock and swaps it in whole.

#include "platform/pi_mutex.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <utility>

namespace keying {

class SendBuffer {
public:
    SendBuffer() = default;
    SendBuffer(const SendBuffer&) = delete;
    SendBuffer& operator=(const SendBuffer&) = delete;

    SendBuffer& operator=(const QString& text)
    {
        QString incoming = text;
        {
            std::lock_guard lock(m_mutex);
            m_text.swap(incoming);
            m_taken = 0;
            ++m_generation;
        }
        // The old text goes here, outside the lock.
        return *this;
    }
    SendBuffer& operator+=(const QString& text)
    {
        rewrite([&text](QStringView waiting) {
            QString joined;
            joined.reserve(waiting.size() + text.size());
            joined.append(waiting);
            joined.append(text);
            return joined;
        });
        return *this;
    }
    SendBuffer& operator+=(QChar c) { return *this += QString(c); }
    void append(QChar c) { *this += QString(c); }
    void clear()
    {
        QString old;
        std::lock_guard lock(m_mutex);
        m_text.swap(old);
        m_taken = 0;
        ++m_generation;
    }
    /// Takes back the last n characters not yet taken for keying.
    void chop(qsizetype n)
    {
        rewrite([n](QStringView waiting) {
            return waiting.first(waiting.size() - std::clamp<qsizetype>(n, 0, waiting.size())).toString();
        });
    }
    /// The first character, taken off for keying; none when empty.
    std::optional<QChar> takeFirst()
    {
        std::lock_guard lock(m_mutex);
        return takeFirstLocked();
    }
    /// The same for the keying thread on a line, which reports a "!" it
    /// reaches to the window's thread: from the moment it is taken until
    /// the window has acted on it (logStepActedOn), the log step is still
    /// ahead of the window, though no longer in the buffer.
    std::optional<QChar> takeFirstToKey()
    {
        std::lock_guard lock(m_mutex);
        const std::optional<QChar> c = takeFirstLocked();
        if (c == QLatin1Char('!'))
            ++m_logStepsTaken;
        return c;
    }
    /// The window has acted on a "!" the keying thread took (logged the
    /// contact, or found nothing to log).
    void logStepActedOn()
    {
        std::lock_guard lock(m_mutex);
        if (m_logStepsTaken > 0)
            --m_logStepsTaken;
    }
    /// A "!" taken for keying that the window has not acted on yet.
    [[nodiscard]] bool logStepTaken() const
    {
        std::lock_guard lock(m_mutex);
        return m_logStepsTaken > 0;
    }
    /// A "!" still waits in the buffer, or one was taken and is not acted on
    /// yet: the contact in the boxes is still to be logged by the sending.
    [[nodiscard]] bool logStepAhead() const
    {
        std::lock_guard lock(m_mutex);
        return m_logStepsTaken > 0 || QStringView(m_text).sliced(m_taken).contains(QLatin1Char('!'));
    }

    [[nodiscard]] QString text() const
    {
        const Snapshot now = snapshot();
        return now.text.mid(now.taken);
    }
    operator QString() const { return text(); }
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    [[nodiscard]] qsizetype size() const
    {
        std::lock_guard lock(m_mutex);
        return m_text.size() - m_taken;
    }
    [[nodiscard]] bool contains(QChar c) const
    {
        const Snapshot now = snapshot();
        return QStringView(now.text).sliced(now.taken).contains(c);
    }

    friend bool operator==(const SendBuffer& b, const QString& s) { return b.text() == s; }
    friend std::ostream& operator<<(std::ostream& out, const SendBuffer& b) { return out << b.text().toStdString(); }

private:
    /// The text and how much of it is taken, as one (the text shared, not
    /// copied).
    struct Snapshot {
        QString text;
        qsizetype taken;
        std::uint64_t generation;
    };
    [[nodiscard]] Snapshot snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return {m_text, m_taken, m_generation};
    }
    std::optional<QChar> takeFirstLocked()
    {
        if (m_taken >= m_text.size())
            return std::nullopt;
        const QChar c = m_text.at(m_taken);
        ++m_taken;
        return c;
    }
    /// Replaces the characters not yet taken by edit(them), built outside
    /// the lock; characters the keying thread takes meanwhile are taken off
    /// the front of the result. Only when the window's side changed the text
    /// meanwhile (another writer) is it built again.
    template <class Edit>
    void rewrite(const Edit& edit)
    {
        for (;;) {
            const Snapshot before = snapshot();
            QString after = edit(QStringView(before.text).sliced(before.taken));
            std::lock_guard lock(m_mutex);
            if (m_generation != before.generation)
                continue;
            // Taken meanwhile: off the front of the new text (only ever
            // characters that were there before the edit).
            const qsizetype takenSince = std::min(m_taken - before.taken, after.size());
            m_text.swap(after);
            m_taken = takenSince;
            ++m_generation;
            return;
        }
    }

    mutable platform::PiMutex m_mutex;
    QString m_text;
    qsizetype m_taken = 0;  ///< characters of m_text taken for keying
    /// Counts the window's changes of m_text (never the keying thread's
    /// takes), so that an edit built outside the lock knows it is stale.
    std::uint64_t m_generation = 0;
    int m_logStepsTaken = 0;
};

}  // namespace keying
