// The internal commands that show, delete, rename and make files and
// directories: TYPE, DEL (ERASE), REN (RENAME), MD (MKDIR) and RD (RMDIR).
// Each works on the machine's drives through the DOS services, so it stays
// inside its drive, takes devices as devices and case twins as one file,
// and is refused on a read-only drive. Each returns 0 when all went well and
// 1 after writing what did not.
#pragma once

#include <string_view>

#include "shell/host.h"

namespace shell {

int type_command(std::string_view tail, Host& host);
// DEL of every file of a directory (*.*, or the directory's name) asks first.
int del_command(std::string_view tail, Host& host);
int ren_command(std::string_view tail, Host& host);
int md_command(std::string_view tail, Host& host);
int rd_command(std::string_view tail, Host& host);

}  // namespace shell
