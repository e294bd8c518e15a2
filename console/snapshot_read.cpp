/*
 * Parses snapshot records line by line into screens and offers the rows as trimmed text for
 * comparison. Each record starts from a blank screen and is handed over only at its closing line,
 * so one that is cut short is dropped. The kind in the opening line decides where a finished
 * screen goes.
 */
#include "console/snapshot_read.h"

#include <cstdio>
#include <sstream>

namespace con {

std::string SnapshotScreen::row(int r) const {
    // A row outside 1 to 25 reads as empty, so callers may ask for ranges that run past the
    // screen.
    if (r < 1 || r > 25) return {};
    const std::string& t = text[static_cast<size_t>(r - 1)];
    size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

std::string SnapshotScreen::rows(int first, int last) const {
    std::string out;
    for (int r = first; r <= last; ++r) {
        if (r > first) out += '\n';
        out += row(r);
    }
    return out;
}

std::string SnapshotScreen::dump() const {
    std::string out = "program " + program + ", cursor " + std::to_string(cur_x) + "," +
                      std::to_string(cur_y) + "\n";
    for (int r = 1; r <= 25; ++r) {
        char num[8];
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num + row(r) + "\n";
    }
    return out;
}

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any other character counts as zero, so a damaged digit never stops the parse.
    return 0;
}

SnapshotScreen blank_screen() {
    SnapshotScreen s;
    for (auto& row : s.text) row.assign(80, ' ');
    // Cells that a record leaves out keep attribute 0x07 and a blank.
    for (auto& row : s.attr) row.fill(0x07);
    return s;
}

}  // namespace

void parse_snapshots(const std::string& text, std::vector<SnapshotScreen>* waits,
                     SnapshotScreen* final) {
    *final = blank_screen();
    std::istringstream in(text);
    std::string line;
    SnapshotScreen cur;
    std::string kind;
    int t_row = 0, a_row = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            // Text between records is skipped. The blank after the signs tells an opening line
            // from the bare closing one.
            if (line.rfind("=== ", 0) != 0) continue;
            std::string rest = line.substr(4);
            size_t sp = rest.find(' ');
            // Without a blank, sp is npos and the whole rest becomes the kind, with an empty
            // program name.
            kind = rest.substr(0, sp);
            cur = blank_screen();
            cur.program = sp == std::string::npos ? "" : rest.substr(sp + 1);
            t_row = a_row = 0;
            inside = true;
        } else if (line == "===") {
            inside = false;
            // Every kind but "end" lands in waits; with several "end" records the last one wins.
            if (kind == "end")
                *final = cur;
            else
                waits->push_back(cur);
        } else if (line.rfind("cursor ", 0) == 0) {
            std::istringstream c(line.substr(7));
            c >> cur.cur_x >> cur.cur_y;
        } else if (line.rfind("t ", 0) == 0 && t_row < 25) {
            // Rows are placed by order of arrival, as the lines carry no number; a 26th matches no
            // branch and is ignored.
            cur.text[static_cast<size_t>(t_row++)] = line.substr(2);
        } else if (line.rfind("a ", 0) == 0 && a_row < 25) {
            auto& row = cur.attr[static_cast<size_t>(a_row++)];
            // Both digits of a cell must be present: cell 0 needs characters 2 and 3, cell 79
            // needs 160 and 161. A short line leaves its remaining cells at the default.
            for (size_t i = 0; i < 80 && 2 + 2 * i + 1 < line.size(); ++i)
                row[i] = static_cast<uint8_t>(hex_digit(line[2 + 2 * i]) * 16 +
                                              hex_digit(line[3 + 2 * i]));
        }
    }
}

}  // namespace con
