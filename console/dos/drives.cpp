// Drives: the current drive, selecting one, the host working directory that
// follows it, and free space as DOS reported it.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"

namespace dos {
namespace detail {
namespace {

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kMaxClusters = 65535;
constexpr uint64_t kMaxSectorsPerCluster = 64;

// Saturates instead of wrapping, so a huge disk reads as 65535 clusters rather than a small
// remainder.
uint16_t clamp16(uint64_t n) { return static_cast<uint16_t>(std::min<uint64_t>(n, kMaxClusters)); }

// The smallest cluster size that keeps `sectors` within 65535 clusters; 64
// when none does.
uint64_t cluster_size_for(uint64_t sectors) {
    // Tries powers of two only: 1,000,000 sectors give 125,000 clusters at 8, still too many, and
    // 62,500 at 16, so 16 is returned.
    for (uint64_t spc = 1; spc < kMaxSectorsPerCluster; spc *= 2)
        if (sectors / spc <= kMaxClusters) return spc;
    return kMaxSectorsPerCluster;
}

// A cluster size that holds `sectors` exactly in at most 65535 clusters, or 0.
uint64_t exact_cluster_size(uint64_t sectors) {
    // Tries every size, not just powers of two: 196,605 sectors fit at 3, as exactly 65,535
    // clusters.
    for (uint64_t spc = 1; spc <= kMaxSectorsPerCluster; ++spc)
        if (sectors % spc == 0 && sectors / spc <= kMaxClusters) return spc;
    return 0;
}

}  // namespace

Drive* mounted_drive(int drive) {
    if (drive < 0 || drive >= kDrives) return nullptr;
    Drive& d = machine().drives[drive];
    return d.mounted ? &d : nullptr;
}

}  // namespace detail

// Resolves "X:." for the current drive and moves the host working directory there; on failure the
// host directory stays where it was.
bool enter_current_directory() {
    const std::optional<Place> here = locate(std::string(1, static_cast<char>('A' + machine().current)) + ":.");
    if (!here) return false;
    const Fd dir = open_directory(*here, O_PATH);
    return dir && fchdir(dir.get()) == 0;
}

int current_drive() { return machine().current; }

int select_drive(int drive) {
    // An unmounted drive is ignored without an error, so only current_drive() tells whether the
    // switch happened. It stands even when the host directory cannot follow.
    if (detail::mounted_drive(drive) != nullptr && drive != machine().current) {
        machine().current = drive;
        enter_current_directory();
    }
    return kDrives;
}

DiskFree disk_free(int drive) {
    using namespace detail;
    const Drive* d = mounted_drive(drive == 0 ? current_drive() : drive - 1);
    if (d == nullptr) return DiskFree{0, 0, 0, 65535};

    struct statvfs vfs;
    const SharedDir root = root_dir(drive == 0 ? current_drive() : drive - 1);
    const bool have_vfs = root && fstatvfs(root->get(), &vfs) == 0;
    const uint64_t total_sectors =
        have_vfs ? static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize / kSectorBytes : 0;
    uint64_t avail_sectors, spc;
    if (d->fixed_free >= 0) {
        avail_sectors = static_cast<uint64_t>(d->fixed_free) / kSectorBytes;
        // An exact size lets clusters times cluster size give back the configured free space, down
        // to a whole sector.
        spc = exact_cluster_size(avail_sectors);
        if (spc == 0) spc = cluster_size_for(avail_sectors);
    } else {
        avail_sectors = have_vfs ? static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize / kSectorBytes : 0;
        // Sized by the larger count so both share one cluster size; beyond 64 * 65535 sectors,
        // just under 2 GB, the clamp takes over.
        spc = cluster_size_for(std::max(total_sectors, avail_sectors));
    }
    const uint16_t avail = clamp16(avail_sectors / spc);
    // A fixed free space may exceed the host's total, which is 0 when fstatvfs fails; the total
    // never falls below the free count.
    const uint16_t total = std::max(avail, clamp16(total_sectors / spc));
    return DiskFree{avail, total, static_cast<uint16_t>(kSectorBytes), static_cast<uint16_t>(spc)};
}

}  // namespace dos
