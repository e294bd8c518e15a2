#include "checker/run.h"

#include "eventfile/calendar.h"
#include "checker/command_line.h"
#include "checker/due_list.h"
#include "eventfile/due_table.h"
#include "checker/endings.h"
#include "checker/listing.h"
#include "checker/scan.h"
#include "checker/title_screen.h"
#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {

void run(int argc, const char* const* argv) {
    start_console();
    con::clear_window();
    con::stdout_print("\r\n");

    // All memory the run needs is taken before any file is read.
    static eventfile::DueTable table;
    if (!table.allocate()) allocation_ending();

    const Settings settings = read_command_line(argc, argv);
    if (settings.scan.count == 0) no_data_file_ending();
    list_paused_screen();  // the messages of the command line, before the title screen clears them

    const dos::Date date = dos::today();
    const eventfile::Calendar cal(static_cast<int16_t>(date.year), static_cast<int16_t>(date.month),
                       static_cast<int16_t>(date.day));
    draw_title_screen(cal);

    scan_files(settings.scan, settings.window, cal, table);

    table.sort();
    con::clear_window();
    if (table.count() == 0) no_events_ending(settings.window);
    show_due_list(table, cal.today());
}

}  // namespace checker
