// Typing a line on the screen: the keys of LineEdit, with the line echoed
// through standard output at the shared cursor, as DOS echoed typed lines,
// across rows when it is longer than the rest of the row, and followed when
// the screen scrolls under it; only the cells that change are written. When
// standard output is redirected, the line goes there once it is complete.
#pragma once

#include "shell/line_edit.h"

namespace shell {

// How a typed line ended.
enum class LineEnd {
    kEnter,       // the line is complete: the edit's text
    kBreak,       // Ctrl-C: the line is dropped; the break stays pending
    kNoMoreKeys,  // no key can ever come (a break as well)
};

// Reads one line from the keyboard into `edit`, Ctrl-Z a key of it where the
// edit takes the end mark. On return the cursor stands just after the line's
// last character.
LineEnd type_line(LineEdit& edit);

}  // namespace shell
