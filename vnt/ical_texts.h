// The texts of an event as the event data file holds them: its summary the
// name, the first line of its description (an HTML one as its text), else of
// its location, the note; in code page 437 with typographic characters
// transliterated, made to fit their fields by the writer's rules.
#pragma once

#include <libical/ical.h>

#include <string>

namespace vnt {

struct EventTexts {
    std::string name, note;
    bool cut = false;  // a text was cut to its field's size
};

EventTexts event_texts(icalcomponent* event);

// The first line of a text, blanks and tabs trimmed at both ends.
std::string first_line(const char* text);

}  // namespace vnt
