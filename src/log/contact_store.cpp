/*
 * Packs contact records into a compact byte layout and keeps a whole log of them in one growing
 * buffer. pack() and packedSize() turn ContactFields into bytes. ContactView reads those bytes
 * back, either in place from a store's buffer or from its own copy made from a ContactRecord.
 * ContactStore keeps one start offset per record and appends, inserts, replaces and removes
 * through them. Replaced and removed records leave dead bytes, counted in m_unused, until
 * compactWhenWasteful() repacks the store; any growth may move the buffer, so a view taken from
 * the store lasts only until the next change.
 */
#include "log/contact_store.h"

#include "platform/settings_stream.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace contactlog {

using packing::HasNumber;
using packing::WideLengths;

namespace {
constexpr std::size_t TextCount = ContactTextCount;

// The width is chosen for the whole record: one text longer than a length byte can hold makes all
// nineteen lengths four bytes each.
bool needsWideLengths(const ContactFields& r)
{
    return std::any_of(r.texts.begin(), r.texts.end(), [](QLatin1StringView t) { return t.size() > 0xff; });
}
}  // namespace

// Must agree byte for byte with pack(). For example, texts of 40 characters in all and the number
// 0 take 1 + 19 + 40 = 60 bytes; a number of 2.5 makes it 68, and one text of 300 characters
// raises the lengths from 19 bytes to 76.
std::size_t packedSize(const ContactFields& r)
{
    std::size_t size = 1 + TextCount * (needsWideLengths(r) ? sizeof(std::uint32_t) : 1) +
                       (r.number != 0 ? sizeof(double) : 0);
    for (const QLatin1StringView text : r.texts)
        size += static_cast<std::size_t>(text.size());
    return size;
}

// out must have room for packedSize(fields) bytes. Lengths are written in the machine's byte
// order, which is how text(), fields() and packedSize() read them back.
void pack(const ContactFields& r, char* p)
{
    const bool wide = needsWideLengths(r);
    const bool hasNumber = r.number != 0;
    *p++ = static_cast<char>((hasNumber ? HasNumber : 0) | (wide ? WideLengths : 0));
    for (const QLatin1StringView text : r.texts) {
        const auto length = static_cast<std::uint32_t>(text.size());
        if (wide) {
            std::memcpy(p, &length, sizeof length);
            p += sizeof length;
        } else {
            *p++ = static_cast<char>(length);
        }
    }
    if (hasNumber) {
        std::memcpy(p, &r.number, sizeof(double));
        p += sizeof(double);
    }
    for (const QLatin1StringView text : r.texts) {
        if (!text.isEmpty())
            std::memcpy(p, text.data(), static_cast<std::size_t>(text.size()));
        p += text.size();
    }
}

// The texts are filtered into a scratch buffer, with ends[i] to ends[i + 1] marking text i; fields
// built over that buffer are packed into m_own, and m_packed points there. Even an all-empty
// record gets a 20-byte packing, so such a view's packed() is never null.
ContactView::ContactView(const ContactRecord& record)
{
    // Each text as the log file keeps it, so that the record reads the same
    // before and after the file is read again.
    const auto from = textFieldsOf(record);
    QByteArray texts;
    texts.reserve(std::accumulate(from.begin(), from.end(), qsizetype{0},
                                  [](qsizetype sum, const QString* text) { return sum + text->size(); }));
    std::array<qsizetype, TextCount + 1> ends{};
    for (std::size_t i = 0; i < TextCount; ++i) {
        for (const QChar c : *from[i])
            if (!platform::droppedFromWrittenText(c))
                texts += c.unicode() > 0xff ? '?' : static_cast<char>(c.unicode());
        ends[i + 1] = texts.size();
    }
    ContactFields fields;
    for (std::size_t i = 0; i < TextCount; ++i)
        fields.texts[i] = QLatin1StringView(texts.constData() + ends[i], ends[i + 1] - ends[i]);
    // The file holds a number that is no finite value as text no reader
    // takes: it reads back as 0.
    fields.number = std::isfinite(record.LogSpareNumber) ? record.LogSpareNumber : 0.0;
    m_own.resize(static_cast<qsizetype>(contactlog::packedSize(fields)));
    pack(fields, m_own.data());
    m_packed = m_own.constData();
}

