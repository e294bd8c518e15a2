/*
 * Reads the child-subreaper flag into was_ with prctl and sets that value again on destruction.
 */
#include "harness/subreaper_guard.h"

#include <sys/prctl.h>

namespace harness {

SubreaperGuard::SubreaperGuard() { prctl(PR_GET_CHILD_SUBREAPER, &was_, 0L, 0L, 0L); }

SubreaperGuard::~SubreaperGuard() { prctl(PR_SET_CHILD_SUBREAPER, static_cast<long>(was_ != 0), 0L, 0L, 0L); }

}  // namespace harness
