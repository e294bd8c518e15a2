// DOS services: drives, free space, directory search, directories, streams,
// the command interpreter, the date, waits, the break hook and program end.
//
// Results are 0 for success and -1 for failure unless said otherwise. Drives
// count 0 = A, except in disk_free(), where 0 is the current drive and 1 = A.
// Paths are DOS paths: "\" or "/" separate, a drive letter and colon are
// optional, "." and ".." work, and no path ever leads outside its drive.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dos/place.h"

namespace dos {

// Search attribute bits.
namespace attr {
constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04;
constexpr uint8_t kVolume = 0x08, kDirectory = 0x10, kArchive = 0x20;
}  // namespace attr

// Drives.
int current_drive();
int select_drive(int drive);  // returns the number of logical drives

struct DiskFree {
    uint16_t avail_clusters, total_clusters, bytes_per_sector, sectors_per_cluster;
};
DiskFree disk_free(int drive);  // 0 = current, 1 = A; sectors_per_cluster 65535 when missing

// Directory search. The entry names are 8.3 and upper case, as DOS shows them.
struct FindData {
    char name[13];
    uint8_t attrib;
    uint32_t size;
    // Search state, for find_next.
    std::shared_ptr<const Place> dir;  // the directory searched
    uint8_t search_attr = 0;
    std::vector<std::string> pending;  // host names still to be offered
    std::string host_name;             // the host name of the entry found last
};
// A device name (NUL, CON ...) is found in every directory that exists, with
// no attribute bits, as DOS reported it; it is never a host entry.
int find_first(const char* pattern, int search_attr, FindData* fd);
int find_next(FindData* fd);
// The place of the entry found last; nullopt for a device or when it is gone.
std::optional<Place> found_place(const FindData& fd);

// Directories and names.
int make_dir(const char* path);                    // one level; fails when it exists
int change_dir(const char* path);                  // never changes the current drive
int rename(const char* from, const char* to);      // fails when `to` exists
int remove(const char* path);                      // a file
int remove_dir(const char* path);                  // an empty directory, not a drive's root

// Streams. Modes "rt", "at", "wt", "rb", "wb". Text mode drops carriage
// returns when reading and ends the file at byte 26, and writes "\n" as
// "\r\n"; "at" first removes a trailing byte 26. Binary mode changes nothing.
struct Stream;
Stream* open(const char* path, const char* mode);
int close(Stream* s);  // -1 when data could not be written completely
char* read_line(char* buf, int size, Stream* s);   // nullptr at the end
size_t read_block(void* buf, size_t size, Stream* s);
size_t write_block(const void* buf, size_t size, Stream* s);
int print(Stream* s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
bool at_eof(Stream* s);
bool has_error(Stream* s);

// A new file written completely under a name that DOS programs cannot see
// and then put in place of `path` in one step: the directory always holds
// either the old file or the whole new one.
Stream* open_replacement(const char* path, const char* mode);
int commit_replacement(Stream* s);   // closes; -1 and nothing replaced on any error
void discard_replacement(Stream* s); // closes and removes the hidden file
// The same for a file that must not exist yet: it takes its name at
// commit_replacement (or close) only when whole, and only while the name is
// still free (-1 when something took it meanwhile). nullptr when `path`
// names a file already.
Stream* open_new(const char* path, const char* mode);

// The command interpreter named by COMSPEC, started with "/C" and `text`;
// returns its exit status, or -1 when nothing ran (COMSPEC unset, text longer
// than 123 characters, the interpreter not found or not startable).
int run_command(const char* text);

// Starts the program file at `program`, a host executable that shares this
// machine's screen, keyboard, drives and current directories, from the
// descriptor it was found by; returns its exit status, 128 + signal number
// when a signal ended it, or -1 when it could not be started.
int run_program(const Place& program, const std::vector<std::string>& args);
// The same for a program outside the drives named by its host path, as
// COMSPEC may name the interpreter: opened once, and run from that descriptor.
int run_host_program(const std::string& host_path, const std::vector<std::string>& args);

struct Date { int year, month, day; };
Date today();

void wait_ms(unsigned ms);  // sleeps; a pending break is noticed

// The break hook: called when a break is noticed. A 0 return ends the program
// with exit code 0; any other value resumes. Without a handler a break ends
// the program with exit code 0.
using BreakHandler = con::BreakHandler;
void set_break_handler(BreakHandler handler);

// Flushes and closes every stream, restores the terminal where this program
// owns it, and ends with `code`.
[[noreturn]] void end_program(int code);

}  // namespace dos
