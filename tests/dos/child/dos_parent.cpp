// A parent for the shared-screen test: runs its argument through the command
// interpreter before it draws anything itself, then draws the result below
// what the child drew and waits for a key.
#include "console/console.h"
#include "console/dos/dos.h"

int main(int argc, char** argv) {
    const int status = dos::run_command(argc > 1 ? argv[1] : "");
    con::print("child ended with %d\r\n", status);
    con::wait_for_key();
    dos::end_program(0);
}
