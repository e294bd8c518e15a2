/*
 * Turns a screen's cells into text, either as a record with glyphs and attributes or as the
 * trimmed plain screen. Both go through one row helper, which walks the 1-based columns and lets
 * the cp437 table choose each glyph. The file variant builds the whole record in memory before it
 * writes.
 */
#include "console/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include "console/cp437.h"
#include "hostfs/write_all.h"

namespace con {

namespace {

std::string row_glyphs(const ScreenCells& s, int row, bool utf8) {
    std::string out;
    for (int col = 1; col <= kCols; ++col) append_glyph(out, s.at(col, row).ch, utf8);
    return out;
}

}  // namespace

std::string row_utf8(const ScreenCells& s, int row) { return row_glyphs(s, row, true); }

std::string snapshot_record(const ScreenCells& s, const char* kind, const char* program) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "=== ";
    out += kind;
    out += ' ';
    out += program;
    out += "\ncursor " + std::to_string(s.cur_x) + ' ' + std::to_string(s.cur_y) + '\n';
    for (int row = 1; row <= kRows; ++row) out += "t " + row_utf8(s, row) + '\n';
    for (int row = 1; row <= kRows; ++row) {
        out += "a ";
        for (int col = 1; col <= kCols; ++col) {
            // High nibble first, so attribute 0x1f is written as "1f" and each row gives two
            // digits per column.
            uint8_t a = s.at(col, row).attr;
            out += kHex[a >> 4];
            out += kHex[a & 15];
        }
        out += '\n';
    }
    out += "===\n";
    return out;
}

bool append_snapshot(const char* path, const ScreenCells& s, const char* kind, const char* program) {
    // O_APPEND puts each record after those already there, so successive calls, and other writers,
    // do not overwrite one another.
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string rec = snapshot_record(s, kind, program);
    const bool written = hostfs::write_all(fd, rec.data(), rec.size());
    close(fd);
    return written;
}

std::string screen_text(const ScreenCells& s, bool utf8) {
    std::string out;
    size_t kept = 0;  // length of out up to the last row that holds text
    for (int row = 1; row <= kRows; ++row) {
        std::string line = row_glyphs(s, row, utf8);
        size_t end = line.find_last_not_of(' ');
        // Without a non-blank the row shrinks to nothing; otherwise "ab  " keeps its first two
        // characters.
        line.resize(end == std::string::npos ? 0 : end + 1);
        out += line;
        out += '\n';
        // Blank rows between text survive, because a later row with text moves this mark past
        // them; only those after the last one are cut.
        if (!line.empty()) kept = out.size();
    }
    out.resize(kept);
    return out;
}

}  // namespace con
