// Terminal key sequences to extended key codes, per terminal family, whole
// and split across reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

namespace {

namespace key = con::key;

struct Case {
    const char* family;
    std::string bytes;
    std::vector<int> keys;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // xterm and VTE: CSI and SS3, with and without modifiers.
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
        {"xterm", "\x1b[1;5A", {key::kUp}},
        {"xterm", "\x1b[1;2H", {key::kHome}},
        {"xterm", "\x1b[5;5~", {key::kPgUp}},
        {"xterm", "\x1b[1;2P", {key::kF1}},
        {"xterm", "\x1bOM", {key::kEnter}},
        // tmux and screen.
        {"tmux", "\x1b[1~", {key::kHome}},
        {"tmux", "\x1b[4~", {key::kEnd}},
        {"tmux", "\x1bOP", {key::kF1}},
        {"tmux", "\x1b[19~", {key::kF1 + 7}},
        // The Linux console.
        {"linux", "\x1b[[A", {key::kF1}},
        {"linux", "\x1b[[E", {key::kF1 + 4}},
        {"linux", "\x1b[1~", {key::kHome}},
        {"linux", "\x1b[4~", {key::kEnd}},
        {"linux", "\x1b[20~", {key::kF1 + 8}},
        // rxvt.
        {"rxvt", "\x1b[7~", {key::kHome}},
        {"rxvt", "\x1b[8~", {key::kEnd}},
        {"rxvt", "\x1b[11~", {key::kF1}},
        {"rxvt", "\x1b[14~", {key::kF1 + 3}},
        {"rxvt", "\x1b[a", {key::kUp}},
        {"rxvt", "\x1bOd", {key::kLeft}},
        {"rxvt", "\x1b[5^", {key::kPgUp}},
        {"rxvt", "\x1b[3$", {key::kDelete}},
        // Plain bytes.
        {"plain", "a\x7f\x08\r\t", {'a', key::kBackspace, key::kBackspace, key::kEnter, key::kTab}},
        {"plain", "\n", {key::kEnter}},
        {"plain", "\r\n", {key::kEnter}},
        {"plain", "\x03", {3}},
        {"plain", "\x1b\x1b[A", {key::kEsc, key::kUp}},
        {"plain", "\x1bq", {key::kEsc, 'q'}},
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
    };
    return all;
}

std::vector<int> decode_whole(const std::string& bytes) {
    con::KeyDecoder d;
    std::vector<int> out;
    d.feed(bytes, out);
    d.timeout(out);
    return out;
}

TEST(KeyDecoder, SequencesOfEachTerminalFamily) {
    for (const Case& c : cases())
        EXPECT_EQ(decode_whole(c.bytes), c.keys) << c.family << " case with "
                                                  << c.bytes.size() << " bytes";
}

TEST(KeyDecoder, EverySplitOfASequenceDecodesTheSame) {
    for (const Case& c : cases()) {
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            con::KeyDecoder d;
            std::vector<int> out;
            d.feed(c.bytes.substr(0, cut), out);
            d.feed(c.bytes.substr(cut), out);
            d.timeout(out);
            EXPECT_EQ(out, c.keys) << c.family << " split at " << cut;
        }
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
}

TEST(KeyDecoder, PartialSequenceAtSilenceIsDroppedNotTyped) {
    for (std::string partial : {"\x1b[", "\x1b[1;", "\x1bO", "\x1b[[", "\xe2\x95"}) {
        con::KeyDecoder d;
        std::vector<int> out;
        d.feed(partial, out);
        EXPECT_TRUE(d.pending());
        d.timeout(out);
        EXPECT_TRUE(out.empty()) << partial.size();
        d.feed("a", out);
        EXPECT_EQ(out, std::vector<int>{'a'});
    }
}

}  // namespace
