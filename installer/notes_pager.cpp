/*
 * Shows the pieces that a NotesView reads, pausing between full pages.
 */
#include "installer/notes_pager.h"

namespace installer {

void page_notes(NotesView& view) {
    char line[kNotesLineBuffer];
    int shown = 0;
    while (view.read(line, kNotesLineBuffer)) {
        // Tested after a read, so exactly 20 pieces pause once, at the end.
        if (shown == kNotesPage) {
            view.pause();
            shown = 0;
        }
        view.show(line);
        ++shown;
    }
    if (shown > 1) view.pause();
}

}  // namespace installer
