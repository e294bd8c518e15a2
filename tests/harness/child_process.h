// Starting a program of this system as a child and collecting its end: the
// pieces that headless runs and pseudo-terminal runs share.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace harness {

// A child's environment, built from this process's own.
class ChildEnv {
public:
    // This process's environment without the console's own variables
    // (DOSCON_...), so that each child starts a tree of its own.
    ChildEnv();
    void set(const std::string& name, const std::string& value);  // added or replaced
    void unset(const std::string& name);
    std::vector<std::string> entries() const;                     // "NAME=value"

private:
    std::vector<std::pair<std::string, std::string>> vars_;
};

// The programs' pauses (a second after a message, before a test run) cut to
// a hundredth (DOSCON_WAIT_PERCENT=1), so tests do not sleep through them;
// a test that needs them whole sets the variable to 100 after this.
void set_test_waits(ChildEnv& env);

// Pointers to `strings` and a null pointer after them, as execve takes its
// arguments and environment.
std::vector<char*> exec_array(std::vector<std::string>& strings);

// Starts `args` (the program's path first) in the background with this
// process's environment less its DOSCON_ variables, plus `env`; standard
// input and standard error on /dev/null, standard output on `out_fd`
// (/dev/null when -1). Its process id, -1 when fork failed; the caller ends
// and reaps it (wait_for_exit).
pid_t start_in_background(std::vector<std::string> args,
                          const std::vector<std::pair<std::string, std::string>>& env = {}, int out_fd = -1);

// Waits for the child `pid` to end: its exit code, 128 + n when signal n
// ended it, -1 otherwise.
int wait_for_exit(pid_t pid);

}  // namespace harness
