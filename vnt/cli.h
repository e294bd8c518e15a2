// What every vnt command shares: exit statuses, messages on standard error
// as "vnt: message", option parsing (GNU style, through getopt_long) and
// the help texts.
#pragma once

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

namespace vnt {

// Exit statuses: all well; problems found or a file could not be used; bad
// usage.
constexpr int kOk = 0, kProblems = 1, kUsage = 2;

// "vnt: message" on standard error.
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
    std::string value;  // its argument, if it takes one
};
struct Parsed {
    std::vector<ParsedOption> options;
    std::vector<std::string> operands;
    bool help = false;
    std::string error;  // a usage problem, if any
};
// `table` ends with a zero entry; `shorts` is getopt's short option text.
// --help is recognised by every command.
Parsed parse_options(int argc, char** argv, const char* shorts, const option* table);

// What ends a command before its work: its help (status kOk) or the usage
// error (kUsage); -1 to go on.
int help_or_usage(const Parsed& p, const std::string& command, const char* help);

// The usage error's text for an option that takes a date.
std::string date_usage(const std::string& option, const std::string& value);

// The texts of `vnt --help` and `vnt --version`.
std::string main_help();
std::string version_text();

}  // namespace vnt
