#include "checker/pager.h"

#include "checker/due_list.h"
#include "checker/endings.h"
#include "checker/keys.h"
#include "checker/listing.h"
#include "checker/title_screen.h"
#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {
namespace {

constexpr int kPage = 6;
constexpr int kNoPage = 999;  // shown page start before the first page

void set_whole_screen() { con::set_window(1, 1, con::kCols, con::kRows); }

void draw_frame() {
    set_whole_screen();
    con::place_cursor(1, 24);
    write_double_rule();
    con::set_text_colour(0);
    con::set_background(15);
    con::place_cursor(1, 25);
    con::print("      Press a key - PgUp, PgDn, Home, or End.  Press the Esc key to exit       ");
    con::set_text_colour(15);
    con::set_background(0);
    set_list_window();
}

void draw_page(const eventfile::DueTable& table, int start, int16_t today) {
    con::clear_window();
    con::place_cursor(1, 2);
    for (int i = start; i < start + kPage; ++i) write_entry(table[i], today);
}

[[noreturn]] void leave() {
    set_whole_screen();
    con::place_cursor(1, 23);
    con::delete_line();
    con::place_cursor(1, 24);
    con::delete_line();
    write_contact_notice();
    dos::end_program(0);
}

// The page start that a key leads to from `start`, for `count` entries;
// -1 for Esc.
int next_page_start(int key, int start, int count) {
    switch (key) {
        case con::key::kEsc: return -1;
        case con::key::kHome: return 0;
        case con::key::kPgUp: return start > kPage ? start - kPage : 0;
        case con::key::kEnd: return count - kPage;
        case con::key::kPgDn: return start < count - 2 * kPage ? start + kPage : count - kPage;
        default: return start;
    }
}

// The key that the user presses at the page from `start`; a listing writes
// the page and goes on as if PgDn were pressed up to the last page, then Esc.
int page_key(int start, int count) {
    if (listing()) {
        list_screen();
        return start < count - kPage ? con::key::kPgDn : con::key::kEsc;
    }
    discard_pending_keys();
    return read_extended_key();
}

}  // namespace

void run_pager(const eventfile::DueTable& table, int16_t today) {
    draw_frame();
    int start = 0;
    int shown = kNoPage;
    for (;;) {
        if (start != shown) draw_page(table, start, today);
        shown = start;
        start = next_page_start(page_key(start, table.count()), start, table.count());
        if (start < 0) leave();
    }
}

}  // namespace checker
