// Terminal key sequences to the PC's extended key codes, per terminal family,
// whole and split across reads into two, three and more pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

namespace {

namespace key = con::key;

// 0 and scan code `n`.
constexpr int ext(int n) { return 256 + n; }

struct Case {
    const char* family;
    std::string bytes;
    std::vector<int> keys;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // xterm and VTE: CSI and SS3.
        {"xterm", "\x1b[A", {key::kUp}},
        {"xterm", "\x1b[B", {key::kDown}},
        {"xterm", "\x1b[C", {key::kRight}},
        {"xterm", "\x1b[D", {key::kLeft}},
        {"xterm", "\x1b[H", {key::kHome}},
        {"xterm", "\x1b[F", {key::kEnd}},
        {"xterm", "\x1bOA", {key::kUp}},
        {"xterm", "\x1bOH", {key::kHome}},
        {"xterm", "\x1bOF", {key::kEnd}},
        {"xterm", "\x1bOP", {key::kF1}},
        {"xterm", "\x1bOS", {key::kF1 + 3}},
        {"xterm", "\x1b[15~", {key::kF1 + 4}},
        {"xterm", "\x1b[17~", {key::kF1 + 5}},
        {"xterm", "\x1b[21~", {key::kF10}},
        {"xterm", "\x1b[2~", {key::kInsert}},
        {"xterm", "\x1b[3~", {key::kDelete}},
        {"xterm", "\x1b[5~", {key::kPgUp}},
        {"xterm", "\x1b[6~", {key::kPgDn}},
        {"xterm", "\x1b[Z", {ext(15)}},  // Shift-Tab
        // xterm's modifiers: Shift leaves cursor keys alone; Ctrl and Alt give
        // the PC's codes; Ctrl and Alt together have none.
        {"xterm", "\x1b[1;2H", {key::kHome}},
        {"xterm", "\x1b[1;2D", {key::kLeft}},
        {"xterm", "\x1b[1;5D", {ext(115)}},
        {"xterm", "\x1b[1;5C", {ext(116)}},
        {"xterm", "\x1b[1;5F", {ext(117)}},
        {"xterm", "\x1b[6;5~", {ext(118)}},
        {"xterm", "\x1b[1;5H", {ext(119)}},
        {"xterm", "\x1b[5;5~", {ext(132)}},
        {"xterm", "\x1b[1;5A", {ext(141)}},
        {"xterm", "\x1b[1;5B", {ext(145)}},
        {"xterm", "\x1b[2;5~", {ext(146)}},
        {"xterm", "\x1b[3;5~", {ext(147)}},
        {"xterm", "\x1b[1;6D", {ext(115)}},  // Ctrl-Shift
        {"xterm", "\x1b[1;3H", {ext(151)}},
        {"xterm", "\x1b[1;3A", {ext(152)}},
        {"xterm", "\x1b[5;3~", {ext(153)}},
        {"xterm", "\x1b[1;3D", {ext(155)}},
        {"xterm", "\x1b[1;3C", {ext(157)}},
        {"xterm", "\x1b[1;3F", {ext(159)}},
        {"xterm", "\x1b[1;3B", {ext(160)}},
        {"xterm", "\x1b[6;3~", {ext(161)}},
        {"xterm", "\x1b[2;3~", {ext(162)}},
        {"xterm", "\x1b[3;3~", {ext(163)}},
        {"xterm", "\x1b[1;9D", {ext(155)}},  // Meta counts as Alt
        {"xterm", "\x1b[1;7D", {}},
        {"xterm", "\x1b[1;2P", {ext(84)}},
        {"xterm", "\x1b[21;2~", {ext(93)}},
        {"xterm", "\x1b[1;5P", {ext(94)}},
        {"xterm", "\x1b[1;3S", {ext(107)}},
        {"xterm", "\x1b[21;3~", {ext(113)}},
        {"xterm", "\x1bO5D", {ext(115)}},  // the modifier inside SS3
        {"xterm", "\x1bO2P", {ext(84)}},
        // The keypad in application mode.
        {"xterm", "\x1bOM", {key::kEnter}},
        {"xterm", "\x1bOp\x1bOq\x1bOy", {'0', '1', '9'}},
        {"xterm", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX", {'*', '+', ',', '-', '.', '/', '='}},
        {"xterm", "\x1bO5M", {}},
        // tmux and screen.
        {"tmux", "\x1b[1~", {key::kHome}},
        {"tmux", "\x1b[4~", {key::kEnd}},
        {"tmux", "\x1bOP", {key::kF1}},
        {"tmux", "\x1b[19~", {key::kF1 + 7}},
        {"tmux", "\x1b[1;5D", {ext(115)}},
        {"tmux", "\x1b[4;5~", {ext(117)}},
        {"tmux", "\x1b\x1b[D", {ext(155)}},  // Meta as an Esc before the key
        {"tmux", "\x1b\x1b[1~", {ext(151)}},
        // The Linux console: Alt sends Esc before the key.
        {"linux", "\x1b[[A", {key::kF1}},
        {"linux", "\x1b[[E", {key::kF1 + 4}},
        {"linux", "\x1b[1~", {key::kHome}},
        {"linux", "\x1b[4~", {key::kEnd}},
        {"linux", "\x1b[20~", {key::kF1 + 8}},
        {"linux", "\x1b\x1b[[A", {ext(104)}},
        {"linux", "\x1bx", {ext(45)}},
        // rxvt: "$" Shift, "^" Ctrl, "@" Ctrl-Shift; Shift and Ctrl cursor
        // keys in lower case; Meta as an Esc before the key.
        {"rxvt", "\x1b[7~", {key::kHome}},
        {"rxvt", "\x1b[8~", {key::kEnd}},
        {"rxvt", "\x1b[11~", {key::kF1}},
        {"rxvt", "\x1b[14~", {key::kF1 + 3}},
        {"rxvt", "\x1b[a", {key::kUp}},
        {"rxvt", "\x1b[d", {key::kLeft}},
        {"rxvt", "\x1bOd", {ext(115)}},
        {"rxvt", "\x1bOc", {ext(116)}},
        {"rxvt", "\x1bOa", {ext(141)}},
        {"rxvt", "\x1b[5^", {ext(132)}},
        {"rxvt", "\x1b[6^", {ext(118)}},
        {"rxvt", "\x1b[7^", {ext(119)}},
        {"rxvt", "\x1b[8^", {ext(117)}},
        {"rxvt", "\x1b[7@", {ext(119)}},
        {"rxvt", "\x1b[3$", {key::kDelete}},
        {"rxvt", "\x1b[11^", {ext(94)}},
        {"rxvt", "\x1b\x1b[7~", {ext(151)}},
        {"rxvt", "\x1b\x1bOd", {}},  // Ctrl and Alt
        // Alt chords: Esc and the key at once.
        {"alt", "\x1bq\x1bp\x1b" "a\x1bl\x1bz\x1bm", {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
        {"alt", "\x1bX\x1bY", {ext(45), ext(21)}},
        {"alt", "\x1b" "1\x1b" "9\x1b" "0\x1b-\x1b=", {ext(120), ext(128), ext(129), ext(130), ext(131)}},
        {"alt", "\x1b\x7f\x1b\r\x1b\t", {ext(14), ext(28), ext(165)}},
        {"alt", "\x1b ", {' '}},
        {"alt", "\x1b\x1b", {ext(1)}},
        {"alt", "\x1b\x1b\x1b", {ext(1), key::kEsc}},
        {"alt", "\x1b\x1bq", {ext(1), 'q'}},
        {"alt", "\x1b!\x1b\x01\x1b\n\x1b\xc3\xa9" "a", {'a'}},  // no PC code: dropped
        {"alt", "\x1b\x03", {3}},  // Ctrl-C is a break however it comes
        // Plain bytes. In a terminal a line feed is Ctrl-J.
        {"plain", "a\x7f\x08\r\t", {'a', key::kBackspace, key::kBackspace, key::kEnter, key::kTab}},
        {"plain", "\n", {10}},
        {"plain", "\r\n", {key::kEnter, 10}},
        {"plain", "\x03", {3}},
        {"plain", std::string("a\0b", 3), {'a', ext(3), 'b'}},  // NUL: Ctrl-@
        // A control byte inside a sequence ends it and counts on its own.
        {"control", "\x1b[1\x01" "A", {1, 'A'}},
        {"control", "\x1b[1;5\x03" "D", {3, 'D'}},
        {"control", "\x1bO\tx", {key::kTab, 'x'}},
        {"control", "\x1b[[\x7f", {key::kBackspace}},
        {"control", std::string("\x1b[2\0~", 5), {ext(3), '~'}},
        // UTF-8: characters that CP437 has, others dropped.
        {"utf8", "\xc3\xa9", {0x82}},
        {"utf8", "\xe2\x95\x90", {205}},
        {"utf8", "\xe2\x82\xac!", {'!'}},
        {"utf8", "\xc3(", {'('}},
        // Unknown sequences vanish whole.
        {"unknown", "\x1b[99~x", {'x'}},
        {"unknown", "\x1b[?1;2cy", {'y'}},
        {"unknown", "\x1bOzz", {'z'}},
        {"unknown", "\x1b[" + std::string(40, '1') + "~k", {'k'}},
        {"unknown", "\x1b[23~", {}},
        {"unknown", "\x1b[1;99D\x1b[1;5;2D\x1b[2;5$", {}},
    };
    return all;
}

std::vector<int> decode(const std::vector<std::string>& pieces,
                        con::KeyDecoder::Source source = con::KeyDecoder::Source::kTerminal) {
    con::KeyDecoder d(source);
    std::vector<int> out;
    for (const std::string& p : pieces) d.feed(p, out);
    d.timeout(out);
    return out;
}

std::string label(const Case& c) {
    std::string out = std::string(c.family) + " case";
    for (unsigned char ch : c.bytes) out += " " + std::to_string(ch);
    return out;
}

TEST(KeyDecoder, SequencesOfEachTerminalFamily) {
    for (const Case& c : cases()) EXPECT_EQ(decode({c.bytes}), c.keys) << label(c);
}

TEST(KeyDecoder, EverySplitOfASequenceDecodesTheSame) {
    for (const Case& c : cases()) {
        const std::string& b = c.bytes;
        for (size_t i = 1; i < b.size(); ++i) {
            EXPECT_EQ(decode({b.substr(0, i), b.substr(i)}), c.keys) << label(c) << ", cut at " << i;
            for (size_t j = i + 1; j < b.size(); ++j)
                EXPECT_EQ(decode({b.substr(0, i), b.substr(i, j - i), b.substr(j)}), c.keys)
                    << label(c) << ", cut at " << i << " and " << j;
        }
        std::vector<std::string> bytes;
        for (char ch : b) bytes.emplace_back(1, ch);
        EXPECT_EQ(decode(bytes), c.keys) << label(c) << ", byte by byte";
    }
}

TEST(KeyDecoder, LoneEscWaitsForSilence) {
    con::KeyDecoder d;
    std::vector<int> out;
    d.feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending());
    d.timeout(out);
    EXPECT_EQ(out, std::vector<int>{key::kEsc});
    EXPECT_FALSE(d.pending());
    // An Esc, a pause, then a key: two keys, not a chord.
    d.feed("\x1b", out);
    d.timeout(out);
    d.feed("x", out);
    EXPECT_EQ(out, (std::vector<int>{key::kEsc, key::kEsc, 'x'}));
}

TEST(KeyDecoder, PartialSequenceAtSilenceIsDroppedNotTyped) {
    for (std::string partial : {"\x1b[", "\x1b[1;", "\x1bO", "\x1b[[", "\xe2\x95", "\x1b\xe2\x95"}) {
        con::KeyDecoder d;
        std::vector<int> out;
        d.feed(partial, out);
        EXPECT_TRUE(d.pending());
        d.timeout(out);
        EXPECT_TRUE(out.empty()) << partial.size();
        d.feed("a", out);
        EXPECT_EQ(out, std::vector<int>{'a'}) << partial.size();
    }
}

// Lines from a pipe or a file end with a line feed: there it is Enter, and
// so is a carriage return and line feed together; the rest decodes as from a
// terminal, but for an Esc that ends a line.
TEST(KeyDecoder, LinesFromAPipeEndWithEnter) {
    const auto lines = con::KeyDecoder::Source::kLines;
    EXPECT_EQ(decode({"Y\n"}, lines), (std::vector<int>{'Y', key::kEnter}));
    EXPECT_EQ(decode({"a\r\nb\rc\n\n"}, lines),
              (std::vector<int>{'a', key::kEnter, 'b', key::kEnter, 'c', key::kEnter, key::kEnter}));
    EXPECT_EQ(decode({"\r", "\n"}, lines), std::vector<int>{key::kEnter});
    EXPECT_EQ(decode({"\x1b[6~\x1bx"}, lines), (std::vector<int>{key::kPgDn, ext(45)}));
    EXPECT_EQ(decode({"\x1b\n\x1b\r\n"}, lines),
              (std::vector<int>{key::kEsc, key::kEnter, key::kEsc, key::kEnter}));
}

}  // namespace
