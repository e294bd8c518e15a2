/*
 * Keeps one temporary directory per process and binds host folders to drives of the emulated
 * machine. The first call of scratch_root creates the directory, and the file helpers join their
 * relative paths to it. Mounts live in the machine object that reset_machine replaces, so a mount
 * has to follow the reset.
 */
#include "fuzz/fuzz_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "console/console.h"
#include "console/dos/machine.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

struct Scratch {
    std::string root;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-tree.XXXXXX";
        // mkdtemp overwrites the X's in place, so it gets a writable copy with its own terminating
        // zero.
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = fs::canonical(name.data()).string();
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

const std::string& scratch_root() {
    static Scratch scratch;
    return scratch.root;
}

std::string make_dir(const std::string& path) {
    const fs::path p = fs::path(scratch_root()) / path;
    fs::create_directories(p);
    return p.string();
}

std::string write_file(const std::string& path, std::string_view bytes) {
    const fs::path p = fs::path(scratch_root()) / path;
    // The parent directory must exist already, since ofstream creates none.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return p.string();
}

void make_link(const std::string& path, const std::string& target) {
    fs::create_symlink(target, fs::path(scratch_root()) / path);
}

void empty_dir(const std::string& path) {
    const fs::path p = fs::path(scratch_root()) / path;
    for (const auto& e : fs::directory_iterator(p)) fs::remove_all(e.path());
}

void mount(char letter, const std::string& host_dir, bool readonly) {
    // Takes a capital letter: 'C' gives index 2, the value reset_machine makes current.
    dos::Drive& d = dos::machine().drives[letter - 'A'];
    d = dos::Drive{};
    if (!dos::mount_drive(&d, host_dir)) std::abort();
    d.readonly = readonly;
    d.fixed_free = 1024 * 1024;
}

void reset_machine() {
    dos::machine() = dos::Machine{};
    dos::machine().current = 2;
}

void quiet_console() {
    setenv("DOSCON_KEYS", "/dev/null", 1);
    unsetenv("DOSCON_SCREEN");
    unsetenv("DOSCON_MACHINE");
    unsetenv("DOSCON_SNAP");
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd >= 0) {
        dup2(null_fd, 1);
        ::close(null_fd);
    }
    // Comes after the environment and descriptor 1 are set, and before the signal loop, which
    // undoes handlers init installs.
    con::init();
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE})
        signal(sig, SIG_DFL);
}

}  // namespace fuzz
