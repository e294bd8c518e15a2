// Batch files through the interpreter with scripted files and programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <optional>

#include "console/dos/machine.h"
#include "scripted_host.h"
#include "shell/interpreter.h"

namespace shell_test {
namespace {

using Started = ScriptedHost::Run;

// DUESOON.BAT as the installer writes it for C:\MOXIL.
const std::vector<std::string> kDuesoon = {
    "echo off",
    "if .%1 == . goto noparm",
    "c:\\MOXIL\\duewatch.exe c:\\MOXIL\\duewatch.vnt c:\\MOXIL\\calendar.vnt /%1",
    "goto exit",
    ":noparm",
    "c:\\MOXIL\\duewatch.exe c:\\MOXIL\\duewatch.vnt c:\\MOXIL\\calendar.vnt /90",
    ":exit",
    "echo on",
};

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        use_machine("\\MOXIL");
        host.add_batch("DUESOON.BAT", kDuesoon);
        host.add_program("C:\\MOXIL\\DUEWATCH.EXE", 0);
    }
    ScriptedHost host;
    shell::Interpreter interpreter{host};
};

TEST_F(BatchTest, DuesoonWithoutArgumentRunsTheCheckerWithNinetyDays) {
    EXPECT_EQ(interpreter.run("DUESOON"), 0);
    EXPECT_EQ(host.out, "\nC:\\MOXIL>echo off\n");
    std::vector<Started> expected = {{"C:\\MOXIL\\DUEWATCH.EXE",
                                  {"c:\\MOXIL\\duewatch.vnt", "c:\\MOXIL\\calendar.vnt", "/90"}}};
    EXPECT_EQ(host.runs, expected);
    EXPECT_TRUE(interpreter.echo_on());
}

TEST_F(BatchTest, DuesoonWithArgumentPassesItAsTheWindowOption) {
    interpreter.run("duesoon 14");
    std::vector<Started> expected = {{"C:\\MOXIL\\DUEWATCH.EXE",
                                  {"c:\\MOXIL\\duewatch.vnt", "c:\\MOXIL\\calendar.vnt", "/14"}}};
    EXPECT_EQ(host.runs, expected);
    EXPECT_EQ(host.out, "\nC:\\MOXIL>echo off\n");
}

// Its closing "echo on" holds only while it runs: when a batch file ends,
// ECHO is as it was before it began.
TEST_F(BatchTest, DuesoonShowsNothingWhenEchoIsAlreadyOff) {
    interpreter.run("echo off");
    interpreter.run("DUESOON");
    EXPECT_EQ(host.out, "");
    EXPECT_EQ(host.runs.size(), 1u);
    EXPECT_FALSE(interpreter.echo_on());
}

TEST_F(BatchTest, CheckerStatusIsTheBatchStatus) {
    host.add_program("C:\\MOXIL\\DUEWATCH.EXE", 7);
    EXPECT_EQ(interpreter.run("DUESOON"), 7);
}

TEST_F(BatchTest, EchoOnShowsEachLineAfterAnEmptyLineAndThePrompt) {
    host.add_program("PROG.EXE");
    host.add_batch("T.BAT", {"rem hello", "", "   ", ":label", "echo hi", "@echo quiet",
                             "prog a  b", "echo", "@echo off", "echo", "echo.", "echo on"});
    interpreter.run("T");
    EXPECT_EQ(host.out,
              "\nC:\\MOXIL>rem hello\n"
              "\nC:\\MOXIL>echo hi\nhi\n"
              "quiet\n"
              "\nC:\\MOXIL>prog a  b\n"
              "\nC:\\MOXIL>echo\nECHO is on\n"
              "ECHO is off\n"
              "\n");
    std::vector<Started> expected = {{"PROG.EXE", {"a", "b"}}};
    EXPECT_EQ(host.runs, expected);
    EXPECT_TRUE(interpreter.echo_on());
}

