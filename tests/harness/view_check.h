// Checks that a terminal smaller than the screen shows a view of it: its
// rows are rows of the screen in their order (cut to its width), the row of
// the cursor among them with the cursor on it (where that row holds text),
// every row that holds text when there are rows enough, and below 80 x 20
// the notice on its last row.
#pragma once

#include <gtest/gtest.h>

#include "harness/headless.h"
#include "harness/pty.h"

namespace harness {

// `screen` is the whole screen (Pty::waited_screen()) that the terminal
// shows now.
::testing::AssertionResult shows_view_of(const Pty& pty, const Screen& screen);

// The same at the terminal's latest wait for a key.
inline ::testing::AssertionResult shows_view(const Pty& pty) { return shows_view_of(pty, pty.waited_screen()); }

}  // namespace harness
