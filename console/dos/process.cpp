// Starting programs: the command interpreter named by COMSPEC, and host
// programs that share this machine. A program is started from the
// descriptor of the file that was found (execveat with AT_EMPTY_PATH), so
// the file checked is the file run. No Unix shell is ever involved.
#include <fcntl.h>
#include <signal.h>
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
#include "console/dos/place.h"
#include "console/process_tree.h"

extern char** environ;

namespace dos {
namespace {

constexpr size_t kMaxCommandText = 123;  // what a DOS command line holds

// A program file opened to be run: the descriptor and the name it goes by.
struct ProgramFile {
    Fd fd;
    std::string name;
};

// The file at a place, opened without following a link; nothing unless it is
// a plain file.
std::optional<ProgramFile> open_program(const Place& place) {
    if (place.kind != Kind::kFile || place.name.empty()) return std::nullopt;
    Fd fd(openat(place.parent(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ProgramFile{std::move(fd), place.name};
}

// A program outside the drives, by its host path.
std::optional<ProgramFile> open_host_program(const std::string& host_path) {
    Fd fd(::open(host_path.c_str(), O_PATH | O_CLOEXEC));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ProgramFile{std::move(fd), host_path.substr(host_path.rfind('/') + 1)};
}

// The interpreter: COMSPEC as a DOS path when it names a drive or holds a
// backslash, else as a host path (the launcher sets it to its own program).
std::optional<ProgramFile> interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec == nullptr || *comspec == '\0') return std::nullopt;
    const std::string text = comspec;
    if (text.find('\\') != std::string::npos || (text.size() >= 2 && text[1] == ':')) {
        const std::optional<Place> p = locate(text);
        return p ? open_program(*p) : std::nullopt;
    }
    return open_host_program(text);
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

// The child's exit status (128 + n after signal n); *interrupted tells
// whether SIGINT ended it: a host program that Ctrl-C stopped.
int wait_for(pid_t pid, bool* interrupted) {
    int status = 0;
    *interrupted = false;
    if (!con::reap_child(pid, &status)) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (!WIFSIGNALED(status)) return -1;
    *interrupted = WTERMSIG(status) == SIGINT;
    return 128 + WTERMSIG(status);
}

// In the child: runs the program from its descriptor, or reports why not
// through `report` and ends.
[[noreturn]] void exec_program(int program, char** argv, char** envp, int report) {
    execveat(program, "", argv, envp, AT_EMPTY_PATH);
    // A script's interpreter opens it again by its descriptor's name in
    // /proc, which a descriptor closed on exec no longer has.
    if (errno == ENOENT && fcntl(program, F_SETFD, 0) == 0)
        execveat(program, "", argv, envp, AT_EMPTY_PATH);
    const int err = errno;
    ssize_t ignored = write(report, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

int run_file(const ProgramFile& program, const std::vector<std::string>& args) {
    // The hand-over first: it sets up the shared screen when this program has
    // not drawn yet, and the child finds the screen's name in the environment.
    std::fflush(nullptr);
    con::init();
    con::before_child();
    std::vector<std::string> argv_text{program.name};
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
        exec_program(program.fd.get(), argv.data(), envp.data(), report[1]);
    }
    ::close(report[1]);
    int result = -1;
    bool interrupted = false;
    if (pid > 0) {
        con::record_child(pid);
        int err = 0;
        ssize_t got;
        while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        const int status = wait_for(pid, &interrupted);
        if (got == 0) result = status;
    }
    ::close(report[0]);
    con::after_child(interrupted);
    return result;
}

}  // namespace

int run_command(const char* text) {
    if (text == nullptr || std::strlen(text) > kMaxCommandText) return -1;
    const std::optional<ProgramFile> comspec = interpreter();
    if (!comspec) return -1;
    return run_file(*comspec, {"/C", text});
}

int run_program(const Place& program, const std::vector<std::string>& args) {
    const std::optional<ProgramFile> file = open_program(program);
    return file ? run_file(*file, args) : -1;
}

int run_host_program(const std::string& host_path, const std::vector<std::string>& args) {
    const std::optional<ProgramFile> file = open_host_program(host_path);
    return file ? run_file(*file, args) : -1;
}

}  // namespace dos
