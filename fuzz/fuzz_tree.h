// A small tree of host directories for the fuzz targets that need files,
// made once in a fresh temporary directory when the fuzzer starts, and the
// emulated machine that mounts parts of it as drives.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// A fresh directory under $TMPDIR (or /tmp), removed when the process ends.
const std::string& scratch_root();

// Creates the directories of `path` below the scratch root; its host path.
std::string make_dir(const std::string& path);
// Writes `bytes` to the file `path` below the scratch root; its host path.
std::string write_file(const std::string& path, std::string_view bytes);
// A symbolic link `path` below the scratch root pointing at `target`.
void make_link(const std::string& path, const std::string& target);
// Empties a directory below the scratch root.
void empty_dir(const std::string& path);

// Mounts `host_dir` as drive `letter` of this process's machine.
void mount(char letter, const std::string& host_dir, bool readonly);
// Unmounts every drive and clears the PATH; the current drive becomes C.
void reset_machine();

// Sets up the console headless with no keys and standard output on
// /dev/null, so nothing of a fuzz run reaches the terminal. The console's
// handlers for fatal and timer signals go back to the defaults: libFuzzer
// leaves a handler it finds alone, and needs its own.
void quiet_console();

}  // namespace fuzz
