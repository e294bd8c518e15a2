// The event data files that vnt notify reads when it is given none, so that
// a timer needs no arguments: <config home>/duewatch/files, one host path a
// line. Blanks around a path are dropped; empty lines and lines that begin
// with "#" are skipped; "~/" at the start stands for the home directory, and
// a relative path is taken from the home directory.
#pragma once

#include <string>
#include <vector>

namespace vnt {

struct FilesList {
    std::string path;                // the list's own path ("" when there is no home)
    bool exists = false;             // false: no list there
    std::vector<std::string> files;  // as the list names them, made absolute
};

// Reads the list; false, with the reason, when it is there but cannot be
// read.
bool read_files_list(FilesList& list, std::string& why);

}  // namespace vnt
