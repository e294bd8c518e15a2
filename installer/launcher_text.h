// The contents of the launcher batch files, with "\n" line ends (the file is
// written in text mode, which turns each into CR LF).
#pragma once

#include <string>

namespace installer {

// A launcher whose batch file name begins with "DUESOON" runs the checker on
// the two data files in the install directory, with the window given as the
// batch file's argument or else 90 days. Every other launcher changes to the
// destination drive and the install directory and starts its program.
std::string launcher_text(const std::string& batch_name, const std::string& program,
                          char dest_letter, const std::string& install_dir);

}  // namespace installer
