// The text of an HTML description, as some calendar services write them
// ("<p>Bring <b>cake</b><br>and candles</p>"): tags dropped, the line ends
// that <br>, </p> and their like make, entities decoded, white space as a
// browser shows it.
#pragma once

#include <string>
#include <string_view>

namespace vnt {

// True when the text holds an HTML tag a description would use (<br>, <p>,
// <b>, <a href=...>, </div>, ...), not just a "<" of plain text.
bool looks_like_html(std::string_view text);

// The text as a browser would show it, line ends as "\n"; UTF-8.
std::string html_to_text(std::string_view html);

}  // namespace vnt
