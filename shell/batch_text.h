// The text rules of batch files: parameter substitution and labels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The value of an environment variable, or nullopt when it is not set.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Replaces %0 to %9 with params[0..9] (missing ones empty), %% with one %,
// and, with `variables`, %NAME% with the variable's value (empty when it is
// not set; NAME holds no blank). Any other % stays as it stands.
std::string substitute_params(std::string_view line, const std::vector<std::string>& params,
                              const VariableLookup& variables = nullptr);

// The label that a ":label" line defines (without the colon), or nullopt for
// any other line.
std::optional<std::string> label_of_line(std::string_view line);

// The label that GOTO's argument names: its first word, a leading colon
// dropped.
std::string goto_target(std::string_view tail);

}  // namespace shell
