// Data files named by a Linux path. A DOS option never holds a second
// slash, so an argument that begins with "/" and holds another one (what a
// shell makes of ~/events.vnt) is a host path, not the window option. On
// the default machine, where drive C: is the whole host, it is opened as the
// host file it names, whatever its name (also one that DOS could not see);
// on a machine of mounted drives a host path names no file of the machine
// and is not found.
#pragma once

namespace checker {

// Begins with "/" and holds a further "/".
bool is_host_path(const char* arg);

struct HostFile {
    static constexpr int kNotPlain = -1;  // `error` for a device, a socket
    bool found = false;  // false: no such file here (the locating error)
    int fd = -1;         // found: the file, open for reading, or -1 ...
    int error = 0;       // ... with the errno value it could not be opened by, or kNotPlain
};

// Opens the host file at `path` once, so that the file found is the file
// read. Not found: nothing there, a directory, a path of more than
// `max_len` characters, or a machine that is not the host's root. A file
// that is there but not a plain file or a pipe, or that cannot be opened,
// is found with its error.
HostFile open_host_file(const char* path, int max_len);

}  // namespace checker
