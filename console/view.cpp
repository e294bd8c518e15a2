#include "console/view.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace con {
namespace {

bool cell_holds_text(const Cell& c) { return (c.ch != 0x20 && c.ch != 0 && c.ch != 0xFF) || (c.attr & 0x70) != 0; }

// The screen rows still in the view, in order. Fixed in size, so that the
// view can be chosen in a signal handler (the hand-back) without allocating.
class RowList {
public:
    RowList() {
        for (int r = 1; r <= kRows; ++r) rows_[static_cast<std::size_t>(r - 1)] = r;
    }
    const int* begin() const { return rows_.data(); }
    const int* end() const { return rows_.data() + n_; }
    std::size_t size() const { return n_; }
    void erase(int row) {
        int* last = std::remove(rows_.data(), rows_.data() + n_, row);
        n_ = static_cast<std::size_t>(last - rows_.data());
    }

private:
    std::array<int, kRows> rows_{};
    std::size_t n_ = kRows;
};

}  // namespace

bool shows_notice(int term_rows, int term_cols) {
    return (term_rows < kMinRows || term_cols < kCols) && term_rows >= 2;
}

bool row_holds_text(const ScreenCells& screen, int row) {
    for (int col = 1; col <= kCols; ++col)
        if (cell_holds_text(screen.at(col, row))) return true;
    return false;
}

std::string small_terminal_notice(int rows, int cols) {
    char text[128];
    std::snprintf(text, sizeof text, "Terminal %dx%d too small: needs %dx%d", cols, rows, kCols, kMinRows);
    std::string out = text;
    const std::string more = "; " + std::to_string(kCols) + "x" + std::to_string(kRows) + " shows all";
    if (static_cast<int>(out.size() + more.size()) <= cols) out += more;
    out.resize(static_cast<size_t>(std::clamp(cols, 0, kCols)), ' ');
    return out;
}

View choose_view(const ScreenCells& screen, int term_rows, int term_cols) {
    View v;
    const int cursor = std::clamp(screen.cur_y, 1, kRows);
    const bool notice = shows_notice(term_rows, term_cols);
    // The notice takes a row of its own; with it the view still uses no more
    // than the screen's 25 terminal rows.
    const int room = std::clamp(term_rows - (notice ? 1 : 0), 1, kRows - (notice ? 1 : 0));

    RowList kept;
    bool text[kRows + 1] = {};
    int last_text = 0;
    for (int r = 1; r <= kRows; ++r) {
        text[r] = row_holds_text(screen, r);
        if (text[r]) last_text = r;
    }
    auto drop = [&kept](int r) { kept.erase(r); };
    // Rows that hold nothing: below the text and the cursor from the bottom
    // up, then the others from the top down.
    for (int r = kRows; r > std::max(last_text, cursor) && static_cast<int>(kept.size()) > room; --r) drop(r);
    for (int r = 1; r <= kRows && static_cast<int>(kept.size()) > room; ++r)
        if (!text[r] && r != cursor && std::find(kept.begin(), kept.end(), r) != kept.end()) drop(r);
    // An empty row with the cursor on it, where nothing is typed, goes last.
    const bool cursor_dropped = !text[cursor] && static_cast<int>(kept.size()) > room;
    if (cursor_dropped) drop(cursor);
    // Then rows of text from the top, as far as the cursor's row needs: the
    // highest run of rows that still holds it. Without the cursor's row, the
    // lowest run: help lines and prompts stand at the bottom.
    const int at = std::min(static_cast<int>(std::lower_bound(kept.begin(), kept.end(), cursor) - kept.begin()),
                            static_cast<int>(kept.size()) - 1);
    const int lowest = std::max(0, static_cast<int>(kept.size()) - room);
    const int first = cursor_dropped ? lowest : std::max(0, std::min(at - room + 1, lowest));
    const int count = std::min(room, static_cast<int>(kept.size()));
    std::copy_n(kept.begin() + first, count, v.row);
    v.rows = count;
    v.cursor_row = at - first + 1;
    for (int r = 1; r <= kRows; ++r) {
        if (!text[r]) continue;
        const bool shown = std::find(v.row, v.row + count, r) != v.row + count;
        if (!shown) v.cut = true;
        for (int col = term_cols + 1; shown && col <= kCols; ++col)
            if (cell_holds_text(screen.at(col, r))) v.cut = true;
    }
    if (notice) {
        v.row[count] = 0;
        v.rows = count + 1;
    }
    return v;
}

int last_text_row(const ScreenCells& screen, int term_rows, int term_cols) {
    const View v = choose_view(screen, term_rows, term_cols);
    int last = 0;
    for (int i = 0; i < v.rows; ++i)
        if (v.row[i] > 0 && row_holds_text(screen, v.row[i])) last = i + 1;
    return last;
}

}  // namespace con
