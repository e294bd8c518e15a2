// Paging of the release notes over INFO.TXT files of different sizes: what is
// shown, and where the key pauses fall.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/case_name.h"
#include "installer/notes_pager.h"

namespace installer {
namespace {

// Reads the notes as a text stream does: at most size - 1 bytes, up to and
// including a line feed. Records each piece shown and each pause ("<P>").
class RecordedNotes : public NotesView {
public:
    explicit RecordedNotes(std::string text) : text_(std::move(text)) {}
    bool read(char* buf, int size) override {
        if (pos_ >= text_.size()) return false;
        size_t n = 0;
        while (pos_ + n < text_.size() && n + 1 < static_cast<size_t>(size)) {
            if (text_[pos_ + n++] == '\n') break;
        }
        std::memcpy(buf, text_.data() + pos_, n);
        buf[n] = '\0';
        pos_ += n;
        return true;
    }
    void show(const char* piece) override { log += std::string(piece) + "|"; }
    void pause() override { log += "<P>"; }
    std::string log;

private:
    std::string text_;
    size_t pos_ = 0;
};

std::string lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The pieces of `text` as the log shows them, one read each.
std::string shown(int first, int last) {
    std::string log;
    for (int i = first; i <= last; ++i) log += "line " + std::to_string(i) + "\n|";
    return log;
}

struct NotesCase {
    const char* what;
    std::string notes;
    std::string log;
};

void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.what; }

class NotesPaging : public ::testing::TestWithParam<NotesCase> {};

TEST_P(NotesPaging, ShowsPagesOfTwentyReads) {
    const NotesCase& c = GetParam();
    RecordedNotes view(c.notes);
    page_notes(view);
    EXPECT_EQ(view.log, c.log) << c.what;
}

const std::string k79(79, 'x');
const std::string k100(100, 'y');

INSTANTIATE_TEST_SUITE_P(Sizes, NotesPaging, ::testing::Values(
    NotesCase{"empty: no pause", "", ""},
    NotesCase{"1 line: no pause", lines(1, 1), shown(1, 1)},
    NotesCase{"2 lines: one final pause", lines(1, 2), shown(1, 2) + "<P>"},
    NotesCase{"20 lines: one final pause", lines(1, 20), shown(1, 20) + "<P>"},
    NotesCase{"21 lines: a pause before the 21st, none after", lines(1, 21),
              shown(1, 20) + "<P>" + shown(21, 21)},
    NotesCase{"40 lines: two pauses", lines(1, 40), shown(1, 20) + "<P>" + shown(21, 40) + "<P>"},
    NotesCase{"a last line without a line feed", "one\ntwo", "one\n|two|<P>"},
    NotesCase{"79 characters: shown whole, its line feed is the next read", k79 + "\n",
              k79 + "|\n|<P>"},
    NotesCase{"100 characters: read in two pieces", k100 + "\n",
              std::string(79, 'y') + "|" + std::string(21, 'y') + "\n|<P>"},
    NotesCase{"each piece of a long line counts as one of the twenty", k100 + "\n" + lines(1, 19),
              std::string(79, 'y') + "|" + std::string(21, 'y') + "\n|" + shown(1, 18) + "<P>" +
                  shown(19, 19)}),
    [](const auto& param_info) { return harness::test_name(param_info.param.what); });

}  // namespace
}  // namespace installer
