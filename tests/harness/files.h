// Whole files, byte for byte, for fixtures and checks.
#pragma once

#include <filesystem>
#include <string>

namespace harness {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// Makes or truncates the file and writes `bytes` into it.
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Gives a file DOS attributes ("0x22": hidden) the way the DOS layer reads
// them; false where the file system keeps no user extended attributes.
bool set_dos_attributes(const std::filesystem::path& file, const std::string& value);

}  // namespace harness
