// The due table: the occurrences that passed the window and year tests,
// kept in 200 entries allocated once at start-up, each on its own, before any
// file is read. Sorting exchanges references; the entries never move.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "eventfile/format.h"

namespace eventfile {

struct DueEntry {
    char name[kNameRead + 1];
    char note[kNoteRead + 1];
    int16_t month, day, year;
    int16_t adjusted;  // adjusted day number, the sort key
};

// Sets an entry as the table stores it: the texts copied up to a zero byte
// and cut to their fields.
void set_due_entry(DueEntry& e, std::string_view name, std::string_view note, int16_t month,
                   int16_t day, int16_t year, int16_t adjusted);

// The checker's exchange sort, ascending by `key` (strictly less, signed):
// for each position, every earlier one is compared with it and the two
// exchanged when it holds the smaller key. Its order among equal keys is the
// one the list shows. Quadratic: the checker sorts at most 200.
template <class Ref, class Key>
void exchange_sort(Ref* refs, std::size_t n, Key key) {
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t l = 0; l < i; ++l)
            if (key(refs[i]) < key(refs[l])) std::swap(refs[i], refs[l]);
}

class DueTable {
public:
    static constexpr int kCapacity = kMaxDue;

    // Allocates the entries, zero-filled; false when any allocation fails.
    bool allocate();

    bool full() const { return count_ == kCapacity; }
    int count() const { return count_; }
    const DueEntry& operator[](int i) const { return *refs_[static_cast<std::size_t>(i)]; }

    // Copies the texts (up to a zero byte, cut to their fields) into the
    // next free entry; does nothing when the table is full.
    void store(std::string_view name, std::string_view note, int16_t month, int16_t day,
               int16_t year, int16_t adjusted);

    // Ascending by adjusted day number, by the exchange sort whose order
    // among equal keys the list shows.
    void sort();

private:
    std::array<std::unique_ptr<DueEntry>, kCapacity> entries_;
    std::array<DueEntry*, kCapacity> refs_{};
    int count_ = 0;
};

}  // namespace eventfile
