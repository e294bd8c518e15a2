/*
 * Reads the diskette image straight from the build folder, so the image must have been built
 * before a caller runs.
 */
#include "harness/diskette.h"

#include "harness/files.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

const fs::path kImage = fs::path(BUILD_DIR) / "diskette";

}  // namespace

void copy_diskette(const fs::path& dir) {
    // copy_file without options throws when the name is already taken, so `dir` must hold none of
    // these names.
    for (const auto& entry : fs::directory_iterator(kImage))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
}

std::string diskette_file(const std::string& name) { return read_file(kImage / name); }

}  // namespace harness
