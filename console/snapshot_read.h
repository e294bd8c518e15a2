// Reading back the snapshot records that a headless run writes (the format
// is in tests/README.md): the screen at each wait for a key and at the end,
// for the test harness and the documentation's screenshot tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace con {

struct SnapshotScreen {
    std::array<std::string, 25> text;                 // UTF-8, 80 glyphs a row
    std::array<std::array<uint8_t, 80>, 25> attr{};   // attribute per cell
    int cur_x = 1, cur_y = 1;                         // screen column and row
    std::string program;                              // who was waiting

    // Row r (1-based) with trailing blanks removed.
    std::string row(int r) const;
    // Rows first..last joined with "\n", each with trailing blanks removed.
    std::string rows(int first, int last) const;
    uint8_t at(int col, int row) const { return attr[row - 1][col - 1]; }
    // All 25 rows, trailing blanks removed, for failure messages.
    std::string dump() const;
};

// Appends the "wait" records to `waits` and puts the "end" record in
// `final` (left blank when the program ended without one).
void parse_snapshots(const std::string& text, std::vector<SnapshotScreen>* waits,
                     SnapshotScreen* final);

}  // namespace con
