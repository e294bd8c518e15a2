// The product's settings record: the first 109 bytes of PINFOSET.DAT. The
// installer sets four flag bytes and carries every other byte over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace installer {

constexpr size_t kSettingsRecordSize = 109;
using SettingsRecord = std::array<uint8_t, kSettingsRecordSize>;

// Sets the flag bytes at offsets 100, 101, 103 and 107 to 1.
void set_settings_flags(SettingsRecord& record);

}  // namespace installer
