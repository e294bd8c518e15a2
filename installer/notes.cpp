// The last stage: into the install directory, the release notes page by page
// from the diskette, the DUESOON test run and the completion message.
#include <cstdio>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/notes_pager.h"
#include "installer/stages.h"

namespace installer {
namespace {

constexpr const char* kPrompt = "                       Press a key when ready ...";
constexpr const char* kBlankPrompt = "                                                 ";

// The notes from a text stream onto the console, with key pauses.
class ConsoleNotes : public NotesView {
public:
    explicit ConsoleNotes(dos::Stream* s) : s_(s) {}
    bool read(char* buf, int size) override { return dos::read_line(buf, size, s_) != nullptr; }
    // A piece carries its own line feed when the line ended in it; the
    // carriage return brings the cursor back to the first column.
    void show(const char* piece) override { con::print("%s\r", piece); }
    // Keys pressed while the lines went by do not end the pause.
    void pause() override {
        while (con::key_available()) con::read_key_byte();
        con::print("%s", kPrompt);
        wait_for_key();
        con::place_cursor(1, con::cursor_row());
        con::print("%s", kBlankPrompt);
        con::place_cursor(1, con::cursor_row());
    }

private:
    dos::Stream* s_;
};

void show_release_notes(const State& state) {
    char name[16];
    std::snprintf(name, sizeof name, "%c:%s", 'A' + state.source_drive, "INFO.TXT");
    dos::Stream* s = dos::open(name, "rt");
    if (s == nullptr) return;
    con::print("\r\n             INFO.TXT Information for Release 1.2 of %s\r\n\n", "PLANORIX");
    ConsoleNotes notes(s);
    page_notes(notes);
    dos::close(s);
}

}  // namespace

void finish(const State& state) {
    dos::select_drive(state.dest_drive);
    dos::change_dir(state.install_dir.c_str());
    dos::wait_ms(1000);

    const Window& w = state.at_start;
    con::set_window(w.left, w.top + 1, w.right, w.bottom);
    con::clear_window();
    con::place_cursor(1, 1);

    show_release_notes(state);

    con::print("DUESOON will now run to test the installation ...\r\n\n");
    dos::wait_ms(1000);
    dos::run_command("DUESOON");
    con::print("\r\n   File installation is complete\r\n");
    dos::end_program(0);
}

}  // namespace installer
