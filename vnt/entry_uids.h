// The UIDs of exported entries: the same for an entry on every export as
// long as the file's name, the event's name and the entry's date stay, so
// that editing a note, moving the file to another folder or adding other
// entries updates the event in a calendar rather than adding it again.
// Entries that agree in all three are told apart by their count among them
// in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vnt {

class EntryUids {
public:
    EntryUids();
    ~EntryUids();
    EntryUids(const EntryUids&) = delete;
    EntryUids& operator=(const EntryUids&) = delete;

    // The UID of the next entry of the file named `file_name` (its name
    // alone, without its folder), of the event `name` (as the file holds
    // it) on `month`/`day`/`year` as written: 16 hexadecimal digits and
    // "@vnt".
    std::string next(std::string_view file_name, std::string_view name, int month, int day, int year);

    // Whether `uid` has the form that next() gives.
    static bool is_entry_uid(std::string_view uid);

private:
    // How many entries with this key came before.
    std::uint32_t count_before(std::uint64_t key);

    // The keys seen, in a filter of fixed size (a Bloom filter): memory
    // stays flat however long the files are. It may take a key for one
    // seen before; then only the count of that entry is one more than it
    // would be, so every UID still differs from every other.
    struct Filter;
    std::unique_ptr<Filter> seen_;
    std::unordered_map<std::uint64_t, std::uint32_t> repeated_;  // keys seen more than once: the next count
};

}  // namespace vnt
