// Where a command name is looked for: the current directory, then each
// directory of the DOS PATH; in each, NAME.COM, NAME.EXE, NAME.BAT.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos/place.h"

namespace shell {

// The DOS paths to try, in order. A name with a drive or directory is looked
// for there only; a name with an extension only under that name, and only
// when it is .COM, .EXE or .BAT.
std::vector<std::string> program_candidates(std::string_view name, std::string_view dos_path);

struct FoundProgram {
    std::string dos;   // canonical DOS path
    dos::Place place;  // the file as it was found, which is what runs
    bool batch = false;
};

// Answers for one DOS path whether a runnable file stands there.
using ProgramProbe = std::function<std::optional<FoundProgram>(const std::string& dos_path)>;

std::optional<FoundProgram> find_program(std::string_view name, std::string_view dos_path,
                                         const ProgramProbe& probe);

// True when the DOS path names a .BAT file.
bool is_batch_name(std::string_view dos_path);

}  // namespace shell
