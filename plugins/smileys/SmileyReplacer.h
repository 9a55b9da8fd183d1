// Replaces the text smileys of a message with image elements, line by line
// of the table in the file's order: each line's smiley takes every place
// where it occurs, left to right, in the text the earlier lines left; where
// two smileys overlap, the earlier line wins. The markup put in is never
// searched again. What the message's kind means is kept: plain text is
// escaped before any markup goes in, HTML is only touched between its tags
// and character references, and RTF (or a kind this processor does not
// know) passes unchanged.
//
// The table's smileys are searched all at once by one automaton, so that a
// message costs time in proportion to its length whatever the table holds
// (thousands of lines, or one line of megabytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/ContractTypes.h"
#include "plugins/smileys/HtmlMarkup.h"
#include "plugins/smileys/SmileyTable.h"

struct TReplacedMessage {
  MessageKind Kind;
  std::string Text;
};

class TSmileyReplacer {
public:
  // A message with more smileys than this keeps the rest as text, so that a
  // flood of smileys cannot make the chat window load thousands of images.
  // The replacements made are the first ones in the table's order.
  static constexpr int MaxReplacementsPerMessage = 100;

  // Each smiley's image is DataFolder + "config\" + its image name.
  TSmileyReplacer(const std::vector<TSmiley>& Table, std::string_view DataFolder);

  TReplacedMessage Replace(std::string_view Text, MessageKind Kind) const;

  std::size_t Count() const { return FMarkup.size(); }

  // A stretch of the message, [Start, End).
  using TSpan = TTextSpan;

private:
  // A node of the automaton: a byte trie of the smiley texts with, for each
  // node, where the search goes on when the next byte leads nowhere (Fail)
  // and the nearest smiley that ends in its text (Output).
  struct TNode {
    int Entry = -1;        // the table line whose smiley ends here, or -1
    int Fail = 0;          // the longest proper suffix that is a node
    int Output = -1;       // the nearest node on the Fail chain with an Entry
    int FirstChild = -1;   // children in a list (most nodes have one)
    int NextSibling = -1;
    unsigned char Byte = 0;
  };

  void Add(std::string_view Smiley, int Entry);
  void Link();
  int Child(int Node, unsigned char Byte) const;
  int Next(int Node, unsigned char Byte) const;
  // Where the smileys go in Text, in the table's order, among the Free spans
  // (sorted, apart): at most MaxReplacementsPerMessage, sorted by place.
  std::vector<std::pair<TSpan, int>> Places(std::string_view Text, std::vector<TSpan> Free) const;

  std::vector<TNode> FNodes;
  std::array<int, 256> FRoot{};  // the root's children: almost every byte starts there
  std::vector<std::string> FMarkup;
  std::vector<std::size_t> FLength;  // each entry's smiley length
};
