// Whole files, byte for byte, and what folders hold, for fixtures and checks.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace harness {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& file);

// Makes or truncates the file and writes `bytes` into it.
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Gives a file DOS attributes ("0x22": hidden) the way the DOS layer reads
// them; false where the file system keeps no user extended attributes.
bool set_dos_attributes(const std::filesystem::path& file, const std::string& value);

// The names of the entries in a folder.
std::set<std::string> names_in(const std::filesystem::path& dir);

// Every entry below a folder, at any depth, as a path relative to it;
// symbolic links to folders are not followed.
std::set<std::string> names_below(const std::filesystem::path& dir);

}  // namespace harness
