/*
 * Runs one program to its end with its key script, snapshot file and standard error in a temporary
 * folder. run() writes the script, builds environment and arguments, forks, waits with a deadline,
 * and only then reads back what the child left. The folder goes away when run() returns, so
 * everything a caller needs is copied into the Result first.
 */
#include "harness/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/temp_tree.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

// A run that takes longer than this is stopped and fails.
constexpr int kDeadlineMs = 60000;

std::vector<std::string> child_env(const Options& o, const fs::path& keys, const fs::path& snap) {
    ChildEnv env;
    env.set("DOSCON_KEYS", keys.string());
    env.set("DOSCON_SNAP", snap.string());
    env.set("DOSCON_CON", "/dev/null");
    set_test_waits(env);
    if (!o.date.empty()) env.set("DOSCON_DATE", o.date);
    // The caller's variables come last and so replace any set above, the shortened waits included.
    for (const auto& [n, v] : o.env) env.set(n, v);
    return env.entries();
}

// A step of Options::keys is one script line: a line break inside would
// split it in two, so carriage returns and line feeds become <Enter>.
std::string script_line(const std::string& step) {
    // "a\r\n" becomes "a<Enter><Enter>", since each of the two characters is replaced by itself.
    std::string line;
    for (char c : step) {
        if (c == '\r' || c == '\n')
            line += "<Enter>";
        else
            line += c;
    }
    return line;
}

int wait_with_deadline(pid_t pid, bool* timed_out) {
    *timed_out = false;
    // A pidfd becomes readable when the process ends, which lets poll wait for that end with a
    // timeout.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int n;
        // An interrupted poll starts over with the full time, so signals can stretch the deadline.
        do n = poll(&p, 1, kDeadlineMs);
        while (n < 0 && errno == EINTR);
        close(pidfd);
        if (n == 0) {
            *timed_out = true;
            // The child still has to be reaped after the kill; the wait below then gives 128 + 9 =
            // 137.
            kill(pid, SIGKILL);
        }
    }
    return wait_for_exit(pid);
}

}  // namespace

Result run(const std::string& program, const Options& options) {
    // Checked before anything is created or started, so a refused call leaves nothing behind.
    for (const auto& step : options.keys)
        if (step.empty()) throw std::invalid_argument("a key step must hold at least one key");
    const TempTree tree("doscon-run-");
    const fs::path& dir = tree.root();
    fs::path keys = dir / "keys", snap = dir / "snap", err = dir / "stderr";
    {
        // The inner block closes the stream, which puts the whole script on disk before the child
        // can open it.
        std::ofstream k(keys, std::ios::binary);
        for (const auto& step : options.keys) k << script_line(step) << '\n';
    }
    std::vector<std::string> env = child_env(options, keys, snap);
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = exec_array(args), envp = exec_array(env);
    std::string in_path = options.stdin_file.empty() ? "/dev/null" : options.stdin_file;
    std::string out_path = options.stdout_file.empty() ? "/dev/null" : options.stdout_file;
    std::string err_path = err.string();

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The redirections are opened before chdir, so relative paths in them count from the
        // harness's folder, while a relative `program` is looked up from options.cwd.
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int er = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || er < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(er, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    Result r;
    bool timed_out = false;
    r.exit_code = wait_with_deadline(pid, &timed_out);
    r.err = read_file(err);
    if (timed_out) r.err += "\n[harness: the program did not end within the deadline]\n";
    // The child has been reaped by now, so it adds no more records while they are parsed.
    con::parse_snapshots(read_file(snap), &r.waits, &r.final);
    return r;
}

std::string program_path(const std::string& name) { return std::string(BUILD_DIR) + "/" + name; }

}  // namespace harness
