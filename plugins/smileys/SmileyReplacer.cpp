#include "plugins/smileys/SmileyReplacer.h"

#include <algorithm>

#include "api/HtmlText.h"
#include "plugins/smileys/HtmlMarkup.h"

namespace {

constexpr std::size_t NoPlace = std::string_view::npos;

}  // namespace

TSmileyReplacer::TSmileyReplacer(const std::vector<TSmiley>& Table, std::string_view DataFolder)
{
  FRoot.fill(-1);
  // At most one node per byte of the smileys: room made once, so that a
  // table of megabytes is not copied again and again as the trie grows.
  std::size_t bytes = 1;
  for (const TSmiley& smiley : Table)
    bytes += smiley.Text.size();
  FNodes.reserve(bytes);
  FNodes.emplace_back();  // node 0 stands for the root; its children live in FRoot
  FMarkup.reserve(Table.size());
  FLength.reserve(Table.size());
  for (const TSmiley& smiley : Table) {
    std::string source = std::string(DataFolder) + "config/" + smiley.Image;
    // The folder and the name come from outside files: escaped, a quote in
    // them cannot end the attribute.
    std::string markup = "<IMG src=\"";
    AppendHtmlEscaped(markup, source);
    markup += "\">";
    FMarkup.push_back(std::move(markup));
    FLength.push_back(smiley.Text.size());
    Add(smiley.Text, int(FMarkup.size()) - 1);
  }
  Link();
}

int TSmileyReplacer::Child(int Node, unsigned char Byte) const
{
  if (Node == 0)
    return FRoot[Byte];
  for (int child = FNodes[std::size_t(Node)].FirstChild; child >= 0; child = FNodes[std::size_t(child)].NextSibling)
    if (FNodes[std::size_t(child)].Byte == Byte)
      return child;
  return -1;
}

void TSmileyReplacer::Add(std::string_view Smiley, int Entry)
{
  if (Smiley.empty())
    return;
  int node = 0;
  for (char c : Smiley) {
    auto byte = static_cast<unsigned char>(c);
    int next = Child(node, byte);
    if (next < 0) {
      next = int(FNodes.size());
      FNodes.emplace_back();
      FNodes.back().Byte = byte;
      if (node == 0) {
        FRoot[byte] = next;
      } else {
        FNodes.back().NextSibling = FNodes[std::size_t(node)].FirstChild;
        FNodes[std::size_t(node)].FirstChild = next;
      }
    }
    node = next;
  }
  // The same smiley on a later line adds nothing: the earlier line took
  // every place it could have.
  if (FNodes[std::size_t(node)].Entry < 0)
    FNodes[std::size_t(node)].Entry = Entry;
}

void TSmileyReplacer::Link()
{
  // Breadth first: a node's Fail is shallower than the node, so it is
  // linked before the node's children need it.
  std::vector<int> queue;
  queue.reserve(FNodes.size());
  for (int child : FRoot)
    if (child >= 0)
      queue.push_back(child);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int node = queue[head];
    for (int child = FNodes[std::size_t(node)].FirstChild; child >= 0;
         child = FNodes[std::size_t(child)].NextSibling) {
      const int fail = Next(FNodes[std::size_t(node)].Fail, FNodes[std::size_t(child)].Byte);
      TNode& linked = FNodes[std::size_t(child)];
      linked.Fail = fail;
      linked.Output = FNodes[std::size_t(fail)].Entry >= 0 ? fail : FNodes[std::size_t(fail)].Output;
      queue.push_back(child);
    }
  }
}

int TSmileyReplacer::Next(int Node, unsigned char Byte) const
{
  for (;;) {
    const int child = Child(Node, Byte);
    if (child >= 0)
      return child;
    if (Node == 0)
      return 0;
    Node = FNodes[std::size_t(Node)].Fail;
  }
}

