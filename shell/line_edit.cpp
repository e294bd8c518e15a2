/*
 * Keeps the text of a line being typed and the history it can draw on, without touching the
 * screen. Each key code goes through LineEdit::key, which changes the text, the cursor or the
 * place in the history; the caller then redraws from text() and cursor(), using shown_text and
 * shown_width for control characters. The cursor stays between 0 and the text's length.
 */
#include "shell/line_edit.h"

#include "console/console.h"

namespace shell {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kF3 = con::key::kF1 + 2, kF6 = con::key::kF1 + 5;

}  // namespace

void LineHistory::add(const std::string& line) {
    if (line.empty() || (!lines_.empty() && lines_.back() == line)) return;
    lines_.push_back(line);
    if (lines_.size() > kLines) lines_.pop_front();
}

// Returns a reference, so the empty answer has to be a static string that outlives the call.
const std::string& LineHistory::last() const {
    static const std::string kNone;
    return lines_.empty() ? kNone : lines_.back();
}

LineEdit::LineEdit(size_t max, const LineHistory* history, bool ctrl_z)
    : max_(max), history_(history), ctrl_z_(ctrl_z), recalled_(history ? history->size() : 0) {}

void LineEdit::put(char c) {
    // Overwriting keeps the length, so it works even in a full line; at the end of the text it
    // falls through to inserting, which drops the character once max_ is reached.
    if (overwrite_ && cursor_ < text_.size()) {
        text_[cursor_++] = c;
    } else if (text_.size() < max_) {
        text_.insert(cursor_++, 1, c);
    }
}

void LineEdit::replace(const std::string& text) {
    text_ = text.substr(0, max_);
    cursor_ = text_.size();
}

bool LineEdit::key(int code) {
    namespace key = con::key;
    switch (code) {
    case key::kEnter: return true;
    case key::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
    case key::kRight:
        if (cursor_ < text_.size()) ++cursor_;
        break;
    case key::kHome: cursor_ = 0; break;
    case key::kEnd: cursor_ = text_.size(); break;
    case key::kBackspace:
        if (cursor_ > 0) text_.erase(--cursor_, 1);
        break;
    case key::kDelete:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        break;
    case key::kInsert: overwrite_ = !overwrite_; break;
    case key::kEsc: replace(""); break;
    case key::kUp:
        if (history_ && recalled_ > 0) replace(history_->at(--recalled_));
        break;
    case key::kDown:
        if (history_ && recalled_ + 1 < history_->size()) {
            replace(history_->at(++recalled_));
        } else if (history_ && recalled_ < history_->size()) {
            recalled_ = history_->size();
            replace("");
        }
        break;
    case key::kF1:
    case kF3: {
        // The line typed last, from the cursor's place in it, over this one.
        if (!history_) break;
        const std::string& last = history_->last();
        // Copies one character for F1, or up to the end for F3, replacing what stands under the
        // cursor even in insert mode. With "DIR C:" typed last and "DEL" typed now, F3 gives "DEL
        // C:".
        for (size_t n = code == key::kF1 ? 1 : last.size(); n > 0 && cursor_ < last.size(); --n) {
            if (cursor_ < text_.size()) {
                text_[cursor_] = last[cursor_];
            } else if (text_.size() < max_) {
                text_.push_back(last[cursor_]);
            } else {
                break;
            }
            ++cursor_;
        }
        break;
    }
    case kF6:
        if (ctrl_z_) put(static_cast<char>(kCtrlZ));
        break;
    default:
        if (code == kCtrlZ && ctrl_z_) {
            put(static_cast<char>(kCtrlZ));
        } else if (code >= 32 && code < 256 && code != 127) {
            put(static_cast<char>(code));
        }
        break;
    }
    return false;
}

size_t shown_width(char c) { return static_cast<unsigned char>(c) < 32 ? 2 : 1; }

std::string shown_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (shown_width(c) == 2) {
            out += '^';
            // Byte 26 plus '@' (64) is 90, 'Z', so the end mark shows as "^Z".
            out += static_cast<char>(c + '@');
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace shell
