// Standard output: into the screen at the cursor when descriptor 1 is the
// console, else to descriptor 1 in DOS text mode. A terminal there that is
// not the console (the tree runs headless, or shows the screen on another
// terminal) gets every byte as the screen would show it: its glyph, so that
// no byte a DOS program writes can drive the terminal (an escape sequence
// that sets the window title, clears or answers back). Only the controls the
// console itself interprets pass: bell, backspace, carriage return, line feed.
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/format.h"
#include "console/session.h"
#include "console/terminal.h"
#include "hostfs/write_all.h"

namespace con {

namespace {

struct PlainTerminal {
    bool is_terminal;  // descriptor 1 is a terminal
    bool utf8;         // glyphs as UTF-8, else as their ASCII stand-ins
};

const PlainTerminal& plain_terminal() {
    static const PlainTerminal t = [] {
        const bool tty = isatty(1) != 0;
        return PlainTerminal{tty, tty && locale_is_utf8()};
    }();
    return t;
}

bool passes_raw(uint8_t b) { return (b >= 0x20 && b < 0x7F) || b == 7 || b == 8 || b == 13; }

}  // namespace

void stdout_write(const char* bytes, int len) {
    Session& s = session();
    if (s.stdout_is_console) {
        ScreenCells& screen = s.seg->screen;
        for (int i = 0; i < len; ++i) {
            auto b = static_cast<uint8_t>(bytes[i]);
            if (b == '\n') stdout_put(screen, '\r');
            stdout_put(screen, b);
        }
        note_screen_change();
        return;
    }
    const PlainTerminal& terminal = plain_terminal();
    std::string out;
    out.reserve(static_cast<size_t>(len) + 16);
    for (int i = 0; i < len; ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b == '\n')
            out += "\r\n";
        else if (!terminal.is_terminal || passes_raw(b))
            out += static_cast<char>(b);
        else
            append_glyph(out, b, terminal.utf8);
    }
    hostfs::write_all(1, out.data(), out.size());  // when it fails, DOS dropped it too
}

bool stdout_is_console() { return session().stdout_is_console; }

int stdout_print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = format_v(fmt, ap);
    va_end(ap);
    stdout_write(text.data(), static_cast<int>(text.size()));
    return static_cast<int>(text.size());
}

}  // namespace con
