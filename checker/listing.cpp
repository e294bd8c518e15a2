/*
 * Holds the run's output mode and writes the screen out in a listing. A pause there only marks the
 * screen, so several messages go out in one later write.
 */
#include "checker/listing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {
namespace {

bool g_listing = false;
bool g_paused = false;  // a pause kept the screen and it has not gone out

}  // namespace

bool start_console() {
    g_listing = con::init_listing();
    return g_listing;
}

bool listing() { return g_listing; }

void list_screen() {
    if (!g_listing) return;
    g_paused = false;
    // A failed write that sets no errno must not report an older error.
    errno = 0;
    if (con::write_screen_listing()) return;
    const int error = errno;
    std::fprintf(stderr, "duewatch: standard output: %s\n",
                 error != 0 ? std::strerror(error) : "cannot be written");
    dos::end_program(1);
}

void pause_for_message() {
    if (g_listing)
        g_paused = true;
    else
        dos::wait_ms(1000);
}

void list_paused_screen() {
    if (g_paused) list_screen();
}

}  // namespace checker
