// Command words, batch text rules and PATH lines.
#include <gtest/gtest.h>

#include "shell/batch_text.h"
#include "shell/command_word.h"
#include "shell/path_setting.h"
#include "shell/text.h"

namespace shell_test {
namespace {

using Kind = shell::CommandWord::Kind;
using shell::Internal;

// A row holds the typed line and the parts it must split into. Leading blanks go; the tail keeps
// what separated it, so "cd\MOXIL" gives CD and "\MOXIL". Internal names come back in capitals,
// program names as typed. The whole word must match: "copy2" and "echoes" are programs.
TEST(CommandWord, TellsInternalCommandsDrivesAndPrograms) {
    struct Case {
        const char* line;
        Kind kind;
        Internal internal;
        const char* name;
        const char* tail;
    } cases[] = {
        {"  COPY A:\\X.EXE         C:\\MOXIL", Kind::kInternal, Internal::kCopy, "COPY",
         " A:\\X.EXE         C:\\MOXIL"},
        {"cd\\MOXIL", Kind::kInternal, Internal::kCd, "CD", "\\MOXIL"},
        {"chdir ..", Kind::kInternal, Internal::kCd, "CHDIR", " .."},
        {"cd..", Kind::kInternal, Internal::kCd, "CD", ".."},
        {"echo.", Kind::kInternal, Internal::kEcho, "ECHO", "."},
        {"PATH=C:\\DOS", Kind::kInternal, Internal::kPath, "PATH", "=C:\\DOS"},
        {"if .%1 == . goto x", Kind::kInternal, Internal::kIf, "IF", " .%1 == . goto x"},
        {"Rem", Kind::kInternal, Internal::kRem, "REM", ""},
        {"d:", Kind::kDriveChange, Internal::kNone, "", ""},
        {"C:\\MOXIL\\DUEWATCH.EXE a /90", Kind::kProgram, Internal::kNone, "C:\\MOXIL\\DUEWATCH.EXE", " a /90"},
        {"copy2 x", Kind::kProgram, Internal::kNone, "copy2", " x"},
        {"echoes", Kind::kProgram, Internal::kNone, "echoes", ""},
        {"   ", Kind::kEmpty, Internal::kNone, "", ""},
    };
    for (const Case& c : cases) {
        shell::CommandWord w = shell::parse_command_word(c.line);
        EXPECT_EQ(w.kind, c.kind) << c.line;
        EXPECT_EQ(w.internal, c.internal) << c.line;
        EXPECT_EQ(w.name, c.name) << c.line;
        EXPECT_EQ(w.tail, c.tail) << c.line;
    }
    // The table has no column for the drive letter; a small letter comes back as a capital.
    EXPECT_EQ(shell::parse_command_word("d:").drive_letter, 'D');
}

TEST(Text, SplitsAtRunsOfBlanksOnly) {
    // Quotes, semicolons and $(x) are plain text here, so "q w" in quotes falls into two words. A
    // tab separates like a space.
    EXPECT_EQ(shell::split_blanks("  a:\\x.exe \t  c:\\moxil;rm \"q w\" $(x) "),
              (std::vector<std::string>{"a:\\x.exe", "c:\\moxil;rm", "\"q", "w\"", "$(x)"}));
    EXPECT_TRUE(shell::split_blanks("   ").empty());
}

TEST(BatchText, SubstitutesParametersAndPercent) {
    std::vector<std::string> params{"DUESOON", "14"};
    // %1 becomes 14, %2 lies past the list and becomes nothing, %% becomes one percent sign, and
    // %0 is the first entry. %x and a lone percent sign at the end stay as they are.
    EXPECT_EQ(shell::substitute_params("/%1 %2%% %0 %x %", params), "/14 % DUESOON %x %");
    // The result is not scanned again: the percent sign made from %% does not join the 1 after it
    // to give 14.
    EXPECT_EQ(shell::substitute_params("%%1", params), "%1");
}

TEST(BatchText, LabelsAndGotoTargets) {
    EXPECT_EQ(shell::label_of_line(":noparm"), "noparm");
    EXPECT_EQ(shell::label_of_line("  :exit  rest"), "exit");
    EXPECT_EQ(shell::label_of_line("echo :x"), std::nullopt);
    // GOTO takes its label with or without the colon and drops what follows the first word, so the
    // result compares equal to what label_of_line gives.
    EXPECT_EQ(shell::goto_target("  :exit more"), "exit");
    EXPECT_EQ(shell::goto_target(" noparm"), "noparm");
}

// No value means that PATH was given nothing to set, while an empty value, from ";" or "=", clears
// the path. A value ends at its first blank.
TEST(PathSetting, PathCommandArguments) {
    struct Case {
        const char* tail;
        std::optional<std::string> value;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" c:\\dos;c:\\util", "C:\\DOS;C:\\UTIL"},
        {"=C:\\BIN\\DOS", "C:\\BIN\\DOS"},
        {" = C:\\", "C:\\"},
        {" ;", ""},
        {"=", ""},
        {" C:\\UTIL C:\\DOS", "C:\\UTIL"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::path_setting(c.tail), c.value) << c.tail;
}

// PATH lines give their value in capitals, but SET PATH keeps the case it was written in.
TEST(PathSetting, BootFileLines) {
    struct Case {
        const char* line;
        std::optional<std::string> value;
    } cases[] = {
        {"PATH C:\\DOS;C:\\UTIL", "C:\\DOS;C:\\UTIL"},
        {"path=c:\\bin", "C:\\BIN"},
        {"PATH = C:\\", "C:\\"},
        {"  @PATH C:\\X", "C:\\X"},
        {"SET PATH=c:\\;c:\\dos", "c:\\;c:\\dos"},
        {"set  path = C:\\A ", "C:\\A"},
        {"PATH", std::nullopt},
        {"REM PATH C:\\OLD", std::nullopt},
        {"SET CLASSPATH=D:\\OLD", std::nullopt},
        {"SET PATHX=1", std::nullopt},
        {"PATHS C:\\X", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::path_from_boot_line(c.line), c.value) << c.line;
    // The last line that sets a path wins, so C:\B replaces C:\A; the REM line after it does not
    // count.
    EXPECT_EQ(shell::path_from_boot_lines({"PATH C:\\A", "echo", "set path=C:\\B", "REM PATH C:\\C"}),
              "C:\\B");
    EXPECT_EQ(shell::path_from_boot_lines({"echo off"}), std::nullopt);
}

}  // namespace
}  // namespace shell_test
