#pragma once
// What one logging category writes while a test runs: the program's
// diagnostics categories (zqp.radio, zqp.keying, ...) write their warnings
// and information by default and their debug lines (the traffic) when Qt's
// logging rules switch them on, which a capture sets for its life.

#include <QByteArray>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace testing_support {

class CategoryLogCapture {
public:
    /// Collects the messages of category (its name, "zqp.radio"); rules are
    /// Qt's logging rules while the capture lives (none: the defaults).
    explicit CategoryLogCapture(const char* category, const QString& rules = {}) : m_category(category)
    {
        QLoggingCategory::setFilterRules(rules);
        s_capture = this;
        m_previous = qInstallMessageHandler(&CategoryLogCapture::handle);
    }
    ~CategoryLogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_capture = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    CategoryLogCapture(const CategoryLogCapture&) = delete;
    CategoryLogCapture& operator=(const CategoryLogCapture&) = delete;

    [[nodiscard]] QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    /// The lines written at one level (QtDebugMsg, QtWarningMsg, ...).
    [[nodiscard]] QStringList lines(QtMsgType type) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList found;
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (m_types[static_cast<std::size_t>(i)] == type)
                found << m_lines[i];
        return found;
    }
    [[nodiscard]] bool has(const QString& text) const
    {
        const QStringList all = lines();
        return std::any_of(all.begin(), all.end(), [&](const QString& l) { return l.contains(text); });
    }
    /// A line holding text was written at level type.
    [[nodiscard]] bool has(const QString& text, QtMsgType type) const
    {
        const QStringList all = lines(type);
        return std::any_of(all.begin(), all.end(), [&](const QString& l) { return l.contains(text); });
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
        m_types.clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        CategoryLogCapture* capture = s_capture;
        if (capture && context.category && capture->m_category == context.category) {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_lines << message;
            capture->m_types.push_back(type);
        }
    }

    static inline CategoryLogCapture* s_capture = nullptr;
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    std::vector<QtMsgType> m_types;
};

}  // namespace testing_support
