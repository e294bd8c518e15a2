// The installer's start-up (screen frame, working window, argument and drive
// checks) and the confirmation prompt.
#include <cstring>
#include <optional>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/drive_letter.h"
#include "installer/stages.h"

namespace installer {
namespace {

void draw_frame(State& state) {
    con::set_text_colour(15);
    con::clear_window();
    con::place_cursor(1, 1);
    con::print("           ***      MOXIL %s installation utility      ***\r\n\n", "PLANORIX");

    const con::WindowInfo info = con::window_info();
    state.at_start = {info.left, info.top, info.right, info.bottom};

    con::print("   Status\r\n");
    con::print("   ======================================================================\r\n");

    state.working = {state.at_start.left, state.at_start.top + 4, state.at_start.right,
                     state.at_start.bottom - 1};
    con::set_window(state.working.left, state.working.top, state.working.right,
                    state.working.bottom);
    con::place_cursor(1, 1);
}

// The destination drive from the argument's first character, upper-cased
// when it is a letter; any other character is shown as it stands and names a
// drive that no one has.
void take_destination(State& state, const char* arg) {
    const std::optional<int> drive = dos::drive_of_letter(arg[0]);
    state.dest_letter = drive ? static_cast<char>('A' + *drive) : arg[0];
    state.dest_drive = drive.value_or(-1);
}

}  // namespace

void start(State& state, int argc, char** argv) {
    state.source_drive = dos::current_drive();
    dos::set_break_handler(on_break);
    draw_frame(state);

    // The argument is a drive letter, alone or with a colon.
    if (argc < 2 || argv[1] == nullptr) fail(Error::kUsage);
    const size_t length = std::strlen(argv[1]);
    if (length == 0 || length > 2) fail(Error::kUsage);
    take_destination(state, argv[1]);

    // The installer must be started where its own file is: the diskette.
    // Attribute 0x42 finds a hidden PLNSETUP.EXE as well as a plain one.
    dos::FindData found;
    if (dos::find_first("PLNSETUP.EXE", 0x42, &found) != 0) fail(Error::kUsage);

    dos::select_drive(state.dest_drive);
    if (dos::current_drive() != state.dest_drive) fail(Error::kDrive);
    dos::select_drive(state.source_drive);
}

void confirm(const State& state) {
    dos::select_drive(state.source_drive);
    con::print("   Verify: Installation on drive %c:  Is this OK [Y/N]? ", state.dest_letter);
    for (;;) {
        const int code = wait_for_key();
        if (code == 'Y' || code == 'y') return;
        if (code == 'N' || code == 'n') fail(Error::kDriveRefused);
    }
}

}  // namespace installer
