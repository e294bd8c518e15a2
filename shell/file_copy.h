// The data of a COPY: from source places into a new file that takes the
// target's name only when it is complete (so a failed, broken or killed copy
// never leaves a partial target, nor anything else), or to a device. The
// copy goes in bounded blocks and stops at a pending break between them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "console/dos/place.h"

namespace shell {

enum class CopyResult { kOk, kAccessDenied, kDiskFull, kInvalidDirectory, kReadError, kFailed, kBreak };

// Writes the sources one after the other (a NUL device reads as empty) into
// `target`, a missing entry or a plain file, replacing it. The new file
// takes the first source's permission bits less the umask. On a read error
// *failed is the index of the source that failed.
CopyResult copy_into_place(const std::vector<const dos::Place*>& sources, const dos::Place& target,
                           size_t* failed);

// Reads `source` in full, handing each block to `sink` (nothing when it is
// empty: the NUL device).
CopyResult copy_to_sink(const dos::Place& source, const std::function<void(std::string_view)>& sink);

}  // namespace shell
