// The space check: the destination drive must hold a fixed 400000 bytes.
#include "installer/space.h"

#include "console/console.h"
#include "installer/stages.h"

namespace installer {

uint32_t free_bytes(const dos::DiskFree& answer) {
    uint32_t bytes = static_cast<uint32_t>(answer.avail_clusters) * answer.bytes_per_sector;
    return bytes * answer.sectors_per_cluster;
}

void check_space(const State& state) {
    con::print("   Scanning destination for free space ...");
    // The query counts 1 = A, so naming the drive leaves the current one alone.
    const uint32_t found = free_bytes(dos::disk_free(state.dest_drive + 1));
    con::print("\r\n   %lu bytes found - %lu bytes required ... ", static_cast<unsigned long>(found),
               static_cast<unsigned long>(kRequiredSpace));
    if (found < kRequiredSpace) {
        con::print("   * Insufficient\r\nExiting ...");
        dos::end_program(1);
    }
    con::print("OK\r\n\n");
}

}  // namespace installer
