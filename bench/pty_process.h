// A program on a pseudo-terminal of its own, for counting the bytes that it
// sends to the terminal. The program's output is read from the master side;
// a step's output is taken as complete once the terminal has been quiet for
// a while after the first byte (the programs write a whole update at once,
// just before they wait for a key).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "bench/child_process.h"

namespace bench {

class PtyProcess {
public:
    static constexpr int kQuietMs = 150;
    static constexpr int kDeadlineMs = 10000;

    // Starts spec.argv on a new 80 x 25 terminal as its controlling
    // terminal; spec.in, out and err are ignored (all three are the terminal).
    explicit PtyProcess(const ChildSpec& spec);
    ~PtyProcess();  // ends the program if it still runs
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    // Bytes the program sent since the last call, read until it has been
    // quiet for kQuietMs after its first byte, or kDeadlineMs have passed.
    std::size_t settle();
    void send(std::string_view keys);  // as typed at the keyboard
    void signal(int sig);
    // Reads until the program ends; its exit code, or -1 at the deadline.
    int wait_exit();

private:
    // Reads what is there within `timeout_ms`; false when nothing came.
    bool read_some(int timeout_ms, std::size_t& count);

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace bench
