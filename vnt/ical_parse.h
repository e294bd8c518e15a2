// iCalendar text parsed by libical, in time linear in its length, into the
// calendars it holds; a text cut short is told from one that is no calendar.
#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The VCALENDARs of `text` (it may hold several, one after another); false
// with the reason when it holds none ("not an iCalendar file") or ends
// inside one ("cut short: ..."). The text ends at a zero byte, as libical
// reads it.
bool parse_calendars(std::string_view text, std::vector<Component>& calendars, std::string& why);

}  // namespace vnt
