/*
 * Moves whole files between disk and strings, and lists folders as sorted sets, so that comparing
 * them does not depend on the order in which the file system returns entries.
 */
#include "harness/files.h"

#include <sys/xattr.h>

#include <fstream>
#include <iterator>

namespace harness {

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A stream that failed to open yields no characters, hence the empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool set_dos_attributes(const std::filesystem::path& file, const std::string& value) {
    // The value is stored without a terminating null; flags of 0 let the call create the attribute
    // or replace it.
    return setxattr(file.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
}

std::set<std::string> names_in(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

std::set<std::string> names_below(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.insert(e.path().lexically_relative(dir).string());
    return out;
}

}  // namespace harness
