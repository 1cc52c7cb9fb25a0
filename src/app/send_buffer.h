#pragma once
// The characters waiting to be keyed, the next one first: the text the
// window's thread fills, empties and edits (a function key's message,
// keyboard CW, Backspace, Esc, code practice) and the keying thread takes
// its characters from, one at a time, as it reaches them. Every operation
// is whole under one lock, so a character is either still waiting (and Esc
// or Backspace can take it back) or taken (and it is keyed), never both.
// The buffer also tells whether its text was dropped (emptied or replaced:
// the message stopped) since the last character was taken, which ends a
// character keyed by the Loop method at once (see keying/keying_thread.h).
// Part of the keying state app::AppState holds (app/keying_state.h).

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <ostream>

namespace keying {

class SendBuffer {
public:
    SendBuffer() = default;
    SendBuffer(const SendBuffer&) = delete;
    SendBuffer& operator=(const SendBuffer&) = delete;

    SendBuffer& operator=(const QString& text)
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
        m_dropped = true;
        return *this;
    }
    SendBuffer& operator+=(const QString& text)
    {
        std::lock_guard lock(m_mutex);
        m_text += text;
        return *this;
    }
    SendBuffer& operator+=(QChar c) { return *this += QString(c); }
    void append(QChar c) { *this += QString(c); }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_text.clear();
        m_dropped = true;
    }
    /// Takes back the last n characters not yet taken for keying.
    void chop(qsizetype n)
    {
        std::lock_guard lock(m_mutex);
        m_text.chop(n);
    }
    /// The first character, taken off for keying; none when empty.
    std::optional<QChar> takeFirst()
    {
        std::lock_guard lock(m_mutex);
        if (m_text.isEmpty())
            return std::nullopt;
        const QChar c = m_text.front();
        m_text.remove(0, 1);
        m_dropped = false;
        return c;
    }
    /// The text was emptied or replaced since the last character was taken
    /// (lock-free, for the keying thread's counting loop).
    [[nodiscard]] bool droppedSinceTaken() const { return m_dropped.load(std::memory_order_relaxed); }
    /// The same for the keying thread on a line, which reports a "!" it
    /// reaches to the window's thread: from the moment it is taken until
    /// the window has acted on it (logStepActedOn), the log step is still
    /// ahead of the window, though no longer in the buffer.
    std::optional<QChar> takeFirstToKey()
    {
        std::lock_guard lock(m_mutex);
        if (m_text.isEmpty())
            return std::nullopt;
        const QChar c = m_text.front();
        m_text.remove(0, 1);
        m_dropped = false;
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
        return m_logStepsTaken > 0 || m_text.contains(QLatin1Char('!'));
    }

    [[nodiscard]] QString text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }
    operator QString() const { return text(); }
    [[nodiscard]] bool isEmpty() const
    {
        std::lock_guard lock(m_mutex);
        return m_text.isEmpty();
    }
    [[nodiscard]] qsizetype size() const
    {
        std::lock_guard lock(m_mutex);
        return m_text.size();
    }
    [[nodiscard]] bool contains(QChar c) const
    {
        std::lock_guard lock(m_mutex);
        return m_text.contains(c);
    }

    friend bool operator==(const SendBuffer& b, const QString& s) { return b.text() == s; }
    friend std::ostream& operator<<(std::ostream& out, const SendBuffer& b) { return out << b.text().toStdString(); }

private:
    mutable std::mutex m_mutex;
    QString m_text;
    std::atomic<bool> m_dropped{false};
    int m_logStepsTaken = 0;
};

}  // namespace keying
