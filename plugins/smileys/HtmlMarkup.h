// Where the text stands in an HTML message, read as the chat window's viewer
// reads it: between start and end tags (a quoted attribute value may hold
// ">"), comments and declarations, and character references. A "<" that
// opens no tag (before a blank, a digit, "?" or the message's end) is text
// the viewer shows, and so is the "<" of a comment or declaration left open,
// with what follows it; an "&" that starts no reference is text too. The
// content of a TEXTAREA (shown as it is), of a SCRIPT and a STYLE (code) and
// of a TITLE (the document's title) is no text where markup could go.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A stretch of a message, [Start, End).
struct TTextSpan {
  std::size_t Start;
  std::size_t End;
};

// The stretches of Text that the viewer shows as text, in order and apart.
// One pass: the time it takes grows with Text's length only, whatever is
// left open in it.
std::vector<TTextSpan> HtmlTextSpans(std::string_view Text);
