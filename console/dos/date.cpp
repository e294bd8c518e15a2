// Today's date: the machine's pinned date, else the host's local date read
// through the C library (so a faked clock pins it too).
#include <ctime>

#include "console/dos/dos.h"
#include "console/dos/machine.h"

namespace dos {

Date today() {
    const Machine& m = machine();
    if (m.year && m.month && m.day) return Date{*m.year, *m.month, *m.day};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return Date{1980, 1, 1};
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace dos
