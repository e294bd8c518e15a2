/*
 * Builds one line of text that tells results from different machines apart, from the online
 * processor count, the first model name in /proc/cpuinfo, uname and the time in UTC.
 */
#include "bench/machine_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

namespace bench {
namespace {

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        // Skips the blanks after the colon; a line with nothing behind it counts as an unknown
        // CPU.
        const auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? "unknown CPU" : line.substr(start);
    }
    return "unknown CPU";
}

}  // namespace

std::string machine_summary() {
    utsname u{};
    ::uname(&u);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", &tm);
    return std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + " processors, " + cpu_model() + ", " +
           u.sysname + " " + u.release + ", " + date;
}

}  // namespace bench
