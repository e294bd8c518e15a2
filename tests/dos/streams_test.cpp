// Streams: DOS text mode in both directions, the end-of-file test, append
// behind a Ctrl-Z, failures that close reports, and replacement files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "dos_fixture.h"

namespace dos_test {
namespace {

using Streams = DosMachine;

// Runs `body` in a child process and gives its exit code.
int in_child(const std::function<int()>& body) {
    // The child ends with _exit, so it runs neither exit handlers nor the test framework's
    // cleanup, and does not flush the output buffers it copied from the parent.
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus the signal number, so a crash cannot pass for the
    // 0, 3, 10 or 11 that the bodies here end with.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child that cannot make a file longer than 100 bytes.
void limit_file_size() {
    // By default SIGXFSZ kills the process at the first write past the limit. Ignored, it lets
    // that write fail with an error the stream code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are equal, and an ordinary process cannot raise its hard limit again.
    // The limit lasts as long as the process, so it is set in a child.
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
}

using Lines = std::vector<std::pair<std::string, bool>>;

// Every line read, each with the end-of-file test right after it.
Lines lines(const char* path, const char* mode, int size = 64) {
    Lines out;
    dos::Stream* s = dos::open(path, mode);
    EXPECT_NE(s, nullptr) << path;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and the empty list keeps a null stream from being read.
    if (s == nullptr) return out;
    std::vector<char> buf(static_cast<size_t>(size));
    while (dos::read_line(buf.data(), size, s) != nullptr) out.emplace_back(buf.data(), dos::at_eof(s));
    // The failed read is listed as well, so a file without lines still gives one element,
    // {"<end>", true}.
    out.emplace_back("<end>", dos::at_eof(s));
    EXPECT_FALSE(dos::has_error(s));
    EXPECT_EQ(dos::close(s), 0);
    return out;
}

// Counts what the host directory really holds, so a temporary file left behind shows up even if
// the DOS side hides it.
size_t entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Each content is read three ways: "rt", plain "r" through a lower-case name, and "rb". Text mode
// drops a carriage return wherever it stands, so "a\rb\r\r\nc" gives "ab\n" and "c", and a Ctrl-Z
// ends the data even with more bytes behind it. Binary mode hands on both unchanged.
TEST_F(Streams, TextReadingDropsReturnsAndEndsAtCtrlZ) {
    const struct {
        std::string bytes;
        Lines text, binary;
    } cases[] = {
        // The end-of-file test: at once after a last line without "\n", only
        // with the next read after one with it.
        {"A\r\nB", {{"A\n", false}, {"B", true}, {"<end>", true}}, {{"A\r\n", false}, {"B", true}, {"<end>", true}}},
        {"A\r\nB\r\n",
         {{"A\n", false}, {"B\n", false}, {"<end>", true}},
         {{"A\r\n", false}, {"B\r\n", false}, {"<end>", true}}},
        {"", {{"<end>", true}}, {{"<end>", true}}},
        {"a\rb\r\r\nc",
         {{"ab\n", false}, {"c", true}, {"<end>", true}},
         {{"a\rb\r\r\n", false}, {"c", true}, {"<end>", true}}},
        {"one\r\n\x1atwo\r\n",
         {{"one\n", false}, {"<end>", true}},
         {{"one\r\n", false}, {"\x1atwo\r\n", false}, {"<end>", true}}},
        {"x\x1a", {{"x", true}, {"<end>", true}}, {{"x\x1a", true}, {"<end>", true}}},
        {"\x1a", {{"<end>", true}}, {{"\x1a", true}, {"<end>", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        write_file(c_ / "F.TXT", c.bytes);
        EXPECT_EQ(lines("F.TXT", "rt"), c.text);
        EXPECT_EQ(lines("f.txt", "r"), c.text);
        EXPECT_EQ(lines("F.TXT", "rb"), c.binary);
    }
}

TEST_F(Streams, ReadLineKeepsWithinItsBufferAndLeavesItAtTheEnd) {
    write_file(c_ / "F.TXT", "abcdef\n");
    // A size of 4 leaves room for three characters and the closing zero, so "abcdef\n" comes in
    // three pieces and the line feed stands alone in the last.
    EXPECT_EQ(lines("F.TXT", "rt", 4), (Lines{{"abc", false}, {"def", false}, {"\n", false}, {"<end>", true}}));
    dos::Stream* s = dos::open("F.TXT", "rt");
    ASSERT_NE(s, nullptr);
    char buf[16];
    ASSERT_NE(dos::read_line(buf, sizeof buf, s), nullptr);
    // The only line has been read by now. The marker text shows that a read which meets the end
    // does not even write a closing zero into the buffer.
    std::strcpy(buf, "unchanged");
    EXPECT_EQ(dos::read_line(buf, sizeof buf, s), nullptr);
    EXPECT_STREQ(buf, "unchanged");
    EXPECT_EQ(dos::read_line(buf, 1, s), nullptr);
    EXPECT_EQ(dos::read_line(nullptr, 16, s), nullptr);
    EXPECT_EQ(dos::close(s), 0);
    // A second close of the same pointer must answer -1, so a stream already closed has to be told
    // from an open one.
    EXPECT_EQ(dos::close(s), -1);
}

TEST_F(Streams, BlockReadsFollowTheMode) {
    const std::string bytes("a\r\nb\x1a\r\nc", 8);
    write_file(c_ / "F.BIN", bytes);
    const struct {
        const char* mode;
        std::string read;
    } cases[] = {{"rb", bytes}, {"rt", "a\nb"}};
    for (const auto& c : cases) {
        dos::Stream* s = dos::open("F.BIN", c.mode);
        ASSERT_NE(s, nullptr);
        char buf[32];
        // The request is larger than the file, so the read meets the end: 8 bytes in binary mode,
        // 3 in text mode, where the Ctrl-Z stops it. The end-of-file test is therefore true at
        // once.
        const size_t got = dos::read_block(buf, sizeof buf, s);
        EXPECT_EQ(std::string(buf, got), c.read) << c.mode;
        EXPECT_TRUE(dos::at_eof(s));
        EXPECT_EQ(dos::read_block(buf, sizeof buf, s), 0u);
        EXPECT_EQ(dos::close(s), 0);
    }
    dos::Stream* s = dos::open("F.BIN", "rb");
    ASSERT_NE(s, nullptr);
    char buf[8];
    // Exactly the eight bytes of the file are asked for, so the read is satisfied without looking
    // further. The end shows with the next read, which gets nothing.
    EXPECT_EQ(dos::read_block(buf, 8, s), 8u);
    EXPECT_FALSE(dos::at_eof(s));  // has not met the end yet
    EXPECT_EQ(dos::read_block(buf, 8, s), 0u);
    EXPECT_TRUE(dos::at_eof(s));
    EXPECT_EQ(dos::close(s), 0);
}

// The same two writes follow each kind of open. Appending in text mode first removes the run of
// Ctrl-Z bytes at the very end, one or several, so that the new text is not hidden behind them; a
// Ctrl-Z earlier in the file stays, as "\x1a z\x1a" shows. Binary append removes nothing.
TEST_F(Streams, WritingAndAppending) {
    const struct {
        std::string before;
        const char* mode;
        std::string after;
    } cases[] = {
        {"old", "wt", "a\r\nb\r\nn=7\r\n"},
        {"old", "w", "a\r\nb\r\nn=7\r\n"},
        {"old", "wb", "a\nb\nn=7\n"},
        {"", "at", "a\r\nb\r\nn=7\r\n"},
        {"PATH=X\r\n\x1a", "at", "PATH=X\r\na\r\nb\r\nn=7\r\n"},
        {"PATH=X\r\n\x1a\x1a\x1a", "at", "PATH=X\r\na\r\nb\r\nn=7\r\n"},
        {"REM\x1a", "a", "REMa\r\nb\r\nn=7\r\n"},
        {"PATH=X\r\n\x1a", "ab", "PATH=X\r\n\x1a" "a\nb\nn=7\n"},
        {"\x1a z\x1a", "at", "\x1a za\r\nb\r\nn=7\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before) + " " + c.mode);
        write_file(c_ / "OUT.TXT", c.before);
        dos::Stream* s = dos::open("out.txt", c.mode);
        ASSERT_NE(s, nullptr);
        // The counts are of the characters handed in, not of the bytes stored: "a\n" counts 2
        // though text mode stores 3, and "b\nn=7\n" counts 6 though it stores 8.
        EXPECT_EQ(dos::write_block("a\n", 2, s), 2u);
        EXPECT_EQ(dos::print(s, "b\nn=%d\n", 7), 6);
        EXPECT_FALSE(dos::has_error(s));
        EXPECT_EQ(dos::close(s), 0);
        EXPECT_EQ(read_file(c_ / "OUT.TXT"), c.after);
    }
    // A new file keeps the name as written.
    dos::Stream* s = dos::open("New.Txt", "wt");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dos::close(s), 0);
    EXPECT_TRUE(fs::exists(c_ / "New.Txt"));
}

TEST_F(Streams, OpeningFailsCleanly) {
    write_file(c_ / "RO.TXT", "ro");
    fs::permissions(c_ / "RO.TXT", fs::perms::owner_read);
    write_file(c_ / "OK.TXT", "ok");
    fs::create_directory(c_ / "DIR");
    // A plain open of a pipe for reading waits until a writer comes, which would hang the test, so
    // the pipe has to be refused without waiting.
    ASSERT_EQ(mkfifo((c_ / "PIPE").c_str(), 0666), 0);
    // The bad modes are tried on OK.TXT, which exists, so that the mode alone can be the cause of
    // the refusal. The null and empty arguments must give null too.
    const struct {
        const char* path;
        const char* mode;
    } cases[] = {
        {"MISSING.TXT", "rt"}, {"DIR", "rt"}, {"DIR", "wt"}, {"PIPE", "rt"}, {"RO.TXT", "wt"}, {"RO.TXT", "at"},
        {"OK.TXT", "r+"}, {"OK.TXT", "rw"}, {"OK.TXT", ""}, {"OK.TXT", "x"}, {"OK.TXT", nullptr},
        {"NOSUCH\\NEW.TXT", "wt"}, {"BAD NAME", "wt"}, {nullptr, "rt"}, {"", "rt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dos::open(c.path, c.mode), nullptr)
            << (c.path ? c.path : "null") << " " << (c.mode ? c.mode : "null");
    // A refused "wt" must not have emptied the file on its way to failing.
    EXPECT_EQ(read_file(c_ / "RO.TXT"), "ro");
    dos::Stream* ro = dos::open("RO.TXT", "rt");
    EXPECT_NE(ro, nullptr);
    dos::close(ro);
    EXPECT_EQ(dos::close(nullptr), -1);
    EXPECT_TRUE(dos::has_error(nullptr));
}

// NUL reads as empty and takes every write; the other devices do not open;
// neither is ever a host file.
TEST_F(Streams, DevicesAreNotHostFiles) {
    // The name is a device with a drive, an extension or small letters as well as bare.
    for (const char* path : {"NUL", "C:\\NUL.TXT", "d:nul"}) {
        SCOPED_TRACE(path);
        dos::Stream* w = dos::open(path, "wt");
        ASSERT_NE(w, nullptr);
        // The count is that of a write that succeeded, though the read below finds none of the
        // text.
        EXPECT_EQ(dos::print(w, "gone\n"), 5);
        EXPECT_EQ(dos::close(w), 0);
        dos::Stream* r = dos::open(path, "rt");
        ASSERT_NE(r, nullptr);
        char line[16];
        EXPECT_EQ(dos::read_line(line, sizeof line, r), nullptr);
        EXPECT_EQ(dos::close(r), 0);
    }
    for (const char* path : {"CON", "AUX", "PRN.TXT", "COM1", "LPT3"})
        for (const char* mode : {"rt", "wb", "at"}) EXPECT_EQ(dos::open(path, mode), nullptr) << path << mode;
    // A replacement needs a real file whose place it can take, so NUL is refused here although a
    // plain open accepts it.
    EXPECT_EQ(dos::open_replacement("NUL", "wb"), nullptr);
    EXPECT_EQ(dos::make_dir("NUL"), -1);
    EXPECT_EQ(entries(c_), 0u);
}

TEST_F(Streams, CloseReportsDataThatCouldNotBeWritten) {
    // The body gives 0 for the expected outcome, 10 if the open failed and 11 if close hid the
    // loss, so the exit code tells which step went wrong.
    const int code = in_child([] {
        limit_file_size();
        dos::Stream* s = dos::open("BIG.DAT", "wb");
        if (s == nullptr) return 10;
        const std::string block(1000, 'x');
        // The result is not checked, as a buffered write may seem to succeed. The 1000 bytes pass
        // the limit of 100 at the latest when they are flushed, and close must then return -1.
        dos::write_block(block.data(), block.size(), s);
        return dos::close(s) == -1 ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Streams, ReplacementTakesThePlaceOfTheOldFileWhenComplete) {
    // Group read without read for others differs from the mode a new file commonly gets, so the
    // check after the commit shows that the old file's mode was carried over.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    write_file(c_ / "pinfoset.dat", "old settings");
    fs::permissions(c_ / "pinfoset.dat", mode);
    // The host name is in small letters and the DOS name in capitals. The commit has to find the
    // existing file and keep its host name, or a second entry would appear.
    dos::Stream* s = dos::open_replacement("PINFOSET.DAT", "wb");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dos::write_block("new", 3, s), 3u);
    // Meanwhile the old file is whole and DOS programs see nothing else.
    EXPECT_EQ(read_file(c_ / "pinfoset.dat"), "old settings");
    dos::FindData fd;
    ASSERT_EQ(dos::find_first("*.*", 0x3F, &fd), 0);
    EXPECT_STREQ(fd.name, "PINFOSET.DAT");
    EXPECT_EQ(dos::find_next(&fd), -1);
    EXPECT_EQ(dos::commit_replacement(s), 0);
    EXPECT_EQ(read_file(c_ / "pinfoset.dat"), "new");
    EXPECT_EQ(fs::status(c_ / "pinfoset.dat").permissions(), mode);
    EXPECT_EQ(entries(c_), 1u);

    s = dos::open_replacement("PINFOSET.DAT", "wt");
    ASSERT_NE(s, nullptr);
    dos::print(s, "half\n");
    dos::discard_replacement(s);
    EXPECT_EQ(read_file(c_ / "pinfoset.dat"), "new");
    EXPECT_EQ(entries(c_), 1u);

    // A target renamed away (to a backup) before the commit is created again.
    s = dos::open_replacement("PINFOSET.DAT", "wt");
    ASSERT_NE(s, nullptr);
    dos::print(s, "text\n");
    ASSERT_EQ(dos::rename("PINFOSET.DAT", "PINFOSET.BAK"), 0);
    // A plain close commits a replacement too, as the contents below show. Giving it up takes
    // discard_replacement.
    EXPECT_EQ(dos::close(s), 0);
    EXPECT_EQ(read_file(c_ / "pinfoset.dat"), "text\r\n");
    EXPECT_EQ(read_file(c_ / "PINFOSET.BAK"), "new");

    for (const char* mode_text : {"rt", "at", "r+", static_cast<const char*>(nullptr)})
        EXPECT_EQ(dos::open_replacement("PINFOSET.DAT", mode_text), nullptr);
    EXPECT_EQ(dos::open_replacement("C:\\", "wb"), nullptr);
    EXPECT_EQ(dos::commit_replacement(nullptr), -1);
}

// A new file takes its name only when whole, and never over a file: not
// over one there at the open, nor over one that came meanwhile.
TEST_F(Streams, ANewFileTakesItsNameWhenCompleteAndOnlyWhereTheNameIsFree) {
    dos::Stream* s = dos::open_new("DUESOON.BAT", "wt");
    ASSERT_NE(s, nullptr);
    dos::print(s, "echo off\n");
    // Until the close the directory has no entry at all, not even one under a temporary name.
    EXPECT_EQ(entries(c_), 0u);
    EXPECT_EQ(dos::close(s), 0);
    EXPECT_EQ(read_file(c_ / "DUESOON.BAT"), "echo off\r\n");

    // The name counts as taken although it differs in case from the file that is there.
    EXPECT_EQ(dos::open_new("duesoon.bat", "wt"), nullptr);
    EXPECT_EQ(read_file(c_ / "DUESOON.BAT"), "echo off\r\n");

    s = dos::open_new("PLANORIX.BAT", "wt");
    ASSERT_NE(s, nullptr);
    dos::print(s, "C:\n");
    // The file appears after open_new found the name free, so a check at the open is not enough:
    // the step that takes the name must itself refuse to overwrite.
    write_file(c_ / "PLANORIX.BAT", "the user's own");
    EXPECT_EQ(dos::commit_replacement(s), -1);
    EXPECT_EQ(read_file(c_ / "PLANORIX.BAT"), "the user's own");
    EXPECT_EQ(entries(c_), 2u);
}

TEST_F(Streams, IncompleteReplacementLeavesTheOldFile) {
    write_file(c_ / "PINFOSET.DAT", "old settings");
    const int code = in_child([] {
        limit_file_size();
        dos::Stream* s = dos::open_replacement("PINFOSET.DAT", "wb");
        if (s == nullptr) return 10;
        const std::string block(1000, 'x');
        dos::write_block(block.data(), block.size(), s);
        // The commit has to notice the write that failed and return -1 before it touches the old
        // file. The parent then looks at the files, which it shares with the child.
        return dos::commit_replacement(s) == -1 ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(c_ / "PINFOSET.DAT"), "old settings");
    EXPECT_EQ(entries(c_), 1u);
}

TEST_F(Streams, EndProgramFlushesStreamsAndDropsUnfinishedReplacements) {
    write_file(c_ / "PINFOSET.DAT", "old settings");
    const int code = in_child([] {
        dos::Stream* log = dos::open("LOG.TXT", "wt");
        dos::Stream* rep = dos::open_replacement("PINFOSET.DAT", "wb");
        if (log == nullptr || rep == nullptr) return 10;
        dos::print(log, "kept\n");
        dos::write_block("half", 4, rep);
        // Neither stream is closed first, and no return follows because end_program does not come
        // back. It writes out the plain stream, drops the replacement and ends the process with
        // the code given.
        dos::end_program(3);
    });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(read_file(c_ / "LOG.TXT"), "kept\r\n");
    EXPECT_EQ(read_file(c_ / "PINFOSET.DAT"), "old settings");
    EXPECT_EQ(entries(c_), 2u);
}

}  // namespace
}  // namespace dos_test
