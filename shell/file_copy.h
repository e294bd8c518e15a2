// The data of a COPY: from source places into a new file that takes the
// target's name only when it is complete (so a failed, broken or killed copy
// never leaves a partial target, nor anything else), or to a device. The
// copy goes in bounded blocks and stops at a pending break between them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "console/dos/place.h"
#include "hostfs/new_file.h"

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

// A file written piece by piece that takes the place of `target` (a missing
// entry or a plain file) only at commit(), with the permission bits `mode`
// (by default those a new file gets); dropped without a trace when it goes
// uncommitted.
class PlaceWriter {
public:
    explicit PlaceWriter(const dos::Place& target, mode_t mode = hostfs::new_file_mode());

    // kOk while the file is there to be written; else why it is not.
    CopyResult result() const { return result_; }
    int fd() const { return file_ ? file_->fd() : -1; }
    CopyResult write(std::string_view data);
    CopyResult commit();

private:
    std::optional<hostfs::NewFile> file_;
    CopyResult result_ = CopyResult::kOk;
};

// The text of a file as the screen shows it: up to the end mark (byte 26),
// each line end once (carriage returns dropped), handed on block by block.
class ScreenText {
public:
    explicit ScreenText(std::function<void(std::string_view)> out) : out_(std::move(out)) {}
    void operator()(std::string_view data);

private:
    std::function<void(std::string_view)> out_;
    bool ended_ = false;
};

}  // namespace shell
