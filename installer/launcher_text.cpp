#include "installer/launcher_text.h"

#include "installer/dest_file.h"

namespace installer {
namespace {

// The checker's line, on the destination drive in lower case; `window` is
// "%1" (the batch argument) or "90". In the root the names get one backslash.
std::string checker_line(char drive, const std::string& dir, const char* window) {
    const std::string at = std::string(1, drive) + ":" + dir;
    return dest_file(at, "duewatch.exe") + " " + dest_file(at, "duewatch.vnt") + " " +
           dest_file(at, "calendar.vnt") + " /" + window + "\n";
}

}  // namespace

std::string launcher_text(const std::string& batch_name, const std::string& program,
                          char dest_letter, const std::string& install_dir) {
    if (batch_name.rfind("DUESOON", 0) != 0)
        return std::string(1, dest_letter) + ":\n" + "cd" + install_dir + "\n" + program;

    char drive = dest_letter;
    if (drive >= 'A' && drive <= 'Z') drive = static_cast<char>(drive - 'A' + 'a');
    return "echo off\n"
           "if .%1 == . goto noparm\n" +
           checker_line(drive, install_dir, "%1") +
           "goto exit\n"
           ":noparm\n" +
           checker_line(drive, install_dir, "90") +
           ":exit\n"
           "echo on\n";
}

}  // namespace installer
