#include "shell/prompt_loop.h"

#include "console/console.h"
#include "console/dos/dos.h"
#include "shell/line_editor.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace shell {
namespace {

// A break while a command runs stops it (the interpreter asks for it); one
// that the hook meets elsewhere at the prompt is dropped, and doscmd ends
// only when no key can ever come.
int on_break_at_prompt() { return con::no_more_keys() ? 0 : 1; }

}  // namespace

int prompt_loop(Interpreter& interpreter, Host& host) {
    dos::set_break_handler(on_break_at_prompt);
    LineHistory history;
    while (!interpreter.exit_requested()) {
        // With ECHO OFF typed at the prompt, DOS showed no prompt.
        host.write(interpreter.echo_on() ? "\n" + Interpreter::prompt() : "\n");
        LineEdit edit(kMaxCommandLine, &history);
        const LineEnd end = type_line(edit);
        if (end == LineEnd::kNoMoreKeys) return 0;
        if (end == LineEnd::kBreak) {
            host.take_break();
            host.write(msg::kBreak);
            continue;
        }
        host.write("\n");
        history.add(edit.text());
        interpreter.run(edit.text());
    }
    return interpreter.status();
}

}  // namespace shell
