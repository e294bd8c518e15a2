// The error routine and the abort routine: every early end but the space
// check's goes through one of these, and each ends with exit code 1.
#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/stages.h"

namespace installer {
namespace {

constexpr const char* kProduct = "PLANORIX";

// The texts end in \r\n because the console needs the carriage return to go back to the first
// column; an extra \n then adds a blank line.
void write_usage() {
    con::print("To install %s on your hard disk, place the %s\r\n", kProduct, kProduct);
    con::print("diskette in a drive and change the DOS default disk to that drive.\r\n");
    con::print("For example, place the diskete in the A drive, then type:\r\n\n");
    con::print("     A:\r\n\n");
    con::print("and press the Enter key.  To start the installation, type:\r\n\n");
    con::print("     INSTALL d:\r\n\n");
    con::print("where d represents the drive letter designation for the hard disk you want\r\n");
    con::print("to install %s on, the press Enter to begin.\r\n\n", kProduct);
}

}  // namespace

// The name is used for kCopy alone, where the caller passes the file that could not be copied.
// Every case breaks out to the one end_program call, and no case may return: start reads argv[1]
// right after its argument check, relying on fail not coming back.
void fail(Error kind, const char* name) {
    // Leaves the line that a prompt or progress text may still occupy.
    con::print("\r\n");
    switch (kind) {
    case Error::kUsage:
        write_usage();
        break;
    case Error::kDrive:
        con::print("Unable to locate drive.  Installation not complete.\r\n\n");
        break;
    case Error::kDriveRefused:
        con::print("Restart installation with correct drive designation.\r\n");
        break;
    case Error::kDirectory:
        con::print("Error creating or locating directory.  Review name, consult\r\n");
        con::print("your DOS manual, and try again.\r\n");
        break;
    case Error::kCopy:
        // The name is null by default, and %s must be given a string.
        con::print("Error copying %s.  Installation not complete.\r\n\n", name ? name : "");
        break;
    }
    dos::end_program(1);
}

void abort_install() {
    con::print("\r\n\nAborting ...\r\n\n");
    dos::end_program(1);
}

// start registers this before it draws the frame, so a break during the later stages ends here
// too. The int result only fits the handler's type; no value is returned, since abort_install does
// not come back.
int on_break() { abort_install(); }

}  // namespace installer
