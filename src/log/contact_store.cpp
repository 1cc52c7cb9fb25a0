#include "log/contact_store.h"

#include <cmath>
#include <cstring>

namespace contactlog {

namespace {
// A packed record: a flags byte, the number (only with HasNumber), then each
// text as its length (seven bits a byte, the high bit set on every byte but
// the last) and its bytes.
constexpr unsigned char HasNumber = 1;

std::size_t lengthBytes(std::size_t length)
{
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7)
        ++bytes;
    return bytes;
}

char* writeLength(char* p, std::size_t length)
{
    for (; length >= 0x80; length >>= 7)
        *p++ = static_cast<char>((length & 0x7f) | 0x80);
    *p++ = static_cast<char>(length);
    return p;
}

std::size_t readLength(const char*& p)
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return length;
    }
}

std::size_t packedSize(const ContactView& r)
{
    std::size_t size = 1 + (r.LogSpareNumber != 0 ? sizeof(double) : 0);
    for (const QLatin1StringView* text : textFieldsOf(r))
        size += lengthBytes(static_cast<std::size_t>(text->size())) + static_cast<std::size_t>(text->size());
    return size;
}

// Appends r packed to out; r must not view out's own bytes, which move as
// out grows.
void packInto(std::vector<char>& out, const ContactView& r)
{
    const std::size_t at = out.size();
    out.resize(at + packedSize(r));
    char* p = out.data() + at;
    const bool hasNumber = r.LogSpareNumber != 0;
    *p++ = static_cast<char>(hasNumber ? HasNumber : 0);
    if (hasNumber) {
        std::memcpy(p, &r.LogSpareNumber, sizeof(double));
        p += sizeof(double);
    }
    for (const QLatin1StringView* text : textFieldsOf(r)) {
        const auto length = static_cast<std::size_t>(text->size());
        p = writeLength(p, length);
        if (length > 0)
            std::memcpy(p, text->data(), length);
        p += length;
    }
}

bool viewsInto(const ContactView& r, const std::vector<char>& bytes)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.capacity();
    for (const QLatin1StringView* text : textFieldsOf(r))
        if (!text->isEmpty() && text->data() >= begin && text->data() < end)
            return true;
    return false;
}
}  // namespace

ContactView ContactStore::view(int index) const
{
    ContactView r;
    if (index < 0 || index >= count())
        return r;
    const char* p = m_bytes.data() + m_starts[static_cast<std::size_t>(index)];
    if ((static_cast<unsigned char>(*p++) & HasNumber) != 0) {
        std::memcpy(&r.LogSpareNumber, p, sizeof(double));
        p += sizeof(double);
    }
    for (QLatin1StringView* text : textFieldsOf(r)) {
        const std::size_t length = readLength(p);
        *text = QLatin1StringView(p, static_cast<qsizetype>(length));
        p += length;
    }
    return r;
}

std::uint32_t ContactStore::pack(const ContactView& record)
{
    const auto start = static_cast<std::uint32_t>(m_bytes.size());
    if (viewsInto(record, m_bytes)) {
        // A record of this store put in again (a delete undone): packed
        // apart first, since the buffer may move while it grows.
        std::vector<char> apart;
        packInto(apart, record);
        m_bytes.insert(m_bytes.end(), apart.begin(), apart.end());
    } else {
        packInto(m_bytes, record);
    }
    return start;
}

void ContactStore::append(const ContactView& record) { m_starts.push_back(pack(record)); }

void ContactStore::insert(int index, const ContactView& record)
{
    if (index < 0 || index > count())
        return;
    const std::uint32_t start = pack(record);
    m_starts.insert(m_starts.begin() + index, start);
}

void ContactStore::replace(int index, const ContactView& record)
{
    if (index < 0 || index >= count())
        return;
    const auto at = static_cast<std::size_t>(index);
    const std::size_t before = packedSize(view(index));
    m_starts[at] = pack(record);
    m_unused += before;
    compactWhenWasteful();
}

void ContactStore::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    const std::size_t start = m_starts[static_cast<std::size_t>(index)];
    const std::size_t size = packedSize(view(index));
    m_starts.erase(m_starts.begin() + index);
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

void ContactStore::reserveBytes(std::size_t bytes) { m_bytes.reserve(bytes); }

void ContactStore::fitRoomToRecords()
{
    m_bytes.shrink_to_fit();
    m_starts.shrink_to_fit();
}

void ContactStore::compactWhenWasteful()
{
    // Edits and deletions are rare and each is followed by a reload, so a
    // little waste is left; a log edited over and over is packed afresh.
    constexpr std::size_t Slack = 64 * 1024;
    if (m_unused <= Slack || m_unused <= bytesHeld())
        return;
    ContactStore packed;
    packed.reserveBytes(bytesHeld());
    packed.m_starts.reserve(m_starts.size());
    for (int i = 0; i < count(); ++i)
        packed.append(view(i));
    *this = std::move(packed);
}

}  // namespace contactlog
