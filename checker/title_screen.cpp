/*
 * Draws the heading and then confines output to the list below it. The list window must be set
 * last, since the heading's rows lie outside it.
 */
#include "checker/title_screen.h"

#include <cstdio>

#include "checker/program.h"
#include "console/console.h"

namespace checker {

void write_double_rule() {
    for (int i = 0; i < 79; ++i) con::write_char(205);
}

void set_list_window() { con::set_window(1, 4, 80, 23); }

void draw_title_screen(const eventfile::Calendar& cal) {
    char title[80];
    std::snprintf(title, sizeof title, " %s - Duewatcher by MOXIL", kProgramName);

    con::clear_window();
    con::place_cursor(1, 1);
    con::set_text_colour(0);
    // The background keeps only n & 7, so 15 becomes 7: black text on light grey.
    con::set_background(15);
    con::print("%-40s  Date: %2d/%2d/%4d    Day of year: %3d \r\n", title, cal.month(), cal.day(),
               cal.year(), cal.today());

    con::set_text_colour(15);
    con::set_background(0);
    con::print("  Event                                        Days Remaining    Date\r\n");
    write_double_rule();
    set_list_window();
}

}  // namespace checker
