// vnt add: the block goes where the checker reads the next name, every other
// byte stays, the file is replaced whole; texts and dates the format cannot
// hold are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vnt_run.h"

namespace vnt_test {
namespace {

const std::string kId = "WATCHDUE data file\r\n";
// The order of lines in a block: name, note, month, day, year, then "-" to close it. The reader
// goes by position, so an entry always has all four lines after the name, even when one is empty.
const std::string kBlock = "Dentist\r\nCheck-up\r\n3\r\n14\r\n2027\r\n-\r\n";

Outcome add_dentist(const Scratch& dir, const std::string& file = "f.vnt") {
    return vnt({"add", file, "--name", "Dentist", "--date", "03/14/2027", "--note", "Check-up"},
               dir.root().string());
}

// New blocks go before the end marker, and what follows the marker stays behind it. Where the last
// block has no "-", one is written first; otherwise "Dentist" would be read as the next note of
// "Old". A last line without CR LF gets that as well.
TEST(VntAdd, WhereTheBlockGoes) {
    const std::string old = kId + "Old\r\nx\r\n1\r\n2\r\n0\r\n-\r\n";
    const struct {
        std::string before, after;
    } cases[] = {
        {old + "**END**\r\n", old + kBlock + "**END**\r\n"},
        {old + "**END**\r\nkept after the marker\r\n", old + kBlock + "**END**\r\nkept after the marker\r\n"},
        {old, old + kBlock},                                             // no end marker: at the end
        {kId + "Old\r\nx\r\n1\r\n2\r\n0", kId + "Old\r\nx\r\n1\r\n2\r\n0\r\n-\r\n" + kBlock},  // a block left open
        {kId + "Old\r\nx\r\n1\r\n2\r\n0\r\n", kId + "Old\r\nx\r\n1\r\n2\r\n0\r\n-\r\n" + kBlock},
        {kId, kId + kBlock},
    };
    // Each result is also listed from 1 March 2027, from which 14 March is 13 days away; "Old"
    // must not swallow the new name.
    for (const auto& c : cases) {
        Scratch dir;
        dir.write("f.vnt", c.before);
        const Outcome r = add_dentist(dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read("f.vnt"), c.after) << c.before;
        // The checker reads it as a block of its own.
        EXPECT_EQ(vnt({"list", "--date", "2027-03-01", "f.vnt"}, dir.root().string()).out,
                  "2027-03-14     13  Dentist: Check-up\n");
    }
}

TEST(VntAdd, MakesTheFileAndKeepsItsPermissionsAndLink) {
    Scratch dir;
    // The literal is split before the "e" because a hex escape would take it in as another digit.
    // The file holds code page 437, so the two UTF-8 letters become the single bytes 81 and E1. A
    // date without a year is stored with year 0.
    ASSERT_EQ(vnt({"add", "new.vnt", "-n", "Anna", "-d", "6/2", "--note", "Gr\xC3\xBC\xC3\x9F" "e"},
                  dir.root().string()).status, 0);
    EXPECT_EQ(dir.read("new.vnt"), kId + "Anna\r\nGr\x81\xE1" "e\r\n6\r\n2\r\n0\r\n-\r\n**END**\r\n");
    ::chmod(dir.path("new.vnt").c_str(), 0640);
    std::filesystem::create_symlink("new.vnt", dir.root() / "link.vnt");
    // Adding through the link must change the file it points to. Replacing the link itself would
    // leave new.vnt without the block.
    ASSERT_EQ(add_dentist(dir, "link.vnt").status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.root() / "link.vnt"));
    EXPECT_NE(dir.read("new.vnt").find(kBlock + "**END**"), std::string::npos);
    struct stat st {};
    ::stat(dir.path("new.vnt").c_str(), &st);
    // The file is replaced and not written in place, so its mode lasts only if it is carried over
    // to the new one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    int files = 0;
    // Counts the names that begin with a dot; new.vnt and link.vnt do not.
    for (const auto& e : std::filesystem::directory_iterator(dir.root())) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);
}

// The dates every other command takes (YYYY-MM-DD) and the checker's own
// forms, with and without a year.
TEST(VntAdd, TakesTheDateInEveryForm) {
    // A form without a year is stored as year 0. That is also why 02-29 is taken here with no leap
    // year given.
    const struct {
        const char* date;
        const char* lines;
    } cases[] = {
        {"3/14/2027", "3\r\n14\r\n2027"}, {"2027-03-14", "3\r\n14\r\n2027"}, {"03/14", "3\r\n14\r\n0"},
        {"03-14", "3\r\n14\r\n0"},         {"2028-02-29", "2\r\n29\r\n2028"}, {"02-29", "2\r\n29\r\n0"},
    };
    for (const auto& c : cases) {
        Scratch dir;
        const Outcome r = vnt({"add", "f.vnt", "--name", "Dentist", "-d", c.date}, dir.root().string());
        EXPECT_EQ(r.status, 0) << c.date << ": " << r.err;
        // With no --note the note's line is still written, empty. Without it the month would be
        // read as the note and every later line would be off by one.
        EXPECT_EQ(dir.read("f.vnt"), kId + "Dentist\r\n\r\n" + c.lines + "\r\n-\r\n**END**\r\n") << c.date;
    }
}

