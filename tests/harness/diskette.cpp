#include "harness/diskette.h"

#include "harness/files.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

const fs::path kImage = fs::path(BUILD_DIR) / "diskette";

// The files of the image; the folder also holds the build system's own.
bool is_diskette_file(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file() && name.find('.') != std::string::npos &&
           name != "cmake_install.cmake" && name != "CTestTestfile.cmake";
}

}  // namespace

void copy_diskette(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(kImage))
        if (is_diskette_file(entry)) fs::copy_file(entry.path(), dir / entry.path().filename());
}

std::string diskette_file(const std::string& name) { return read_file(kImage / name); }

}  // namespace harness
