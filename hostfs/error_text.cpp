/*
 * Gives one errno its own wording and leaves others to strerror.
 */
#include "hostfs/error_text.h"

#include <cerrno>
#include <cstring>

namespace hostfs {

std::string error_text(int error) {
    if (error == EFBIG) return "file too large for the limit";
    return std::strerror(error);
}

}  // namespace hostfs
