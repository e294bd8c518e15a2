// PLNSETUP: copies the product from its diskette to a hard disk. The run
// calls its stages in a fixed order; each returns or ends the program.
#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/stages.h"

int main(int argc, char** argv) {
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
