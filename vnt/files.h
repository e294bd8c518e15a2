// Host files for vnt: reading a file through the checker's byte source, and
// replacing a file whole through hostfs (the file found as the kernel
// resolves its name, refused where an editor would warn, a new file synced
// and put in place in its folder), so that a reader always finds the old
// file or the new one, and a failed or interrupted write leaves nothing
// behind; the same for output written as it is made, and for the files of a
// folder that vnt keeps.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eventfile/fd_source.h"
#include "hostfs/fd.h"

namespace vnt {

using eventfile::FdSource;

// Opens a file for reading: its descriptor, or -1 with the reason in `why`
// ("No such file or directory", "Is a directory").
int open_input(const std::string& path, std::string& why);

// The rest of what a file descriptor reads, or false with the reason.
bool read_fd(int fd, std::string& out, std::string& why);

// The whole file, or false with the reason.
bool read_whole(const std::string& path, std::string& out, std::string& why);

// The whole of a file of vnt's own, which is a regular file or none: a
// FIFO or a device is refused without waiting on it ("not a regular file
// (a FIFO)"). False with the reason.
bool read_regular(const std::string& path, std::string& out, std::string& why);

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

// True when both paths name one existing file (its links followed).
bool same_file(const std::string& a, const std::string& b);

// Writes all of `data` to standard output, with its control characters
// escaped when that is a terminal; false with the reason.
bool write_stdout(const std::string& data, std::string& why);

// Writes `data` in place of the file `path` (replace_file), or to standard
// output when `path` is empty; false after the complaint on standard error.
bool write_output(const std::string& path, const std::string& data);

// Output written as it is made, that takes the place of its file only when
// all of it is there: standard output, or a new file that replaces the file
// at a path as replace_file() does, once commit() is called. Dropped
// without commit(), the old file stays as it was.
class Output {
public:
    Output();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Standard output when `path` is empty, else the new file for `path`
    // (found and refused as replace_file() does); false with the reason when
    // it cannot be made.
    bool open(const std::string& path, std::string& why);
    // Appends; the bytes go out in large writes. False once a write failed.
    bool write(std::string_view data);
    // Writes what is left and puts the file in place; false with the reason,
    // the old file then as it was.
    bool commit(std::string& why);

private:
    struct File;
    bool flush();

    std::unique_ptr<File> file_;  // null for standard output
    std::string pending_;
    int error_ = 0;
};

// Makes the folder `path` and those above it that are missing, as mkdir -p
// does, each new one with `mode` less the umask. 0 once `path` is a folder,
// else an errno value with the folder at fault in `failed`.
int make_folders(const std::string& path, mode_t mode, std::string& failed);

// A folder of files that vnt keeps (a vdir), through its descriptor, so that
// every name is taken relative to the folder itself.
class Folder {
public:
    // The folder at `path`, made with the folders above it that are missing
    // (mode 0777 less the umask); false with the reason.
    bool open(const std::string& path, std::string& why);
    // The names of its plain files.
    bool names(std::vector<std::string>& out, std::string& why) const;
    // The content of its file `name`; false when there is none (or it is
    // not a plain file).
    bool read(const std::string& name, std::string& out) const;
    // `content` in place of its entry `name`, whole and synced: the entry
    // itself is replaced, a link there never followed (the folder holds
    // vnt's files alone); a file there keeps its permission bits.
    bool replace(const std::string& name, const std::string& content, std::string& why) const;
    // Removes its file `name`.
    bool remove(const std::string& name, std::string& why) const;

private:
    std::shared_ptr<const hostfs::Fd> dir_;
};

}  // namespace vnt
