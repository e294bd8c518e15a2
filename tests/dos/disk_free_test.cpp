// Free space as DOS reported it: fixed free space in whole sectors, the clamp
// of large host file systems, and drives that are not there.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>

#include "dos_fixture.h"

namespace dos_test {
namespace {

using DiskFree = DosMachine;

// Multiplies the three counts of a DiskFree back into bytes, in 64 bits, so the tests can compare
// the space reported and not one particular split into clusters. One test sets a fixed figure, one
// measures the host file system, and one asks for drives that are not mounted.
uint64_t bytes(const dos::DiskFree& f) {
    return uint64_t{f.avail_clusters} * f.bytes_per_sector * f.sectors_per_cluster;
}

TEST_F(DiskFree, FixedFreeSpaceIsRoundedDownToWholeSectors) {
    const struct {
        int64_t fixed;
        uint64_t reported;
    } cases[] = {
        {0, 0},
        {511, 0},
        {1000, 512},
        {1457664, 1457664},
        {100000000, 99999744},                    // 195312 sectors: 65104 clusters of 3
        {int64_t{65535} * 64 * 512, 2147450880},  // the largest that fits
        {int64_t{1} << 31, 2147450880},           // clamped
        {int64_t{10} << 40, 2147450880},
        {int64_t{65537} * 512, 65536 * 512},      // a prime number of sectors
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        dos::machine().drives[3].fixed_free = c.fixed;
        // disk_free counts drives from 1, with 0 for the current one, while the drives array
        // counts from 0: 4 here is drives[3], D:.
        const dos::DiskFree f = dos::disk_free(4);
        EXPECT_EQ(f.bytes_per_sector, 512);
        EXPECT_GE(f.sectors_per_cluster, 1);
        EXPECT_LE(f.sectors_per_cluster, 64);
        EXPECT_EQ(bytes(f), c.reported);
        EXPECT_GE(f.total_clusters, f.avail_clusters);
    }
}

TEST_F(DiskFree, HostFileSystemIsClampedToWhatDosCouldReport) {
    struct statvfs vfs;
    ASSERT_EQ(statvfs(c_.c_str(), &vfs), 0);
    const uint64_t host_free = uint64_t{vfs.f_bavail} * vfs.f_frsize;
    // Both numbers mean C:, once as the current drive and once by its own number.
    for (const int drive : {0, 3}) {
        const dos::DiskFree f = dos::disk_free(drive);
        SCOPED_TRACE(drive);
        EXPECT_EQ(f.bytes_per_sector, 512);
        EXPECT_LE(f.sectors_per_cluster, 64);
        EXPECT_LE(bytes(f), std::min<uint64_t>(host_free, uint64_t{1} << 31));
        // Rounding down to whole clusters loses less than one cluster, at most 64 sectors of 512
        // bytes, so 32768 bytes of slack are enough.
        EXPECT_GE(bytes(f) + 64 * 512, std::min<uint64_t>(host_free, 2147450880));
        EXPECT_GE(f.total_clusters, f.avail_clusters);
    }
}

TEST_F(DiskFree, MissingDrivesReport65535SectorsPerCluster) {
    // 1, 2, 8 and 26 are letters with nothing mounted; 27, -1 and 1000 are no drive at all. Both
    // kinds give the same answer.
    for (const int drive : {1, 2, 8, 26, 27, -1, 1000}) {
        const dos::DiskFree f = dos::disk_free(drive);
        EXPECT_EQ(f.sectors_per_cluster, 65535) << drive;
        EXPECT_EQ(f.avail_clusters, 0) << drive;
        EXPECT_EQ(f.bytes_per_sector, 0) << drive;
    }
}

}  // namespace
}  // namespace dos_test
