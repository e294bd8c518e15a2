// PLNSETUP: copies the product from its diskette to a hard disk. The run
// calls its stages in a fixed order; each returns or ends the program.
#include "console/console.h"
#include "console/dos/dos.h"
#include "console/program_info.h"
#include "installer/host_root.h"
#include "installer/stages.h"

namespace {

constexpr const char* kHelp =
    "Usage: plnsetup D:\n"
    "Installs PLANORIX and its reminder checker from the installation diskette\n"
    "onto drive D: of the emulated DOS machine, in a directory that it asks for.\n"
    "It runs inside doscmd, started in the diskette's directory, for example:\n"
    "    doscmd --mount A=DISKETTE --readonly A --mount C=DIR /C \"PLNSETUP C:\"\n"
    "where DISKETTE is the installed diskette folder (lib/duewatch/diskette under\n"
    "the installation prefix) and DIR the folder that stands for the hard disk.\n";

}  // namespace

int main(int argc, char** argv) {
    con::answer_info_option(argc, argv, "plnsetup", kHelp);
    installer::refuse_host_root(argc, argv);
    con::enclose_tree_at_first_child();
    con::init();
    installer::State state;
    installer::start(state, argc, argv);
    installer::check_space(state);
    installer::find_batch_dir(state);
    installer::confirm(state);
    installer::install_files(state);
    installer::write_launchers(state);
    installer::refresh_settings(state);
    installer::finish(state);
}
