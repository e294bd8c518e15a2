#include "harness/event_data.h"

namespace harness {

std::string event_data_file(const std::vector<DataEvent>& events) {
    std::string s = "WATCHDUE data file\r\n";
    for (const DataEvent& e : events)
        s += e.name + "\r\n" + e.note + "\r\n" + std::to_string(e.month) + "\r\n" +
             std::to_string(e.day) + "\r\n" + std::to_string(e.year) + "\r\n-\r\n";
    return s + "**END**\r\n";
}

}  // namespace harness
