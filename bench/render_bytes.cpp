// Bytes that the terminal receives for typical screen changes, and how long
// the renderer takes to work them out.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "console/render.h"
#include "console/screen_cells.h"
#include "console/text_window.h"

namespace {

// What a terminal would show after the updates so far, and where its cursor stands. Later updates
// are worked out against this state, so each sequence of updates needs a Terminal of its own.
struct Terminal {
    con::Cell shown[con::kRows][con::kCols];
    int row = 0, col = 0;

    size_t update(const con::ScreenCells& screen, bool full) {
        std::string out;
        con::render_changes(screen, con::TermView{shown, row, col, con::kRows, con::kCols, true}, full, out);
        return out.size();
    }
};

// A screen like the checker's: a title, a framed list of text lines.
void fill_typical(con::ScreenCells& s) {
    s.fill_blank();
    con::TextWindow w(s);
    w.set_text_colour(15);
    w.set_background(1);
    w.clear();
    for (int r = 1; r <= 24; ++r) {
        w.place_cursor(1, r);
        // Row 3 is a line of one character; in the others the letters shift by one from row to row
        // (row 1 starts with b, row 2 with c), so neighbouring rows differ in every column.
        for (int c = 0; c < 79; ++c) w.put(static_cast<uint8_t>(r == 3 ? 205 : 'a' + (r + c) % 26));
    }
}

// `bytes` was measured by the caller on a single update; here the step is only timed. The mean
// includes what the step does besides rendering, such as changing the cell.
void report(const char* what, size_t bytes, const std::function<void()>& step) {
    constexpr int kRounds = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) step();
    auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
    std::printf("%-28s %6zu bytes  %8.2f us per update\n", what, bytes, took.count() / kRounds);
}

}  // namespace

int main() {
    con::ScreenCells screen;
    fill_typical(screen);

    Terminal first;
    size_t full = first.update(screen, true);
    report("first full screen", full, [&] {
        // A new Terminal in each round makes every update a first one.
        Terminal t;
        t.update(screen, true);
    });

    Terminal term;
    term.update(screen, true);
    bool flip = false;
    screen.at(40, 12).ch = 'X';
    size_t one = term.update(screen, false);
    report("one changed cell", one, [&] {
        // Alternates Y and Z, so that every round really changes the cell; the same letter again
        // would time an update without changes.
        screen.at(40, 12).ch = (flip = !flip) ? 'Y' : 'Z';
        term.update(screen, false);
    });

    con::TextWindow list(screen);
    list.set_window(2, 4, 79, 23);
    // The window spans rows 4 to 23, so its row 20 is the last one and a newline there scrolls.
    list.place_cursor(1, 20);
    list.put('\n');
    size_t scrolled = term.update(screen, false);
    report("scrolled window (20 rows)", scrolled, [&] {
        list.put('\n');
        term.update(screen, false);
    });

    // The update before this one has already brought `term` up to date, so the screen has no
    // change left to send.
    size_t idle = term.update(screen, false);
    report("nothing changed", idle, [&] { term.update(screen, false); });
    return 0;
}
