// vnt as a command: help, version, usage errors (status 2, "vnt: ..." on
// standard error), files that cannot be used (status 1).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

// Texts are matched by their start or by a fragment, so the wording of the help can change without
// breaking this, while the command names, the usage line and the major version cannot.
TEST(VntCommandLine, HelpAndVersion) {
    const Outcome help = vnt({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"check", "list", "add", "export", "import", "notify"}) {
        // The two spaces before and the one after make this match a command's own entry in the
        // list, not the same word inside a sentence.
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        const Outcome own = vnt({command, "--help"});
        EXPECT_EQ(own.status, 0) << command;
        // rfind with position 0 can match only at the very start, so nothing may be printed before
        // the usage line.
        EXPECT_EQ(own.out.rfind(std::string("Usage: vnt ") + command, 0), 0u) << own.out;
        EXPECT_EQ(own.err, "");
        // Every line fits a terminal of 80 columns.
        for (std::size_t at = 0, end; (end = own.out.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_LE(end - at, 80u) << command << ": " << own.out.substr(at, end - at);
    }
    const Outcome version = vnt({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vnt 1.", 0), 0u) << version.out;
    // A help that cannot be written is a failure, vnt's own and a command's.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--version"}, {"list", "--help"}}) {
        // The shell takes the program path as $0 and the arguments as $@, so no quoting of them is
        // needed. exec puts vnt in the shell's place, and the status is then vnt's own. Writes to
        // /dev/full fail with "no space left"; with buffered output that may show only at the
        // flush, so a status of 1 needs the flush to be checked too.
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", harness::program_path("vnt")};
        shell.insert(shell.end(), args.begin(), args.end());
        EXPECT_EQ(run_program("/bin/sh", shell).status, 1) << args.back();
    }
}

// A short letter means one option in every command: the letters each
// command's help shows, gathered over all of them, never pair one letter
// with two long options or one long option with two letters.
TEST(VntCommandLine, ShortLettersMeanTheSameInEveryCommand) {
    // Two maps, one for each direction: long_of catches a letter that stands for two long options,
    // letter_of a long option that has two letters.
    std::map<char, std::string> long_of;
    std::map<std::string, char> letter_of;
    for (const char* command : {"check", "list", "add", "export", "import", "notify"}) {
        const std::string help = vnt({command, "--help"}).out;
        // at stands on the newline before an option line such as "  -d, --date": the letter is at
        // at + 4, the text ", --" at at + 5 and the long name from at + 9 up to a space or the
        // line's end. Stepping at on by one keeps find from giving the same line again.
        for (std::size_t at = 0; (at = help.find("\n  -", at)) != std::string::npos; ++at) {
            const char letter = help[at + 4];
            // This has to be an ASSERT, as the name cut out below would be nonsense if the line
            // had another shape. An option with a letter but no long name fails here.
            ASSERT_EQ(help.compare(at + 5, 4, ", --"), 0) << command << ": " << help.substr(at, 30);
            const std::size_t name_at = at + 9;
            const std::string name = help.substr(name_at, help.find_first_of(" \n", name_at) - name_at);
            // emplace leaves an entry that is already there and returns it, so the first command
            // that shows a letter sets its meaning and later ones are compared with that.
            EXPECT_EQ(long_of.emplace(letter, name).first->second, name) << command << " -" << letter;
            EXPECT_EQ(letter_of.emplace(name, letter).first->second, letter) << command << " --" << name;
        }
    }
    // If the loop had found no option lines it would have passed without comparing anything; these
    // two fail then, because [] gives an empty string for a missing letter.
    EXPECT_EQ(long_of['d'], "date");
    EXPECT_EQ(long_of['o'], "output");
    // And the letter does what the long option does.
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Dentist", "", 3, 14, 2027}}));
    // 14 March is 13 days after 1 March, so a window of 13 still holds it and the 12 below does
    // not: the last day of the window counts.
    EXPECT_EQ(vnt({"list", "-d", "2027-03-01", "-w", "13", "a.vnt"}, dir.root().string()).out,
              "2027-03-14     13  Dentist\n");
    EXPECT_EQ(vnt({"list", "-d", "2027-03-01", "-w", "12", "a.vnt"}, dir.root().string()).out, "");
    EXPECT_EQ(vnt({"check", "-d", "2027-03-01", "a.vnt"}, dir.root().string()).status, 0);
    EXPECT_NE(vnt({"export", "-d", "2027-03-01", "a.vnt"}, dir.root().string()).out.find("DTSTART;VALUE=DATE:20270314"),
              std::string::npos);
}

// The cases create no files: names such as x.vnt are there only to fill the argument, and the
// usage error has to be reported whether or not they exist. /dev/null serves where input and
// output must be the same file.
TEST(VntCommandLine, BadUsageIsStatusTwoWithAMessage) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "vnt: no command given\n"},
        {{"frobnicate"}, "vnt: unknown command 'frobnicate'\n"},
        {{"--frob"}, "vnt: unknown option '--frob'\n"},
        {{"list", "--frob", "x.vnt"}, "vnt: unknown option '--frob'\n"},
        {{"list", "-q", "x.vnt"}, "vnt: unknown option '-q'\n"},
        {{"list", "--days"}, "vnt: option '--days' needs a value\n"},
        {{"list", "--days", "366", "x.vnt"}, "vnt: --days takes a number of days from 0 to 365, not '366'\n"},
        {{"list", "--days=-1", "x.vnt"}, "vnt: --days takes a number of days from 0 to 365, not '-1'\n"},
        {{"list", "--date", "2027-02-29", "x.vnt"}, "vnt: --date takes a date as YYYY-MM-DD, not '2027-02-29'\n"},
        {{"list", "-d", "7", "x.vnt"}, "vnt: -d takes a date as YYYY-MM-DD, not '7' (a window of days is -w, --days)\n"},
        {{"list"}, "vnt: no event data file given\n"},
        {{"check"}, "vnt: no event data file given\n"},
        {{"add", "x.vnt", "--date", "1/1"}, "vnt: --name is missing\n"},
        {{"add", "x.vnt", "a.vnt", "-n", "a", "-d", "1/1"}, "vnt: one event data file at a time\n"},
        {{"export", "--alarm", "x", "a.vnt"}, "vnt: --alarm takes a number of days from 0 to 365, not 'x'\n"},
        {{"import", "--zone", "Mars/Olympus", "a.ics"}, "vnt: --zone takes a time zone such as Europe/Berlin, or 'event', not 'Mars/Olympus'\n"},
        {{"import", "--zone", "../../etc/passwd", "a.ics"}, "vnt: --zone takes a time zone such as Europe/Berlin, or 'event', not '../../etc/passwd'\n"},
        {{"import"}, "vnt: no calendar file given\n"},
        {{"export", "-o", "/dev/null", "/dev/null"}, "vnt: -o /dev/null would write over the event data file it reads\n"},
        {{"import", "-o", "/dev/null", "/dev/null"}, "vnt: -o /dev/null would write over the calendar it reads\n"},
        {{"import", "--from", "2026-05-01", "--to", "2026-04-30", "a.ics"}, "vnt: --to is before --from\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = vnt(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // Only the first line is compared, as a hint follows it. Without any newline, npos + 1
        // wraps to 0 and the empty text left over fails against the message.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message);
        EXPECT_NE(r.err.find("Try 'vnt"), std::string::npos) << r.err;
        // Standard output stays empty, so a script that pipes it on gets no error text as data.
        EXPECT_EQ(r.out, "");
    }
}

// Here the command line is well formed and the file is at fault, which is what sets status 1 apart
// from the 2 above.
TEST(VntCommandLine, AFileThatCannotBeUsedIsStatusOne) {
    Scratch dir;
    // The first line ends in a bare line feed, and list, export, add and import each have to
    // refuse the file.
    dir.write("lf.vnt", "WATCHDUE data file\n");
    dir.dir("folder.vnt");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"list", "missing.vnt"}, "vnt: missing.vnt: No such file or directory\n"},
        {{"list", "folder.vnt"}, "vnt: folder.vnt: Is a directory\n"},
        {{"list", "lf.vnt"}, "vnt: lf.vnt: not an event data file ('vnt check lf.vnt' tells more)\n"},
        {{"check", "missing.vnt"}, "vnt: missing.vnt: No such file or directory\n"},
        {{"export", "lf.vnt"}, "vnt: lf.vnt: not an event data file ('vnt check lf.vnt' tells more)\n"},
        {{"import", "missing.ics"}, "vnt: missing.ics: No such file or directory\n"},
        {{"import", "lf.vnt"}, "vnt: lf.vnt: not an iCalendar file\n"},
        {{"add", "lf.vnt", "-n", "x", "-d", "1/2"},
         "vnt: lf.vnt: not an event data file ('vnt check lf.vnt' tells more); nothing was added\n"},
    };
    for (const auto& c : cases) {
        // Running inside the scratch folder lets the cases use bare file names, so the expected
        // messages hold no temporary path.
        const Outcome r = vnt(c.args, dir.root().string());
        EXPECT_EQ(r.status, 1) << c.message;
        // The whole of standard error is compared this time: one line, with no "Try 'vnt" hint
        // after it.
        EXPECT_EQ(r.err, c.message);
    }
}

}  // namespace
}  // namespace vnt_test
