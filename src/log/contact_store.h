#pragma once
// The memory log's records, packed one after another in one buffer, each
// taking what its values take. A full log holds 11,000 contacts, and the
// program keeps it for a whole weekend: as nineteen strings and a number a
// record it took about 10 MB, packed it takes about one.
//
// A packed record is a flags byte, the lengths of its nineteen texts (seven
// bits a byte: an empty text takes one byte, so do texts under 128
// characters), the number (eight bytes, only when it is not 0), then the
// texts back to back in Latin-1, as log.txt holds them.

#include "log/contact_record.h"

#include <cstdint>
#include <vector>

namespace contactlog {

class ContactStore {
public:
    [[nodiscard]] int count() const { return static_cast<int>(m_starts.size()); }
    /// Record index (0 to count - 1) as a view of the store's bytes, good
    /// until the store changes.
    [[nodiscard]] ContactView view(int index) const;

    void append(const ContactView& record);
    /// Puts record before the record at index (index == count appends).
    void insert(int index, const ContactView& record);
    void replace(int index, const ContactView& record);
    void remove(int index);
    void removeLast();
    void clear();

    /// Makes room for bytes of packed records, so that filling the store
    /// (a load, which knows the file's size) never moves it.
    void reserveBytes(std::size_t bytes);
    /// Gives back the room the records do not use (after a load).
    void fitRoomToRecords();
    /// The bytes of the records now held (what replaced or removed records
    /// left behind not counted).
    [[nodiscard]] std::size_t bytesHeld() const { return m_bytes.size() - m_unused; }

private:
    /// Appends record packed to the end of the buffer; returns where it starts.
    std::uint32_t pack(const ContactView& record);
    /// Packs the records again without the bytes no record uses, once those
    /// are more than the records take.
    void compactWhenWasteful();

    std::vector<char> m_bytes;             ///< the packed records
    std::vector<std::uint32_t> m_starts;   ///< where each record starts in m_bytes, in log order
    std::size_t m_unused = 0;              ///< bytes of records replaced or removed
};

}  // namespace contactlog
