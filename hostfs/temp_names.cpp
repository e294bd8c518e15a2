#include "hostfs/temp_names.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace hostfs {
namespace {

constexpr std::string_view kPrefix = ".writing-";
constexpr std::size_t kRandom = 6;
constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// This process's id in the table of /proc, which is the same for every
// program that sees that /proc, whatever process id namespace it runs in;
// 0 without /proc.
long long proc_pid() {
    char buf[32] = {};
    const ssize_t n = ::readlink("/proc/self", buf, sizeof buf - 1);
    long long pid = 0;
    if (n <= 0) return 0;
    const auto r = std::from_chars(buf, buf + n, pid);
    return r.ec == std::errc() && r.ptr == buf + n ? pid : 0;
}

// The start time of process `pid` (field 22 of its stat line), 0 when unknown.
unsigned long long start_of(long long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // After the name come fields 3 on; the start time is the 20th of them.
    const char* p = line.c_str() + close + 1;
    for (int field = 3; field < 22; ++field) {
        p = std::strchr(p + 1, ' ');
        if (p == nullptr) return 0;
    }
    unsigned long long v = 0;
    std::from_chars(p + 1, line.c_str() + line.size(), v);
    return v;
}

unsigned long long boot_id() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (!(in >> id) || id.size() < 8) return 0;
    unsigned long long v = 0;
    const auto r = std::from_chars(id.data(), id.data() + 8, v, 16);
    return r.ptr == id.data() + 8 ? v : 0;
}

Writer look_up_self() {
    Writer w;
    w.pid = proc_pid();
    struct stat st {};
    if (w.pid > 0 && ::stat("/proc", &st) == 0) {
        w.ns = st.st_dev;
        w.start = start_of(w.pid);
    } else {
        w.pid = ::getpid();
    }
    w.boot = boot_id();
    return w;
}

// Reads a decimal (or, with base 16, hex) field up to `end`; false unless
// the whole field is digits.
template <typename T>
bool field(std::string_view& rest, char end, T& out, int base = 10) {
    const std::size_t at = rest.find(end);
    if (at == 0 || at == std::string_view::npos) return false;
    const auto r = std::from_chars(rest.data(), rest.data() + at, out, base);
    if (r.ec != std::errc() || r.ptr != rest.data() + at) return false;
    rest.remove_prefix(at + 1);
    return true;
}

}  // namespace

const Writer& this_writer() {
    static Writer self;
    static pid_t looked_up = 0;
    if (looked_up != ::getpid()) {
        self = look_up_self();
        looked_up = ::getpid();
    }
    return self;
}

void make_temp_name(char (&out)[kTempNameSize]) {
    static unsigned counter = 0;
    unsigned char bytes[kRandom] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No randomness to be had: a count still differs within the process.
        unsigned n = ++counter;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(n);
            n >>= 8;
        }
    }
    char random[kRandom] = {};
    for (std::size_t i = 0; i < kRandom; ++i) random[i] = kChars[bytes[i] % (sizeof kChars - 1)];
    const std::string name = temp_name(this_writer(), std::string_view(random, kRandom));
    const std::size_t n = std::min(name.size(), kTempNameSize - 1);
    name.copy(out, n);
    out[n] = '\0';
}

std::string temp_name(const Writer& w, std::string_view random) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08llx", w.boot);
    return std::string(kPrefix) + std::to_string(w.pid) + "-" + std::to_string(w.start) + "-" +
           std::to_string(w.ns) + "-" + hex + "-" + std::string(random);
}

std::optional<Writer> writer_of(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    Writer w;
    if (!field(name, '-', w.pid) || !field(name, '-', w.start) || !field(name, '-', w.ns) ||
        !field(name, '-', w.boot, 16))
        return std::nullopt;
    if (w.pid <= 0 || w.pid > INT_MAX || name.size() != kRandom) return std::nullopt;
    for (const char c : name)
        if (std::strchr(kChars, c) == nullptr || c == '\0') return std::nullopt;
    return w;
}

bool writer_gone(const Writer& w) {
    const Writer& me = this_writer();
    if (w.boot != 0 && me.boot != 0 && w.boot != me.boot) return true;  // an earlier boot
    // Process ids mean something only in the table and boot they came from.
    if (w.boot != me.boot || w.ns != me.ns) return false;
    const bool starts_known = w.start != 0 && me.start != 0;
    if (w.pid == me.pid) return starts_known && w.start != me.start;
    if (me.ns == 0) return ::kill(static_cast<pid_t>(w.pid), 0) != 0 && errno == ESRCH;
    struct stat st {};
    const std::string proc = "/proc/" + std::to_string(w.pid);
    if (::stat(proc.c_str(), &st) != 0) return errno == ENOENT;
    // A process of that id runs: the writer, unless it started at another time.
    if (!starts_known) return false;
    const unsigned long long now = start_of(w.pid);
    return now != 0 && now != w.start;
}

}  // namespace hostfs
