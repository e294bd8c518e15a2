// Standard output: into the screen at the cursor when descriptor 1 is the
// console, else to descriptor 1 in DOS text mode.
#include <cstdarg>
#include <string>

#include "console/console.h"
#include "console/format.h"
#include "console/session.h"
#include "console/write_all.h"

namespace con {

void stdout_write(const char* bytes, int len) {
    Session& s = session();
    if (s.stdout_is_console) {
        ScreenCells& screen = s.seg->screen;
        for (int i = 0; i < len; ++i) {
            auto b = static_cast<uint8_t>(bytes[i]);
            if (b == '\n') stdout_put(screen, '\r');
            stdout_put(screen, b);
        }
        return;
    }
    std::string out;
    out.reserve(static_cast<size_t>(len) + 16);
    for (int i = 0; i < len; ++i) {
        if (bytes[i] == '\n') out += '\r';
        out += bytes[i];
    }
    write_all(1, out.data(), out.size());  // when it fails, DOS dropped it too
}

int stdout_print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = format_v(fmt, ap);
    va_end(ap);
    stdout_write(text.data(), static_cast<int>(text.size()));
    return static_cast<int>(text.size());
}

}  // namespace con
