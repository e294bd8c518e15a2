// Texts that name the program and its maker.
#pragma once

namespace checker {

// Handed to several messages through their %s.
inline constexpr const char* kProgramName = "DUEWATCH";

}  // namespace checker
