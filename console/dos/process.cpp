// Starting programs: the command interpreter named by COMSPEC, and host
// programs that share this machine. No Unix shell is ever involved.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "console/process_tree.h"

extern char** environ;

namespace dos {
namespace {

constexpr size_t kMaxCommandText = 123;  // what a DOS command line holds

// The interpreter's host path: COMSPEC as a DOS path when it names a drive or
// holds a backslash, else as a host path; empty when it is not a runnable file.
std::string interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec == nullptr || *comspec == '\0') return {};
    std::string host = comspec;
    const bool dos_path = std::strchr(comspec, '\\') != nullptr || (host.size() >= 2 && host[1] == ':');
    if (dos_path) {
        const std::optional<Resolved> r = resolve(host);
        if (!r || !r->exists) return {};
        host = r->host;
    }
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return {};
    return host;
}

// This environment with DOSCON_MACHINE set to the machine as it is now.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    static const char kPrefix[] = "DOSCON_MACHINE=";
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp(*e, kPrefix, sizeof kPrefix - 1) != 0) env.emplace_back(*e);
    env.push_back(machine_env_entry());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

int wait_for(pid_t pid) {
    int status = 0;
    if (!con::reap_child(pid, &status)) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int run_command(const char* text) {
    if (text == nullptr || std::strlen(text) > kMaxCommandText) return -1;
    const std::string comspec = interpreter();
    if (comspec.empty()) return -1;
    return run_program(comspec, {"/C", text});
}

int run_program(const std::string& host_path, const std::vector<std::string>& args) {
    // The hand-over first: it sets up the shared screen when this program has
    // not drawn yet, and the child finds the screen's name in the environment.
    std::fflush(nullptr);
    con::init();
    con::before_child();
    std::vector<std::string> argv_text{host_path};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text = child_environment();
    std::vector<char*> argv = pointers(argv_text), envp = pointers(env_text);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        con::after_child();
        return -1;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        con::die_with_parent(parent);
        ::close(report[0]);
        execve(host_path.c_str(), argv.data(), envp.data());
        const int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    ::close(report[1]);
    int result = -1;
    if (pid > 0) {
        con::record_child(pid);
        int err = 0;
        ssize_t got;
        while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        const int status = wait_for(pid);
        if (got == 0) result = status;
    }
    ::close(report[0]);
    con::after_child();
    return result;
}

}  // namespace dos
