// The user's folders for configuration and state, from XDG_CONFIG_HOME and
// XDG_STATE_HOME: a variable that is unset, empty or not an absolute path is
// ignored, and the folder under the home directory taken instead.
#pragma once

#include <optional>
#include <string>

namespace vnt {

// Our folder in each of them: <config home>/duewatch, <state home>/duewatch.
constexpr const char* kOwnFolder = "duewatch";

// $HOME, else the home directory of the user's account; nothing without one.
std::optional<std::string> home_dir();

// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::string> config_home();

// $XDG_STATE_HOME, else ~/.local/state.
std::optional<std::string> state_home();

// Makes the directory `path` and every missing one above it, each new one
// readable by the user alone (0700). False with the reason.
bool make_dirs(const std::string& path, std::string& why);

}  // namespace vnt
