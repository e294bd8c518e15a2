// The stream behind dos::Stream and the registry of open streams, shared by
// the plain streams and the replacement files.
#pragma once

#include <cstdio>
#include <optional>

#include "console/dos/dos.h"
#include "hostfs/new_file.h"

namespace dos {

struct Stream {
    FILE* file = nullptr;
    bool text = false;     // DOS text mode
    bool reading = false;  // opened for reading (else for writing)
    bool eof = false;      // a read has met the end of the file
    bool error = false;    // a read or write failed
    // A replacement file: written as a new file, put in place when complete.
    bool replacement = false;
    bool keep_existing = false;  // a new file: an entry of its name stays
    std::optional<hostfs::NewFile> pending;
    // An append: the file's length before it ("at": without the end marks
    // that were cut) and how many end marks were cut, to take it back.
    long long append_base = -1;
    int end_marks = 0;
};

namespace detail {

// How a mode string opens a file: 'r', 'w' or 'a', text or binary.
struct OpenMode {
    char kind;
    bool text;
};
// "r", "w", "a" with an optional "t" or "b"; false for anything else.
bool parse_mode(const char* mode, OpenMode* out);

// A stream over open descriptor `fd` (taken over, closed on failure), added
// to the registry; nullptr when the descriptor cannot become a stream.
Stream* make_stream(int fd, const OpenMode& mode);

// True while `s` is an open stream of the registry.
bool is_open(const Stream* s);

// Flushes (with fsync when `sync`), closes and forgets the stream, and frees
// it; false when any write, the flush or the close failed.
bool finish_stream(Stream* s, bool sync);

// finish_stream for a stream that is no replacement file; an append that
// could not be written completely is taken back, so the file keeps exactly
// the bytes it had.
bool finish_plain(Stream* s);

}  // namespace detail
}  // namespace dos
