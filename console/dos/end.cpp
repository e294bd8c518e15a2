// The end of a program: every stream flushed and closed, the terminal given
// back, then the exit code.
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"

namespace dos {

void end_program(int code) {
    detail::close_all_streams();
    con::shutdown();
    std::fflush(stdout);
    std::exit(code);
}

}  // namespace dos
