// The interactive prompt: shows the prompt, reads a command line from the
// keyboard with its echo at the shared cursor, runs it, until EXIT.
#pragma once

#include <string>

#include "shell/interpreter.h"

namespace shell {

// One command line typed at the keyboard: printable keys are echoed,
// Backspace takes one back, Enter ends it; at most kMaxCommandLine characters.
std::string read_typed_line();

// Returns the status of the last command. A break (Ctrl-C) while a line is
// typed drops the line, shows "^C" and a fresh prompt, as DOS did; EXIT
// leaves.
int prompt_loop(Interpreter& interpreter, Host& host);

}  // namespace shell
