// Where markup stands in an HTML message, read as the chat window's viewer
// reads it: start and end tags (a quoted attribute value may hold ">"),
// comments and declarations, and character references. A "<" that opens
// none of them (before a blank, a digit, or a comment never closed) is text
// the viewer shows, and so is an "&" that starts no reference.
#pragma once

#include <cstddef>
#include <string_view>

class THtmlMarkupReader {
public:
  explicit THtmlMarkupReader(std::string_view Text);

  // The length of the markup that starts at Text[At] ("<" or "&"); 0 when
  // that character is text.
  std::size_t MarkupLength(std::size_t At);

private:
  std::size_t LessThanMarkup(std::size_t At);
  std::size_t CommentEnd(std::size_t At);

  std::string_view FText;
  // Where a comment or a declaration may still be closed: a comment that
  // finds no end from a place finds none from any later place, so a message
  // of unclosed "<!--" (or "<!") is read once, not once per "<".
  std::size_t FNoCommentEndFrom;
  std::size_t FLastClose;  // the last ">", or npos
};
