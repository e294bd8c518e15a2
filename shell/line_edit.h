// The line being typed at the prompt, apart from the screen: its text, the
// cursor in it, insert or overwrite, and the lines typed before, as the keys
// change them.
//
//   Left, Right, Home, End   move the cursor
//   Backspace, Del           delete before, at the cursor
//   Ins                      overwrite instead of insert, and back
//   Esc                      clears the line
//   Up, Down                 an earlier, a later line of the history
//   F1, F3                   the next character, the rest of the line typed
//                            last, from the cursor's place in it
//   Enter                    ends the line
// Printable characters go in at the cursor; other keys change nothing.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace shell {

// The lines typed at the prompt, oldest first; an empty line or one that
// repeats the last is not kept, and the oldest go beyond kLines.
class LineHistory {
public:
    static constexpr size_t kLines = 100;
    void add(const std::string& line);
    size_t size() const { return lines_.size(); }
    const std::string& at(size_t i) const { return lines_[i]; }
    const std::string& last() const;  // empty without any

private:
    std::deque<std::string> lines_;
};

class LineEdit {
public:
    // At most `max` characters. With `history`, Up, Down, F1 and F3 use it;
    // with `ctrl_z`, Ctrl-Z and F6 type the end mark (byte 26).
    LineEdit(size_t max, const LineHistory* history, bool ctrl_z = false);

    // Applies one key (an extended key code); true for Enter.
    bool key(int code);

    const std::string& text() const { return text_; }
    size_t cursor() const { return cursor_; }
    // True when Ctrl-Z is a key of this line (the end mark), not a suspend.
    bool takes_end_mark() const { return ctrl_z_; }

private:
    void put(char c);
    void replace(const std::string& text);

    size_t max_;
    const LineHistory* history_;
    bool ctrl_z_;
    std::string text_;
    size_t cursor_ = 0;
    bool overwrite_ = false;
    size_t recalled_;  // the history line shown; history size: none
};

// How wide a character of the line is on the screen: 2 for a control
// character, shown as "^Z", else 1; and the text as it is shown.
size_t shown_width(char c);
std::string shown_text(const std::string& text);

}  // namespace shell
