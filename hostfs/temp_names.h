// The hidden names under which a file is written or linked just before it
// is renamed into place: ".writing-PID-START-NS-BOOT-RANDOM": the writer's
// process id and start time (clock ticks since boot) as /proc tells them,
// which /proc that was (its device number: every program that sees the
// same /proc, in whatever process id namespace, sees the same ids), the
// first eight hex digits of the boot id, then six random characters.
// Without /proc, the id is getpid()'s and the start and /proc are 0. A
// later program of ours tells from the name whether its writer is gone
// (another boot, no such process, or another process of that id since) and
// only then removes the file; a writer it cannot judge (another /proc, a
// field that is 0) never counts as gone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hostfs {

// Room for a hidden name and its NUL.
constexpr std::size_t kTempNameSize = 96;

// Who wrote a hidden file.
struct Writer {
    long long pid = 0;
    unsigned long long start = 0;  // 0: not known
    unsigned long long ns = 0;     // the /proc the ids come from; 0: none
    unsigned long long boot = 0;   // 0: not known
};

// This process (looked up again after a fork).
const Writer& this_writer();

// A fresh hidden name of this process into `out`.
void make_temp_name(char (&out)[kTempNameSize]);

// The hidden name of writer `w` with the six characters `random`.
std::string temp_name(const Writer& w, std::string_view random);

// The writer that a hidden name names; nullopt for any other name.
std::optional<Writer> writer_of(std::string_view name);

// True when `w` has certainly ended: an earlier boot, or no process of
// that id in the same /proc now, or another one since.
bool writer_gone(const Writer& w);

}  // namespace hostfs