struct BatchCase {
    const char* name;
    std::vector<std::string> lines;
    const char* command;
    const char* out;
    int status;
    std::deque<std::optional<int>> keys = {};  // what PAUSE reads
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class BatchCases : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchCases, ShowWhatDosShows) {
    const BatchCase& c = GetParam();
    use_machine("\\");
    ScriptedHost host;
    host.add_batch("T.BAT", c.lines);
    host.add_batch("B.BAT", {"echo in B %1"});
    host.add_batch("E.BAT", {"echo on"});
    host.add_batch("R.BAT", {"@call R"});
    host.add_program("THREE.EXE", 3);
    host.keys = c.keys;
    shell::Interpreter interpreter(host);
    EXPECT_EQ(interpreter.run(c.command), c.status);
    EXPECT_EQ(host.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchCases,
    ::testing::Values(
        BatchCase{"GotoSkipsToLabelAnyCase",
                  {"@echo off", "goto Later", "echo skipped", ":LATER", "echo reached"},
                  "T", "reached\n", 0},
        BatchCase{"GotoWithColonAndBackwards",
                  {"@echo off", "goto :start", ":again", "echo again", "goto end", ":start",
                   "echo start", "goto again", ":end"},
                  "T", "start\nagain\n", 0},
        BatchCase{"LabelNotFoundEndsTheBatch",
                  {"@echo off", "goto nowhere", "echo never"}, "T", "Label not found\n", 1},
        BatchCase{"IfComparesCaseSensitively",
                  {"@echo off", "if a==a echo one", "if a == a echo two", "if a==b echo three",
                   "if not a==b echo four", "if A==a echo five", "IF NOT x == x echo six"},
                  "T", "one\ntwo\nfour\n", 0},
        BatchCase{"IfWithMissingParameter",
                  {"@echo off", "if .%1 == . echo none", "if not .%1 == . echo some %1"},
                  "T", "none\n", 0},
        BatchCase{"IfWithGivenParameter",
                  {"@echo off", "if .%1 == . echo none", "if not .%1 == . echo some %1"},
                  "T 5", "some 5\n", 0},
        BatchCase{"IfWithoutCommandIsASyntaxError",
                  {"@echo off", "if a==b", "if ==b echo x", "echo after"},
                  "T", "Syntax error\nSyntax error\nafter\n", 1},
        BatchCase{"ParametersAndPercent",
                  {"@echo off", "echo 100%% %1-%2-%3.", "echo %0 %9 50%"},
                  "T x y", "100% x-y-.\nT  50%\n", 0},
        BatchCase{"BatchStartedFromBatchReplacesIt",
                  {"@echo off", "B second", "echo back in T"}, "T", "in B second\n", 0},
        BatchCase{"BadCommandDoesNotEndTheBatch",
                  {"@echo off", "nosuch 1", "echo after"},
                  "T", "Bad command or file name\nafter\n", 1},
        BatchCase{"ErrorlevelTestsTheLastStatus",
                  {"@echo off", "three", "if errorlevel 3 echo three", "if errorlevel 4 echo four"},
                  "T", "three\n", 3},
        BatchCase{"ExitEndsTheBatch", {"@echo off", "exit", "echo never"}, "T", "", 0},
        BatchCase{"CallRunsABatchAndComesBack", {"@echo off", "call B first", "echo back in T %1"}, "T x",
                  "in B first\nback in T x\n", 0},
        BatchCase{"CallOfAProgramRunsIt", {"@echo off", "call three"}, "T", "", 3},
        BatchCase{"CallNestsOnlySoDeep", {"@echo off", "call R", "echo after"}, "T", "Insufficient memory\nafter\n", 1},
        // The called batch turned it on; back in T it is off again.
        BatchCase{"EchoComesBackAfterACalledBatch", {"@echo off", "call E", "echo quiet"}, "T", "quiet\n", 0},
        BatchCase{"PauseWaitsForAKey", {"@echo off", "pause", "echo after"}, "T",
                  "Press any key to continue . . .\nafter\n", 0, {' '}},
        BatchCase{"ABreakAtPauseEndsTheBatch", {"@echo off", "pause", "echo never"}, "T",
                  "Press any key to continue . . .\n^C\n", 130}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Interpreter, GotoAndLabelsOutsideABatchDoNothing) {
    use_machine("\\");
    ScriptedHost host;
    shell::Interpreter interpreter(host);
    EXPECT_EQ(interpreter.run("goto x"), 0);
    EXPECT_EQ(interpreter.run(":x"), 0);
    EXPECT_EQ(host.out, "");
}

TEST(Interpreter, ProgramThatCannotStartIsReported) {
    use_machine("\\");
    ScriptedHost host;
    host.add_program("BROKEN.EXE", -1);
    shell::Interpreter interpreter(host);
    EXPECT_EQ(interpreter.run("broken"), 1);
    EXPECT_EQ(host.out, "Error in EXE file\n");
}

// A break stops a batch file before its next line, however it loops, and
// the run ends with the break's status; the interpreter asks before every
// line and after the command, so `break_at` counts those questions.
struct BreakCase {
    const char* name;
    std::vector<std::string> lines;  // T.BAT
    const char* command;
    int break_at;
    size_t programs_run;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakCases : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakCases, StopBeforeTheNextLine) {
    const BreakCase& c = GetParam();
    use_machine("\\");
    ScriptedHost host;
    host.add_batch("T.BAT", c.lines);
    host.add_program("PROG.EXE", 0);
    host.break_at = c.break_at;
    shell::Interpreter interpreter(host);
    EXPECT_EQ(interpreter.run(c.command), shell::Interpreter::kBreakStatus);
    EXPECT_TRUE(interpreter.stopped_at_break());
    EXPECT_EQ(host.out, "^C\n");
    EXPECT_EQ(host.runs.size(), c.programs_run);
    EXPECT_EQ(host.break_questions, c.break_at);
    // At the prompt the next command runs as ever.
    host.out.clear();
    EXPECT_EQ(interpreter.run("prog"), 0);
    EXPECT_FALSE(interpreter.stopped_at_break());
    EXPECT_EQ(host.runs.size(), c.programs_run + 1);
    EXPECT_EQ(host.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BreakCases,
    ::testing::Values(
        // echo off, :top, prog, goto top, prog, then the break.
        BreakCase{"EndlessGotoLoop", {"@echo off", ":top", "prog", "goto top"}, "T", 6, 2},
        // echo off, prog, T again, echo off, then the break.
        BreakCase{"BatchThatRunsItself", {"@echo off", "prog", "t"}, "T", 5, 1},
        BreakCase{"BeforeTheFirstLine", {"@echo off", "prog"}, "T", 1, 0},
        // A program, then the break it ended at (or one during COPY).
        BreakCase{"AfterACommand", {}, "prog", 1, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// ECHO OFF in a batch file holds until it ends; then ECHO is as before it,
// also when the batch file chained to another.
TEST_F(BatchTest, EchoIsBackToItsStateBeforeTheBatchFile) {
    host.add_batch("QUIET.BAT", {"@echo off", "echo inside"});
    host.add_batch("CHAIN.BAT", {"@echo off", "QUIET"});
    for (const char* batch : {"QUIET", "CHAIN"}) {
        host.out.clear();
        interpreter.run(batch);
        EXPECT_EQ(host.out, "inside\n") << batch;
        EXPECT_TRUE(interpreter.echo_on()) << batch;
    }
}

// %NAME% in a batch line is the variable's value, empty when it is not set;
// PATH is the DOS PATH. At the prompt a line stays as typed.
TEST_F(BatchTest, EnvironmentVariablesInBatchLines) {
    ::setenv("DOSCMD_TEST_WHO", "Anna", 1);
    ::unsetenv("DOSCMD_TEST_NONE");
    dos::machine().dos_path = "C:\\DOS";
    host.add_batch("HI.BAT", {"@echo off", "echo Hi %doscmd_test_who%, [%DOSCMD_TEST_NONE%] %PATH% 100% %% %1"});
    interpreter.run("HI x");
    EXPECT_EQ(host.out, "Hi Anna, [] C:\\DOS 100% % x\n");
    host.out.clear();
    interpreter.run("echo %DOSCMD_TEST_WHO%");
    EXPECT_EQ(host.out, "%DOSCMD_TEST_WHO%\n");
    ::unsetenv("DOSCMD_TEST_WHO");
}

}  // namespace
}  // namespace shell_test
