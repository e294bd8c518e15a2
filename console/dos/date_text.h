// Dates written "YYYY-MM-DD", as the machine encoding and doscmd's --date
// option take them.
#pragma once

#include <optional>
#include <string_view>

#include "console/dos/dos.h"

namespace dos {

// The day that `text` names: four, two and two decimal digits joined by "-",
// a real day of the Gregorian calendar; nothing otherwise. The caller
// decides which years it takes.
std::optional<Date> parse_date_text(std::string_view text);

}  // namespace dos
