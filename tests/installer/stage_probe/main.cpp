// stage_probe [--limit BYTES] STAGES DEST [INSTALL_DIR [BATCH_DIR]]: runs
// installer stages alone in the working window of the headless console and
// ends with exit code 0, so a test reads off the last screen what the stages
// wrote there, messages that the installation itself clears a second later.
//
// STAGES is a comma-separated list of files, launchers, settings and finish,
// run in that order on a state with destination drive DEST (a letter), the
// install directory INSTALL_DIR (default \MOXIL, the files stage asks for it)
// and the batch directory BATCH_DIR ("-": no C:\AUTOEXEC.BAT; default C:\).
//
// With --limit, the probe first waits for a key, whose step may hold the keys
// the stages read, and then runs the stages with files limited to BYTES, so a
// write that would make a file longer fails as on a full disk.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/stages.h"

namespace {

void run_stage(const std::string& stage, installer::State& state) {
    if (stage == "files") installer::install_files(state);
    if (stage == "launchers") installer::write_launchers(state);
    if (stage == "settings") installer::refresh_settings(state);
    if (stage == "finish") installer::finish(state);
}

void set_file_limit(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    long limit = -1;
    if (argc > 2 && std::strcmp(argv[1], "--limit") == 0) {
        limit = std::atol(argv[2]);
        arg = 3;
    }
    if (argc - arg < 2) return 2;
    const std::string stages = argv[arg];
    const char letter = argv[arg + 1][0];

    con::init();
    dos::set_break_handler(installer::on_break);
    installer::State state;
    state.source_drive = dos::current_drive();
    state.dest_letter = letter;
    state.dest_drive = letter - 'A';
    state.install_dir = argc - arg > 2 ? argv[arg + 2] : "\\MOXIL";
    state.dest_path = std::string(1, letter) + ":" + state.install_dir;
    const std::string batch = argc - arg > 3 ? argv[arg + 3] : "C:\\";
    state.no_autoexec = batch == "-";
    state.batch_dir = state.no_autoexec ? "" : batch;
    const con::WindowInfo info = con::window_info();
    state.at_start = {info.left, info.top, info.right, info.bottom};
    state.working = {info.left, info.top + 4, info.right, info.bottom - 1};
    con::set_window(state.working.left, state.working.top, state.working.right,
                    state.working.bottom);

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (limit >= 0) {
        con::wait_for_key();
        std::signal(SIGXFSZ, SIG_IGN);
        set_file_limit(static_cast<rlim_t>(limit));
    }
    std::istringstream list(stages);
    for (std::string stage; std::getline(list, stage, ',');) run_stage(stage, state);
    set_file_limit(before.rlim_cur);
    dos::end_program(0);
}
