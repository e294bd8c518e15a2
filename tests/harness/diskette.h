// The built installation diskette image (the folder diskette/ of the build).
#pragma once

#include <filesystem>
#include <string>

namespace harness {

// Copies every file of the image, not the build system's own, into `dir`.
void copy_diskette(const std::filesystem::path& dir);

// The image's file `name`, byte for byte.
std::string diskette_file(const std::string& name);

}  // namespace harness
