// The shared screen segment holds only values a program can use: one that a
// program of the tree spoiled, or that a file passed in DOSCON_SCREEN holds,
// ends the program that would read it with one line on standard error and
// status 2, before anything is drawn from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "console/segment.h"
#include "harness/case_name.h"
#include "harness/doscmd.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using con::Segment;

// A segment as the tree's first program makes it, spoiled by `spoil`, in a
// file; the descriptor that names it (open while the object lives, and
// inherited by the programs the test starts).
class SegmentFile {
public:
    SegmentFile(const fs::path& path, const std::function<void(Segment&)>& spoil) {
        alignas(Segment) static unsigned char storage[sizeof(Segment)];
        std::memset(storage, 0, sizeof storage);
        auto& seg = *reinterpret_cast<Segment*>(storage);
        new (&seg.screen) con::ScreenCells();
        seg.screen.fill_blank();
        seg.magic = Segment::kMagic;
        seg.version = Segment::kVersion;
        seg.size = sizeof(Segment);
        seg.pending_scan = -1;
        seg.mode = con::Mode::kHeadless;
        seg.owner_pid = getppid();
        spoil(seg);
        harness::write_file(path, std::string(reinterpret_cast<const char*>(storage), sizeof storage));
        fd_ = open(path.c_str(), O_RDWR);  // no close-on-exec: handed down
    }
    ~SegmentFile() { close(fd_); }
    std::string name() const { return std::to_string(fd_); }

private:
    int fd_ = -1;
};

struct Spoiled {
    const char* name;
    std::function<void(Segment&)> spoil;
    std::string why;
};

void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.name; }

class SpoiledSegment : public ::testing::TestWithParam<Spoiled> {};

// Passed in DOSCON_SCREEN to a program that attaches to it.
TEST_P(SpoiledSegment, EndsTheProgramThatAttachesBeforeItDraws) {
    harness::TempTree tree("segment-");
    const SegmentFile segment(tree.root() / "screen", GetParam().spoil);
    for (const char* program : {"duewatch", "doscmd"}) {
        SCOPED_TRACE(program);
        harness::Options o;
        o.args = {"/C", "ECHO drawn"};
        if (std::string(program) == "duewatch") o.args = {"NONE.VNT", "/30"};
        o.env = {{"DOSCON_SCREEN", segment.name()}};
        const harness::Result r = harness::run(harness::program_path(program), o);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err, std::string(program) + ": DOSCON_SCREEN: " + GetParam().why + "\n");
        EXPECT_TRUE(r.waits.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SpoiledSegment,
    ::testing::Values(
        Spoiled{"cursor_column", [](Segment& s) { s.screen.cur_x = 81; }, "the cursor is outside the screen"},
        Spoiled{"cursor_row", [](Segment& s) { s.screen.cur_y = -7; }, "the cursor is outside the screen"},
        Spoiled{"key_head", [](Segment& s) { s.key_head = -1; s.key_count = 1; }, "the key queue is out of bounds"},
        Spoiled{"key_count", [](Segment& s) { s.key_count = 100000; }, "the key queue is out of bounds"},
        Spoiled{"key_code",
                [](Segment& s) {
                    s.key_count = 1;
                    s.keys[0] = 0xFFFF;
                },
                "a pending key is no key code"},
        Spoiled{"pending_scan", [](Segment& s) { s.pending_scan = 4096; }, "the pending scan code is out of bounds"},
        Spoiled{"mode", [](Segment& s) { s.mode = static_cast<con::Mode>(9); }, "the mode is neither terminal nor headless"},
        Spoiled{"terminal_size", [](Segment& s) { s.term_rows = -1; }, "the terminal's size is out of bounds"},
        Spoiled{"terminal_cursor", [](Segment& s) { s.shown_col = 200; }, "the terminal's cursor is out of bounds"},
        Spoiled{"flag", [](Segment& s) { s.shown_valid = 2; }, "a flag is neither 0 nor 1"},
        Spoiled{"path", [](Segment& s) { std::memset(s.snap_path, 'x', sizeof s.snap_path); },
                "a path does not end within its field"}),
    harness::CaseName());

// A host program of the tree writes a cursor far outside the screen into
// the segment it inherited; the interpreter that started it takes the
// segment back and ends before it draws from it.
TEST(SpoiledByAChild, TheParentEndsWithStatusTwo) {
    harness::TempTree tree("segment-");
    const fs::path c = tree.dir("c");
    const size_t offset = offsetof(Segment, screen) + offsetof(con::ScreenCells, cur_x);
    tree.write("c/SCRIBBLE.EXE",
               "#!/bin/sh\nprintf '\\377\\377\\377\\177' | dd of=/proc/self/fd/$DOSCON_SCREEN bs=1 seek=" +
                   std::to_string(offset) + " conv=notrunc 2>/dev/null\n",
               fs::perms::owner_all);
    harness::Options o;
    o.args = harness::mount_options({{'C', c}});
    o.args.insert(o.args.end(), {"/C", "SCRIBBLE"});
    o.keys = {"<Esc>"};
    const harness::Result r = harness::run(harness::program_path("doscmd"), o);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "doscmd: DOSCON_SCREEN: the cursor is outside the screen\n");
}

}  // namespace
}  // namespace faults
