// The install directory: the user edits it, it is created when needed and
// entered, and the product's files are copied into it from the root of the
// diskette, one COPY command per file through the command interpreter. Data
// files that the destination already holds are left as they are.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/dest_file.h"
#include "installer/stages.h"

namespace installer {
namespace {

constexpr const char* kProgramFiles[] = {"PLANORIX.EXE", "MOXIL.LGO", "DUEWATCH.EXE",
                                         "PLANORIX.HLP", "READ.ME2", "*.PDV"};
constexpr const char* kDataFiles[] = {"PINFOSET.DAT", "DUEWATCH.VNT", "CALENDAR.VNT"};

constexpr int kInstallDirWidth = 40;
constexpr int kAnyEntry = 0x3F;
constexpr int kEveryAttribute = 0x7F;
constexpr int kPlainAndHidden = dos::attr::kHidden | dos::attr::kArchive;

void ask_install_dir(State& state) {
    con::clear_window();
    con::place_cursor(1, 1);
    state.install_dir = "\\MOXIL";
    con::print("\r\n\n   %s will be installed on subdirectory %s\r\n", "PLANORIX",
               state.install_dir.c_str());
    con::print("   To change, edit the subdirectory name, then press Enter, or\r\n");
    con::print("   Simply press Enter to accept.\r\n");
    con::print("\r\n   ===> Install on: %c:", state.dest_letter);

    char buf[kInstallDirWidth + 1] = {};
    std::strncpy(buf, state.install_dir.c_str(), kInstallDirWidth);
    if (edit_line(kInstallDirWidth, buf, kPathMode) < 0) abort_install();

    con::clear_window();
    con::place_cursor(1, 1);
    state.install_dir = buf[0] != '\0' ? buf : "\\";
    state.dest_path = std::string(1, state.dest_letter) + ":" + state.install_dir;
}

// The root is never found by a search, but always exists.
void make_sure_dir_exists(const State& state) {
    dos::FindData found;
    if (state.install_dir == "\\" ||
        dos::find_first(state.dest_path.c_str(), kAnyEntry, &found) == 0) {
        con::print("\r\n\n   Beginning installation to existing %s\r\n\n", state.dest_path.c_str());
        return;
    }
    con::print("\r\n\n   Creating directory %s\r\n", state.dest_path.c_str());
    if (dos::make_dir(state.dest_path.c_str()) != 0) fail(Error::kDirectory);
}

void enter_dir(const State& state) {
    dos::select_drive(state.dest_drive);
    if (dos::change_dir(state.dest_path.c_str()) != 0) fail(Error::kDirectory);
    if (dos::current_drive() != state.dest_drive) fail(Error::kDrive);
    dos::select_drive(state.source_drive);
}

// One COPY through the command interpreter. Its report on a good copy is
// taken off the screen again, so only the echo line stays; a complaint stays
// and the installation ends.
void copy_file(const State& state, const char* name) {
    char command[160];
    std::snprintf(command, sizeof command, "COPY %c:\\%-20s %s", 'A' + state.source_drive, name,
                  state.dest_path.c_str());
    con::print("   %s \r\n", command);
    if (dos::run_command(command) != 0) fail(Error::kCopy, name);
    con::place_cursor(con::cursor_column(), con::cursor_row() - 1);
    con::delete_line();
}

void copy_program_files(const State& state) {
    for (const char* entry : kProgramFiles) {
        if (std::strchr(entry, '*') == nullptr) {
            copy_file(state, entry);
            continue;
        }
        dos::FindData found;
        for (int rc = dos::find_first("*.PDV", kEveryAttribute, &found); rc == 0;
             rc = dos::find_next(&found))
            copy_file(state, found.name);
    }
}

void copy_data_files(const State& state) {
    for (const char* name : kDataFiles) {
        dos::FindData found;
        const std::string path = dest_file(state.dest_path, name);
        if (dos::find_first(path.c_str(), kPlainAndHidden, &found) == 0) {
            con::print("   %s exists; file not copied\r\n\n", name);
            continue;
        }
        copy_file(state, name);
    }
}

}  // namespace

void install_files(State& state) {
    ask_install_dir(state);
    make_sure_dir_exists(state);
    enter_dir(state);
    con::print("   Copying files to destination \r\n");
    copy_program_files(state);
    copy_data_files(state);
    dos::wait_ms(1000);
}

}  // namespace installer
