// The checker's run, from start-up to its ending.
#pragma once

namespace checker {

[[noreturn]] void run(int argc, const char* const* argv);

}  // namespace checker
