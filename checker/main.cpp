/*
 * Passes the arguments and help text to answer_info_option, then runs the checker.
 */
#include <string>

#include "checker/run.h"
#include "console/number_words.h"
#include "console/program_info.h"
#include "eventfile/format.h"

namespace {

// The limits come from the constants the command line also uses, so text and behaviour change
// together. The window for files without /DAYS is the exception: it is written out in words and
// needs editing by hand if kWindowFilesOnly changes.
std::string help() {
    using namespace eventfile;
    // Adjacent literals join before any + applies, so every + has a string object on one side.
    return "Usage: duewatch [FILE]... [/DAYS]\n"
    "Lists the occurrences of up to " + con::number_word(kMaxFiles) + " event data files that fall due within\n"
    "the next DAYS days, soonest first, on an 80 x 25 text screen.\n"
    "\n"
    "  /DAYS      0 to " + std::to_string(kWindowMax) + "; " + std::to_string(kWindowNoArguments) +
    " without any argument, the whole coming year with\n"
    "             files but no /DAYS; a number out of range counts as " + std::to_string(kWindowFallback) + ", text\n"
    "             without digits as 0. An argument that begins with \"/\" and\n"
    "             holds no further \"/\" is this option.\n"
    "  FILE       a DOS path: relative to the current directory, or through\n"
    "             drive C:, the host's root directory, as C:/home/anna/events.vnt;\n"
    "             or a Linux path from the root, as /home/anna/events.vnt\n"
    "Without FILE: duewatch.vnt in the current directory, else \\moxil\\duewatch.vnt.\n"
    "In the list PgDn, PgUp, Home and End page, Esc leaves; Ctrl-C ends at once,\n"
    "Ctrl-Z suspends. With standard output no terminal (a pipe, a file, cron),\n"
    "every page of the list is written there as text, and no key is waited for.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The help string is a temporary that lives only until this call returns.
    con::answer_info_option(argc, argv, "duewatch", help().c_str());
    checker::run(argc, argv);
}
