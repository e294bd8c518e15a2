// Key scripts for headless runs: a text file with one line per wait for a
// key. In a line "<Name>" names a key (Esc, Enter, Bksp, Tab, Home, End,
// PgUp, PgDn, Up, Down, Left, Right, Ins, Del, F1..F10, C-c for a break, lt
// for "<"), "<A-Name>", "<C-Name>" and "<S-Name>" that key with Alt, Ctrl or
// Shift as the PC coded it ("<A-x>", "<C-Left>", "<S-Tab>", "<C-j>" is 10),
// "<Nul>" Ctrl-@; every other byte is the key of that byte. Empty lines are
// skipped. All keys of a line arrive at the same wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace con {

// The extended key codes of one script line; a break is 3.
std::vector<int> parse_key_line(std::string_view line);

// Reads the next non-empty line of the script at `path` from byte offset
// *pos and moves *pos past it. False when the script has no more lines or
// cannot be read.
bool next_script_line(const char* path, uint64_t* pos, std::string* line);

}  // namespace con
