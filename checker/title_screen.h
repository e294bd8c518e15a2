// The title screen: the header line with today's date and day of year, the
// column header and the double rule (rows 1 to 3), and below them the list
// window, rows 4 to 23, left in force.
#pragma once

#include "eventfile/calendar.h"

namespace checker {

void draw_title_screen(const eventfile::Calendar& cal);

// The list window: the whole width, rows 4 to 23.
void set_list_window();

// Writes character 205, the double horizontal line, 79 times.
void write_double_rule();

}  // namespace checker
