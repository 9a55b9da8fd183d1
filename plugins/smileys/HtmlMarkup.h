// Where markup stands in an HTML message, read as the chat window's viewer
// reads it: start and end tags (a quoted attribute value may hold ">"),
// comments and declarations, and character references. A "<" that opens
// none of them (before a blank, a digit or the message's end) is text the
// viewer shows, and so is an "&" that starts no reference.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the markup that starts at Text[At] ("<" or "&"); 0 when
// that character is text. Markup that is never closed runs to the end of
// the message, as the viewer reads no further.
std::size_t HtmlMarkupLength(std::string_view Text, std::size_t At);
