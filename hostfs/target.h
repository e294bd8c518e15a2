// The Linux file that a user names for a program to write, found as the
// kernel resolves the name and refused where an editor would warn.
//
// The name is opened as the kernel resolves it (O_PATH), so that every
// permission check and fs.protected_symlinks apply to the links on the way;
// the file is then replaced in the folder that holds it, through that
// folder's descriptor, which is checked to hold that very file (same device
// and inode, one name), never through a path made of a link's text.
// Refused, with nothing changed: a link to a missing file, something that
// is not a regular file (a FIFO or a device, found without opening it, so
// never blocking), a file of another owner, one that the user may not write
// (as `test -w` says), and one with more than one name (replacing it would
// split the links).
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "hostfs/fd.h"
#include "hostfs/new_file.h"

namespace hostfs {

struct Target {
    SharedDir dir;          // the folder that holds the file, or will
    std::string name;       // its name there
    bool exists = false;
    struct stat st {};      // the file found, when it exists
};

// Why a file of mode `mode` is no file to take whole: "Is a directory", or
// "not a regular file (a FIFO)" and the like; empty for a regular file.
std::string not_regular(mode_t mode);

// The file `path` names, or nullopt with the reason in `why` (a text for
// the user, such as "a link to a missing file").
std::optional<Target> find_target(const std::string& path, std::string& why);

// The target opened for reading through its folder: the file found and no
// other (ESTALE when its name holds another one now). -1 with errno set.
Fd open_target(const Target& t);

// True while the target's name in its folder still holds the file found
// (or, for a new file, nothing).
bool still_there(const Target& t);

// Puts `content` in place of the target as one new file, synced: over the
// file found (its permission bits and group kept), or where nothing was
// (0666 less the umask). 0, or an errno value with nothing changed: EEXIST
// or ESTALE when the name changed since it was found.
int put_file(const Target& t, std::string_view content);

// The same in two steps, for content written as it is made: the new file
// for the target (its mode and group as put_file gives them), or nullopt
// with *error set; then that file put in place of the target, as put_file
// does at its end.
std::optional<NewFile> new_file_for(const Target& t, int* error);
int put_new_file(const Target& t, NewFile& file);

}  // namespace hostfs
