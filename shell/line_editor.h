// Typing a line on the screen: the keys of LineEdit, with the line echoed
// through standard output at the shared cursor, as DOS echoed typed lines,
// across rows when it is longer than the rest of the row, and followed when
// the screen scrolls under it; only the cells that change are written. When
// standard output is redirected, the line goes there once it is complete.
#pragma once

#include <string>

#include "shell/line_edit.h"

namespace shell {

struct TypedLine {
    enum class End {
        kEnter,       // the line is complete
        kBreak,       // Ctrl-C: the line is dropped; the break stays pending
        kNoMoreKeys,  // no key can ever come (a break as well)
    };
    End end = End::kEnter;
    std::string text;
};

// Reads one line from the keyboard into `edit`. On return the cursor stands
// just after the line's last character.
TypedLine type_line(LineEdit& edit);

}  // namespace shell
