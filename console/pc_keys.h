// The PC keyboard's extended codes for keys held with Shift, Ctrl or Alt, as
// its BIOS gave them (the enhanced keyboard's table): what the key decoder
// turns modified terminal keys into, and what key scripts name.
#pragma once

namespace con::pc {

constexpr int kShiftTab = 256 + 15;
constexpr int kNul = 256 + 3;  // Ctrl-@ (the terminal's NUL byte)

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

// The code of extended key `plain` (Home, the cursor keys, PgUp, PgDn,
// Insert, Delete, F1 to F10) held with `mods`; -1 where the PC had none
// (Ctrl and Alt together, for one).
int modified_key(int plain, Modifiers mods);

// The code of Alt held with the key that gives `code` alone: 0 and the Alt
// scan code for letters (either case), digits and the other keys the PC had
// one for, a blank for the space bar, the Alt column for extended keys; -1
// for everything else.
int alt_key(int code);

}  // namespace con::pc
