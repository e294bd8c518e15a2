#include "installer/host_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/drive_letter.h"
#include "console/dos/machine.h"
#include "console/control_escape.h"
#include "console/shell_word.h"

namespace installer {
namespace {

namespace fs = std::filesystem;

// Exactly one drive, C:, on the host's root: the table without mounts.
bool on_host_root(const dos::Machine& m) {
    for (int d = 0; d < dos::kDrives; ++d)
        if (m.drives[d].mounted != (d == 2)) return false;
    return m.drives[2].root == "/";
}

// The folder to mount as drive A: the one this program was started from
// when it is the diskette, else the diskette installed beside it.
std::string diskette_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "DISKETTE";
    const fs::path dir = self.parent_path();
    for (const fs::path& candidate : {dir, dir / ".." / "lib" / "duewatch" / "diskette", dir / "diskette"}) {
        if (fs::exists(candidate / "PLNSETUP.EXE", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return "DISKETTE";
}

}  // namespace

void refuse_host_root(int argc, char** argv) {
    if (!on_host_root(dos::machine())) return;
    // The drive the user asked for, when the argument names one.
    char drive = 'C';
    if (argc >= 2 && std::strlen(argv[1]) <= 2)
        if (const std::optional<int> named = dos::drive_of_letter(argv[1][0])) drive = static_cast<char>('A' + *named);
    if (drive == 'A') drive = 'C';
    const std::string text =
        std::string("plnsetup: no drive is mounted, so drive C: is this computer's root\n"
                    "directory, and PLNSETUP installs nothing there. Run it inside doscmd,\n"
                    "with the diskette and the hard disk mounted as drives:\n"
                    "    doscmd --mount A=") +
        con::escape_controls(con::shell_word(diskette_folder())) + " --readonly A \\\n" + "           --mount " + drive +
        "=DIR /C \"PLNSETUP " + drive + ":\"\n"
        "where DIR is the folder that stands for the hard disk (see plnsetup(1)).\n";
    if (con::started_in_tree()) {
        // Started inside a tree that shows its screen: that is where the user
        // looks, and text written past it would be drawn over.
        std::string screen = "\r\n";
        for (char c : text) screen += c == '\n' ? std::string("\r\n") : std::string(1, c);
        con::print("%s", screen.c_str());
    } else {
        std::fputs(text.c_str(), stderr);
    }
    std::exit(1);
}

}  // namespace installer
