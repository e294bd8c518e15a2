/*
 * Fills a fixed pool of due entries and orders it through an array of pointers. allocate() must
 * succeed before store(), which writes through refs_; sort() then rearranges only the pointers to
 * entries in use.
 */
#include "eventfile/due_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace eventfile {
namespace {

// Copies the text up to a zero byte, cut to the field.
template <std::size_t N>
void copy_text(char (&field)[N], std::string_view text) {
    // N - 1 leaves room for the closing zero; without a zero byte find() gives npos and substr
    // keeps the whole text.
    const std::size_t n = std::min(text.substr(0, text.find('\0')).size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

bool DueTable::allocate() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].reset(new (std::nothrow) DueEntry{});
        if (!entries_[i]) return false;
        refs_[i] = entries_[i].get();
    }
    count_ = 0;
    return true;
}

void set_due_entry(DueEntry& e, std::string_view name, std::string_view note, int16_t month,
                   int16_t day, int16_t year, int16_t adjusted) {
    copy_text(e.name, name);
    copy_text(e.note, note);
    e.month = month;
    e.day = day;
    e.year = year;
    e.adjusted = adjusted;
}

void DueTable::store(std::string_view name, std::string_view note, int16_t month, int16_t day,
                     int16_t year, int16_t adjusted) {
    if (full()) return;
    // sort() exchanges only the first count_ references, so refs_[count_] is still a free entry
    // after a sort.
    set_due_entry(*refs_[static_cast<std::size_t>(count_)], name, note, month, day, year, adjusted);
    ++count_;
}

void DueTable::sort() {
    exchange_sort(refs_.data(), static_cast<std::size_t>(count_),
                  [](const DueEntry* e) { return e->adjusted; });
}

}  // namespace eventfile
