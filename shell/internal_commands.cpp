/*
 * Answers two questions from one constant table: which command a word stands for, and what help
 * line belongs to it. Both lookups go through command_named(), which compares exactly, so the
 * caller or internal_command_line() has to bring the word to upper case. The full list and the
 * single line share line_of(), which keeps their columns alike.
 */
#include "shell/internal_commands.h"

#include <array>

#include "shell/text.h"

namespace shell {
namespace {

// The views point at string literals, so entries can be constants and pointers to them stay valid
// for the whole run.
struct InternalCommand {
    Internal id;
    std::string_view name;   // the word, upper case
    std::string_view alias;  // a second word for the same command, or empty
    std::string_view help;   // what it does, in one line
};

// Every internal command, in alphabetical order.
constexpr std::array<InternalCommand, 20> kCommands{{
    {Internal::kCall, "CALL", "", "Runs a batch file from a batch file, then goes on after the CALL"},
    {Internal::kCd, "CD", "CHDIR", "Shows or changes the current directory"},
    {Internal::kCls, "CLS", "", "Clears the screen"},
    {Internal::kCopy, "COPY", "", "Copies files; COPY CON FILE takes lines typed until Ctrl-Z"},
    {Internal::kDel, "DEL", "ERASE", "Deletes files"},
    {Internal::kDir, "DIR", "", "Lists the files of a directory (/W wide, /P a page at a time)"},
    {Internal::kEcho, "ECHO", "", "Shows a message, or turns the echo of batch lines on or off"},
    {Internal::kExit, "EXIT", "", "Ends doscmd"},
    {Internal::kGoto, "GOTO", "", "Goes on after a label of the batch file"},
    {Internal::kHelp, "HELP", "", "Lists the internal commands"},
    {Internal::kIf, "IF", "", "Runs a command when a condition holds"},
    {Internal::kMd, "MD", "MKDIR", "Makes a directory"},
    {Internal::kPath, "PATH", "", "Shows or sets the directories searched for programs"},
    {Internal::kPause, "PAUSE", "", "Waits for a key"},
    {Internal::kRd, "RD", "RMDIR", "Removes an empty directory"},
    {Internal::kRem, "REM", "", "A remark: does nothing"},
    {Internal::kRen, "REN", "RENAME", "Renames files"},
    {Internal::kSet, "SET", "", "Shows, sets or clears environment variables"},
    {Internal::kType, "TYPE", "", "Shows a text file"},
    {Internal::kVer, "VER", "", "Shows the version"},
}};

constexpr int kNameColumn = 13;  // the width of "REN, RENAME" and two blanks

std::string line_of(const InternalCommand& c) {
    std::string names(c.name);
    if (!c.alias.empty()) names += ", " + std::string(c.alias);
    // Fills up to the column, "CLS" with ten blanks and "REN, RENAME" with two. resize() would
    // also cut a longer text, so a new pair of names over 11 characters needs a wider column.
    names.resize(kNameColumn, ' ');
    return names + std::string(c.help) + "\n";
}

// The command an upper-case word names (a name or an alias), or nullptr.
const InternalCommand* command_named(std::string_view word) {
    // An empty alias is left out of the comparison; otherwise an empty word would match CALL, the
    // first entry without one.
    for (const InternalCommand& c : kCommands)
        if (word == c.name || (!c.alias.empty() && word == c.alias)) return &c;
    return nullptr;
}

}  // namespace

std::optional<Internal> internal_named(std::string_view word) {
    if (const InternalCommand* c = command_named(word)) return c->id;
    return std::nullopt;
}

std::string internal_command_list(int indent) {
    // The indent must not be negative, since it is converted to an unsigned length.
    const std::string pad(static_cast<size_t>(indent), ' ');
    std::string out;
    for (const InternalCommand& c : kCommands) out += pad + line_of(c);
    // The drive change has no Internal value and so no table entry; its line is put together here
    // with the same column width.
    std::string drive = "X:";
    drive.resize(kNameColumn, ' ');
    out += pad + drive + "Makes drive X: the current drive\n";
    return out;
}

std::optional<std::string> internal_command_line(std::string_view word) {
    // The upper-case copy is gone after this condition, but the pointer leads into the table and
    // stays good.
    if (const InternalCommand* c = command_named(upper(trim_blanks(word)))) return line_of(*c);
    return std::nullopt;
}

}  // namespace shell
