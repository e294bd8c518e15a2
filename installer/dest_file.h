// Names of files in the install directory.
#pragma once

#include <string>

namespace installer {

// `name` in directory `dir` ("C:\MOXIL" or the root "C:\"), joined with a
// single backslash.
std::string dest_file(const std::string& dir, const std::string& name);

}  // namespace installer
