#include "console/render.h"

#include <algorithm>
#include <cstdlib>

#include "console/cp437.h"
#include "console/view.h"

namespace con {

namespace {

// DOS colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
int ansi_colour(int dos) { return (dos & 2) | ((dos & 1) << 2) | ((dos & 4) >> 2); }

// Brightness of the 16 DOS colours (luma of their usual RGB values, 0-255).
constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 185, 204, 136, 155, 236, 255};

void append_cup(std::string& out, int row, int col) {
    out += "\x1b[";
    out += std::to_string(row);
    out += ';';
    out += std::to_string(col);
    out += 'H';
}

}  // namespace

bool no_colour_requested() {
    const char* v = std::getenv("NO_COLOR");
    return v && *v;
}

std::string sgr_for(uint8_t attr, bool colour) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    if (!colour) {
        std::string s = kLuma[bg] > kLuma[fg] ? "\x1b[0;7" : "\x1b[0";
        if (attr & 0x80) s += ";5";
        return s + 'm';
    }
    std::string s = "\x1b[0;";
    s += std::to_string((fg & 8 ? 90 : 30) + ansi_colour(fg & 7));
    s += ';';
    s += std::to_string(40 + ansi_colour(bg));
    if (attr & 0x80) s += ";5";
    s += 'm';
    return s;
}

bool render_changes(const ScreenCells& want, TermView view, bool full, std::string& out) {
    const View shown_rows = choose_view(want, view.rows, view.cols);
    const int rows = shown_rows.rows, cols = std::min(view.cols, kCols);
    const std::string notice = small_terminal_notice(view.rows, view.cols);
    if (full) out += "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
    int at_row = full ? 1 : view.cur_row, at_col = full ? 1 : view.cur_col;
    int attr = -1;               // the terminal's current attribute; -1: unknown
    for (int r = 1; r <= rows; ++r) {
        const int screen_row = shown_rows.row[r - 1];
        for (int c = 1; c <= cols; ++c) {
            // The notice row: dark on light, as the PC showed a status line.
            const Cell cell = screen_row > 0 ? want.at(c, screen_row)
                                             : Cell{static_cast<uint8_t>(notice[static_cast<size_t>(c - 1)]), 0x70};
            Cell& shown = view.shown[r - 1][c - 1];
            if (!full && cell == shown) continue;
            if (at_row != r || at_col != c) append_cup(out, r, c);
            if (attr != cell.attr) {
                out += sgr_for(cell.attr, view.colour);
                attr = cell.attr;
            }
            append_glyph(out, cell.ch, view.utf8);
            shown = cell;
            at_row = r;
            at_col = c + 1;
            // After the last column the terminal waits to wrap: place anew.
            if (c == view.cols) at_row = 0;
        }
    }
    int cur_row = std::clamp(shown_rows.cursor_row, 1, std::max(rows, 1));
    int cur_col = std::clamp(want.cur_x, 1, std::max(cols, 1));
    if (at_row != cur_row || at_col != cur_col) append_cup(out, cur_row, cur_col);
    view.cur_row = cur_row;
    view.cur_col = cur_col;
    return shown_rows.cut;
}

}  // namespace con
