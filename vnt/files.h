// Host files for vnt: reading a file through the checker's byte source, and
// replacing a file whole through hostfs (the file found as the kernel
// resolves its name, refused where an editor would warn, a new file synced
// and put in place in its folder), so that a reader always finds the old
// file or the new one, and a failed or interrupted write leaves nothing
// behind.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "eventfile/fd_source.h"

namespace vnt {

using eventfile::FdSource;

// Opens a file for reading: its descriptor, or -1 with the reason in `why`
// ("No such file or directory", "Is a directory").
int open_input(const std::string& path, std::string& why);

// The rest of what a file descriptor reads, or false with the reason.
bool read_fd(int fd, std::string& out, std::string& why);

// The whole file, or false with the reason.
bool read_whole(const std::string& path, std::string& out, std::string& why);

// Puts `content` in place of the file at `path` (which need not exist): a
// symbolic link is followed as the kernel follows it, the old file's
// permissions are kept (a new file gets 0666 less the umask), and on any
// error or refusal (hostfs/target.h: a link to a missing file, not a
// regular file, another owner, not writable, hard links) nothing is
// changed.
bool replace_file(const std::string& path, const std::string& content, std::string& why);

// Reads the file at `path` (absent: `exists` false), lets `change` make the
// new content, and puts it in place, holding a lock on the file meanwhile so
// that two updates at once both land. `change` returns false to leave the
// file alone, with the reason in its last argument.
using FileChange = std::function<bool(bool exists, const std::string& old, std::string& out,
                                      std::string& why)>;
bool update_file(const std::string& path, const FileChange& change, std::string& why);

// Writes all of `data` to standard output, with its control characters
// escaped when that is a terminal; false with the reason.
bool write_stdout(const std::string& data, std::string& why);

// Writes `data` in place of the file `path` (replace_file), or to standard
// output when `path` is empty; false after the complaint on standard error.
bool write_output(const std::string& path, const std::string& data);

}  // namespace vnt
