// Numbers as the programs' English texts write them: small ones as words
// ("five", "the tenth"), others in digits ("200", "the 201st"), so that a
// text that states a limit can take it from the constant that holds it.
#pragma once

#include <string>

namespace con {

// "zero" to "twelve", else the digits.
std::string number_word(long n);

// "first" to "twelfth", else the digits and "st", "nd", "rd" or "th".
std::string ordinal_word(long n);

}  // namespace con
