/*
 * Turns the launcher's argument words into a LaunchOptions, or into one line that says what is
 * wrong. parse_launch_options walks the words once, left to right; its helpers throw Failure for a
 * bad value, and it catches that itself and returns the text. Mounted directories are checked and
 * made absolute here, but whether --readonly and --free name a mounted drive is left to
 * start_machine, so those options may stand before their --mount.
 */
#include "shell/launch_options.h"

#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "console/dos/date_text.h"
#include "shell/internal_commands.h"
#include "console/dos/drive_letter.h"

namespace shell {

std::string usage_text() {
    return "Usage: doscmd [--mount X=DIR]... [--readonly X] [--free X=BYTES]\n"
           "              [--path 'C:\\DOS;C:\\UTIL'] [--date YYYY-MM-DD] [/C command line]\n"
           "\n"
           "Starts the emulated DOS machine and its command interpreter.\n"
           "  --mount X=DIR     drive X: is the host directory DIR (repeatable)\n"
           "  --readonly X      drive X: refuses every write\n"
           "  --free X=BYTES    drive X: reports BYTES of free space\n"
           "  --path P          the DOS PATH (else the PATH line of C:\\AUTOEXEC.BAT)\n"
           "  --date D          today's date is D\n"
           "  /C command line   runs the command line and ends with its status\n"
           "Without --mount the machine that started doscmd is used; without /C\n"
           "doscmd reads command lines at its prompt until EXIT.\n"
           "\n"
           "Internal commands (HELP at the prompt lists them too):\n" +
           internal_command_list(2);
}

namespace {

// Carries the finished error text from any helper to the one catch in parse_launch_options; the
// options gathered up to then are dropped.
struct Failure {
    std::string text;
};

int letter_or_fail(const std::string& option, const std::string& text) {
    auto d = dos::drive_of_word(text);
    if (!d) throw Failure{option + ": drive letter must be one of A to Z, not '" + text + "'"};
    return *d;
}

// Splits "X=VALUE".
std::pair<int, std::string> lettered_value(const std::string& option, const std::string& text,
                                           const char* what) {
    // The first '=' splits, so the value may hold more of them: "D=/a=b" gives drive 3 and "/a=b".
    // "D=" fails for want of a value.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq + 1 == text.size()) {
        throw Failure{option + ": expected X=" + what + ", not '" + text + "'"};
    }
    return {letter_or_fail(option, text.substr(0, eq)), text.substr(eq + 1)};
}

// True only when the whole text is one decimal number that fits: "12k" stops at the 'k', and a
// number too large sets ec. A minus sign passes, so the caller checks the range.
bool parse_number(const std::string& s, int64_t* out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

void parse_date(const std::string& text, LaunchOptions* o) {
    const std::optional<dos::Date> date = dos::parse_date_text(text);
    if (!date || date->year < 1980 || date->year > 2099) {
        throw Failure{"--date: expected a date YYYY-MM-DD from 1980 to 2099, not '" + text + "'"};
    }
    // The three are set together: start_machine tests the year alone and then copies all three.
    o->year = date->year;
    o->month = date->month;
    o->day = date->day;
}

std::string absolute_directory(const std::string& option, int drive, const std::string& dir) {
    std::string label = option + " " + static_cast<char>('A' + drive) + ":";
    // realpath allocates its result, hence the free. It also resolves symbolic links, as getcwd
    // does, so that choose_current can compare the two paths as text.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
    struct stat st {};
    if (!real || ::stat(real.get(), &st) != 0) throw Failure{label + " no such directory: " + dir};
    if (!S_ISDIR(st.st_mode)) throw Failure{label + " not a directory: " + dir};
    return real.get();
}

bool takes_value(const std::string& name) {
    return name == "--mount" || name == "--readonly" || name == "--free" || name == "--path" ||
           name == "--date";
}

}  // namespace

ParsedLaunch parse_launch_options(const std::vector<std::string>& args) {
    LaunchOptions o;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            // Ends the options: every later word, even "--help", belongs to the command. With no
            // word after it the command is empty, yet has_command still keeps main from prompting.
            if (arg == "/C" || arg == "/c") {
                o.has_command = true;
                for (size_t j = i + 1; j < args.size(); ++j) {
                    if (j > i + 1) o.command += ' ';
                    o.command += args[j];
                }
                break;
            }
            if (arg == "--help" || arg == "-h") {
                // The walk goes on, so a wrong option after this one is still an error.
                o.help = true;
                continue;
            }
            if (arg == "--version") {
                o.version = true;
                continue;
            }
            std::string name = arg, value;
            size_t eq = arg.find('=');
            // Accepts "--free=C=1000" as well as "--free C=1000": cut at the first '=', the former
            // leaves "C=1000" as the value.
            bool inline_value = arg.rfind("--", 0) == 0 && eq != std::string::npos;
            if (inline_value) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            if (!takes_value(name)) {
                if (arg.rfind("-", 0) == 0) throw Failure{"unknown option: " + arg};
                throw Failure{"unexpected argument: " + arg + " (a command line follows /C)"};
            }
            if (!inline_value) {
                if (i + 1 >= args.size()) throw Failure{name + ": a value is missing"};
                // Steps past the value, so that the loop doesn't read it as an option.
                value = args[++i];
            }
            if (name == "--mount") {
                auto [drive, dir] = lettered_value(name, value, "DIR");
                for (const auto& m : o.mounts) {
                    if (m.first == drive) {
                        throw Failure{name + ": drive " + static_cast<char>('A' + drive) +
                                      ": is mounted twice"};
                    }
                }
                // The order matters: the first mount becomes the current drive when the host
                // directory lies in none of them.
                o.mounts.emplace_back(drive, absolute_directory(name, drive, dir));
            } else if (name == "--readonly") {
                o.readonly.push_back(letter_or_fail(name, value));
            } else if (name == "--free") {
                auto [drive, bytes_text] = lettered_value(name, value, "BYTES");
                int64_t bytes = 0;
                if (!parse_number(bytes_text, &bytes) || bytes < 0) {
                    throw Failure{name + ": free bytes must be a whole number, not '" +
                                  bytes_text + "'"};
                }
                o.free.emplace_back(drive, bytes);
            } else if (name == "--path") {
                o.path = value;
            } else {
                // Only --date is left of the names that takes_value lets through.
                parse_date(value, &o);
            }
        }
    } catch (const Failure& f) {
        return {std::nullopt, f.text};
    }
    return {std::move(o), ""};
}

}  // namespace shell
