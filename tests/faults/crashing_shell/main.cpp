// A command interpreter that crashes: attaches to the tree's screen, writes
// a line there and ends by SIGSEGV, whatever it was asked to run. Raised, so
// that it is the same signal under the sanitizers.
#include <csignal>

#include "console/console.h"

int main() {
    con::init();
    con::stdout_print("crashing_shell: crashing\r\n");
    con::flush();
    std::raise(SIGSEGV);
    return 0;
}
