// Key input: extended key codes, and the wait that every prompt uses.
#include "console/console.h"
#include "installer/stages.h"

namespace installer {

int read_key() {
    int code = con::read_key_byte();
    if (code == 0) code = 256 + con::read_key_byte();
    return code;
}

int wait_for_key() {
    // Polling key_available() is what lets a Ctrl-C reach the break handler.
    while (!con::key_available()) con::wait_for_key();
    return read_key();
}

}  // namespace installer
