// Turns the bytes a terminal sends for keys into the PC's extended key codes:
// xterm and VTE (CSI and SS3 forms, with their modifier parameter), tmux and
// screen, the Linux console and rxvt, and UTF-8 characters that CP437 has.
//
// Esc followed at once by a key is that key with Alt (the terminals' Meta
// prefix): Alt with a letter or digit gives 0 and the PC's Alt scan code,
// Alt chords that the PC had no code for are dropped. Keys held with Shift,
// Ctrl or Alt become the PC's codes for them (Ctrl-Left 0,115, Alt-Home
// 0,151, ...). Unknown sequences are dropped whole. Byte 3 (Ctrl-C) always
// comes out as 3; the caller makes it a break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.h"

namespace con {

class KeyDecoder {
public:
    // Silence after which a held lone Esc counts as the Esc key.
    static constexpr int kEscTimeoutMs = 25;

    // A terminal in raw mode sends a carriage return for Enter; a line feed
    // is Ctrl-J (10). Lines of text (a pipe, a file, or a terminal in line
    // mode, TERM dumb or unset) end with a line feed, which is Enter there,
    // as is a carriage return and the line feed right after it together; an
    // Esc at the end of a line is Esc.
    enum class Source { kTerminal, kLines };

    explicit KeyDecoder(Source source = Source::kTerminal) : source_(source) {}

    // Decodes `bytes`; finished keys are appended to `out`. Bytes of an
    // unfinished sequence are held for the next call.
    void feed(std::string_view bytes, std::vector<int>& out);
    // True while bytes are held: wait kEscTimeoutMs for more, then timeout().
    bool pending() const { return !held_.empty(); }
    // No more bytes came: a lone Esc becomes 27 (Esc Esc is Alt-Esc), a
    // partial sequence is dropped.
    void timeout(std::vector<int>& out);

private:
    void ground(uint8_t b, std::vector<int>& out);
    void in_escape(uint8_t b, std::vector<int>& out);
    void in_utf8(uint8_t b, std::vector<int>& out);
    void finish_csi(uint8_t final_byte, std::vector<int>& out);
    void finish_ss3(uint8_t final_byte, std::vector<int>& out);
    // A cursor, editing or function key, with Alt also when an Esc came first.
    void finish_key(int plain, pc::Modifiers mods, std::vector<int>& out);
    // Hands on a finished key, with Alt when an Esc prefix came before it.
    void emit(int code, std::vector<int>& out);
    void drop_held();

    Source source_;
    std::string held_;     // ESC ... or the first bytes of a UTF-8 character
    size_t utf8_len_ = 0;  // length of the held UTF-8 character
    bool alt_ = false;     // an Esc prefix came: the next key is held with Alt
    bool discarding_ = false;  // inside an overlong sequence, up to its final byte
    bool after_cr_ = false;    // lines: a line feed right after a carriage return is dropped
};

}  // namespace con
