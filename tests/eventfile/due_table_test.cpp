/*
 * Checks the table that holds the due events and puts them in order of their adjusted day number.
 * A table must be allocated before entries are stored, then it is sorted and read by index. The
 * tests fix the exact order of equal keys, the limit on entries and how texts are cut to their
 * fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventfile/due_table.h"

namespace {

using eventfile::DueTable;

// Stores one entry per key, named by its position, then sorts; the names in
// list order.
std::vector<std::string> sorted_names(const std::vector<int16_t>& keys) {
    DueTable t;
    EXPECT_TRUE(t.allocate());
    for (std::size_t i = 0; i < keys.size(); ++i)
        t.store("e" + std::to_string(i + 1), "", 1, 1, 0, keys[i]);
    t.sort();
    std::vector<std::string> names;
    for (int i = 0; i < t.count(); ++i) names.emplace_back(t[i].name);
    return names;
}

// The sort is not stable, and the order of equal keys is part of what is checked. In {5, 5, 3} the
// 3 changes places with the first 5, which leaves e3, e2, e1.
TEST(DueTable, ExchangeSortOrder) {
    const struct {
        std::vector<int16_t> keys;
        std::vector<std::string> order;
    } cases[] = {
        {{5, 5, 3}, {"e3", "e2", "e1"}},
        {{5, 5}, {"e1", "e2"}},
        {{3, 5, 5}, {"e1", "e2", "e3"}},
        {{7, 7, 7, 1}, {"e4", "e2", "e3", "e1"}},
        {{30, -2, 10, 400, 0}, {"e2", "e5", "e3", "e1", "e4"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted_names(c.keys), c.order);
}

TEST(DueTable, SortIsAscendingForAFullTable) {
    std::vector<int16_t> keys;
    for (int i = 0; i < DueTable::kCapacity; ++i) keys.push_back(static_cast<int16_t>((i * 37) % 101));
    DueTable t;
    ASSERT_TRUE(t.allocate());
    for (int16_t k : keys) t.store("x", "", 1, 1, 0, k);
    t.sort();
    for (int i = 1; i < t.count(); ++i) EXPECT_LE(t[i - 1].adjusted, t[i].adjusted) << i;
}

TEST(DueTable, StoresUpToItsCapacity) {
    DueTable t;
    ASSERT_TRUE(t.allocate());
    for (int i = 0; i < DueTable::kCapacity; ++i) {
        EXPECT_FALSE(t.full());
        t.store("kept", "", 1, 1, 0, static_cast<int16_t>(i));
    }
    EXPECT_TRUE(t.full());
    // A store into a full table is dropped silently. The key -5 would sort to the front, so
    // finding "kept" there proves it was not stored.
    t.store("dropped", "", 1, 1, 0, -5);
    EXPECT_EQ(t.count(), DueTable::kCapacity);
    t.sort();
    EXPECT_STREQ(t[0].name, "kept");
    EXPECT_EQ(t[0].adjusted, 0);
}

TEST(DueTable, StoreCopiesTextsAndNumbers) {
    DueTable t;
    ASSERT_TRUE(t.allocate());
    const std::string long_name(60, 'n'), long_note(60, 'o');
    // Both texts are longer than their fields: 42 characters of the name and 52 of the note
    // remain.
    t.store(long_name, long_note, 12, 25, 2027, 359);
    t.store("Short", "note", 2, 29, 0, 60);
    EXPECT_EQ(std::string(t[0].name), long_name.substr(0, 42));
    EXPECT_EQ(std::string(t[0].note), long_note.substr(0, 52));
    EXPECT_EQ(t[0].month, 12);
    EXPECT_EQ(t[0].day, 25);
    EXPECT_EQ(t[0].year, 2027);
    EXPECT_EQ(t[0].adjusted, 359);
    EXPECT_STREQ(t[1].name, "Short");
    EXPECT_STREQ(t[1].note, "note");
}

TEST(DueTable, TextsEndAtAZeroByte) {
    DueTable t;
    ASSERT_TRUE(t.allocate());
    // The explicit lengths keep the bytes behind the zero in the strings, so it is the table that
    // has to stop there.
    t.store(std::string("Ev\0junk", 7), std::string("no\0te", 5), 1, 2, 0, 3);
    EXPECT_EQ(std::string(t[0].name), "Ev");
    EXPECT_EQ(std::string(t[0].note), "no");
}

}  // namespace
