// The launcher batch files: PLANORIX.BAT starts the product from its install
// directory, DUESOON.BAT runs the checker. They go into the batch directory,
// which the user may edit; an existing launcher is never replaced.
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/launcher_text.h"
#include "installer/stages.h"

namespace installer {
namespace {

struct Launcher {
    const char* batch_name;
    const char* program;
};
constexpr Launcher kLaunchers[] = {
    {"PLANORIX.BAT", "PLANORIX.EXE"},
    {"DUESOON.BAT", "DUEWATCH.EXE"},
};

constexpr int kBatchDirWidth = 60;

// The batch directory as the user leaves the field: Enter and Esc both take
// the text that stands there. It always ends in a backslash.
std::string edit_batch_dir(const std::string& proposed) {
    char buf[kBatchDirWidth + 1] = {};
    std::strncpy(buf, proposed.c_str(), kBatchDirWidth);
    edit_line(kBatchDirWidth, buf, kPathMode);
    std::string dir = buf;
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

void report_not_created(const std::string& path) {
    con::print("   Error creating %s - file not created\r\n", path.c_str());
    con::print("   Possible error in PATH name\r\n");
    con::print("\r\n");
}

// Writes one launcher as a new file that takes its name only once it is
// whole, so that nothing of one that could not be written stays.
void write_launcher(const Launcher& launcher, const std::string& path, const State& state) {
    dos::Stream* s = dos::open_new(path.c_str(), "wt");
    if (s == nullptr) {
        report_not_created(path);
        return;
    }
    con::print("   Creating %s ", path.c_str());
    const std::string text =
        launcher_text(launcher.batch_name, launcher.program, state.dest_letter, state.install_dir);
    const bool written = dos::print(s, "%s", text.c_str()) >= 0 && !dos::has_error(s);
    if (!written) dos::discard_replacement(s);
    if (!written || dos::commit_replacement(s) != 0) {
        con::print("\r\n");
        report_not_created(path);
        return;
    }
    con::print(" - done\r\n");
    con::print("\r\n");
}

}  // namespace

void write_launchers(const State& state) {
    con::clear_window();
    con::place_cursor(1, 1);
    con::print(" Batch files help you start %s utilities from any subdirectory\r\n", "PLANORIX");
    con::print(" or disk drive.  To be use these files, you must have a PATH defined.\r\n");
    if (state.no_autoexec) {
        con::print("\r\n Batch files will NOT be installed because the file C:\\AUTOEXEC.BAT\r\n");
        con::print(" was not located.\r\n\n");
        return;
    }
    con::print(" By default these will install in the first directory found in your PATH.\r\n");
    con::print(" To change, edit the entry below, then press Enter.  To accept as is, press\r\n");
    con::print(" Enter now.\r\n\n");
    con::print("      Batch Dir => ");
    const std::string dir = edit_batch_dir(state.batch_dir);
    con::print("\r\n\n");

    for (const Launcher& launcher : kLaunchers) {
        const std::string path = dir + launcher.batch_name;
        dos::FindData found;
        if (dos::find_first(path.c_str(), dos::attr::kHidden | dos::attr::kArchive, &found) == 0) {
            con::print("   %s exists; file not copied\r\n\n", launcher.batch_name);
            continue;
        }
        write_launcher(launcher, path, state);
    }
}

}  // namespace installer
