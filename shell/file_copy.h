// Copies host files into place in one step: the data go into a hidden file
// in the target's directory, which is renamed over the target only when it
// is complete, so a failed copy never leaves a partial target.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class CopyResult { kOk, kAccessDenied, kDiskFull, kInvalidDirectory, kReadError, kFailed };

// Writes the sources one after the other into `target` (a host path),
// replacing it. The new file takes the first source's permission bits.
CopyResult copy_into_place(const std::vector<std::string>& sources, const std::string& target);

}  // namespace shell
