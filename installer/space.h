// The destination's free space as the installer computes it.
#pragma once

#include <cstdint>

#include "console/dos/dos.h"

namespace installer {

constexpr uint32_t kRequiredSpace = 400000;

// Available clusters x bytes per sector x sectors per cluster, each product
// an unsigned 32-bit multiplication that keeps the low 32 bits.
uint32_t free_bytes(const dos::DiskFree& answer);

}  // namespace installer
