// The DOS environment: the variables of this process's environment, which
// every program started inherits, as SET shows and changes them and as
// %NAME% reads them in batch files. Two things differ from the host's view:
// PATH is the machine's DOS PATH (the host's PATH stays for host programs,
// unseen), and the console's own DOSCON_ variables are not part of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// "NAME=value" for each variable, in the environment's order; PATH where a
// DOS PATH is set.
std::vector<std::string> environment_lines();

// The value of a variable; the name is matched in any case, its upper-case
// spelling first.
std::optional<std::string> environment_value(std::string_view name);

enum class SetResult { kDone, kSyntaxError, kNoSpace };

// Sets NAME (upper-cased, the blanks around it dropped) to `value` as typed,
// or clears it when `value` is empty. Refused: an empty name, one of the
// console's own, and growth beyond kMaxEnvironmentGrowth bytes over what the
// environment held when doscmd started.
SetResult set_environment(std::string_view name, std::string_view value);

constexpr size_t kMaxEnvironmentGrowth = 32768;

}  // namespace shell
