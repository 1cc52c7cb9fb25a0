#pragma once
// The characters waiting to be keyed, the next one first: the text the
// window's thread fills, empties and edits (a function key's message,
// keyboard CW, Backspace, Esc, code practice) and the keying thread takes
// its characters from, one at a time, as it reaches them. Every operation
// is whole under one lock, so a character is either still waiting (and Esc
// or Backspace can take it back) or taken (and it is keyed), never both.
// The buffer also tells whether its text was dropped (emptied or replaced:
// the message stopped) since the last character was taken, which ends a
// character keyed by the Loop method at once (see keying_thread.h).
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
#include <atomic>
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
            m_dropped = true;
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
        m_dropped = true;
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
        if (m_taken >= m_text.size())
            return std::nullopt;
        const QChar c = m_text.at(m_taken);
        ++m_taken;
        m_dropped = false;
        return c;
    }
    /// The text was emptied or replaced since the last character was taken
    /// (lock-free, for the keying thread's counting loop).
    [[nodiscard]] bool droppedSinceTaken() const { return m_dropped.load(std::memory_order_relaxed); }

    [[nodiscard]] QString text() const
    {
        const auto [all, taken] = snapshot();
        return all.mid(taken);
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
        const auto [all, taken] = snapshot();
        return QStringView(all).sliced(taken).contains(c);
    }

    friend bool operator==(const SendBuffer& b, const QString& s) { return b.text() == s; }
    friend std::ostream& operator<<(std::ostream& out, const SendBuffer& b) { return out << b.text().toStdString(); }

private:
    /// The text and how much of it is taken, as one (the text shared, not
    /// copied).
    [[nodiscard]] std::pair<QString, qsizetype> snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return {m_text, m_taken};
    }
    /// Replaces the characters not yet taken by edit(them), built outside
    /// the lock; characters the keying thread takes meanwhile are taken off
    /// the front of the result. Only when the text itself changed meanwhile
    /// (another writer) is it built again.
    template <class Edit>
    void rewrite(const Edit& edit)
    {
        for (;;) {
            const auto [before, taken] = snapshot();
            QString after = edit(QStringView(before).sliced(taken));
            std::lock_guard lock(m_mutex);
            if (m_text.constData() != before.constData() || m_text.size() != before.size())
                continue;
            // Taken meanwhile: off the front of the new text (only ever
            // characters that were there before the edit).
            const qsizetype takenSince = std::min(m_taken - taken, after.size());
            m_text.swap(after);
            m_taken = takenSince;
            return;
        }
    }

    mutable platform::PiMutex m_mutex;
    QString m_text;
    qsizetype m_taken = 0;  ///< characters of m_text taken for keying
    std::atomic<bool> m_dropped{false};
};

}  // namespace keying
