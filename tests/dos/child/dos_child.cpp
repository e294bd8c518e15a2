// A child for the command tests. Its words (argv[2] split at blanks when
// started as "/C text", else argv[1...]) are an output file (a DOS path),
// then optional "see=PATH" (a file whose first line it reports), "draw=TEXT"
// (a line it writes on the console), "exit=N" (its exit code) and "kill" (it
// ends by SIGTERM). It writes what it sees of its machine into the output
// file.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/machine.h"

extern char** environ;

namespace {

std::vector<std::string> words_of(int argc, char** argv) {
    std::vector<std::string> words;
    if (argc >= 3 && std::strcmp(argv[1], "/C") == 0) {
        std::string word;
        for (const char* p = argv[2];; ++p) {
            if (*p == ' ' || *p == '\0') {
                if (!word.empty()) words.push_back(word);
                word.clear();
                if (*p == '\0') break;
            } else {
                word += *p;
            }
        }
    } else {
        for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    }
    return words;
}

std::string first_line(const std::string& path) {
    dos::Stream* in = dos::open(path.c_str(), "rt");
    if (in == nullptr) return "<none>";
    char line[256] = "";
    if (dos::read_line(line, sizeof line, in) == nullptr) line[0] = '\0';
    dos::close(in);
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = words_of(argc, argv);
    if (words.empty()) return 99;
    std::string see = "<none>";
    int code = 0;
    bool kill = false;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i].rfind("see=", 0) == 0) see = first_line(words[i].substr(4));
        if (words[i].rfind("exit=", 0) == 0) code = std::atoi(words[i].c_str() + 5);
        if (words[i] == "kill") kill = true;
        if (words[i].rfind("draw=", 0) == 0) con::print("%s\r\n", words[i].c_str() + 5);
    }
    dos::Stream* out = dos::open(words[0].c_str(), "wt");
    if (out == nullptr) return 98;

    std::string args;
    for (int i = 1; i < argc; ++i) args += (i > 1 ? "|" : "") + std::string(argv[i]);
    const dos::Machine& m = dos::machine();
    std::string drives;
    for (int i = 0; i < dos::kDrives; ++i)
        if (m.drives[i].mounted)
            drives += std::string(drives.empty() ? "" : " ") + static_cast<char>('A' + i) + "=" + m.drives[i].root +
                      (m.drives[i].readonly ? ",ro" : "");
    int entries = 0;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DOSCON_MACHINE=", 15) == 0) ++entries;
    char host_cwd[PATH_MAX] = "";
    if (getcwd(host_cwd, sizeof host_cwd) == nullptr) std::strcpy(host_cwd, "<none>");
    const dos::Date d = dos::today();

    dos::print(out, "args=%s\n", args.c_str());
    dos::print(out, "drive=%c\n", 'A' + dos::current_drive());
    dos::print(out, "cwd=%s\n", m.drives[dos::current_drive()].cwd.c_str());
    dos::print(out, "host_cwd=%s\n", host_cwd);
    dos::print(out, "drives=%s\n", drives.c_str());
    dos::print(out, "date=%04d-%02d-%02d\n", d.year, d.month, d.day);
    dos::print(out, "machine_entries=%d\n", entries);
    dos::print(out, "see=%s\n", see.c_str());
    if (kill) {
        dos::close(out);
        std::raise(SIGTERM);
    }
    dos::end_program(code);
}
