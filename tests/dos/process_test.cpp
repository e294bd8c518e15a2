// Starting programs: the command interpreter through COMSPEC, a child that
// inherits the drives and current directories, exit statuses, and the cases
// where nothing may run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "dos_fixture.h"
#include "harness/headless.h"

// Runs a helper program, DOS_CHILD, and checks what it wrote about its own surroundings. A test
// starts it through dos::run_command, which goes by COMSPEC, through dos::run_host_program, or
// with a plain fork and execve. The child leaves key=value lines in a file on a mounted folder,
// and report() turns them into a map to compare with the parent's machine and folders. The tests
// share process-wide state, the environment and dos::machine(), so the fixture sets COMSPEC before
// each test and puts it back afterwards.
extern char** environ;

namespace dos_test {
namespace {

// The child's report: key=value lines (its text mode wrote "\r\n").
std::map<std::string, std::string> report(const fs::path& file) {
    std::map<std::string, std::string> out;
    std::istringstream in(read_file(file));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first '=' splits, since values hold more of them: "drives=C=/" gives the key
        // "drives" and the value "C=/".
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// With C: on the host root, a host path with its slashes turned is the drive's current directory:
// /tmp/c becomes \tmp\c, with no drive letter and no change of case.
std::string dos_form(const fs::path& host) {
    std::string s = host.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

class Commands : public DosMachine {
protected:
    void SetUp() override {
        DosMachine::SetUp();
        e_ = top_ / "e";
        fs::create_directories(e_ / "SUB");
        mount(dos::machine(), 4, e_, false);
        write_file(e_ / "SEE.TXT", "seen through E\r\nsecond\r\n");
        fs::create_directory(c_ / "MOXIL");
        write_file(c_ / "PLAIN.TXT", "not a program");
        const char* comspec = std::getenv("COMSPEC");
        // Copied before the setenv below, which may invalidate the pointer from getenv. The
        // optional keeps an unset variable apart from an empty one.
        if (comspec != nullptr) saved_comspec_ = comspec;
        setenv("COMSPEC", DOS_CHILD, 1);
    }
    void TearDown() override {
        if (saved_comspec_)
            setenv("COMSPEC", saved_comspec_->c_str(), 1);
        else
            unsetenv("COMSPEC");
        // A test may have set this in the test process itself, and it would otherwise carry over
        // to the next test.
        unsetenv("DOSCON_MACHINE");
        DosMachine::TearDown();
    }

    fs::path e_;

private:
    std::optional<std::string> saved_comspec_;
};

TEST_F(Commands, ChildSeesTheSameDrivesAndCurrentDirectory) {
    ASSERT_EQ(dos::change_dir("\\moxil"), 0);
    setenv("DOSCON_MACHINE", "stale", 1);  // replaced by the machine as it is
    ASSERT_EQ(dos::run_command("C:\\OUT.TXT see=E:\\SEE.TXT exit=5"), 5);
    auto seen = report(c_ / "OUT.TXT");
    EXPECT_EQ(seen["args"], "/C|C:\\OUT.TXT see=E:\\SEE.TXT exit=5");
    EXPECT_EQ(seen["drive"], "C");
    EXPECT_EQ(seen["cwd"], "\\MOXIL");
    EXPECT_EQ(seen["host_cwd"], (c_ / "MOXIL").string());
    EXPECT_EQ(seen["drives"], "C=" + c_.string() + " D=" + d_.string() + ",ro E=" + e_.string());
    // The stale entry has to be replaced, not joined by a second one.
    EXPECT_EQ(seen["machine_entries"], "1");
    EXPECT_EQ(seen["see"], "seen through E");
    const dos::Date today = dos::today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    EXPECT_EQ(seen["date"], date);

    // Another current drive and directory, and a pinned date.
    dos::machine().year = 2030;
    dos::machine().month = 1;
    dos::machine().day = 2;
    dos::select_drive(4);
    ASSERT_EQ(dos::change_dir("sub"), 0);
    ASSERT_EQ(dos::run_command("OUT.TXT see=\\SEE.TXT"), 0);
    seen = report(e_ / "SUB" / "OUT.TXT");
    EXPECT_EQ(seen["drive"], "E");
    EXPECT_EQ(seen["cwd"], "\\SUB");
    EXPECT_EQ(seen["host_cwd"], (e_ / "SUB").string());
    EXPECT_EQ(seen["date"], "2030-01-02");
    EXPECT_EQ(seen["see"], "seen through E");
}

TEST_F(Commands, ChildDrawsOnTheParentsScreen) {
    harness::Options o;
    o.args = {"OUT.TXT draw=child-drew exit=3"};
    o.keys = {"x"};
    o.env = {{"COMSPEC", DOS_CHILD}};
    o.cwd = c_.string();
    const harness::Result r = harness::run(DOS_PARENT, o);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    // The child's row must survive its exit, with the parent's line below it. The 3 is the child's
    // status, shown as text; the parent itself ends with 0.
    EXPECT_EQ(r.waits[0].rows(1, 2), "child-drew\nchild ended with 3") << r.waits[0].dump();
    EXPECT_EQ(report(c_ / "OUT.TXT")["drive"], "C");
}

TEST_F(Commands, ComspecMayBeADosPath) {
    fs::create_directory(c_ / "DOS");
    // copy_file keeps the permission bits, so the copy can be executed. Its host name is lower
    // case, so the spellings below also test the lookup without regard to case.
    fs::copy_file(DOS_CHILD, c_ / "DOS" / "doscmd");
    for (const char* comspec : {"C:\\DOS\\DOSCMD", "\\dos\\doscmd", "c:/dos/DOSCMD"}) {
        setenv("COMSPEC", comspec, 1);
        // Removed each round, so that a report left by the previous spelling cannot pass for this
        // one.
        fs::remove(c_ / "OUT.TXT");
        EXPECT_EQ(dos::run_command("OUT.TXT exit=4"), 4) << comspec;
        EXPECT_EQ(report(c_ / "OUT.TXT")["args"], "/C|OUT.TXT exit=4") << comspec;
    }
}

TEST_F(Commands, NothingRunsWithoutAnInterpreterOrWithAnOverlongText) {
    // 8 characters and 115 blanks make 123, the longest text accepted; one more blank makes 124
    // and is refused.
    const std::string at_limit = "MARK.TXT" + std::string(115, ' ');
    ASSERT_EQ(at_limit.size(), 123u);
    // Each row has a single fault: the overlong text goes with a working interpreter, and the bad
    // COMSPEC values go with a short text.
    const struct {
        const char* comspec;  // nullptr: unset
        std::string text;
    } cases[] = {
        {nullptr, "MARK.TXT"},
        {"", "MARK.TXT"},
        {DOS_CHILD, at_limit + " "},
        {"/nonexistent/doscmd", "MARK.TXT"},
        {"C:\\PLAIN.TXT", "MARK.TXT"},
        {"X:\\DOSCMD", "MARK.TXT"},
        {"C:\\MOXIL", "MARK.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comspec ? c.comspec : "unset");
        if (c.comspec)
            setenv("COMSPEC", c.comspec, 1);
        else
            unsetenv("COMSPEC");
        EXPECT_EQ(dos::run_command(c.text.c_str()), -1);
        EXPECT_FALSE(fs::exists(c_ / "MARK.TXT"));
    }
    // The loop leaves COMSPEC naming a directory, so a working interpreter is needed again before
    // the limit itself is tried.
    setenv("COMSPEC", DOS_CHILD, 1);
    EXPECT_EQ(dos::run_command(nullptr), -1);
    EXPECT_EQ(dos::run_command(at_limit.c_str()), 0);
    EXPECT_TRUE(fs::exists(c_ / "MARK.TXT"));
}

TEST_F(Commands, TextReachesTheInterpreterUnchanged) {
    // Double blanks, quotes and characters special to a shell: if a shell read this text, it would
    // redirect into a file x and expand $(echo).
    const std::string text = "OUT.TXT  \"quoted  words\" %1 ; | > x & $(echo)";
    ASSERT_EQ(dos::run_command(text.c_str()), 0);
    EXPECT_EQ(report(c_ / "OUT.TXT")["args"], "/C|" + text);
    EXPECT_FALSE(fs::exists(c_ / "x"));
}

// An exit code comes back as it is, a death by signal as 128 plus its number (SIGTERM, 15, gives
// 143), and a program that cannot be started as -1.
TEST_F(Commands, RunProgramGivesTheExitStatus) {
    const struct {
        std::string program;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {DOS_CHILD, {"R.TXT"}, 0},
        {DOS_CHILD, {"R.TXT", "exit=7"}, 7},
        {DOS_CHILD, {"R.TXT", "kill"}, 128 + 15},
        {DOS_CHILD, {}, 99},
        {"/nonexistent/program", {}, -1},
        {(fs::path("PLAIN.TXT")).string(), {}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::run_host_program(c.program, c.args), c.status) << c.program;
    // The report is from the "kill" row, the last to name R.TXT, so a later row writing that file
    // would change this. No "/C" is put in front here, unlike with run_command.
    EXPECT_EQ(report(c_ / "R.TXT")["args"], "R.TXT|kill");
}

// Starts the child directly, as a Linux shell would, with `machine` as
// DOSCON_MACHINE (none when empty) and `date` as DOSCON_DATE (none when
// empty), in host directory `dir`.
int start_plain(const std::string& machine, const fs::path& dir, const std::string& out,
                const std::string& date = "") {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("DOSCON_MACHINE=", 0) != 0 && std::string(*e).rfind("DOSCON_DATE=", 0) != 0)
            env.emplace_back(*e);
    if (!machine.empty()) env.push_back("DOSCON_MACHINE=" + machine);
    if (!date.empty()) env.push_back("DOSCON_DATE=" + date);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, because a further push_back could move the
    // strings and leave them dangling.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = DOS_CHILD;
    std::string arg = out;
    char* argv[] = {program.data(), arg.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        execve(program.c_str(), argv, envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process. The codes
        // 120 and 121 tell a failed chdir from a failed execve.
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Commands, WithoutAMachineDriveCIsTheHostRoot) {
    for (const std::string date : {"", "2030-01-02"}) {  // DOSCON_DATE pins the default machine's date
        SCOPED_TRACE(date);
        fs::remove(c_ / "MOXIL" / "OUT.TXT");
        ASSERT_EQ(start_plain("", c_ / "MOXIL", "OUT.TXT", date), 0);
        auto seen = report(c_ / "MOXIL" / "OUT.TXT");
        EXPECT_EQ(seen["drives"], "C=/");
        EXPECT_EQ(seen["drive"], "C");
        EXPECT_EQ(seen["cwd"], dos_form(c_ / "MOXIL"));
        EXPECT_EQ(seen["host_cwd"], (c_ / "MOXIL").string());
        if (!date.empty()) {
            EXPECT_EQ(seen["date"], "2030-01-02");
        }
    }
}

TEST_F(Commands, AMachineFromTheEnvironmentMovesTheHostWorkingDirectory) {
    // A copy, so that the test's own machine keeps its current drive and directory.
    dos::Machine m = dos::machine();
    m.current = 4;
    m.drives[4].cwd = "\\sub";
    // Started in "/", so a report in E:'s SUB folder shows that the child moved there by itself.
    // The text names root descriptors by number, which hold in the child because fork and execve
    // keep those without close-on-exec open.
    ASSERT_EQ(start_plain(dos::encode_machine(m), "/", "OUT.TXT"), 0);
    auto seen = report(e_ / "SUB" / "OUT.TXT");
    EXPECT_EQ(seen["drive"], "E");
    EXPECT_EQ(seen["host_cwd"], (e_ / "SUB").string());
}

}  // namespace
}  // namespace dos_test
