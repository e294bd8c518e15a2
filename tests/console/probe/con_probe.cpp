// Drives the console for the end-to-end cases: con_probe COMMAND [ARG...].
//   colours        every foreground on every background, plain and blinking,
//                  as character 205, then waits for a key
//   keys           prints the code of every key byte read until "q"
//   wait           waits for a key (no break handler)
//   resume         like wait, with a break handler that resumes
//   sleep MS       waits MS milliseconds
//   share          writes, runs "child" sharing the screen, reports the cursor
//   child          writes and moves the cursor (run by share)
//   stdout TEXT    writes TEXT and a line feed to standard output
//   window L T R B writes a long text into that window, then waits for a key
//   crash          writes, then ends by SIGSEGV (raised, so that it is the
//                  same signal under the sanitizers)
//   crashchild     runs "crash" sharing the screen, reports its status, then
//                  waits for a key and prints its code
//   run PROGRAM [ARG...]
//                  runs a host program in the tree, sharing the screen as a
//                  program that doscmd starts does, and ends with its status
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dos/dos.h"

namespace {

int colours() {
    for (int bg = 0; bg < 8; ++bg) {
        con::place_cursor(1, bg + 1);
        for (int blink = 0; blink <= 128; blink += 128) {
            for (int fg = 0; fg < 16; ++fg) {
                con::set_text_colour(fg | blink);
                con::set_background(bg);
                con::write_char(205);
            }
        }
    }
    con::set_text_colour(7);
    con::set_background(0);
    con::place_cursor(1, 10);
    con::print("READY");
    con::wait_for_key();
    return 0;
}

int keys() {
    con::print("READY\r\n");
    for (;;) {
        int c = con::read_key_byte();
        con::print("%d ", c);
        if (c == 'q') break;
    }
    con::print("END");
    return 0;
}

int resume_handler() {
    con::print("BREAK ");
    return 1;
}

int wait(bool resume) {
    if (resume) dos::set_break_handler(resume_handler);
    con::print("WAITING\r\n");
    con::wait_for_key();
    con::print("GOT %d\r\n", con::read_key_byte());
    return 3;
}

int sleep_ms(const char* ms) {
    con::print("SLEEPING\r\n");
    dos::wait_ms(static_cast<unsigned>(std::atoi(ms)));
    con::print("AWAKE\r\n");
    return 4;
}

int child() {
    con::place_cursor(1, 3);
    con::set_text_colour(14);
    con::print("child wrote this");
    con::place_cursor(10, 5);
    return 0;
}

int share(const char* self) {
    con::print("parent before");
    int status = dos::run_host_program(self, {"child"});
    int col = con::cursor_column(), row = con::cursor_row();
    con::print("P");
    con::place_cursor(1, 7);
    con::print("cursor after child: %d %d, status %d", col, row, status);
    con::wait_for_key();
    return 0;
}

int window(char** argv) {
    con::set_window(std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
    con::print("%s", "0123456789abcdefghijklmnopqrstuvwxyz");
    con::wait_for_key();
    return 0;
}

int crash() {
    con::print("CRASHING");
    con::flush();
    std::raise(SIGSEGV);
    return 0;
}

int crash_child(const char* self) {
    con::print("parent before\r\n");
    const int status = dos::run_host_program(self, {"crash"});
    con::place_cursor(1, 3);
    con::print("child status %d\r\n", status);
    con::print("GOT %d", con::read_key_byte());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    con::init();
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "colours") return colours();
    if (cmd == "keys") return keys();
    if (cmd == "wait") return wait(false);
    if (cmd == "resume") return wait(true);
    if (cmd == "sleep" && argc > 2) return sleep_ms(argv[2]);
    if (cmd == "child") return child();
    if (cmd == "share") return share(argv[0]);
    if (cmd == "stdout" && argc > 2) {
        con::stdout_print("%s\n", argv[2]);
        return 0;
    }
    if (cmd == "window" && argc > 5) return window(argv + 2);
    if (cmd == "crash") return crash();
    if (cmd == "crashchild") return crash_child(argv[0]);
    if (cmd == "run" && argc > 2) return dos::run_host_program(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    con::stdout_print("usage: con_probe colours|keys|wait|resume|sleep MS|share|stdout TEXT|window L T R B|crash|crashchild|run PROGRAM [ARG...]\n");
    return 2;
}
