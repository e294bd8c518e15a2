/*
 * Maps a key and its held modifiers to one code, or to -1 when there is none; an extended code is
 * 256 plus the scan code. alt_key splits the work at 256: smaller codes go to alt_character, which
 * searches the character rows, and the rest go to modified_key, which computes function keys and
 * looks up the others in a table.
 */
#include "console/pc_keys.h"

#include "console/console.h"

namespace con::pc {
namespace {

// Scan codes: alone (and with Shift), with Ctrl, with Alt.
struct ExtendedRow {
    int plain, ctrl, alt;
};

constexpr ExtendedRow kExtended[] = {
    {key::kHome, 256 + 119, 256 + 151},  {key::kUp, 256 + 141, 256 + 152},
    {key::kPgUp, 256 + 132, 256 + 153},  {key::kLeft, 256 + 115, 256 + 155},
    {key::kRight, 256 + 116, 256 + 157}, {key::kEnd, 256 + 117, 256 + 159},
    {key::kDown, 256 + 145, 256 + 160},  {key::kPgDn, 256 + 118, 256 + 161},
    {key::kInsert, 256 + 146, 256 + 162}, {key::kDelete, 256 + 147, 256 + 163},
};

// F1 to F10 are 59..68 alone, 84..93 with Shift, 94..103 with Ctrl and
// 104..113 with Alt.
constexpr int kShiftF1 = 256 + 84, kCtrlF1 = 256 + 94, kAltF1 = 256 + 104;

// Alt with a character key: the letters by keyboard row, then the rest.
constexpr const char* kAltLetters = "qwertyuiop";     // 16..25
constexpr const char* kAltLetters2 = "asdfghjkl";     // 30..38
constexpr const char* kAltLetters3 = "zxcvbnm";       // 44..50
constexpr const char* kAltDigits = "1234567890-=";    // 120..131

struct CharRow {
    int code, alt_scan;
};

constexpr CharRow kAltOthers[] = {
    {key::kEsc, 1},  {key::kBackspace, 14}, {key::kTab, 165}, {'[', 26},  {']', 27},
    {key::kEnter, 28}, {';', 39},  {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51},
    {'.', 52},  {'/', 53},
};

int index_in(const char* chars, int c) {
    for (int i = 0; chars[i] != '\0'; ++i)
        if (chars[i] == c) return i;
    return -1;
}

int alt_character(int c) {
    // The rows hold lower case only, so without this 'E' would find nothing.
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    // The position in a row is added to the row's first scan code, so the strings must keep their
    // order: 'e' is at 2 and gives 256 + 18.
    if (int i = index_in(kAltLetters, c); i >= 0) return 256 + 16 + i;
    if (int i = index_in(kAltLetters2, c); i >= 0) return 256 + 30 + i;
    if (int i = index_in(kAltLetters3, c); i >= 0) return 256 + 44 + i;
    if (int i = index_in(kAltDigits, c); i >= 0) return 256 + 120 + i;
    if (c == ' ') return ' ';
    for (const CharRow& r : kAltOthers)
        if (r.code == c) return 256 + r.alt_scan;
    return -1;
}

}  // namespace

int modified_key(int plain, Modifiers mods) {
    if (mods.ctrl && mods.alt) return -1;
    if (plain >= key::kF1 && plain <= key::kF10) {
        const int n = plain - key::kF1;
        // Alt and Ctrl are tested before Shift and win over it: Ctrl with F3 gives 256 + 94 + 2,
        // which is 352.
        if (mods.alt) return kAltF1 + n;
        if (mods.ctrl) return kCtrlF1 + n;
        return mods.shift ? kShiftF1 + n : plain;
    }
    for (const ExtendedRow& r : kExtended) {
        if (r.plain != plain) continue;
        if (mods.alt) return r.alt;
        return mods.ctrl ? r.ctrl : plain;  // Shift leaves them as they are
    }
    // Codes outside the table have no modified form, so kShiftTab or kNul passed as `plain` ends
    // here.
    return -1;
}

int alt_key(int code) {
    if (code < 256) return alt_character(code);
    return modified_key(code, Modifiers{false, false, true});
}

}  // namespace con::pc
