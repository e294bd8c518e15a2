// The ways a run of the checker ends, with their prompts and notices. Every
// one ends the program with exit status 0.
#pragma once

#include <cstdint>

namespace checker {

// "Press any key to continue ...", a wait for one key (in a listing, the
// screen written out), and the cursor back at the start of the prompt's row.
void continue_prompt();

// The maker's name and postal address on one line, without a line end.
void write_contact_notice();

// The thank-you line and the contact notice, then the end of the run.
[[noreturn]] void closing_notices();

// No data file was named or found by default.
[[noreturn]] void no_data_file_ending();

// The scan found nothing due within the window.
[[noreturn]] void no_events_ending(int16_t window);

// A due-table allocation failed.
[[noreturn]] void allocation_ending();

}  // namespace checker
