// refresh_settings DOSDIR: the installer's settings refresh alone, on the
// settings file in DOSDIR (a DOS path). It writes "ready" on standard output
// just before it starts, so that a test can end it at a moment of the
// refresh itself rather than of the program's start.
#include <unistd.h>

#include <cstdio>

#include "installer/stages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: refresh_settings DOSDIR\n");
        return 2;
    }
    installer::State state;
    state.dest_path = argv[1];
    if (::write(1, "ready\n", 6) != 6) return 2;
    installer::refresh_settings(state);
    return 0;
}