// The number sits right after the lengths, at 1 + 19 = 20 bytes in, or 1 + 76 = 77 with wide
// lengths; without HasNumber it was never stored and reads as 0.
double ContactView::LogSpareNumber() const
{
    if (!m_packed || (static_cast<unsigned char>(m_packed[0]) & HasNumber) == 0)
        return 0;
    const bool wide = (static_cast<unsigned char>(m_packed[0]) & WideLengths) != 0;
    double number = 0;
    std::memcpy(&number, m_packed + 1 + TextCount * (wide ? sizeof(std::uint32_t) : 1), sizeof number);
    return number;
}

// Decodes the record in one forward pass; the texts returned point into the packed bytes and last
// only as long as those do.
ContactFields ContactView::fields() const
{
    ContactFields r;
    if (!m_packed)
        return r;
    const auto flags = static_cast<unsigned char>(m_packed[0]);
    const char* p = m_packed + 1;
    std::uint32_t lengths[TextCount];
    if ((flags & WideLengths) != 0) {
        std::memcpy(lengths, p, sizeof lengths);
        p += sizeof lengths;
    } else {
        for (std::size_t i = 0; i < TextCount; ++i)
            lengths[i] = static_cast<unsigned char>(p[i]);
        p += TextCount;
    }
    if ((flags & HasNumber) != 0) {
        std::memcpy(&r.number, p, sizeof(double));
        p += sizeof(double);
    }
    for (std::size_t i = 0; i < TextCount; ++i) {
        r.texts[i] = QLatin1StringView(p, static_cast<qsizetype>(lengths[i]));
        p += lengths[i];
    }
    return r;
}

// The size is recomputed from the flags and lengths alone. The default view has no bytes and
// answers 0, which copyIn() takes as the all-empty record.
std::size_t ContactView::packedSize() const
{
    if (!m_packed)
        return 0;
    const auto flags = static_cast<unsigned char>(m_packed[0]);
    std::size_t size = 1 + ((flags & HasNumber) != 0 ? sizeof(double) : 0);
    if ((flags & WideLengths) != 0) {
        std::uint32_t lengths[TextCount];
        std::memcpy(lengths, m_packed + 1, sizeof lengths);
        size += sizeof lengths;
        for (const std::uint32_t length : lengths)
            size += length;
    } else {
        const auto* lengths = reinterpret_cast<const unsigned char*>(m_packed + 1);
        size += TextCount;
        for (std::size_t i = 0; i < TextCount; ++i)
            size += lengths[i];
    }
    return size;
}

ContactRecord ContactView::toRecord() const { return contactlog::toRecord(fields()); }

ContactRecord toRecord(const ContactFields& from)
{
    ContactRecord record;
    const auto to = textFieldsOf(record);
    for (std::size_t i = 0; i < TextCount; ++i)
        *to[i] = from.texts[i];
    record.LogSpareNumber = from.number;
    return record;
}

// Compares decoded values, not bytes, so a view of a store and a view holding its own copy compare
// equal when their contents match.
bool operator==(const ContactView& a, const ContactView& b)
{
    const ContactFields left = a.fields();
    const ContactFields right = b.fields();
    return left.number == right.number && left.texts == right.texts;
}

std::uint32_t ContactStore::grow(std::size_t size)
{
    const auto start = static_cast<std::uint32_t>(m_bytes.size());
    m_bytes.resize(m_bytes.size() + size);
    return start;
}

