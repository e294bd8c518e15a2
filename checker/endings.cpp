/*
 * Prints the closing prompts and ends the program. A prompt's wait has two forms: a listing writes
 * its screen to standard output and goes on, otherwise a key is read.
 */
#include "checker/endings.h"

#include "checker/keys.h"
#include "checker/listing.h"
#include "checker/program.h"
#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {

void continue_prompt() {
    con::print("\r\n Press any key to continue ...");
    if (listing()) {
        list_screen();
    } else {
        // Keys typed ahead would otherwise answer the prompt before it is read.
        discard_pending_keys();
        read_extended_key();
    }
    con::place_cursor(1, con::cursor_row());
}

void write_contact_notice() {
    con::print(" MOXIL Company, 2150 Orchard Park Drive, Suite 4, Lindell, OH 44087");
}

void closing_notices() {
    con::print(" Thank You for using MOXIL Company Products!\r\n");
    write_contact_notice();
    dos::end_program(0);
}

void no_data_file_ending() {
    con::print("\r\n\n%s Error - could not locate any data files\r\n", kProgramName);
    con::print("\nPress any key to continue");
    if (listing())
        list_screen();
    else
        con::read_key_byte();
    // The carriage return and spaces overwrite the prompt.
    con::print("\r                          \r\n");
    dos::end_program(0);
}

void no_events_ending(int16_t window) {
    con::print("  No events found within %d days\r\n", window);
    continue_prompt();
    // continue_prompt left the cursor at the start of its row, so these spaces erase the prompt.
    con::print("                                      \r\n");
    closing_notices();
}

void allocation_ending() {
    con::stdout_print("\r\n\n%s Error allocating memory\r\n\n", kProgramName);
    dos::end_program(0);
}

}  // namespace checker
