// The interactive prompt: shows the prompt, reads a command line with the
// line editor (a history of the session's lines for Up, Down and F3), runs
// it, until EXIT.
#pragma once

#include "shell/interpreter.h"

namespace shell {

// Returns the status of the last command. A break (Ctrl-C) while a line is
// typed drops the line, shows "^C" and a fresh prompt, as DOS did; EXIT
// leaves, and so does the end of the keys (status 0) when no key can ever
// come.
int prompt_loop(Interpreter& interpreter, Host& host);

}  // namespace shell
