// What every vnt command shares: exit statuses, messages on standard error
// as "vnt: message", option parsing (GNU style, through getopt_long) and
// the help texts.
#pragma once

#include <getopt.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vnt/dates.h"

namespace vnt {

// Exit statuses: all well; problems found or a file could not be used; bad
// usage.
constexpr int kOk = 0, kProblems = 1, kUsage = 2;

// "vnt: message" on standard error, its control characters escaped (file
// names and texts in it come from outside).
void complain(const std::string& message);

// A usage error of `command` ("" for vnt itself): the message, a pointer to
// the help, status kUsage.
int usage_error(const std::string& command, const std::string& message);

// A whole decimal number within [min, max].
bool parse_number(std::string_view text, long min, long max, long& value);

// The options of one command, parsed from argv (argv[0] is the command's
// name). Each option with its value comes back in order; the operands after.
struct ParsedOption {
    int id;             // the option's `val` in the table
    std::string name;   // "--date", or "-d" where the short form was given
    std::string value;  // its argument, if it takes one
};
struct Parsed {
    std::string command;  // argv[0]
    std::vector<ParsedOption> options;
    std::vector<std::string> operands;
    bool help = false;
    std::string error;  // a usage problem, if any
};
// The short letter of a long option, the same in every command that takes
// it ('d' for --date), or 0 when it has none.
char short_letter(std::string_view long_name);

// `table` ends with a zero entry; each option also takes its short letter.
// --help is recognised by every command.
Parsed parse_options(int argc, char** argv, const option* table);

// Writes a help or version text on standard output: kOk, or kProblems when
// it could not be written.
int print_help(const std::string& text);

// What ends a command before its work: its help (print_help) or the usage
// error (kUsage); -1 to go on.
int help_or_usage(const Parsed& p, const char* help);

// The date an option gives as YYYY-MM-DD; nothing, after the usage error,
// for any other value.
std::optional<Date> date_option(const Parsed& p, const ParsedOption& o);

// The usage error of a command given no event data file.
int no_event_file(const Parsed& p);

// The texts of `vnt --help` and `vnt --version`.
std::string main_help();
std::string version_text();

}  // namespace vnt
