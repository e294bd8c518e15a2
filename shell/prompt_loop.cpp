#include "shell/prompt_loop.h"

#include "console/console.h"

namespace shell {
namespace {

constexpr size_t kMaxLine = 127;

void echo(const char* text, int len) { con::stdout_write(text, len); }

}  // namespace

std::string read_typed_line() {
    std::string line;
    for (;;) {
        int c = con::read_key_byte();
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
        if (c < 32 || line.size() >= kMaxLine) continue;
        line += static_cast<char>(c);
        char ch = static_cast<char>(c);
        echo(&ch, 1);
    }
}

int prompt_loop(Interpreter& interpreter, Host& host) {
    while (!interpreter.exit_requested()) {
        host.write("\n" + Interpreter::prompt());
        interpreter.run(read_typed_line());
    }
    return interpreter.status();
}

}  // namespace shell
