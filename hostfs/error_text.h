// What a failed file operation says to the user.
#pragma once

#include <string>

namespace hostfs {

// The system's text for an errno value, except where a plainer one helps:
// EFBIG is a write past the file-size limit (ulimit -f).
std::string error_text(int error);

}  // namespace hostfs
