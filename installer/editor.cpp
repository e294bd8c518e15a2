// The one-line editor: edits a proposed text in place on the prompt's row.
// Typed characters replace what stands under the cursor; there is no insert.
#include <cstring>

#include "console/console.h"
#include "installer/stages.h"

namespace installer {
namespace {

bool accepted(int mode, int code) {
    if (mode != kPathMode) return false;
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= '0' && code <= '9') || code == ':' || code == '\\';
}

}  // namespace

int edit_line(int width, char* buf, int mode) {
    const int x0 = con::cursor_column();
    const int y0 = con::cursor_row();
    int length = static_cast<int>(std::strlen(buf));
    if (width < 1 || length > width) return -1;
    int index = length;

    con::print("%*s", width, "");
    con::place_cursor(x0, y0);
    con::print("%s", buf);

    for (;;) {
        const int code = wait_for_key();
        switch (code) {
        case con::key::kEnter:
            buf[length] = '\0';
            return length;
        case con::key::kEsc:
            buf[length] = '\0';
            return -1;
        case con::key::kBackspace:
            if (index > 0) {
                --index;
                std::memmove(buf + index, buf + index + 1, static_cast<size_t>(length - index - 1));
                con::place_cursor(x0 + index, y0);
                con::write(buf + index, length - index - 1);
                con::place_cursor(x0 + length - 1, y0);
                con::write_char(' ');
                --length;
                con::place_cursor(x0 + index, y0);
            }
            break;
        case con::key::kHome:
            index = 0;
            con::place_cursor(x0, y0);
            break;
        case con::key::kLeft:
            if (index > 0) con::place_cursor(x0 + --index, y0);
            break;
        case con::key::kRight:
            if (index < length) con::place_cursor(x0 + ++index, y0);
            break;
        case con::key::kEnd:
            index = length;
            con::place_cursor(x0 + length, y0);
            break;
        default:
            if (accepted(mode, code)) {
                con::write_char(code);
                // The buffer has width + 1 bytes; index is at most width here.
                buf[index] = static_cast<char>(code);
                if (index == length) ++length;
                ++index;
            }
            break;
        }
        // End of field: the cursor stays on the last cell and the field
        // never scrolls, so a further character replaces the last one.
        if (index >= width) {
            index = width - 1;
            length = width;
            con::place_cursor(x0 + width - 1, y0);
        }
    }
}

}  // namespace installer
