// Names and texts for a terminal: control characters escaped, all else kept.
#include <gtest/gtest.h>

#include <string>

#include "console/control_escape.h"

namespace {

using con::TextLayout;

TEST(ControlEscape, ControlCharactersAndBytesThatAreNotUtf8) {
    const struct {
        std::string text, one_line, lines;
    } cases[] = {
        {"plain name.vnt", "plain name.vnt", "plain name.vnt"},
        {"C:\\MOXIL\\x.vnt", "C:\\MOXIL\\x.vnt", "C:\\MOXIL\\x.vnt"},  // a backslash stays
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"a\tb", "a\\x09b", "a\tb"},
        {"one\r\ntwo\n", "one\\x0d\\x0atwo\\x0a", "one\r\ntwo\n"},
        {"over\rwrite", "over\\x0dwrite", "over\\x0dwrite"},  // a CR alone is never kept
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x"},
        {"del\x7f", "del\\x7f", "del\\x7f"},
        {"csi \xc2\x9b" "2J", "csi \\u009b2J", "csi \\u009b2J"},            // C1 in UTF-8
        {"raw \x9b" "2J", "raw \\x9b2J", "raw \\x9b2J"},                  // C1 for an 8-bit terminal
        {"Caf\xc3\xa9 \xe2\x86\x90 \xf0\x9f\x8e\x82", "Caf\xc3\xa9 \xe2\x86\x90 \xf0\x9f\x8e\x82",
         "Caf\xc3\xa9 \xe2\x86\x90 \xf0\x9f\x8e\x82"},                   // UTF-8 stays
        {"\xef\xbf\xbd", "\xef\xbf\xbd", "\xef\xbf\xbd"},                // U+FFFD itself stays
        {"cut \xe2\x86", "cut \\xe2\\x86", "cut \\xe2\\x86"},             // a sequence cut short
        {"\xc0\x80", "\\xc0\\x80", "\\xc0\\x80"},                         // an overlong zero
        {"CP437 \x82\x9b", "CP437 \\x82\\x9b", "CP437 \\x82\\x9b"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80", "surrogate \\xed\\xa0\\x80"},
        // Invisible characters that change how the line reads.
        {"\xe2\x80\xae" "txt.exe", "\\u202etxt.exe", "\\u202etxt.exe"},   // right-to-left override
        {"iso\xe2\x81\xa6late\xe2\x81\xa9", "iso\\u2066late\\u2069", "iso\\u2066late\\u2069"},
        {"zero\xe2\x80\x8bwidth\xef\xbb\xbf", "zero\\u200bwidth\\ufeff", "zero\\u200bwidth\\ufeff"},
        {"line\xe2\x80\xa8sep", "line\\u2028sep", "line\\u2028sep"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(con::escape_controls(c.text), c.one_line) << c.text;
        EXPECT_EQ(con::escape_controls(c.text, TextLayout::kLines), c.lines) << c.text;
    }
}

TEST(ControlEscape, WhatComesOutHoldsNoControlCharacter) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    for (const TextLayout layout : {TextLayout::kOneLine, TextLayout::kLines}) {
        const std::string out = con::escape_controls(every, layout);
        for (const char c : out) {
            const auto b = static_cast<unsigned char>(c);
            const bool kept_layout = layout == TextLayout::kLines && (c == '\t' || c == '\n');
            EXPECT_TRUE(kept_layout || (b >= 0x20 && b < 0x7F)) << int(b);
        }
        // Escaping twice changes nothing more.
        EXPECT_EQ(con::escape_controls(out, layout), out);
    }
}

}  // namespace
