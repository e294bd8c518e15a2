#include "console/key_decoder.h"

#include "console/console.h"
#include "console/cp437.h"
#include "console/pc_keys.h"

namespace con {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr size_t kMaxSequence = 32;
constexpr int kMaxParam = 1000;

bool is_param_byte(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool is_final_byte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The key of a "CSI n ~" sequence (also rxvt's "$", "^" and "@" forms).
int tilde_key(int n) {
    switch (n) {
    case 1: case 7: return key::kHome;
    case 2: return key::kInsert;
    case 3: return key::kDelete;
    case 4: case 8: return key::kEnd;
    case 5: return key::kPgUp;
    case 6: return key::kPgDn;
    default: break;
    }
    if (n >= 11 && n <= 15) return key::kF1 + (n - 11);
    if (n >= 17 && n <= 21) return key::kF1 + 5 + (n - 17);
    return -1;
}

// Cursor and function keys shared by the CSI and SS3 forms.
int letter_key(uint8_t final_byte) {
    switch (final_byte) {
    case 'A': case 'a': return key::kUp;
    case 'B': case 'b': return key::kDown;
    case 'C': case 'c': return key::kRight;
    case 'D': case 'd': return key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'P': return key::kF1;
    case 'Q': return key::kF1 + 1;
    case 'R': return key::kF1 + 2;
    case 'S': return key::kF1 + 3;
    default: return -1;
    }
}

// The keypad in application mode.
int keypad_key(uint8_t final_byte) {
    if (final_byte == 'M') return key::kEnter;
    if (final_byte >= 'p' && final_byte <= 'y') return '0' + (final_byte - 'p');
    switch (final_byte) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return -1;
    }
}

// The numbers of a sequence's parameters "n" or "n;m", each below
// kMaxParam; false for any other form.
struct Params {
    int first = 0, second = 0;
    bool has_first = false, has_second = false;
};

bool parse_params(std::string_view text, Params* p) {
    int* value = &p->first;
    bool* has = &p->has_first;
    for (char c : text) {
        if (c == ';') {
            if (value == &p->second) return false;
            value = &p->second;
            has = &p->has_second;
            continue;
        }
        if (c < '0' || c > '9') return false;
        *value = *value * 10 + (c - '0');
        *has = true;
        if (*value >= kMaxParam) return false;
    }
    return true;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
bool modifiers_from(int param, pc::Modifiers* m) {
    if (param < 1 || param > 16) return false;
    const int bits = param - 1;
    m->shift = (bits & 1) != 0;
    m->alt = (bits & (2 | 8)) != 0;
    m->ctrl = (bits & 4) != 0;
    return true;
}

// The key of "CSI n ~", or of rxvt's "CSI n $", "^" and "@" (Shift, Ctrl,
// both), which take no modifier parameter; -1 for any other form.
int tilde_form_key(uint8_t final_byte, const Params& p, pc::Modifiers* mods) {
    if (!p.has_first) return -1;
    if (final_byte != '~') {
        if (p.has_second) return -1;
        mods->shift = final_byte != '^';
        mods->ctrl = final_byte != '$';
    }
    return tilde_key(p.first);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<int>& out) {
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        if (held_.empty())
            ground(b, out);
        else if (static_cast<uint8_t>(held_[0]) == kEscByte)
            in_escape(b, out);
        else
            in_utf8(b, out);
    }
}

void KeyDecoder::timeout(std::vector<int>& out) {
    if (held_.size() == 1 && static_cast<uint8_t>(held_[0]) == kEscByte) {
        held_.clear();
        emit(key::kEsc, out);
    }
    drop_held();
    discarding_ = false;
}

void KeyDecoder::emit(int code, std::vector<int>& out) {
    const bool alt = alt_;
    alt_ = false;
    // Ctrl-C is a break however it came.
    if (!alt || code == 3) {
        out.push_back(code);
    } else if (const int with_alt = pc::alt_key(code); with_alt >= 0) {
        out.push_back(with_alt);
    }
}

void KeyDecoder::drop_held() {
    held_.clear();
    alt_ = false;
}

void KeyDecoder::ground(uint8_t b, std::vector<int>& out) {
    bool was_cr = after_cr_;
    after_cr_ = false;
    if (b == kEscByte) {
        held_.assign(1, static_cast<char>(b));
    } else if (b >= 0x80) {
        if (b >= 0xC2 && b <= 0xF4) {
            held_.assign(1, static_cast<char>(b));
            utf8_len_ = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        } else {
            alt_ = false;  // no character begins with it
        }
    } else if (b == '\r') {
        emit(key::kEnter, out);
        after_cr_ = source_ == Source::kLines;
    } else if (b == '\n') {
        if (!was_cr) emit(source_ == Source::kLines ? key::kEnter : '\n', out);
    } else if (b == 0x7F || b == 0x08) {
        emit(key::kBackspace, out);
    } else if (b == 0) {
        emit(pc::kNul, out);
    } else {
        emit(b, out);
    }
}

void KeyDecoder::in_escape(uint8_t b, std::vector<int>& out) {
    if (discarding_) {
        if (is_final_byte(b)) {
            discarding_ = false;
            drop_held();
        }
        return;
    }
    if (held_.size() == 1) {
        if (b == '[' || b == 'O') {
            held_ += static_cast<char>(b);
        } else if (source_ == Source::kLines && (b == '\n' || b == '\r')) {
            // The end of a line ends an Esc as a pause would.
            held_.clear();
            emit(key::kEsc, out);
            ground(b, out);
        } else if (b == kEscByte) {
            // Esc Esc: Alt with the sequence that follows at once, else Alt-Esc.
            if (alt_) emit(key::kEsc, out);
            else alt_ = true;
        } else {
            // Esc and a key at once: the key held with Alt (after Esc Esc,
            // Alt-Esc and the key alone).
            held_.clear();
            if (alt_) emit(key::kEsc, out);
            else alt_ = true;
            ground(b, out);
        }
        return;
    }
    bool ss3 = held_[1] == 'O';
    // The Linux console's F1-F5: ESC [ [ A..E.
    if (!ss3 && held_.size() == 2 && b == '[') {
        held_ += static_cast<char>(b);
        return;
    }
    if (!ss3 && held_.size() == 3 && held_[2] == '[') {
        held_.clear();
        if (b >= 'A' && b <= 'E') {
            finish_key(key::kF1 + (b - 'A'), pc::Modifiers{}, out);
        } else {
            alt_ = false;
            if (!is_final_byte(b)) ground(b, out);
        }
        return;
    }
    // rxvt ends its shifted keys with "$", which is no final byte otherwise.
    if (!ss3 && b == '$' && held_.size() > 2 &&
        held_.find_first_not_of("0123456789", 2) == std::string::npos) {
        finish_csi(b, out);
        drop_held();
        return;
    }
    if (is_param_byte(b)) {
        held_ += static_cast<char>(b);
        if (held_.size() > kMaxSequence) discarding_ = true;
        return;
    }
    if (is_final_byte(b)) {
        if (ss3)
            finish_ss3(b, out);
        else
            finish_csi(b, out);
        drop_held();
        return;
    }
    // A control byte cannot be part of a sequence: drop what was held and
    // take the byte on its own.
    drop_held();
    ground(b, out);
}

void KeyDecoder::finish_key(int plain, pc::Modifiers mods, std::vector<int>& out) {
    mods.alt = mods.alt || alt_;
    alt_ = false;
    if (const int code = pc::modified_key(plain, mods); code >= 0) out.push_back(code);
}

void KeyDecoder::finish_csi(uint8_t final_byte, std::vector<int>& out) {
    std::string_view text(held_);
    text.remove_prefix(2);
    Params p;
    pc::Modifiers mods;
    if (!parse_params(text, &p) || (p.has_second && !modifiers_from(p.second, &mods))) return;
    int plain = -1;
    switch (final_byte) {
    case '~': case '$': case '^': case '@':
        plain = tilde_form_key(final_byte, p, &mods);
        break;
    case 'Z':
        if (text.empty()) emit(pc::kShiftTab, out);
        return;
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift and a cursor key
        if (!text.empty()) return;
        mods.shift = true;
        plain = letter_key(final_byte);
        break;
    default:
        if (!p.has_first || p.first == 1) plain = letter_key(final_byte);
        break;
    }
    if (plain >= 0) finish_key(plain, mods, out);
}

void KeyDecoder::finish_ss3(uint8_t final_byte, std::vector<int>& out) {
    std::string_view text(held_);
    text.remove_prefix(2);
    // Some terminals put the modifier alone between SS3 and the key.
    Params p;
    pc::Modifiers mods;
    if (!parse_params(text, &p) || p.has_second || (p.has_first && !modifiers_from(p.first, &mods)))
        return;
    if (final_byte >= 'a' && final_byte <= 'd') {
        mods.ctrl = true;  // rxvt: Ctrl and a cursor key
        finish_key(letter_key(final_byte), mods, out);
        return;
    }
    if (const int plain = letter_key(final_byte); plain >= 0) {
        finish_key(plain, mods, out);
        return;
    }
    // The keypad: its characters, never with a modifier.
    if (const int code = keypad_key(final_byte); code >= 0 && !p.has_first && !alt_)
        out.push_back(code);
}

void KeyDecoder::in_utf8(uint8_t b, std::vector<int>& out) {
    if ((b & 0xC0) != 0x80) {
        drop_held();  // a broken character is dropped, with its Alt
        ground(b, out);
        return;
    }
    held_ += static_cast<char>(b);
    if (held_.size() < utf8_len_) return;
    auto lead = static_cast<uint8_t>(held_[0]);
    char32_t cp = lead & (utf8_len_ == 2 ? 0x1F : utf8_len_ == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < held_.size(); ++i) cp = (cp << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
    held_.clear();
    const int byte = unicode_to_cp437(cp);
    if (byte >= 0x80)
        emit(byte, out);
    else
        alt_ = false;
}

}  // namespace con
