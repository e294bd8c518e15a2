// A new file that takes its name only once it is complete: the directory
// holds the old entry or the whole new file, never a part of one.
//
// The data go into an unnamed file in the target's directory (O_TMPFILE),
// which is linked into place at the end, so even SIGKILL leaves nothing
// behind. Replacing an existing file links the new one, complete and on
// disk, under a hidden name of this process (temp_names.h: hidden from DOS
// programs by its dot) and renames it over the old one, so that the name
// changes in one step. Where the file system has no unnamed files, such a
// named temporary holds the data from the start. Every catchable ending of
// the program removes a hidden file (the end of the program, and the fatal
// signals through remove_temporaries()); one that SIGKILL left is removed
// by the next program of ours that writes in that folder (sweep.h). A
// write past the file-size limit fails with EFBIG: making a new file
// ignores SIGXFSZ unless the program handles it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "hostfs/fd.h"

namespace hostfs {

class NewFile {
public:
    // A new file for entry `name` of directory `dir`, with permission bits
    // `mode`; nullopt with *error set (an errno value) when none can be made.
    static std::optional<NewFile> create(SharedDir dir, std::string name, mode_t mode, int* error);
    // The named temporary that create() falls back to where the file system
    // has no unnamed files.
    static std::optional<NewFile> create_named(SharedDir dir, std::string name, mode_t mode, int* error);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;  // discards this one first
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();  // discards a file that was not committed

    int fd() const { return file_.get(); }

    // Puts the file in place under its name, replacing an entry of that name
    // (never a directory), after an fsync of the file and before one of the
    // directory when `sync` (a replacement is always on disk before it is
    // linked). Without `replace`, an entry of that name stays
    // and the commit fails with EEXIST. 0, or an errno value with nothing
    // changed.
    int commit(bool sync, bool replace = true);
    // Drops the file; the directory is as it was.
    void discard();

private:
    NewFile(SharedDir dir, std::string name, Fd file, int slot);
    int link_over(int at, bool synced);  // the unnamed file in place of an existing entry

    SharedDir dir_;
    std::string name_;
    Fd file_;
    int slot_ = -1;  // the named temporary's slot, or -1 for an unnamed file
};

// The process's umask, read without changing it.
mode_t process_umask();
// 0666 less the process's umask: the permission bits of a new file.
mode_t new_file_mode();

// Removes the named temporaries that exist now. Async-signal-safe: the
// handlers of fatal signals call it before the program ends.
void remove_temporaries();

}  // namespace hostfs
