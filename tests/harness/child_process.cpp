/*
 * Prepares the environment and the argument arrays of a child, starts it with fork and execve, and
 * turns its wait status into one number. ChildEnv holds name and value pairs that are joined into
 * strings by entries(); exec_array then points into those strings, so they must outlive the execve
 * call.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace harness {

ChildEnv::ChildEnv() {
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        // The split is at the first '=', so "A=b=c" gives the name A and the value "b=c"; an entry
        // without one is dropped.
        if (eq == std::string::npos) continue;
        std::string name = entry.substr(0, eq);
        if (name.rfind("DOSCON_", 0) != 0) vars_.emplace_back(std::move(name), entry.substr(eq + 1));
    }
}

void ChildEnv::set(const std::string& name, const std::string& value) {
    for (auto& [n, v] : vars_)
        if (n == name) {
            v = value;
            return;
        }
    vars_.emplace_back(name, value);
}

void ChildEnv::unset(const std::string& name) {
    std::erase_if(vars_, [&](const auto& var) { return var.first == name; });
}

std::vector<std::string> ChildEnv::entries() const {
    std::vector<std::string> out;
    for (const auto& [n, v] : vars_) out.push_back(n + "=" + v);
    return out;
}

void set_test_waits(ChildEnv& env) { env.set("DOSCON_WAIT_PERCENT", "1"); }

// The pointers lead into the caller's strings: changing, moving or destroying one of them leaves
// its pointer dangling.
std::vector<char*> exec_array(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

pid_t start_in_background(std::vector<std::string> args,
                          const std::vector<std::pair<std::string, std::string>>& env, int out_fd) {
    ChildEnv child_env;
    for (const auto& [name, value] : env) child_env.set(name, value);
    std::vector<std::string> entries = child_env.entries();
    // Both arrays are ready before the fork, which leaves the child nothing but system calls to
    // make.
    std::vector<char*> argv = exec_array(args), envp = exec_array(entries);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null_fd < 0) _exit(126);
        dup2(null_fd, 0);
        // dup2 leaves close-on-exec off on the copies, so descriptors 0 to 2 survive execve while
        // null_fd itself is closed by it.
        dup2(out_fd >= 0 ? out_fd : null_fd, 1);
        dup2(null_fd, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int wait_for_exit(pid_t pid) {
    int status = 0;
    // A signal that interrupts the wait says nothing about the child, so the wait starts again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace harness
