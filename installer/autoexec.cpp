// The C:\AUTOEXEC.BAT stage: the batch directory is the first directory of
// the file's last PATH line; a file without one gets "PATH = C:\" appended.
#include <cstring>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/pathline.h"
#include "installer/stages.h"

namespace installer {
namespace {

constexpr int kDriveC = 2;

// Looks for the file in the root of drive C, hidden or not. A machine
// without drive C has no C:\AUTOEXEC.BAT either.
bool autoexec_present() {
    dos::select_drive(kDriveC);
    if (dos::current_drive() != kDriveC) return false;
    dos::FindData found;
    return dos::find_first("\\autoexec.bat", 0x22, &found) == 0;
}

void note_missing() {
    con::print("\r\n   No autoexec.bat file found on c:\\\r\n");
    con::print("   NOTE: Batch files for %s and %s will NOT be installed\r\n", "PLANORIX", "DUESOON");
}

void note_unchangeable() { con::print("   Unable to update c:\\autoexec.bat - PATH not added\r\n\n"); }

// Reads every line of the file into the scan; false when it cannot be opened.
bool scan_file(PathScan& scan) {
    dos::Stream* in = dos::open("c:\\autoexec.bat", "rt");
    if (in == nullptr) return false;
    char line[kLineSize];
    while (dos::read_line(line, kLineSize, in) != nullptr && !dos::has_error(in))
        scan_line(scan, std::string_view(line, std::strlen(line)));
    dos::close(in);
    return true;
}

// Looks at the file's raw end; kRefuse also when it cannot be read.
Append check_tail() {
    dos::Stream* in = dos::open("C:\\AUTOEXEC.BAT", "rb");
    if (in == nullptr) return Append::kRefuse;
    TailCheck tail;
    char block[512];
    size_t got;
    while ((got = dos::read_block(block, sizeof block, in)) > 0) tail.feed(std::string_view(block, got));
    const bool failed = dos::has_error(in);
    dos::close(in);
    return failed ? Append::kRefuse : tail.result();
}

// Appends the PATH line on a line of its own; false when it was not added.
bool append_path_line() {
    const Append how = check_tail();
    if (how == Append::kRefuse) return false;
    dos::Stream* out = dos::open("C:\\AUTOEXEC.BAT", "at");
    if (out == nullptr) return false;

    con::print("   No path found.  Adding ...");
    const int written = dos::print(out, "%sPATH = C:\\\n", how == Append::kNewLineFirst ? "\n" : "");
    if (dos::close(out) != 0 || written < 0) {
        con::print("\r\n");
        return false;
    }
    con::print(" - Done\r\n\n");
    return true;
}

}  // namespace

void find_batch_dir(State& state) {
    const bool present = autoexec_present();
    dos::select_drive(state.source_drive);
    state.no_autoexec = !present;
    if (!present) {
        note_missing();
        return;
    }

    state.batch_dir = "C:\\";
    PathScan scan;
    if (!scan_file(scan)) {
        note_unchangeable();
        return;
    }
    if (scan.path_seen) {
        if (!scan.batch_dir.empty()) state.batch_dir = scan.batch_dir;
        return;
    }
    if (!append_path_line()) note_unchangeable();
}

}  // namespace installer