// Eight processes add to a file that does not exist at the start. Each add reads the file and
// writes it back whole, so two that started from the same content would lose one of the entries.
TEST(VntAdd, AddsAtTheSameTimeAllLand) {
    Scratch dir;
    constexpr int kAdders = 8;
    std::vector<pid_t> pids;
    for (int i = 0; i < kAdders; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child ends with _exit, so it neither goes on forking in this loop nor runs the rest
        // of the test program. Its exit status carries the result to the parent.
        if (pid == 0) {
            const Outcome r = vnt({"add", "f.vnt", "-n", "E" + std::to_string(i), "-d", "1/1"}, dir.root().string());
            ::_exit(r.status);
        }
        pids.push_back(pid);
    }
    // All children must have ended before the file is read.
    for (const pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const std::string data = dir.read("f.vnt");
    for (int i = 0; i < kAdders; ++i)
        EXPECT_NE(data.find("E" + std::to_string(i) + "\r\n"), std::string::npos) << data;
    EXPECT_EQ(data.rfind(kId, 0), 0u);
    // The first marker found is also the last nine bytes, seven characters and CR LF. So there is
    // one marker, and no block landed behind it.
    EXPECT_EQ(data.find("**END**"), data.size() - 9);
}

// An empty message marks arguments that must be accepted. The pairs sit on either side of a limit:
// 40 characters pass for a name and 41 do not, 50 for a note and 51 do not. 2/29 passes without a
// year but not with 2027, which is no leap year.
TEST(VntAdd, RefusesWhatTheFormatCannotHold) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-n", std::string(41, 'n'), "-d", "1/1"}, "the name has 41 characters; the checker reads at most 40"},
        {{"-n", "n", "-d", "1/1", "--note", std::string(51, 'x')}, "the note has 51 characters"},
        {{"-n", std::string(40, 'n'), "-d", "1/1", "--note", std::string(50, 'x')}, ""},
        {{"-n", "n", "-d", "1/1", "--note", "-x"}, "a note beginning with \"-\" would end the event's block"},
        {{"-n", "a\nb", "-d", "1/1"}, "the name holds a line break"},
        {{"-n", "a\tb", "-d", "1/1"}, "the name holds a control character"},
        {{"-n", "5 \xE2\x82\xAC", "-d", "1/1"}, "the name holds '\xE2\x82\xAC', which code page 437 lacks"},
        {{"-n", "\xFF", "-d", "1/1"}, "the name is not valid UTF-8"},
        {{"-n", "", "-d", "1/1"}, "the name is empty"},
        {{"-n", "The **END** of it", "-d", "1/1"}, "a name holding \"**END**\" would end the file"},
        {{"-n", "n", "-d", "2/30"}, "there is no such date: 2/30"},
        {{"-n", "n", "-d", "2/29/2027"}, "there is no such date: 2/29/2027"},
        {{"-n", "n", "-d", "2/29"}, ""},
        {{"-n", "n", "-d", "13/1"}, "there is no such date: 13/1"},
        {{"-n", "n", "-d", "1/1/91"}, "--date takes MM/DD or MM-DD (every year), MM/DD/YYYY or YYYY-MM-DD"},
        {{"-n", "n", "-d", "1/1/0999"}, "the year 0999 is not one the checker lists"},
        {{"-n", "n", "-d", "2027-02-29"}, "there is no such date: 2027-02-29"},
        {{"-n", "n", "-d", "02-30"}, "there is no such date: 02-30"},
        {{"-n", "n", "-d", "3/14-2027"}, "--date takes MM/DD or MM-DD"},
        {{"-n", "n", "-d", "27-03-14"}, "--date takes MM/DD or MM-DD"},
    };
    for (const auto& c : cases) {
        Scratch dir;
        const std::string before = kId + "**END**\r\n";
        dir.write("f.vnt", before);
        std::vector<std::string> args = {"add", "f.vnt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = vnt(args, dir.root().string());
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        // Status 2 stands for arguments that are refused, while the file that cannot take a block,
        // further down, gives 1. Either way the file keeps its bytes.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find("vnt: " + c.message), std::string::npos) << r.err;
        EXPECT_EQ(dir.read("f.vnt"), before);
    }
    // A file the checker reads out of step at its end takes no block.
    Scratch dir;
    const std::string cut = kId + "Old\r\nx\r\n1\r\n";
    dir.write("f.vnt", cut);
    const Outcome r = add_dentist(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vnt: f.vnt: the file ends inside the entry on line 3 ('vnt check f.vnt' tells more); "
                     "nothing was added\n");
    EXPECT_EQ(dir.read("f.vnt"), cut);
}

}  // namespace
}  // namespace vnt_test
