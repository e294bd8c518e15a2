#include "console/key_decoder.h"

#include "console/console.h"
#include "console/cp437.h"

namespace con {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr size_t kMaxSequence = 32;
constexpr int kShiftTab = 256 + 15;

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
    if (held_.size() == 1 && static_cast<uint8_t>(held_[0]) == kEscByte) out.push_back(key::kEsc);
    held_.clear();
    discarding_ = false;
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
        }
    } else if (b == '\r') {
        out.push_back(key::kEnter);
        after_cr_ = true;
    } else if (b == '\n') {
        if (!was_cr) out.push_back(key::kEnter);
    } else if (b == 0x7F || b == 0x08) {
        out.push_back(key::kBackspace);
    } else if (b != 0) {
        out.push_back(b);
    }
}

void KeyDecoder::in_escape(uint8_t b, std::vector<int>& out) {
    if (discarding_) {
        if (is_final_byte(b)) {
            discarding_ = false;
            held_.clear();
        }
        return;
    }
    if (held_.size() == 1) {
        if (b == '[' || b == 'O') {
            held_ += static_cast<char>(b);
        } else {
            // Esc followed by an ordinary key (typed ahead): both are keys.
            out.push_back(key::kEsc);
            held_.clear();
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
        if (b >= 'A' && b <= 'E') out.push_back(key::kF1 + (b - 'A'));
        else if (!is_final_byte(b)) ground(b, out);
        return;
    }
    // rxvt ends its shifted keys with "$", which is no final byte otherwise.
    if (!ss3 && b == '$' && held_.size() > 2 &&
        held_.find_first_not_of("0123456789", 2) == std::string::npos) {
        finish_csi(b, out);
        held_.clear();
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
        held_.clear();
        return;
    }
    // A control byte cannot be part of a sequence: drop what was held and
    // take the byte on its own.
    held_.clear();
    ground(b, out);
}

void KeyDecoder::finish_csi(uint8_t final_byte, std::vector<int>& out) {
    std::string_view params(held_);
    params.remove_prefix(2);
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // private forms
    int first = 0;
    bool has_first = false;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        first = first * 10 + (c - '0');
        has_first = true;
        if (first > 1000) return;
    }
    int code = -1;
    if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
        if (has_first) code = tilde_key(first);
    } else if (final_byte == 'Z') {
        code = kShiftTab;
    } else if (!has_first || first == 1) {
        code = letter_key(final_byte);
    }
    if (code >= 0) out.push_back(code);
}

void KeyDecoder::finish_ss3(uint8_t final_byte, std::vector<int>& out) {
    int code = letter_key(final_byte);
    if (code < 0) {
        // The keypad in application mode.
        if (final_byte == 'M') code = key::kEnter;
        else if (final_byte >= 'p' && final_byte <= 'y') code = '0' + (final_byte - 'p');
        else if (final_byte == 'j') code = '*';
        else if (final_byte == 'k') code = '+';
        else if (final_byte == 'l') code = ',';
        else if (final_byte == 'm') code = '-';
        else if (final_byte == 'n') code = '.';
        else if (final_byte == 'o') code = '/';
        else if (final_byte == 'X') code = '=';
    }
    if (code >= 0) out.push_back(code);
}

void KeyDecoder::in_utf8(uint8_t b, std::vector<int>& out) {
    if ((b & 0xC0) != 0x80) {
        held_.clear();  // a broken character is dropped
        ground(b, out);
        return;
    }
    held_ += static_cast<char>(b);
    if (held_.size() < utf8_len_) return;
    auto lead = static_cast<uint8_t>(held_[0]);
    char32_t cp = lead & (utf8_len_ == 2 ? 0x1F : utf8_len_ == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < held_.size(); ++i) cp = (cp << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
    held_.clear();
    int byte = unicode_to_cp437(cp);
    if (byte >= 0x80) out.push_back(byte);
}

}  // namespace con
