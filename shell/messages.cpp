/*
 * Builds the messages whose wording depends on a device or a count.
 */
#include "shell/messages.h"

#include <cstdio>

namespace shell::msg {

std::string device_fault(const char* what, const std::string& device) {
    // Compares the text, not the pointer; anything but "writing" counts as reading.
    const bool writing = std::string(what) == "writing";
    return std::string(writing ? "Write" : "Read") + " fault error " + what + " device " + device + "\n";
}

std::string files_copied(int count) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%9d file(s) copied\n", count);
    return buf;
}

}  // namespace shell::msg
