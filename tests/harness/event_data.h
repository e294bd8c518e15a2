// Event data files for fixtures: one block per event, CR LF line ends, the
// end marker last.
#pragma once

#include <string>
#include <vector>

namespace harness {

struct DataEvent {
    std::string name, note;
    int month, day, year;
};

std::string event_data_file(const std::vector<DataEvent>& events);

}  // namespace harness
