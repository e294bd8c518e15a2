#include "shell/line_editor.h"

#include <algorithm>
#include <string>

#include "console/console.h"

namespace shell {
namespace {

// Where the line stands on the screen and what it shows now.
class LineView {
public:
    LineView() : col_(con::cursor_column()), row_(con::cursor_row()) {}

    // Brings the screen from what it shows to `text` and puts the cursor at
    // the cell of the character with the shown offset `at`.
    void show(const std::string& text, size_t at) {
        if (!con::stdout_is_console()) return;
        size_t first = 0;
        while (first < text.size() && first < shown_.size() && text[first] == shown_[first]) ++first;
        const size_t end = std::max(text.size(), shown_.size());
        if (first < end) {
            place(first);
            std::string out = text.substr(first);
            out.append(end - std::max(first, text.size()), ' ');
            con::stdout_write(out.data(), static_cast<int>(out.size()));
            // Writing past the bottom row scrolled the screen up: the line
            // moved up with it.
            const int expected = row_of(end);
            if (expected > con::cursor_row()) row_ -= expected - con::cursor_row();
        }
        shown_ = text;
        place(at);
    }

    // The line as it ends: the cursor after it, or, with standard output
    // redirected, the line written there.
    void finish(const std::string& text) {
        if (con::stdout_is_console())
            show(text, text.size());
        else
            con::stdout_write(text.data(), static_cast<int>(text.size()));
    }

private:
    int row_of(size_t offset) const { return row_ + static_cast<int>((col_ - 1 + offset) / con::kCols); }
    void place(size_t offset) const {
        con::place_cursor(static_cast<int>((col_ - 1 + offset) % con::kCols) + 1, row_of(offset));
    }

    int col_, row_;
    std::string shown_;
};

size_t shown_offset(const std::string& text, size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index && i < text.size(); ++i) offset += shown_width(text[i]);
    return offset;
}

// Reads the line's keys until Enter or a break.
LineEnd edit_line(LineEdit& edit) {
    LineView view;
    view.show(shown_text(edit.text()), shown_offset(edit.text(), edit.cursor()));
    for (;;) {
        const int code = con::read_key_unless_break();
        if (code < 0) {
            view.finish(shown_text(edit.text()));
            return con::no_more_keys() ? LineEnd::kNoMoreKeys : LineEnd::kBreak;
        }
        const bool done = edit.key(code);
        const std::string now = shown_text(edit.text());
        if (done) {
            view.finish(now);
            return LineEnd::kEnter;
        }
        view.show(now, shown_offset(edit.text(), edit.cursor()));
    }
}

}  // namespace

LineEnd type_line(LineEdit& edit) {
    con::set_ctrl_z_is_key(edit.takes_end_mark());
    const LineEnd end = edit_line(edit);
    con::set_ctrl_z_is_key(false);
    return end;
}

}  // namespace shell
