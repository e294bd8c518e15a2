/*
 * Turns the arguments into a look-ahead window and a list of files. Each argument is classed as
 * host path, option or DOS name; names that are found fill slots in order, and the default names
 * are tried only while the list is still empty. Host files are opened here, whereas DOS names are
 * only looked up.
 */
#include "checker/command_line.h"

#include <cstring>
#include <string_view>

#include "checker/host_file.h"
#include "checker/listing.h"
#include "eventfile/number.h"
#include "checker/program.h"
#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {
namespace {

constexpr int kSearchAttr = 0x2F;  // any entry but directories
constexpr const char* kDefaultNames[] = {".\\duewatch.vnt", "\\moxil\\duewatch.vnt"};

bool found(const char* name) {
    dos::FindData fd;
    return dos::find_first(name, kSearchAttr, &fd) == 0;
}

// No bounds are checked here: callers limit the length, and a free slot must exist.
ScanList::Slot& append(ScanList& list, const char* name) {
    auto& slot = list.slots[static_cast<std::size_t>(list.count++)];
    std::memcpy(slot.name.data(), name, std::strlen(name) + 1);
    return slot;
}

// A DOS name that the directory search finds: into the list, as typed.
bool take_dos_name(ScanList& list, const char* name) {
    if (std::strlen(name) > ScanList::kNameMax || !found(name)) return false;
    append(list, name);
    return true;
}

// A host path that names a file: into the list, opened.
bool take_host_path(ScanList& list, const char* path) {
    const HostFile f = open_host_file(path, ScanList::kHostPathMax);
    if (!f.found) return false;
    ScanList::Slot& slot = append(list, path);
    slot.host = true;
    slot.fd = f.fd;
    slot.error = f.error;
    return true;
}

int16_t window_from(std::string_view text) {
    // The range is tested on 64 bits before narrowing; 65540 would otherwise wrap to 4 and pass.
    const int64_t v = eventfile::decimal_value(text);
    return v < 0 || v > eventfile::kWindowMax ? eventfile::kWindowFallback : static_cast<int16_t>(v);
}

}  // namespace

Settings read_command_line(int argc, const char* const* argv) {
    Settings s;
    if (argc <= 1) s.window = eventfile::kWindowNoArguments;

    // A full list also ends the reading of options, so /10 after the last slot fills has no
    // effect.
    for (int i = 1; i < argc && s.scan.count < ScanList::kSlots; ++i) {
        const char* arg = argv[i];
        const bool host = is_host_path(arg);
        if (!host && arg[0] == '/') {
            s.window = window_from(arg + 1);
            continue;
        }
        const bool taken = host ? take_host_path(s.scan, arg) : take_dos_name(s.scan, arg);
        if (!taken) {
            con::print("%s Error locating %s\r\n", kProgramName, arg);
            pause_for_message();
        }
    }

    // Also reached when none of the names given was found.
    for (const char* name : kDefaultNames) {
        if (s.scan.count > 0) break;
        take_dos_name(s.scan, name);
    }
    return s;
}

}  // namespace checker
