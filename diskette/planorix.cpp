// PLANORIX.EXE on the diskette: a stand-in for the product's main program,
// which is not part of this system. It says what it is and waits for a key.
#include "console/console.h"
#include "console/dos/dos.h"

int main() {
    con::init();
    con::set_text_colour(15);
    con::clear_window();
    con::print("PLANORIX 1.2 stand-in: the product's main program is not part of this "
               "system.\r\n\nPress a key to return ...");
    con::wait_for_key();
    if (con::read_key_byte() == 0) con::read_key_byte();  // the scan code of an extended key
    con::print("\r\n");
    dos::end_program(0);
}