std::uint32_t ContactStore::copyIn(const ContactView& record)
{
    const std::size_t size = record.packedSize();
    if (size == 0) {
        // The all-empty record.
        const std::uint32_t start = grow(1 + TextCount);
        // A flags byte of 0 and nineteen zero lengths: 20 bytes that read back as the all-empty
        // record.
        std::fill_n(m_bytes.begin() + start, 1 + TextCount, '\0');
        return start;
    }
    const char* const from = record.packed();
    if (from >= m_bytes.data() && from < m_bytes.data() + m_bytes.size()) {
        // A record of this store put in again (a delete undone): its bytes
        // move while the buffer grows, so they go through a copy.
        const std::vector<char> apart(from, from + size);
        const std::uint32_t start = grow(size);
        std::memcpy(m_bytes.data() + start, apart.data(), size);
        return start;
    }
    const std::uint32_t start = grow(size);
    std::memcpy(m_bytes.data() + start, from, size);
    return start;
}

void ContactStore::append(const ContactView& record) { m_starts.push_back(copyIn(record)); }

void ContactStore::append(const ContactFields& record)
{
    const std::uint32_t start = grow(packedSize(record));
    pack(record, m_bytes.data() + start);
    m_starts.push_back(start);
}

void ContactStore::insert(int index, const ContactView& record)
{
    if (index < 0 || index > count())
        return;
    const std::uint32_t start = copyIn(record);
    m_starts.insert(m_starts.begin() + index, start);
}

void ContactStore::replace(int index, const ContactView& record)
{
    if (index < 0 || index >= count())
        return;
    // The old size is read before the start is overwritten; the old bytes stay in the buffer and
    // only count as unused.
    const std::size_t before = view(index).packedSize();
    m_starts[static_cast<std::size_t>(index)] = copyIn(record);
    m_unused += before;
    compactWhenWasteful();
}

void ContactStore::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    const std::size_t start = m_starts[static_cast<std::size_t>(index)];
    const std::size_t size = view(index).packedSize();
    m_starts.erase(m_starts.begin() + index);
    // Only bytes at the very end of the buffer can be handed back at once; a record removed from
    // anywhere else leaves a hole.
    if (start + size == m_bytes.size()) {
        // The newest bytes (a contact taken back when its line could not be
        // written): their room is used again at once.
        m_bytes.resize(start);
        return;
    }
    m_unused += size;
    compactWhenWasteful();
}

void ContactStore::removeLast()
{
    if (!m_starts.empty())
        remove(count() - 1);
}

void ContactStore::clear()
{
    // Cleared for good: the room goes back too.
    std::vector<char>().swap(m_bytes);
    std::vector<std::uint32_t>().swap(m_starts);
    m_unused = 0;
}

void ContactStore::refill(std::size_t bytes, int count)
{
    const auto records = static_cast<std::size_t>(std::max(count, 0));
    m_bytes.clear();
    m_starts.clear();
    m_unused = 0;
    // Room of another size is given back before new room is taken, so
    // the old records and the new are never held side by side.
    if (m_bytes.capacity() < bytes || m_bytes.capacity() > bytes + bytes / 4) {
        // Reached when the capacity is below bytes or more than a quarter above it. For 1,000,000
        // bytes, a capacity of 1,200,000 is kept, while 900,000 or 1,300,000 is released and
        // reserved anew.
        std::vector<char>().swap(m_bytes);
        m_bytes.reserve(bytes);
    }
    if (m_starts.capacity() < records || m_starts.capacity() > records + records / 4) {
        std::vector<std::uint32_t>().swap(m_starts);
        m_starts.reserve(records);
    }
}

void ContactStore::compactWhenWasteful()
{
    // Edits and deletions are rare and each is followed by a reload, so a
    // little waste is left; a log edited over and over is packed afresh.
    constexpr std::size_t Slack = 64 * 1024;
    // Once a check has passed, the dead bytes are at most the larger of 64 KiB and the live bytes;
    // with 1,000,000 live bytes, a repack needs more than 1,000,000 unused.
    if (m_unused <= Slack || m_unused <= bytesHeld())
        return;
    // Copies the live records in log order into a store sized to exactly their bytes, then moves
    // it over this one; holes and m_unused are gone, and every earlier view is invalid.
    ContactStore packed;
    packed.refill(bytesHeld(), count());
    for (int i = 0; i < count(); ++i)
        packed.append(view(i));
    *this = std::move(packed);
}

}  // namespace contactlog