std::vector<std::pair<TSmileyReplacer::TSpan, int>> TSmileyReplacer::Places(std::string_view Text,
                                                                           std::vector<TSpan> Free) const
{
  // The table's lines in order, each taking its places left to right in the
  // text still free, is the same as: again and again, the earliest line that
  // still occurs takes its leftmost free place. So each line's leftmost free
  // place is kept, and after a place is taken only the lines whose kept
  // place it covers look again, from just after their old place (nothing
  // free lies before it). One search finds every line that looks.
  const std::size_t entries = FMarkup.size();
  std::vector<std::size_t> first(entries, NoPlace);
  std::vector<char> looking(entries, 1);
  std::vector<unsigned> seen(entries, 0);
  unsigned search = 0;

  // Sets `first` of the looking lines that occur in the free text from From;
  // stops once Looking lines were found. On a node's output chain, a line
  // seen in this search means the rest of the chain was seen with it, so
  // each search costs the text's length, whatever the table holds.
  auto find = [&](std::size_t From, std::size_t Looking) {
    ++search;
    for (const TSpan& span : Free) {
      if (span.End <= From)
        continue;
      int state = 0;
      for (std::size_t i = std::max(span.Start, From); i < span.End; ++i) {
        state = Next(state, static_cast<unsigned char>(Text[i]));
        int node = FNodes[std::size_t(state)].Entry >= 0 ? state : FNodes[std::size_t(state)].Output;
        for (; node >= 0; node = FNodes[std::size_t(node)].Output) {
          const auto entry = std::size_t(FNodes[std::size_t(node)].Entry);
          if (seen[entry] == search)
            break;
          seen[entry] = search;
          if (looking[entry]) {
            looking[entry] = 0;
            first[entry] = i + 1 - FLength[entry];
            if (--Looking == 0)
              return;
          }
        }
      }
    }
  };

  std::vector<std::pair<TSpan, int>> places;
  find(0, entries);
  std::size_t line = 0;  // the lines before it have no place left
  while (places.size() < std::size_t(MaxReplacementsPerMessage)) {
    std::fill(looking.begin(), looking.end(), 0);
    while (line < entries && first[line] == NoPlace)
      ++line;
    if (line == entries)
      break;
    const TSpan taken{first[line], first[line] + FLength[line]};
    places.emplace_back(taken, int(line));
    // The free span that held the place leaves what lies on either side.
    auto span = std::upper_bound(Free.begin(), Free.end(), taken.Start,
                                 [](std::size_t at, const TSpan& s) { return at < s.Start; }) -
                1;
    const TSpan before{span->Start, taken.Start}, after{taken.End, span->End};
    span = Free.erase(span);
    if (after.End > after.Start)
      span = Free.insert(span, after);
    if (before.End > before.Start)
      Free.insert(span, before);

    std::size_t from = NoPlace, count = 0;
    for (std::size_t entry = line; entry < entries; ++entry)
      if (first[entry] != NoPlace && first[entry] < taken.End && first[entry] + FLength[entry] > taken.Start) {
        from = std::min(from, first[entry] + 1);
        first[entry] = NoPlace;
        looking[entry] = 1;
        ++count;
      }
    if (count > 0)
      find(from, count);
  }
  std::sort(places.begin(), places.end(),
            [](const auto& a, const auto& b) { return a.first.Start < b.first.Start; });
  return places;
}

namespace {

// Plain text as HTML: escaped, with CR as a line break as the chat window
// shows a plain message.
void CopyPlainText(std::string& Out, std::string_view Text)
{
  std::size_t start = 0;
  for (std::size_t cr; (cr = Text.find('\r', start)) != std::string_view::npos; start = cr + 1) {
    AppendHtmlEscaped(Out, Text.substr(start, cr - start));
    Out += "<BR>";
  }
  AppendHtmlEscaped(Out, Text.substr(start));
}

void CopyHtml(std::string& Out, std::string_view Text) { Out.append(Text); }

}  // namespace

TReplacedMessage TSmileyReplacer::Replace(std::string_view Text, MessageKind Kind) const
{
  if (Kind != mkText && Kind != mkHtml)
    // RTF is shown by the chat window after its own conversion, and a kind
    // not known here is not ours to change.
    return {Kind, std::string(Text)};
  std::vector<TSpan> free = Kind == mkText ? std::vector<TSpan>{{0, Text.size()}} : HtmlTextSpans(Text);
  if (Text.empty())
    free.clear();
  const auto copy = Kind == mkText ? CopyPlainText : CopyHtml;
  std::string out;
  out.reserve(Text.size() + Text.size() / 2);
  std::size_t done = 0;
  for (const auto& [place, entry] : Places(Text, std::move(free))) {
    copy(out, Text.substr(done, place.Start - done));
    out += FMarkup[std::size_t(entry)];
    done = place.End;
  }
  copy(out, Text.substr(done));
  return {mkHtml, std::move(out)};
}
