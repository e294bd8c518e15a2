#include "shell/prompt_loop.h"

#include "console/console.h"
#include "console/dos/dos.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace shell {
namespace {

// A break came while the line was typed: the keys so far are dropped.
bool g_line_dropped = false;

void echo(const char* text, int len) { con::stdout_write(text, len); }

void echo(const std::string& text) { echo(text.data(), static_cast<int>(text.size())); }

// The break hook at the prompt: "^C", the fresh prompt, and waiting goes on;
// when no key can come any more, doscmd ends.
int on_break_at_prompt() {
    if (con::no_more_keys()) return 0;
    echo(std::string(msg::kBreak) + "\n" + Interpreter::prompt());
    g_line_dropped = true;
    return 1;
}

}  // namespace

std::string read_typed_line() {
    std::string line;
    g_line_dropped = false;
    for (;;) {
        int c = con::read_key_byte();
        if (g_line_dropped) {
            g_line_dropped = false;
            line.clear();
        }
        if (c == 0) {
            con::read_key_byte();  // an extended key: its scan code, not used here
            continue;
        }
        if (c == '\r' || c == '\n') {
            echo("\n", 1);
            return line;
        }
        if (c == 8 || c == 127) {
            if (!line.empty()) {
                line.pop_back();
                echo("\b \b", 3);
            }
            continue;
        }
        if (c < 32 || line.size() >= kMaxCommandLine) continue;
        line += static_cast<char>(c);
        char ch = static_cast<char>(c);
        echo(&ch, 1);
    }
}

int prompt_loop(Interpreter& interpreter, Host& host) {
    dos::set_break_handler(on_break_at_prompt);
    while (!interpreter.exit_requested()) {
        host.write("\n" + Interpreter::prompt());
        interpreter.run(read_typed_line());
    }
    return interpreter.status();
}

}  // namespace shell
