// Checks on a pseudo-terminal run shared by the console and fault tests.
#pragma once

#include <gtest/gtest.h>

#include "harness/pty.h"

namespace harness {

// The program left the terminal as it found it: its settings back and the
// cursor visible.
inline void expect_terminal_handed_back(const Pty& pty) {
    EXPECT_TRUE(same_settings(pty.termios_before(), pty.termios_now()));
    EXPECT_TRUE(pty.cursor_visible());
}

}  // namespace harness
