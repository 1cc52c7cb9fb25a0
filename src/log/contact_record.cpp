#include "log/contact_record.h"

#include "platform/settings_stream.h"

#include <cmath>

namespace contactlog {

ContactView::ContactView(const ContactRecord& record)
{
    const auto from = textFieldsOf(record);
    qsizetype size = 0;
    for (const QString* text : from)
        size += text->size();
    m_own.reserve(size);
    std::array<qsizetype, ContactTextCount + 1> ends{};
    for (std::size_t i = 0; i < from.size(); ++i) {
        // What the log file keeps of the text, so that the record reads the
        // same before and after the file is read again.
        for (const QChar c : *from[i])
            if (!platform::droppedFromWrittenText(c))
                m_own += c.unicode() > 0xff ? '?' : static_cast<char>(c.unicode());
        ends[i + 1] = m_own.size();
    }
    const auto to = textFieldsOf(*this);
    for (std::size_t i = 0; i < to.size(); ++i)
        *to[i] = QLatin1StringView(m_own.constData() + ends[i], ends[i + 1] - ends[i]);
    // The file holds a number that is no finite value as text no reader takes: it reads back as 0.
    LogSpareNumber = std::isfinite(record.LogSpareNumber) ? record.LogSpareNumber : 0.0;
}

ContactRecord ContactView::toRecord() const
{
    ContactRecord record;
    const auto from = textFieldsOf(*this);
    const auto to = textFieldsOf(record);
    for (std::size_t i = 0; i < from.size(); ++i)
        *to[i] = *from[i];
    record.LogSpareNumber = LogSpareNumber;
    return record;
}

bool operator==(const ContactView& a, const ContactView& b)
{
    if (a.LogSpareNumber != b.LogSpareNumber)
        return false;
    const auto left = textFieldsOf(a);
    const auto right = textFieldsOf(b);
    for (std::size_t i = 0; i < left.size(); ++i)
        if (*left[i] != *right[i])
            return false;
    return true;
}

}  // namespace contactlog
