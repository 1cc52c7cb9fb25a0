#pragma once
// The memory log's records, packed one after another in one buffer, each
// taking what its values take. A full log holds 11,000 contacts, and the
// program keeps it for a whole weekend: as nineteen strings and a number a
// record it took about 10 MB, packed it takes about one.
//
// A packed record is a flags byte, the lengths of its nineteen texts (a
// byte each, so an empty text takes one byte; four each in a record with a
// text of 255 characters or more), the number (eight bytes, only when it is
// not 0), then the texts back to back in Latin-1, as log.txt holds them.

#include "log/contact_record.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace contactlog {

/// A record's values as a reader takes them, before they are packed: its
/// texts in file order and its number.
struct ContactFields {
    std::array<QLatin1StringView, ContactTextCount> texts{};
    double number = 0;
};

/// The bytes fields take packed, and the packing (into exactly that many bytes at out).
[[nodiscard]] std::size_t packedSize(const ContactFields& fields);
void pack(const ContactFields& fields, char* out);
[[nodiscard]] ContactRecord toRecord(const ContactFields& fields);

/// A record as the log holds it, read through accessors named as the
/// fields. Its texts are what log.txt holds: Latin-1, one byte a character,
/// no double quote. A view of a record of the log reads the log's own bytes,
/// copies nothing and is good until the log changes (toRecord() keeps it
/// longer); a view made from a ContactRecord holds its own copy. The
/// default view is the all-empty record.
class ContactView {
public:
    ContactView() = default;
    /// A record packed at packed (a store's bytes), which must outlive the view.
    explicit ContactView(const char* packed) : m_packed(packed) {}
    /// record as the log would hold it: each text as the log file keeps it
    /// (no double quote, no control character, a character beyond Latin-1
    /// as "?"), a number that is no finite value as 0.
    ContactView(const ContactRecord& record);  // NOLINT(google-explicit-constructor): a record reads as a view

    [[nodiscard]] QLatin1StringView LogCall() const { return text(0); }
    [[nodiscard]] QLatin1StringView LogRstSent() const { return text(1); }
    [[nodiscard]] QLatin1StringView LogRstRcvd() const { return text(2); }
    [[nodiscard]] QLatin1StringView LogSPC() const { return text(3); }
    [[nodiscard]] QLatin1StringView LogCountyRcvd() const { return text(4); }
    [[nodiscard]] QLatin1StringView LogState() const { return text(5); }
    [[nodiscard]] QLatin1StringView LogCountySent() const { return text(6); }
    [[nodiscard]] QLatin1StringView LogSpare8() const { return text(7); }
    [[nodiscard]] QLatin1StringView LogSpare9() const { return text(8); }
    [[nodiscard]] QLatin1StringView LogSpare10() const { return text(9); }
    [[nodiscard]] QLatin1StringView LogSerialSent() const { return text(10); }
    [[nodiscard]] QLatin1StringView LogDate() const { return text(11); }
    [[nodiscard]] QLatin1StringView LogTime() const { return text(12); }
    [[nodiscard]] QLatin1StringView LogMode() const { return text(13); }
    [[nodiscard]] QLatin1StringView LogBand() const { return text(14); }
    [[nodiscard]] double LogSpareNumber() const;
    [[nodiscard]] QLatin1StringView LogSpare17() const { return text(15); }
    [[nodiscard]] QLatin1StringView LogSpare18() const { return text(16); }
    [[nodiscard]] QLatin1StringView LogSerialRcvd() const { return text(17); }
    [[nodiscard]] QLatin1StringView LogFrequency() const { return text(18); }

    /// Text index (0 to 18) in file order, the number left out.
    [[nodiscard]] QLatin1StringView text(int index) const;
    [[nodiscard]] ContactFields fields() const;
    [[nodiscard]] ContactRecord toRecord() const;

    /// The packed bytes (nullptr for the all-empty record) and how many they are.
    [[nodiscard]] const char* packed() const { return m_packed; }
    [[nodiscard]] std::size_t packedSize() const;

    friend bool operator==(const ContactView& a, const ContactView& b);

private:
    const char* m_packed = nullptr;
    QByteArray m_own;  ///< the packed copy of a view made from a ContactRecord
};

namespace packing {
constexpr unsigned char HasNumber = 1;
constexpr unsigned char WideLengths = 2;
}  // namespace packing

inline QLatin1StringView ContactView::text(int index) const
{
    if (!m_packed)
        return {};
    const auto flags = static_cast<unsigned char>(m_packed[0]);
    const char* texts = m_packed + 1;
    std::size_t start = 0;
    std::size_t length = 0;
    if ((flags & packing::WideLengths) == 0) {
        const auto* lengths = reinterpret_cast<const unsigned char*>(m_packed + 1);
        for (int i = 0; i < index; ++i)
            start += lengths[i];
        length = lengths[index];
        texts += ContactTextCount;
    } else {
        std::uint32_t lengths[ContactTextCount];
        std::memcpy(lengths, texts, sizeof lengths);
        for (int i = 0; i < index; ++i)
            start += lengths[i];
        length = lengths[index];
        texts += sizeof lengths;
    }
    if ((flags & packing::HasNumber) != 0)
        texts += sizeof(double);
    return QLatin1StringView(texts + start, static_cast<qsizetype>(length));
}

class ContactStore {
public:
    [[nodiscard]] int count() const { return static_cast<int>(m_starts.size()); }
    /// Record index (0 to count - 1) as a view of the store's bytes, good
    /// until the store changes; the all-empty record outside.
    [[nodiscard]] ContactView view(int index) const
    {
        if (index < 0 || index >= count())
            return {};
        return ContactView(m_bytes.data() + m_starts[static_cast<std::size_t>(index)]);
    }

    void append(const ContactView& record);
    void append(const ContactFields& record);
    /// Puts record before the record at index (index == count appends).
    void insert(int index, const ContactView& record);
    void replace(int index, const ContactView& record);
    void remove(int index);
    void removeLast();
    void clear();

    /// Empties the store to be filled with count records of bytes in all
    /// (a load that has measured its file): the room the records had is
    /// used again when it is the right size, so a reload neither moves nor
    /// holds the log twice.
    void refill(std::size_t bytes, int count);
    /// The bytes of the records now held (what replaced or removed records
    /// left behind not counted).
    [[nodiscard]] std::size_t bytesHeld() const { return m_bytes.size() - m_unused; }

private:
    /// Room for size more bytes at the end; returns where they start.
    std::uint32_t grow(std::size_t size);
    /// Appends record's bytes; returns where they start.
    std::uint32_t copyIn(const ContactView& record);
    /// Packs the records again without the bytes no record uses, once those
    /// are more than the records take.
    void compactWhenWasteful();

    std::vector<char> m_bytes;            ///< the packed records
    std::vector<std::uint32_t> m_starts;  ///< where each record starts in m_bytes, in log order
    std::size_t m_unused = 0;             ///< bytes of records replaced or removed
};

}  // namespace contactlog
