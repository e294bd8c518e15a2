// The memory segment that every program of a process tree shares: the screen,
// the cursor, the pending keys, what the terminal shows now, and how the tree
// talks to the user (terminal or headless). Only one program of the tree runs
// at a time (a parent waits for its child), so nothing here needs a lock.
#pragma once

#include <termios.h>

#include <cstdint>

#include "console/screen_cells.h"

namespace con {

// The descriptors that a program hands down to the programs it starts (the
// screen segment, the drives' roots) sit at or above this number, clear of
// the ones that redirections use.
constexpr int kLowestInheritedFd = 10;

enum class Mode : uint8_t { kTerminal = 1, kHeadless = 2 };

struct Segment {
    static constexpr uint32_t kMagic = 0x4E4F4344;  // "DCON"
    static constexpr uint32_t kVersion = 3;
    static constexpr int kKeyCapacity = 256;
    static constexpr int kPathMax = 1024;

    uint32_t magic;
    uint32_t version;
    uint32_t size;

    ScreenCells screen;

    // Pending keys (extended codes) and the scan code that the next read of
    // a key byte returns after the 0 of an extended key (-1: none).
    uint16_t keys[kKeyCapacity];
    int32_t key_head;
    int32_t key_count;
    int32_t pending_scan;

    Mode mode;
    int32_t owner_pid;   // the program that created the segment
    int32_t active_pid;  // the program that runs and renders now (0: a child starts)
    int32_t ended_by_break;  // the program that ended last ended at a break
    // The tree's first program is stopping the whole tree: a stop that
    // reaches a program now is that one, not one to pass on.
    volatile int32_t tree_stopping;

    // Terminal: what it shows now, its size and path.
    Cell shown[kRows][kCols];
    int32_t shown_valid;   // 0: the next flush redraws everything
    int32_t shown_row, shown_col;  // the terminal's cursor; 0: unknown
    uint32_t bells_sent;
    int32_t term_rows, term_cols;
    int32_t too_small;     // text on the screen did not fit the terminal at some time
    int32_t utf8;          // glyphs as UTF-8, else the ASCII fallback
    char tty_path[kPathMax];
    int32_t have_raw;      // raw_termios holds the owner's raw settings
    termios raw_termios;

    // Headless: key script, its read position, the snapshot file.
    char script_path[kPathMax];
    uint64_t script_pos;
    int32_t stdin_eof;
    char snap_path[kPathMax];

    bool push_key(int code);  // false when the queue is full
    bool has_key() const { return key_count > 0; }
    int pop_key();            // -1 when empty
    void clear_keys();
};

// Attaches to the segment named by DOSCON_SCREEN, or creates a new one and
// names it there for the programs this one starts. `created` tells which.
// Returns nullptr only when no segment could be made at all. A descriptor
// that holds no segment of this layout (not open, no file of its size, or
// another magic number or version) is no tree to attach to.
Segment* open_segment(bool* created);

// What is wrong with a segment that another program of the tree wrote, or
// nullptr when every value in it is one that this program may use: the
// cursor on the screen, the key queue's head, count, codes and pending scan
// code within their bounds, the flags 0 or 1, the mode one of the two, the
// terminal's size and cursor plausible, each path ended within its field.
// The programs check this when they attach and whenever a child has had
// the segment, before they use anything in it.
const char* segment_fault(const Segment& seg);

}  // namespace con
