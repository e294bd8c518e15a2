// libical set up for one command: errors are never fatal, and its caches of
// time zones and strings are freed when the command ends.
#pragma once

#include <libical/ical.h>

namespace vnt {

struct LibicalUse {
    LibicalUse() { icalerror_set_errors_are_fatal(0); }
    ~LibicalUse() {
        icaltimezone_free_builtin_timezones();
        icalmemory_free_ring();
    }
    LibicalUse(const LibicalUse&) = delete;
    LibicalUse& operator=(const LibicalUse&) = delete;
};

}  // namespace vnt
