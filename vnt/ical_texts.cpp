/*
 * Picks an event's name and note from its properties and turns them into code page 437 text sized
 * for the data file. The note passes through first_line before file_text, the name goes to
 * file_text whole, and one flag gathers whether either was cut.
 */
#include "vnt/ical_texts.h"

#include <string_view>

#include "eventfile/writer.h"
#include "vnt/html_text.h"
#include "vnt/text.h"

namespace vnt {
namespace {

std::string file_text(eventfile::Field field, const std::string& text, bool& any_cut) {
    bool cut = false;
    std::string out = eventfile::mended(field, utf8_to_cp437(text, Conversion::kLossy).text, &cut);
    any_cut = any_cut || cut;
    return out;
}

}  // namespace

std::string first_line(const char* text) {
    if (!text) return "";
    std::string_view s = text;
    s = s.substr(0, s.find_first_of("\r\n"));
    const std::size_t from = s.find_first_not_of(" \t");
    if (from == std::string_view::npos) return "";
    s = s.substr(from);
    // A character other than a blank or tab is known to exist here, so the search from the end
    // finds one too: " A b \r\nC" gives "A b".
    return std::string(s.substr(0, s.find_last_not_of(" \t") + 1));
}

EventTexts event_texts(icalcomponent* event) {
    EventTexts t;
    const char* summary = icalcomponent_get_summary(event);
    const char* description = icalcomponent_get_description(event);
    std::string note = description && looks_like_html(description) ? first_line(html_to_text(description).c_str())
                                                                   : first_line(description);
    // Only the first line counts: a plain description that starts with a line feed gives way to
    // the location.
    if (note.empty()) note = first_line(icalcomponent_get_location(event));
    // libical holds no SUMMARY property for an empty one: no summary at all.
    t.name = file_text(eventfile::Field::kName, summary ? summary : "(no title)", t.cut);
    t.note = file_text(eventfile::Field::kNote, note, t.cut);
    return t;
}

}  // namespace vnt
