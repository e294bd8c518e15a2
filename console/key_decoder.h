// Turns the bytes a terminal sends for keys into extended key codes: xterm
// and VTE (CSI and SS3 forms, modifiers ignored), tmux and screen, the Linux
// console and rxvt, and UTF-8 characters that CP437 has. Unknown sequences
// are dropped whole. Byte 3 (Ctrl-C) comes out as 3; the caller makes it a
// break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace con {

class KeyDecoder {
public:
    // Silence after which a held lone Esc counts as the Esc key.
    static constexpr int kEscTimeoutMs = 25;

    // Decodes `bytes`; finished keys are appended to `out`. Bytes of an
    // unfinished sequence are held for the next call.
    void feed(std::string_view bytes, std::vector<int>& out);
    // True while bytes are held: wait kEscTimeoutMs for more, then timeout().
    bool pending() const { return !held_.empty(); }
    // No more bytes came: a lone Esc becomes 27, a partial sequence is dropped.
    void timeout(std::vector<int>& out);

private:
    void ground(uint8_t b, std::vector<int>& out);
    void in_escape(uint8_t b, std::vector<int>& out);
    void in_utf8(uint8_t b, std::vector<int>& out);
    void finish_csi(uint8_t final_byte, std::vector<int>& out);
    void finish_ss3(uint8_t final_byte, std::vector<int>& out);

    std::string held_;     // ESC ... or the first bytes of a UTF-8 character
    size_t utf8_len_ = 0;  // length of the held UTF-8 character
    bool discarding_ = false;  // inside an overlong sequence, up to its final byte
    bool after_cr_ = false;    // a line feed right after a carriage return is dropped
};

}  // namespace con
