#include "shell/messages.h"

#include <cstdio>

namespace shell::msg {

std::string files_copied(int count) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%9d file(s) copied\n", count);
    return buf;
}

}  // namespace shell::msg
