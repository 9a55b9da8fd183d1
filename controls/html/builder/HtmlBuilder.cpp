#include "controls/html/builder/HtmlBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/html/builder/CellManager.h"
#include "controls/html/builder/LinkedStyleSheet.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/HorzLine.h"
#include "controls/html/document/MapItem.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/parser/DocumentSink.h"
#include "controls/html/parser/HtmlParser.h"
#include "controls/html/parser/HtmlReader.h"
#include "controls/html/parser/CharsetTable.h"
#include "controls/html/parser/IDNameList.h"
#include "controls/html/parser/MarkupTables.h"
#include "controls/html/styles/ColorNames.h"
#include "controls/html/styles/PropStack.h"
#include "controls/html/tables/TableBlock.h"
#include "controls/html/tables/TableLayout.h"
#include "controls/html/text/CodePageText.h"
#include "controls/html/text/TokenObj.h"
#include "platform/base/Exception.h"
#include "platform/base/StringRoutines.h"

namespace {

bool IsInlineFont(Symb Sy)
{
  switch (Sy) {
  case BSy: case ISy: case EmSy: case StrongSy: case USy: case CiteSy: case VarSy: case SSy: case StrikeSy:
  case TTSy: case CodeSy: case KbdSy: case SampSy: case SpanSy: case LabelSy: case SubSy: case SupSy:
  case BigSy: case SmallSy:
    return true;
  default:
    return false;
  }
}

// The start and end symbols of the inline and object elements.
bool IsInlineContent(Symb Sy)
{
  switch (Sy) {
  case BSy: case BEndSy: case ISy: case IEndSy: case EmSy: case EmEndSy: case StrongSy: case StrongEndSy:
  case USy: case UEndSy: case CiteSy: case CiteEndSy: case VarSy: case VarEndSy: case SSy: case SEndSy:
  case StrikeSy: case StrikeEndSy: case TTSy: case TTEndSy: case CodeSy: case CodeEndSy: case KbdSy:
  case KbdEndSy: case SampSy: case SampEndSy: case SpanSy: case SpanEndSy: case LabelSy: case LabelEndSy:
  case SubSy: case SubEndSy: case SupSy: case SupEndSy: case BigSy: case BigEndSy: case SmallSy:
  case SmallEndSy: case FontSy: case FontEndSy: case BaseFontSy: case BRSy: case ImageSy: case PanelSy:
  case ASy: case AEndSy: case InputSy: case SelectSy: case SelectEndSy: case OptionSy: case OptionEndSy:
  case TextAreaSy: case TextAreaEndSy: case MapSy: case MapEndSy: case AreaSy: case PageSy: case NoBrSy:
  case NoBrEndSy: case WbrSy:
    return true;
  default:
    return false;
  }
}

// What a paragraph reads: the inline and object elements, and the headings,
// rules, preformatted text, tables and scripts that stand among them; any
// other tag ends an open paragraph.
bool IsParagraphContent(Symb Sy)
{
  switch (Sy) {
  case HSy: case HEndSy: case HRSy: case PreSy: case PreEndSy: case TableSy: case TableEndSy: case ScriptSy:
  case ScriptEndSy:
    return true;
  default:
    return IsInlineContent(Sy);
  }
}

// A heading reads inline content, paragraphs and divisions; anything else
// ends it.
bool IsHeadingContent(Symb Sy)
{
  return IsInlineContent(Sy) || Sy == PSy || Sy == PEndSy || Sy == DivSy || Sy == DivEndSy;
}

// What preformatted text reads besides its text; any other tag is passed
// over there (TT, CODE, KBD and SAMP too: the text is fixed-pitch already).
bool IsPreformattedContent(Symb Sy)
{
  switch (Sy) {
  case TTSy: case TTEndSy: case CodeSy: case CodeEndSy: case KbdSy: case KbdEndSy: case SampSy: case SampEndSy:
  case NoBrSy: case NoBrEndSy: case WbrSy:
    return false;
  case PSy: case PEndSy: case FormSy: case FormEndSy:
    return true;
  default:
    return IsInlineContent(Sy);
  }
}

// The symbols that end preformatted text: its own end, and the cell, row and
// table it stands in (a PRE left open in a cell does not take the rest of
// its table).
bool EndsPreformatted(Symb Sy)
{
  switch (Sy) {
  case PreEndSy: case TDSy: case TDEndSy: case THSy: case THEndSy: case TRSy: case TREndSy: case CaptionSy:
  case CaptionEndSy: case TableEndSy:
    return true;
  default:
    return false;
  }
}

bool IsItem(Symb Sy) { return Sy == LISy || Sy == DDSy || Sy == DTSy; }

// One open block-level element.
// Blocks nest at most this deep; deeper block elements add no box.
constexpr std::size_t MaxBlockDepth = 100;

struct TFrame {
  Symb Sy;
  TCellBasic* Cell;  // where its content goes (null while a paragraph waits)
  TBlock* Block;     // null for CENTER and the body
  // The name of the element's entry on the property stack, which leaves the
  // stack when the frame ends; empty when the frame has none of its own.
  std::string Tag;
  int ListNumber = 1;
  char TypeChar = '1';
  bool Plain = false;
  bool IsList = false;
  bool OutsideList = false;  // an item with no list around it
  // A paragraph whose block is made when its content comes: P start and end
  // tags in a row are one paragraph, with the last start tag's attributes.
  bool Waiting = false;
  TProperties* WaitingProps = nullptr;
};

// Elements whose frames a closing tag from outside may not end: an end tag
// inside a cell closes only what opened inside that cell.
bool IsTableFrame(Symb Sy)
{
  return Sy == TableSy || Sy == TDSy || Sy == THSy || Sy == CaptionSy;
}

// An end tag or an item looks for the element it ends among this many open
// frames at most. Deeper nesting only comes from elements left open (a
// conversation of messages that each leave a DIV open): searched through
// every frame, each tag would cost as much as all the tags before it.
constexpr std::size_t MaxFramesSearched = 1000;

// Tables nest at most this deep; a deeper TABLE tag is passed over and its
// cells' content flows into the enclosing cell.
constexpr std::size_t MaxTableDepth = 10;

// One open table.
struct TTableFrame {
  ThtmlTable* Table;
  TTableBlock* Block;
  TTableAndCaptionBlock* Pair = nullptr;
  TCellBasic* Enclosing;
  std::size_t FrameIndex;  // its entry in the frames
  std::unique_ptr<TCellList> Row;
  std::unique_ptr<TCellObj> Cell;
  int SavedListLevel;
  bool SavedNoBreak;
  bool CellsSeen = false;
  TColObj GroupSpec;
  bool InGroup = false;
  // Which columns of each row are taken, for the COL specifications of the
  // cells; made with the first column specification.
  std::unique_ptr<TCellManager> Columns;
  int RowIndex = -1;
};

class THtmlBuilder : public TDocumentSink {
public:
  THtmlBuilder(TSectionList& ADoc, THtmlParser& AParser) : Doc(ADoc), Parser(AParser) {}

  void Start()
  {
    // FONT SIZE 1 to 7 follow the document's default size.
    const TProperties* Default = Doc.DefaultProperties();
    const TPropValue* Size = Default ? &Default->Props[piFontSize] : nullptr;
    Parser.Reader.SetFontSizeTables(Size && Size->IsNumber() && Size->AsDouble() > 0 ? Size->AsDouble() : 12);
    NewBody(nullptr);
  }
  // Nothing is left for Finish to end: more text read on finds the builder
  // as the whole text would have left it here.
  bool AtRest() const
  {
    return !Current && Tables.empty() && !Select && !TextArea && !Frames.back().Waiting;
  }
  void Finish()
  {
    EndSelect();
    EndTextArea();
    while (!Tables.empty())
      EndTable();
    if (Frames.back().Waiting)
      MakeWaitingBlock();
    CloseSection();
  }

  // --- TDocumentSink
  TStyleList* StyleList() override { return &Doc.Styles; }
  const TProperties* DefaultProperties() override { return Doc.DefaultProperties(); }
  void AddIdName(const std::string& Name, int Position) override { Doc.IdNames.AddChPosObject(Name, Position); }
  void StartInlineBox(TProperties* Props, int Position) override { Doc.InlineRecord(*Props, Position, true); }
  void EndInlineBox(TProperties* Props, int Position) override { Doc.InlineRecord(*Props, Position, false); }
  void SetManyLinks(bool Value) override { Doc.ManyLinks = Value; }
  // Parsing is the first ProgressBase percent of a load.
  int ParseShare() override { return Doc.ProgressBase; }
  void Progress(int Percent) override { Doc.Progress(Percent); }
  void Title(const std::u16string& T) override { Doc.Title = T; }
  void Base(const std::string& Href, const std::string& Target) override
  {
    Doc.BaseUrl = Href;
    Doc.BaseTarget = Target;
  }
  // The parser has applied a META character set already; the viewer hears of it.
  void Meta(const std::string& HttpEquiv, const std::string& Name, const std::string& Content) override
  {
    if (Doc.OnMeta)
      Doc.OnMeta(HttpEquiv, Name, Content);
  }
  void Link(const std::string& Rel, const std::string& Rev, const std::string& Href) override
  {
    LoadLinkedStyleSheet(Doc, Rel, Href);
    if (Doc.OnLink)
      Doc.OnLink(Rel, Rev, Href);
  }
  bool HasScriptEvent() override { return bool(Doc.OnScript); }
  void Script(const std::string& Name, const std::string& Language, const std::string& Text) override
  {
    Doc.OnScript(Name, Language, Text);
  }
  void LineEnd(int) override
  {
    if (TextArea)
      TextArea->AddLineEnd();
  }

  void ImpliedEnds(Symb Sy, TAttributeList& A) override;
  void OpenElement(Symb Sy, TAttributeList& A, TProperties* Props, int Position) override;
  // A list item keeps its set until the item ends; BASEFONT's stays in force.
  bool KeepsEntry(Symb Sy) override { return IsItem(Sy) || Sy == BaseFontSy; }
  bool CloseElement(Symb EndSy, int Position) override;
  // An unknown tag or a SCRIPT counts among the symbols that end a MAP left open.
  void OtherTag(Symb Sy) override
  {
    if (Map)
      PassedOverInMap(Sy);
  }
  void Text(const TokenObj& Token) override;

private:
  TPropStack& Stack() { return Parser.Reader.PropStack; }
  TProperties& Top() { return *Stack().Last(); }
  TCellBasic* Cell()
  {
    if (Frames.back().Waiting)
      MakeWaitingBlock();
    return Frames.back().Cell;
  }
  // A new text section (first in its paragraph or not), preformatted inside PRE.
  TSection* NewSection(bool First, TAttributeList* Attributes)
  {
    auto* S = new TSection(&Doc, First, LinkOpen ? &Target : nullptr, Top(), Attributes);
    S->Preformatted = InPre;
    return S;
  }
  TSection* Section(TAttributeList* Attributes = nullptr)
  {
    if (!Current) {
      Current = NewSection(FirstInPara, Attributes);
      FirstInPara = false;
      FontDirty = false;
    }
    if (FontDirty) {
      Current->ChangeFont(Top());
      FontDirty = false;
    }
    return Current;
  }
  void CloseSection()
  {
    if (Current) {
      Cell()->Add(Current);
      Current = nullptr;
    }
  }
  void NewBody(TProperties* Props);
  void OpenBlock(Symb Sy, TAttributeList& A, TProperties& Props, TBlock* Block, bool IsList = false);
  // --- where elements end
  void MakeWaitingBlock();
  void EndFrame();
  void CloseBlocksTo(Symb StartSy);
  void EndParagraphsBefore(Symb Sy);
  void EndItem();
  void EndPreformatted();
  // Pops the entries above the nearest entry named Tag (and that one too
  // when Inclusive); nothing when the stack holds no such entry.
  void PopBackTo(const std::string& Tag, bool Inclusive);
  // Pops the top entry when it is the one just pushed for an element read past.
  void DropEntry(TProperties* Props);
  void ApplyMarginRule(TCellBasic& Content, TBlock* Container);
  // ALIGN's text-align; false when the tag gives none that reads as one.
  bool ApplyAlign(TAttributeList& A, TProperties& Props);
  void ApplyFont(Symb Sy, TAttributeList& A, TProperties& Props);
  // The first frame above the innermost table and its cell: an end tag or
  // an item inside a cell ends only what opened in that cell.
  std::size_t TableBoundary() const;
  // The lowest frame an end tag or an item looks at for the element it ends.
  std::size_t SearchFloor() const;
  bool OpenTableElement(Symb Sy, TAttributeList& A, TProperties& P);
  bool CloseTableElement(Symb EndSy);
  void StartTable(TAttributeList& A, TProperties& P);
  void StartCell(Symb Sy, TAttributeList& A, TProperties& P);
  void FinishCell();
  void FinishRow();
  void EndTable();
  // --- forms (builder/FormBuilding in spirit: kept here, next to the dispatch)
  ThtmlForm* CurrentForm();
  TFormControlObj* AddControl(std::unique_ptr<TFormControlObj> Control, TProperties& P, int Position);
  void OpenInput(TAttributeList& A, TProperties& P, int Position);
  void FlushOption();
  void EndSelect();
  void EndTextArea();
  bool EndsSelect(Symb Sy) const;
  bool PassedOverInMap(Symb Sy);

  TSectionList& Doc;
  THtmlParser& Parser;
  std::vector<TFrame> Frames;
  TSection* Current = nullptr;
  TBodyBlock* Body = nullptr;
  TUrlTarget Target;
  std::unique_ptr<TMapItem> Map;
  bool LinkOpen = false;
  bool FirstInPara = true;
  // The last symbol opened a heading: a CENTER right after it centres the
  // heading instead of opening a frame of its own.
  bool HeadingJustOpened = false;
  bool CenterIntoHeading = false;
  // A BR or P inside PRE: the line end right after it is part of the tag.
  bool SkipLineEnd = false;
  // A list (or BLOCKQUOTE, ADDRESS) opened by the last symbol: the end tag of
  // a list or BLOCKQUOTE right after it ends it at once.
  bool ListJustOpened = false;
  bool FontDirty = false;
  bool NoBreak = false;
  bool InPre = false;
  int ListLevel = 0;
  int BaseFontSize = 3;
  std::vector<TTableFrame> Tables;
  int SkippedTables = 0;
  // Forms: the form new controls join, the SELECT being read with its
  // pending option, the TEXTAREA being read; symbols seen inside a MAP.
  ThtmlForm* Form = nullptr;
  TSelectFormControlObj* Select = nullptr;
  bool OptionOpen = false;
  std::u16string OptionText;
  std::unique_ptr<std::string> OptionValue;
  bool OptionSelected = false;
  std::vector<std::pair<std::string, std::string>> OptionAttributes;
  bool SelectSavedNoBreak = false;
  TTextAreaFormControlObj* TextArea = nullptr;
  int MapOthers = 0;
  // The start tag ImpliedEnds was last told of is passed over inside a MAP
  // (its OpenElement, which follows, passes it over too).
  bool MapPassing = false;
};

void THtmlBuilder::NewBody(TProperties* Props)
{
  TProperties Default(Doc.Fonts);
  if (!Props && Doc.DefaultProperties())
    Default.CopyDefault(*Doc.DefaultProperties());
  TProperties& P = Props ? *Props : Default;
  if (Body)
    erase_if(Doc.Sections, [&](auto& S) { return S.get() == Body; });
  Body = new TBodyBlock(&Doc, nullptr, P, nullptr, "body");
  Doc.Sections.push_back(std::unique_ptr<TSectionBase>(Body));
  Frames.clear();
  Frames.push_back({BodySy, Body->MyCell.get(), Body, {}});
  FirstInPara = true;
}

bool THtmlBuilder::ApplyAlign(TAttributeList& A, TProperties& Props)
{
  const TAttribute* Align = A.Find(AlignSy);
  if (!Align)
    return false;
  const std::string S = LowerCase(Align->Name);
  if (S == "left" || S == "center" || S == "right" || S == "justify")
    Props.AssignFromAttribute(piTextAlign, TPropValue(S));
  else if (S == "middle")
    Props.AssignFromAttribute(piTextAlign, TPropValue(std::string("center")));
  else
    return false;
  return true;
}

void THtmlBuilder::ApplyFont(Symb Sy, TAttributeList& A, TProperties& Props)
{
  if (const TAttribute* Size = A.Find(SizeSy)) {
    const std::string S = Trim(Size->Name);
    int N = Size->Value;
    if (S.size() > 1 && (S[0] == '+' || S[0] == '-'))
      N = BaseFontSize + (S[0] == '-' ? -std::abs(N) : std::abs(N));
    N = std::clamp(N, 1, 7);
    if (Sy == BaseFontSy)
      BaseFontSize = N;
    const double Points = InPre ? Parser.Reader.PreFontConv[N - 1] : Parser.Reader.FontConv[N - 1];
    Props.AssignFromAttribute(piFontSize, TPropValue(Points));
  }
  if (const TAttribute* Color = A.Find(ColorSy)) {
    TColor C;
    if (ColorFromString(Color->Name, false, C))
      Props.AssignFromAttribute(piColor, TPropValue(int(C | 0x02000000)));
  }
  if (const TAttribute* Face = A.Find(FaceSy); Face && Sy == FontSy) {
    std::string Name;
    if (ReadFontName(Doc.Fonts, Face->Name, Name))
      Props.AssignFromAttribute(piFontFamily, TPropValue(Name));
  }
  // The text inside is read in the character set named. EUC-JP text is
  // Shift-JIS once the document was converted; otherwise it stays as it is.
  if (const TAttribute* Set = A.Find(CharSetSy)) {
    int CharSet = 0;
    if (TranslateCharset(Set->Name, CharSet)) {
      if (CharSet != EucJpMark)
        Props.AssignCharSet(CharSet);
      else if (Parser.Reader.Converted)
        Props.AssignCharSet(128);
    }
  }
}

void THtmlBuilder::OpenBlock(Symb Sy, TAttributeList& A, TProperties& Props, TBlock* Block, bool IsList)
{
  (void)A;
  if (Frames.size() >= MaxBlockDepth) {
    // Blocks left open message after message would nest without end and make
    // layout and measuring quadratic and deeply recursive: past the cap an
    // element's content stays in the current block; its frame still pairs
    // with its end tag.
    delete Block;
    TFrame F{Sy, Cell(), nullptr, Props.PropTag};
    F.IsList = IsList;
    Frames.push_back(F);
    FirstInPara = true;
    return;
  }
  Cell()->Add(Block);
  TFrame F{Sy, Block->MyCell.get(), Block, Props.PropTag};
  F.IsList = IsList;
  Frames.push_back(F);
  FirstInPara = true;
}

// --- where elements end

// The paragraph that waited for its content gets its block, from its entry
// (still the top of the stack: nothing opened inside it yet).
void THtmlBuilder::MakeWaitingBlock()
{
  TFrame F = Frames.back();
  Frames.pop_back();
  OpenBlock(PSy, Parser.Reader.Attributes, *F.WaitingProps, new TBlock(&Doc, Cell(), *F.WaitingProps, nullptr, "p"));
}

// The block of a container or list takes the bottom margin its content's
// last block may drop; a cell or list item (Container null) only drops it.
// The last block is looked for inside list items, past blocks taken out of
// the flow.
void THtmlBuilder::ApplyMarginRule(TCellBasic& Content, TBlock* Container)
{
  TCellBasic* Cell = &Content;
  TBlock* Last = nullptr;
  for (int Depth = 0; Cell && Depth < int(MaxBlockDepth); ++Depth) {
    Last = nullptr;
    for (auto It = Cell->Sections.rbegin(); It != Cell->Sections.rend(); ++It) {
      TBlock* B = AsBlock(It->get());
      if (!B || (!B->Floating && B->Positioning != posAbsolute)) {
        Last = B;
        break;
      }
    }
    auto* Item = dynamic_cast<TBlockLI*>(Last);
    Cell = Item ? Item->MyCell.get() : nullptr;
  }
  if (!Last || dynamic_cast<TBlockLI*>(Last) || !Last->BottomAuto)
    return;
  Last->MargArray[piMarginBottom] = 0;
  if (Container) {
    Container->MargArray[piMarginBottom] = 14;
    Container->BottomAuto = true;
  }
}

// Ends the innermost frame: its block takes no more content and its entry
// leaves the property stack.
void THtmlBuilder::EndFrame()
{
  if (Frames.back().Waiting)
    MakeWaitingBlock();
  CloseSection();
  TFrame F = Frames.back();
  Frames.pop_back();
  FirstInPara = true;
  if (F.IsList)
    --ListLevel;
  switch (F.Sy) {
  case DivSy: case BlockQuoteSy: case AddressSy: case FormSy: case ULSy: case OLSy: case DirSy: case MenuSy:
  case DLSy:
    if (F.Block)
      ApplyMarginRule(*F.Block->MyCell, F.Block);
    // A list nested in an item leaves no droppable margin under the item.
    if (F.IsList && F.Block && IsItem(Frames.back().Sy) && Frames.back().Block)
      ApplyMarginRule(*Frames.back().Block->MyCell, nullptr);
    break;
  default:
    break;
  }
  if (F.Sy == PreSy) {
    // What opened inside the preformatted text ends with it.
    PopBackTo("pre", true);
    InPre = false;
    Parser.Reader.KeepWhiteSpace = false;
  } else if (!F.Tag.empty()) {
    Stack().PopAName(F.Tag);
  }
}

void THtmlBuilder::CloseBlocksTo(Symb StartSy)
{
  const auto Stop = Frames.rend() - std::ptrdiff_t(SearchFloor());
  auto It = std::find_if(Frames.rbegin(), Stop, [&](const TFrame& F) { return F.Sy == StartSy; });
  if (It == Stop || Frames.size() <= 1)
    return;
  const std::size_t Keep = std::max<std::size_t>(std::size_t(Frames.rend() - It) - 1, 1);
  while (Frames.size() > Keep)
    EndFrame();
}

// A paragraph ends at any tag that is not part of its text, a heading at any
// that is not part of its content (its own end closes it as an end tag).
void THtmlBuilder::EndParagraphsBefore(Symb Sy)
{
  while (Frames.size() > 1) {
    const Symb Open = Frames.back().Sy;
    if (Open == PSy && !IsParagraphContent(Sy) && Sy != PEndSy)
      EndFrame();
    else if (Open == HSy && !IsHeadingContent(Sy) && Sy != HEndSy)
      EndFrame();
    else
      return;
  }
}

// An item ends the previous item of its list; without a list around it, the
// item open at the top ends.
void THtmlBuilder::EndItem()
{
  const auto Stop = Frames.rend() - std::ptrdiff_t(SearchFloor());
  auto ListIt = std::find_if(Frames.rbegin(), Stop, [](const TFrame& F) { return F.IsList || F.Sy == DLSy; });
  if (ListIt != Stop) {
    while (&Frames.back() != &*ListIt)
      EndFrame();
  } else if (Frames.size() > 1 && IsItem(Frames.back().Sy)) {
    EndFrame();
  }
}

void THtmlBuilder::EndPreformatted()
{
  if (Frames.back().Sy == PreSy && !Current && Cell()->Sections.empty())
    Section();  // an empty PRE is one empty line
  CloseBlocksTo(PreSy);
}

void THtmlBuilder::PopBackTo(const std::string& Tag, bool Inclusive)
{
  TPropStack& S = Stack();
  int Index = S.Count() - 1;
  while (Index >= 1 && S.Items(Index)->PropTag != Tag)
    --Index;
  if (Index < 1)
    return;
  // One at a time from the top, so that inline boxes end where they should.
  while (S.Count() - 1 > (Inclusive ? Index - 1 : Index))
    S.PopAName(S.Last()->PropTag);
}

void THtmlBuilder::DropEntry(TProperties* Props)
{
  if (Stack().Count() > 1 && Stack().Last() == Props)
    Stack().Pop();
}

void THtmlBuilder::ImpliedEnds(Symb Sy, TAttributeList& A)
{
  (void)A;
  MapPassing = PassedOverInMap(Sy);
  if (MapPassing)
    return;
  const bool AfterHeading = HeadingJustOpened;
  HeadingJustOpened = false;
  SkipLineEnd = false;
  if (InPre) {
    if (EndsPreformatted(Sy))
      EndPreformatted();
    else if (!IsPreformattedContent(Sy))
      return;  // passed over
  }
  if (Select && EndsSelect(Sy))
    EndSelect();
  else if (Select && Sy == OptionSy)
    PopBackTo("select", false);  // the previous option ends
  ListJustOpened = false;
  if (Frames.back().Waiting) {
    if (Sy == PSy) {
      // P tags in a row are one paragraph: the last one's attributes count.
      Stack().PopAName("p");
      Frames.pop_back();
      return;
    }
    MakeWaitingBlock();
  }
  if (Sy == CenterSy && AfterHeading) {
    CenterIntoHeading = true;
    return;
  }
  EndParagraphsBefore(Sy);
  switch (Sy) {
  case LISy:
  case DDSy:
  case DTSy:
    EndItem();
    return;
  case PSy:
    // P in an item outside any list ends the item.
    if (Frames.size() > 1 && Frames.back().OutsideList)
      EndFrame();
    return;
  default:
    break;
  }
  if (Tables.empty() || SkippedTables > 0)
    return;
  switch (Sy) {
  case TRSy:
    FinishCell();
    FinishRow();
    PopBackTo("table", false);
    return;
  case TDSy:
  case THSy:
  case CaptionSy: {
    FinishCell();
    // Back to the row's entry, or to the table's with a new row's entry
    // (a cell without TR starts a row).
    TPropStack& S = Stack();
    int Row = S.Count() - 1;
    while (Row >= 1 && S.Items(Row)->PropTag != "tr" && S.Items(Row)->PropTag != "table")
      --Row;
    if (Row >= 1 && S.Items(Row)->PropTag == "tr") {
      PopBackTo("tr", false);
    } else if (Sy != CaptionSy) {
      PopBackTo("table", false);
      S.Push("tr", "", "", "", "", nullptr);
    } else {
      PopBackTo("table", false);
    }
    return;
  }
  default:
    return;
  }
}

void THtmlBuilder::OpenElement(Symb Sy, TAttributeList& A, TProperties* Props, int Position)
{
  TProperties& P = *Props;
  if (MapPassing || (InPre && !IsPreformattedContent(Sy))) {
    MapPassing = false;
    DropEntry(Props);  // passed over inside a MAP or preformatted text
    return;
  }
  if (OpenTableElement(Sy, A, P))
    return;
  switch (Sy) {
  case BodySy: {
    // Honoured while the body holds nothing yet; a BODY read past leaves
    // no entry of its own, so that its style reaches none of the text after it.
    if (Body->MyCell->Count() > 0 || Frames.size() > 1) {
      DropEntry(Props);
      return;
    }
    delete Current;
    Current = nullptr;
    Doc.Forms->Clear();
    Form = nullptr;
    Select = nullptr;
    TextArea = nullptr;
    // The viewer's margins, unless the tag gives its own (a property set
    // takes only the first value given to it from attributes).
    int MarginX = Doc.MarginWidth, MarginY = Doc.MarginHeight;
    for (Symb S : {MarginWidthSy, LeftMarginSy})
      if (const TAttribute* M = A.Find(S))
        MarginX = std::clamp(M->Value, 0, 200);
    for (Symb S : {MarginHeightSy, TopMarginSy})
      if (const TAttribute* M = A.Find(S))
        MarginY = std::clamp(M->Value, 0, 200);
    P.AssignFromAttribute(piMarginLeft, TPropValue(MarginX));
    P.AssignFromAttribute(piMarginRight, TPropValue(MarginX));
    P.AssignFromAttribute(piMarginTop, TPropValue(MarginY));
    P.AssignFromAttribute(piMarginBottom, TPropValue(MarginY));
    if (const TAttribute* C = A.Find(BgColorSy)) {
      TColor Color;
      if (ColorFromString(C->Name, false, Color)) {
        P.AssignFromAttribute(piBackgroundColor, TPropValue(int(Color | 0x02000000)));
        Doc.Background = Color;
      }
    }
    if (const TAttribute* C = A.Find(TextSy)) {
      TColor Color;
      if (ColorFromString(C->Name, false, Color))
        P.AssignFromAttribute(piColor, TPropValue(int(Color | 0x02000000)));
    }
    // The body block hands its background picture (and its position) to the document.
    if (const TAttribute* B = A.Find(BackgroundSy))
      P.AssignFromAttribute(piBackgroundImage, TPropValue("url(" + B->Name + ")"));
    if (const TAttribute* B = A.Find(BgPropertiesSy); B && SameText(Trim(B->Name), "fixed"))
      P.AssignFromAttribute(piBackgroundAttachment, TPropValue(std::string("fixed")));
    // LINK, VLINK and OLINK colour the link states; OLINK turns the hover colour on.
    for (auto [Sy, Pseudo] : {std::pair{LinkSy, "link"}, std::pair{VLinkSy, "visited"}, std::pair{OLinkSy, "hover"}})
      if (const TAttribute* L = A.Find(Sy)) {
        TColor Color;
        if (ColorFromString(L->Name, false, Color)) {
          Doc.Styles.ModifyLinkColor(Pseudo, Color | 0x02000000);
          if (Sy == OLinkSy)
            Doc.Styles.SetLinksActive(true);
        }
      }
    NewBody(&P);
    return;
  }
  case PSy: {
    // The block waits for the paragraph's content: P tags that follow
    // before it are read over (ImpliedEnds).
    CloseSection();
    ApplyAlign(A, P);
    TFrame F{PSy, nullptr, nullptr, P.PropTag};
    F.Waiting = true;
    F.WaitingProps = Props;
    Frames.push_back(F);
    FirstInPara = true;
    SkipLineEnd = InPre;
    return;
  }
  case CenterSy: {
    if (CenterIntoHeading) {
      // Right after a heading's tag, CENTER centres the heading and ends with it.
      CenterIntoHeading = false;
      DropEntry(Props);
      Top().Props[piTextAlign] = TPropValue(std::string("center"));
      return;
    }
    // CENTER makes no box: its content goes on lines of its own, centred by
    // the "center" entry of the property stack.
    CloseSection();
    Frames.push_back({CenterSy, Cell(), nullptr, P.PropTag});
    FirstInPara = true;
    return;
  }
  case BgSoundSy: {
    const TAttribute* Src = A.Find(SrcSy);
    if (Doc.OnSoundRequest && Src) {
      const TAttribute* Loop = A.Find(LoopSy);
      Doc.OnSoundRequest(Src->Name, Loop ? Loop->Value : 1, false);
    }
    return;
  }
  case HSy:
  case DivSy:
  case BlockQuoteSy:
  case AddressSy:
  case FormSy: {
    CloseSection();
    // Headings and divisions take ALIGN; BLOCKQUOTE, ADDRESS and FORM have none.
    if (Sy == HSy || Sy == DivSy)
      ApplyAlign(A, P);
    OpenBlock(Sy, A, P, new TBlock(&Doc, Cell(), P, &A, P.PropTag));
    if (Sy == FormSy)
      Form = Doc.Forms->NewForm(&A);
    HeadingJustOpened = Sy == HSy;
    ListJustOpened = Sy == BlockQuoteSy || Sy == AddressSy;
    return;
  }
  case ULSy:
  case OLSy:
  case DirSy:
  case MenuSy:
  case DLSy: {
    CloseSection();
    auto* Block = new TBlock(&Doc, Cell(), P, &A, P.PropTag);
    Block->BulletRoom = Sy != DLSy;
    OpenBlock(Sy, A, P, Block, Sy != DLSy);
    TFrame& F = Frames.back();
    if (Sy != DLSy)
      ++ListLevel;
    if (Sy == OLSy) {
      if (const TAttribute* S = A.Find(StartSy); S && S->Value >= 0)
        F.ListNumber = S->Value;
      if (const TAttribute* T = A.Find(TypeSy); T && !T->Name.empty())
        F.TypeChar = T->Name[0];
    }
    if (Sy == ULSy) {
      const TAttribute* T = A.Find(TypeSy);
      F.Plain = A.Find(PlainSy) || (T && (SameText(T->Name, "none") || SameText(T->Name, "plain")));
    }
    ListJustOpened = true;
    return;
  }
  case LISy:
  case DDSy:
  case DTSy: {
    // The previous item has ended (ImpliedEnds): the list, if any, is open at the top.
    CloseSection();
    TFrame* List = Frames.size() > 1 && (Frames.back().IsList || Frames.back().Sy == DLSy) ? &Frames.back() : nullptr;
    // DD and DT outside a list are items of a definition list.
    TBlockLI::TListKind Kind = !List                 ? (Sy == LISy ? TBlockLI::Outside : TBlockLI::Definition)
                               : List->Sy == OLSy   ? TBlockLI::Ordered
                               : List->Sy == DLSy   ? TBlockLI::Definition
                                                    : TBlockLI::Unordered;
    int Number = List ? List->ListNumber : 1;
    if (const TAttribute* V = A.Find(ValueSy); V && V->Value != 0)
      Number = V->Value;
    if (List)
      List->ListNumber = Number + 1;
    auto* Item = new TBlockLI(&Doc, Cell(), P, &A, "li", Kind, ListLevel, Number, List ? List->TypeChar : '1',
                              List && List->Plain);
    TFrame F{Sy, Cell(), nullptr, P.PropTag};
    F.OutsideList = !List;
    if (Frames.size() >= MaxBlockDepth) {  // as in OpenBlock
      delete Item;
    } else {
      Cell()->Add(Item);
      F.Cell = Item->MyCell.get();
      F.Block = Item;
    }
    Frames.push_back(F);
    FirstInPara = true;
    return;
  }
  case HRSy: {
    CloseSection();
    auto* Block = new THRBlock(&Doc, Cell(), P, &A, "hr");
    auto* Line = new THorzLine(&Doc, A, P);
    // The rule's WIDTH and SIZE went into its style: the block reads them again.
    Block->ReadBoxValues(P);
    Block->Line = Line;
    Block->Align = Line->Align;
    Block->MyCell->Add(Line);
    Cell()->Add(Block);
    FirstInPara = true;
    return;
  }
  case PreSy: {
    CloseSection();
    OpenBlock(PreSy, A, P, new TBlock(&Doc, Cell(), P, &A, "pre"));
    InPre = true;
    Parser.Reader.KeepWhiteSpace = true;
    return;
  }
  case BRSy: {
    if (InPre) {
      // A line of its own, as a line end is.
      Section();
      CloseSection();
      SkipLineEnd = true;
      return;
    }
    if (A.Find(ClearSy)) {
      CloseSection();
      Current = NewSection(false, &A);
      return;
    }
    Section()->AppendChar(BrkMark, Position);
    CloseSection();
    Current = NewSection(false, &A);
    return;
  }
  case ImageSy:
    Section()->AppendImage(A, P, Position);
    if (const TAttribute* N = A.Find(NameSy); N && !N->Name.empty())
      Doc.IdNames.AddChPosObject(N->Name, Position);  // a jump to the picture's name
    return;
  case ASy: {
    const TAttribute* Href = A.Find(HrefSy);
    if (Href) {
      if (LinkOpen && Current)
        Current->ChangeLink(nullptr, P);
      Target.Assign(Href->Name, A.Find(TargetSy) ? A.Find(TargetSy)->Name : std::string());
      if (const TAttribute* T = A.Find(TabIndexSy))
        Target.TabIndex = T->Value;
      LinkOpen = true;
      Section()->ChangeLink(&Target, P);
    } else {
      FontDirty = true;
    }
    // A name is found without case; a "#" before it is no part of it.
    if (const TAttribute* N = A.Find(NameSy)) {
      const std::string Name = UpperCase(N->Name.starts_with('#') ? N->Name.substr(1) : N->Name);
      if (!Name.empty())
        Doc.IdNames.AddChPosObject(Name, Position);
    }
    return;
  }
  case FontSy:
  case BaseFontSy:
    ApplyFont(Sy, A, P);
    FontDirty = true;
    return;
  case NoBrSy:
    NoBreak = true;
    return;
  case WbrSy:
    if (NoBreak && Current)
      Current->AppendChar(u' ', Position, false);
    return;
  case InputSy:
    OpenInput(A, P, Position);
    return;
  case SelectSy: {
    const TAttribute* Size = A.Find(SizeSy);
    std::unique_ptr<TSelectFormControlObj> C;
    if (A.Find(MultipleSy) || (Size && Size->Value > 1))
      C = std::make_unique<TListBoxFormControlObj>(&Doc, CurrentForm(), A, P, Position);
    else
      C = std::make_unique<TComboFormControlObj>(&Doc, CurrentForm(), A, P, Position);
    Select = static_cast<TSelectFormControlObj*>(AddControl(std::move(C), P, Position));
    SelectSavedNoBreak = NoBreak;
    NoBreak = false;
    return;
  }
  case OptionSy:
    if (!Select) {
      DropEntry(Props);  // no meaning outside SELECT
      return;
    }
    FlushOption();
    OptionOpen = true;
    OptionSelected = A.Find(SelectedSy) != nullptr;
    if (const TAttribute* V = A.Find(ValueSy))
      OptionValue = std::make_unique<std::string>(V->Name);
    for (int I = 0; I < A.Count(); ++I)
      OptionAttributes.emplace_back(A.Items(I)->WhichName, A.Items(I)->Name);
    return;
  case TextAreaSy:
    EndTextArea();
    TextArea = static_cast<TTextAreaFormControlObj*>(
        AddControl(std::make_unique<TTextAreaFormControlObj>(&Doc, CurrentForm(), A, P, Position), P, Position));
    return;
  case PanelSy:
    Section()->AppendObject(std::make_unique<TPanelObj>(&Doc, A, Position), Position);
    return;
  case MapSy:
    MapOthers = 0;
    Map = std::make_unique<TMapItem>();
    if (const TAttribute* N = A.Find(NameSy))
      Map->MapName = UpperCase(N->Name);
    return;
  case AreaSy:
    if (Map)
      Map->AddArea(A);
    return;
  case PageSy:
    CloseSection();
    Cell()->Add(new TPage(&Doc));
    return;
  case SubSy:
  case SupSy:
  case BigSy:
  case SmallSy:
    // These open their section first, so that it starts in their font.
    if (!Current)
      Section();
    else
      FontDirty = true;
    return;
  default:
    if (IsInlineFont(Sy))
      FontDirty = true;
    return;
  }
}

bool THtmlBuilder::CloseElement(Symb EndSy, int Position)
{
  (void)Position;
  if (PassedOverInMap(EndSy))
    return false;
  HeadingJustOpened = false;
  CenterIntoHeading = false;
  SkipLineEnd = false;
  if (InPre) {
    if (EndsPreformatted(EndSy)) {
      EndPreformatted();
      if (EndSy == PreEndSy)
        return false;
    } else if (!IsPreformattedContent(EndSy)) {
      return false;  // passed over
    } else if (EndSy == FontEndSy) {
      // Only a FONT opened inside the preformatted text ends there.
      TPropStack& S = Stack();
      int I = S.Count() - 1;
      while (I >= 1 && S.Items(I)->PropTag != "font" && S.Items(I)->PropTag != "pre")
        --I;
      if (I < 1 || S.Items(I)->PropTag != "font")
        return false;
    }
  }
  if (Frames.back().Waiting) {
    if (EndSy == PEndSy)
      return false;  // read over, as P tags in a row are
    MakeWaitingBlock();
  }
  if (ListJustOpened) {
    ListJustOpened = false;
    switch (EndSy) {
    case OLEndSy: case ULEndSy: case DirEndSy: case MenuEndSy: case DLEndSy: case BlockQuoteEndSy: {
      // The empty list ends here, whichever list the tag names. Its own end
      // tag is spent on it; another list's is read on, and ends that list
      // when one is open around it.
      const Symb Opened = Frames.back().Sy;
      EndFrame();
      if (EndSymbolOf(Opened) == EndSy)
        return false;
      break;
    }
    default:
      break;
    }
  }
  if (Select && (EndSy == SelectEndSy || EndSy == OptionEndSy || EndsSelect(EndSy))) {
    if (EndSy == OptionEndSy) {
      FlushOption();
      return true;
    }
    EndSelect();
    if (EndSy == SelectEndSy)
      return false;
  }
  if (EndSy == TextAreaEndSy) {
    EndTextArea();
    return true;
  }
  EndParagraphsBefore(EndSy);
  if (CloseTableElement(EndSy))
    return false;
  switch (EndSy) {
  case PEndSy: CloseBlocksTo(PSy); return false;
  case HEndSy: CloseBlocksTo(HSy); return false;
  case DivEndSy: CloseBlocksTo(DivSy); return false;
  case CenterEndSy: CloseBlocksTo(CenterSy); return false;
  case BlockQuoteEndSy: CloseBlocksTo(BlockQuoteSy); return false;
  case AddressEndSy: CloseBlocksTo(AddressSy); return false;
  case FormEndSy:
    CloseBlocksTo(FormSy);
    Form = nullptr;
    return false;
  case ULEndSy: CloseBlocksTo(ULSy); return false;
  case OLEndSy: CloseBlocksTo(OLSy); return false;
  case DirEndSy: CloseBlocksTo(DirSy); return false;
  case MenuEndSy: CloseBlocksTo(MenuSy); return false;
  case DLEndSy: CloseBlocksTo(DLSy); return false;
  case PreEndSy: return false;  // no PRE open
  case AEndSy:
    if (LinkOpen) {
      LinkOpen = false;
      Target.Clear();
      if (Current)
        Current->ChangeLink(nullptr, Top());
    }
    FontDirty = true;
    return true;
  case NoBrEndSy: NoBreak = false; return true;
  case MapEndSy:
    if (Map)
      Doc.MapList.push_back(std::move(Map));
    return true;
  default:
    FontDirty = true;  // the font of the entry below applies from here
    return true;
  }
}

void THtmlBuilder::Text(const TokenObj& Token)
{
  HeadingJustOpened = false;
  ListJustOpened = false;
  CenterIntoHeading = false;
  const bool SkipFirstLineEnd = SkipLineEnd;
  SkipLineEnd = false;
  const bool Blank = Token.Count() == 1 && Token.Text()[0] == u' ';
  if (Frames.back().Waiting && !(Blank && !InPre))
    MakeWaitingBlock();
  if (Select) {
    if (OptionOpen)
      OptionText += Token.Text();
    return;
  }
  if (TextArea) {
    TextArea->AddText(Token.Text());
    return;
  }
  if (Map)
    return;  // text inside a MAP is passed over
  if (!Current && Blank)
    return;
  if (!InPre) {
    Section()->AppendToken(Token, NoBreak, &Parser.Reader.PropStack);
    return;
  }
  // Preformatted text: each line end closes the line's section.
  const std::u16string& S = Token.Text();
  std::size_t From = SkipFirstLineEnd && !S.empty() && S[0] == u'\r' ? 1 : 0;
  for (std::size_t I = From; I <= S.size(); ++I) {
    if (I < S.size() && S[I] != u'\r' && S[I] != u'\n')
      continue;
    if (I > From) {
      TokenObj Piece;
      for (std::size_t K = From; K < I; ++K)
        Piece.AddUnicodeChar(S[K], Token.Positions()[K]);
      Section()->AppendToken(Piece, true, &Parser.Reader.PropStack);
    }
    if (I < S.size()) {
      Section();
      CloseSection();
    }
    From = I + 1;
  }
}

// --- tables

std::size_t THtmlBuilder::TableBoundary() const
{
  // The table's frame, and its cell's or caption's right above it.
  if (Tables.empty())
    return 0;
  const std::size_t Table = Tables.back().FrameIndex;
  return Table + 1 < Frames.size() && IsTableFrame(Frames[Table + 1].Sy) ? Table + 2 : Table + 1;
}

std::size_t THtmlBuilder::SearchFloor() const
{
  const std::size_t Window = Frames.size() > MaxFramesSearched ? Frames.size() - MaxFramesSearched : 0;
  return std::max(TableBoundary(), Window);
}

bool THtmlBuilder::OpenTableElement(Symb Sy, TAttributeList& A, TProperties& P)
{
  switch (Sy) {
  case TableSy:
    if (Tables.size() >= MaxTableDepth) {
      ++SkippedTables;  // only the tag is read past
      DropEntry(&P);
    } else {
      StartTable(A, P);
    }
    return true;
  case TRSy:
  case TDSy:
  case THSy:
  case CaptionSy:
  case ColSy:
  case ColGroupSy:
    break;
  default:
    return false;
  }
  if (Tables.empty() || SkippedTables > 0) {
    DropEntry(&P);  // outside a table (or inside one passed over): read past
    return true;
  }
  TTableFrame& T = Tables.back();
  switch (Sy) {
  case TRSy:
    FinishCell();
    FinishRow();
    T.Row = std::make_unique<TCellList>(&A, &P);
    ++T.RowIndex;
    return true;
  case TDSy:
  case THSy:
    StartCell(Sy, A, P);
    return true;
  case CaptionSy: {
    FinishCell();
    if (!T.Pair) {
      TProperties Plain(Doc.Fonts);
      T.Pair = new TTableAndCaptionBlock(&Doc, nullptr, Plain, T.Block);
    }
    if (!T.Pair->CaptionBlock)
      T.Pair->CaptionBlock = new TBlock(&Doc, nullptr, P, &A, "caption");
    if (const TAttribute* Align = A.Find(AlignSy))
      T.Pair->CaptionOnTop = !SameText(Trim(Align->Name), "bottom");
    Frames.push_back({CaptionSy, T.Pair->CaptionBlock->MyCell.get(), T.Pair->CaptionBlock, {}});
    FirstInPara = true;
    return true;
  }
  default: {  // COL, COLGROUP: only before the first cell
    if (T.CellsSeen) {
      DropEntry(&P);
      return true;
    }
    TColObj Spec = Sy == ColSy && T.InGroup ? T.GroupSpec : TColObj{};
    int Span = 1;
    for (int I = 0; I < A.Count(); ++I) {
      const TAttribute* At = A.Items(I);
      switch (At->Which) {
      case WidthSy: ReadWidthAttribute(At->Name, At->Value, Spec.Width, Spec.IsPercent); break;
      case AlignSy: {
        const std::string S = LowerCase(Trim(At->Name));
        if (S == "left" || S == "center" || S == "right" || S == "justify")
          Spec.Align = S;
        break;
      }
      case VAlignSy: Spec.HasVAlign = ReadVAlign(At->Name, Spec.VAlign) || Spec.HasVAlign; break;
      case SpanSy: Span = std::max(1, At->Value); break;
      default: break;
      }
    }
    // Column specifications carry no properties into the rows.
    DropEntry(&P);
    if (Sy == ColGroupSy) {
      T.GroupSpec = Spec;
      T.InGroup = true;
      return true;
    }
    for (int I = 0; I < std::min(Span, 100) && int(T.Table->ColumnSpecs.size()) < ThtmlTable::MaxColumns; ++I)
      T.Table->AddColumnSpec(Spec);
    if (!T.Columns && !T.Table->ColumnSpecs.empty())
      T.Columns = std::make_unique<TCellManager>(*T.Table);
    return true;
  }
  }
}

void THtmlBuilder::StartTable(TAttributeList& A, TProperties& P)
{
  if (LinkOpen && Current)
    Current->ChangeLink(nullptr, Top());
  LinkOpen = false;
  Target.Clear();
  CloseSection();
  auto* Table = new ThtmlTable(&Doc, A);
  auto* Block = new TTableBlock(&Doc, Cell(), P, A, Table);
  // An enclosing CENTER or right alignment places the table.
  TPropStack& Stack = Parser.Reader.PropStack;
  if (Block->Justify == 0 && !Block->Floating && Stack.Count() >= 2) {
    const TPropValue& Align = Stack.Items(Stack.Count() - 2)->Props[piTextAlign];
    if (Align.IsString())
      Block->Justify = Align.AsString() == "center" ? 2 : Align.AsString() == "right" ? 3 : 0;
  }
  TTableFrame T{Table, Block, nullptr, Cell(), Frames.size(), nullptr, nullptr, ListLevel, NoBreak, false, {}, false, nullptr, -1};
  Frames.push_back({TableSy, Cell(), nullptr, {}});
  Tables.push_back(std::move(T));
}

void THtmlBuilder::StartCell(Symb Sy, TAttributeList& A, TProperties& P)
{
  FinishCell();
  TTableFrame& T = Tables.back();
  T.CellsSeen = true;
  if (!T.Row) {
    T.Row = std::make_unique<TCellList>(nullptr, nullptr);
    ++T.RowIndex;
  }
  // The column of the cell: the first free one of its row.
  const TColObj* Spec = nullptr;
  if (T.Columns) {
    const std::size_t Col = std::size_t(T.Columns->FindColNum(T.RowIndex));
    if (Col < T.Table->ColumnSpecs.size())
      Spec = &T.Table->ColumnSpecs[Col];
  }
  // The cell's own ALIGN, else its column's, else that of its kind: an
  // ALIGN that reads as no alignment gives none.
  if (!ApplyAlign(A, P)) {
    if (Spec && !Spec->Align.empty())
      P.AssignFromAttribute(piTextAlign, TPropValue(Spec->Align));
    else
      P.AssignFromAttribute(piTextAlign, TPropValue(std::string(Sy == THSy ? "center" : "left")));
  }
  TCellAlign RowAlign = T.Row->VAlign;
  if (Spec && Spec->HasVAlign && !A.Find(VAlignSy))
    RowAlign = Spec->VAlign;
  T.Cell = std::make_unique<TCellObj>(&Doc, A, P, RowAlign);
  if (NoBreak && !(T.Cell->SpecWd > 0 && !T.Cell->WidthPercent))
    T.Cell->NoWrap = true;
  if (T.Columns)
    T.Columns->AddCell(T.RowIndex, *T.Cell);
  ListLevel = 0;
  Frames.push_back({Sy, T.Cell->Cell.get(), nullptr, {}});
  FirstInPara = true;
}

void THtmlBuilder::FinishCell()
{
  TTableFrame& T = Tables.back();
  // Whatever opened inside the cell or caption ends with it; the cell's own
  // entry stays on the stack until the next cell or row.
  while (Frames.size() > T.FrameIndex + 2)
    EndFrame();
  CloseSection();
  if (Frames.size() > T.FrameIndex + 1)
    Frames.pop_back();
  FirstInPara = true;
  if (!T.Cell)
    return;
  // The margin rule: the cell's last block keeps no droppable bottom margin.
  ApplyMarginRule(*T.Cell->Cell, nullptr);
  if (!T.Row) {
    T.Row = std::make_unique<TCellList>(nullptr, nullptr);
    ++T.RowIndex;
  }
  T.Row->AddCell(std::move(T.Cell));
}

void THtmlBuilder::FinishRow()
{
  TTableFrame& T = Tables.back();
  if (T.Row)
    T.Table->Rows.push_back(std::move(T.Row));
}

void THtmlBuilder::EndTable()
{
  FinishCell();
  FinishRow();
  TTableFrame T = std::move(Tables.back());
  Tables.pop_back();
  Frames.resize(T.FrameIndex);
  // What opened in the table ends with it.
  PopBackTo("table", true);
  ListLevel = T.SavedListLevel;
  NoBreak = T.SavedNoBreak;
  if (T.Pair) {
    T.Pair->Assemble();
    T.Enclosing->Add(T.Pair);
  } else {
    T.Enclosing->Add(T.Block);
  }
  FirstInPara = true;
}

bool THtmlBuilder::CloseTableElement(Symb EndSy)
{
  switch (EndSy) {
  case TableEndSy:
    if (SkippedTables > 0)
      --SkippedTables;
    else if (!Tables.empty())
      EndTable();
    return true;
  case TDEndSy:
  case THEndSy:
  case TREndSy:
  case CaptionEndSy:
  case ColGroupEndSy:
    break;
  default:
    return false;
  }
  if (Tables.empty() || SkippedTables > 0)
    return true;
  TTableFrame& T = Tables.back();
  if (EndSy == TDEndSy || EndSy == THEndSy || EndSy == CaptionEndSy) {
    FinishCell();
  } else if (EndSy == TREndSy) {
    FinishCell();
    FinishRow();
    PopBackTo("table", false);
  } else {
    T.InGroup = false;
  }
  return true;
}

// --- forms

ThtmlForm* THtmlBuilder::CurrentForm()
{
  // Controls outside any FORM share a form without attributes.
  if (!Form)
    Form = Doc.Forms->NewForm(nullptr);
  return Form;
}

TFormControlObj* THtmlBuilder::AddControl(std::unique_ptr<TFormControlObj> Control, TProperties& P, int Position)
{
  Control->ApplyStyle(P);
  Control->SetSizeFromCanvas();
  TFormControlObj* Obj = Control->Form->AddControl(std::move(Control));
  Doc.Forms->ControlList.push_back(Obj);
  if (auto Box = Obj->MakeBox()) {
    // A style border round the control is an inline box of its one marker.
    if (P.HasBorderStyle()) {
      Doc.InlineRecord(P, Position, true);
      Doc.InlineRecord(P, Position + 1, false);  // ends past the marker
    }
    Section()->AppendFormControl(std::move(Box), Position);
  }
  return Obj;
}

void THtmlBuilder::OpenInput(TAttributeList& A, TProperties& P, int Position)
{
  const TAttribute* TypeAttr = A.Find(TypeSy);
  const std::string Type = TypeAttr ? LowerCase(Trim(TypeAttr->Name)) : std::string("text");
  ThtmlForm* F = CurrentForm();
  using TKind = TButtonFormControlObj::TKind;
  if (Type == "password" || Type == "file") {
    auto* Edit = AddControl(std::make_unique<TEditFormControlObj>(&Doc, F, A, P, Position, Type == "password"), P,
                            Position);
    if (Type == "file") {
      // A page never chooses the file that is sent: the edit starts empty.
      Edit->Value.clear();
      Edit->ResetControl();
      auto* Browse = static_cast<TButtonFormControlObj*>(AddControl(
          std::make_unique<TButtonFormControlObj>(&Doc, F, A, P, Position, TKind::File), P, Position));
      Browse->Linked = Edit;
    }
  } else if (Type == "checkbox") {
    AddControl(std::make_unique<TCheckBoxFormControlObj>(&Doc, F, A, P, Position), P, Position);
  } else if (Type == "radio") {
    auto Radio = std::make_unique<TRadioButtonFormControlObj>(&Doc, F, A, P, Position);
    Radio->Cell = Tables.empty() ? nullptr : Tables.back().Cell.get();
    AddControl(std::move(Radio), P, Position);
  } else if (Type == "submit" || Type == "reset" || Type == "button") {
    const TKind Kind = Type == "submit" ? TKind::Submit : Type == "reset" ? TKind::Reset : TKind::Plain;
    AddControl(std::make_unique<TButtonFormControlObj>(&Doc, F, A, P, Position, Kind), P, Position);
  } else if (Type == "image") {
    auto Control = std::make_unique<TImageFormControlObj>(&Doc, F, A, P, Position);
    Control->Picture = Section()->AppendImage(A, P, Position);
    if (Control->Picture)
      Control->Picture->SetFormControl(Control.get());
    AddControl(std::move(Control), P, Position);
  } else if (Type == "hidden") {
    AddControl(std::make_unique<THiddenFormControlObj>(&Doc, F, A, P, Position), P, Position);
  } else {
    AddControl(std::make_unique<TEditFormControlObj>(&Doc, F, A, P, Position, false), P, Position);
  }
}

void THtmlBuilder::FlushOption()
{
  if (!OptionOpen || !Select)
    return;
  Select->AddOption(OptionText, OptionValue.get(), OptionSelected, std::move(OptionAttributes));
  OptionOpen = false;
  OptionText.clear();
  OptionValue.reset();
  OptionSelected = false;
  OptionAttributes.clear();
}

void THtmlBuilder::EndSelect()
{
  if (!Select)
    return;
  FlushOption();
  Select->DoneAdding();
  Select->SetSizeFromCanvas();
  Select = nullptr;
  NoBreak = SelectSavedNoBreak;
  // Its options' entries and its own leave the stack with it.
  PopBackTo("select", true);
}

void THtmlBuilder::EndTextArea()
{
  if (!TextArea)
    return;
  TextArea->DoneAdding();
  TextArea = nullptr;
}

// A SELECT left open ends at these; the symbol is then read as usual. Past
// the table and paragraph symbols, every block-level tag and line break ends
// it too: a chat message that leaves a SELECT open would otherwise take the
// text of every later message for its options.
bool THtmlBuilder::EndsSelect(Symb Sy) const
{
  switch (Sy) {
  case PSy: case InputSy: case TableEndSy: case TRSy: case TREndSy: case TDSy: case TDEndSy: case THSy:
  case THEndSy: case CaptionSy: case CaptionEndSy: case ColSy: case ColGroupSy:
  case TableSy: case DivSy: case DivEndSy: case FormSy: case FormEndSy: case BRSy: case HRSy: case BodySy:
  case ULSy: case OLSy: case LISy: case BlockQuoteSy: case HSy: case CenterSy: case PreSy: case TextAreaSy:
  case SelectSy:
    return true;
  default:
    return false;
  }
}

// Inside a MAP only its areas (and text, passed over) are read until its end
// tag: another symbol is passed over, and at the third the map is dropped and
// that symbol is read as usual.
bool THtmlBuilder::PassedOverInMap(Symb Sy)
{
  if (!Map || Sy == AreaSy || Sy == MapEndSy || Sy == MapSy)
    return false;
  if (++MapOthers < 3)
    return true;
  Map.reset();
  return false;
}

}  // namespace

struct THtmlDocumentBuild::TState {
  THtmlParser Parser;
  THtmlBuilder Builder;
  bool CanReadOn = false;
  explicit TState(TSectionList& Document) : Parser(Document.Fonts), Builder(Document, Parser) {}
};

THtmlDocumentBuild::THtmlDocumentBuild(TSectionList& Document) : FDocument(Document) {}

THtmlDocumentBuild::~THtmlDocumentBuild()
{
  if (F)
    F->Parser.End();
}

template <class TBegin>
void THtmlDocumentBuild::ParseWith(TBegin&& Begin)
{
  if (F)
    F->Parser.End();
  F = std::make_unique<TState>(FDocument);
  F->Parser.Reader.OnInclude = FDocument.OnInclude;
  F->Parser.Reader.IncludeSender = FDocument.EventSender ? FDocument.EventSender : &FDocument;
  F->Builder.Start();
  try {
    Begin(F->Parser, F->Builder);
    F->CanReadOn = F->Builder.AtRest();
  } catch (const Exception&) {
    // The document keeps what was built before the fault.
  }
  Done();
}

template <class TRead>
bool THtmlDocumentBuild::ReadOnWith(TRead&& Read)
{
  if (!F || !F->CanReadOn)
    return false;
  F->CanReadOn = false;
  try {
    if (!Read(F->Parser, F->Builder)) {
      F->CanReadOn = true;  // nothing was read
      return false;
    }
    F->CanReadOn = F->Builder.AtRest();
  } catch (const Exception&) {
    // As a whole parse: what was built before the fault stays.
  }
  Done();
  return true;
}

void THtmlDocumentBuild::Parse(std::string Text)
{
  // Handed to the reader, which keeps it: the text is not copied.
  ParseWith([&](THtmlParser& Parser, TDocumentSink& Sink) { Parser.Begin(std::move(Text), Sink); });
}

void THtmlDocumentBuild::ParseBorrowed(std::string_view Text)
{
  ParseWith([&](THtmlParser& Parser, TDocumentSink& Sink) { Parser.BeginBorrowed(Text, Sink); });
}

bool THtmlDocumentBuild::ReadOn(std::string_view More)
{
  return ReadOnWith([&](THtmlParser& Parser, TDocumentSink& Sink) { return Parser.ReadOn(More, Sink); });
}

bool THtmlDocumentBuild::ReadOnTo(std::string_view Grown)
{
  if (!F)
    return false;
  if (ReadOnWith([&](THtmlParser& Parser, TDocumentSink& Sink) { return Parser.ReadOnTo(Grown, Sink); }))
    return true;
  // The owner may have moved the text to grow it.
  F->Parser.Reader.Rebase(Grown);
  return false;
}

const std::string* THtmlDocumentBuild::GivenText() const { return F ? F->Parser.Reader.GivenText() : nullptr; }

void THtmlDocumentBuild::Done()
{
  if (!F->CanReadOn)
    F->Builder.Finish();
  FDocument.Title = F->Parser.Title;
}

void ParseHtmlIntoSections(const std::string& Text, TSectionList& Document)
{
  THtmlDocumentBuild Build(Document);
  Build.Parse(Text);
}

void ParseTextIntoSections(const std::string& Text, TSectionList& Document, unsigned CodePage)
{
  // The text is a PRE element of an empty document: it takes the
  // preformatted font and the style sheet's "pre" rules.
  TPropStack Stack(Document.Fonts);
  Stack.Styles = &Document.Styles;
  auto* Base = new TProperties(Document.Fonts);
  if (Document.DefaultProperties())
    Base->CopyDefault(*Document.DefaultProperties());
  Stack.Add(Base);
  auto* Body = new TBodyBlock(&Document, nullptr, *Base, nullptr, "body");
  Document.Sections.push_back(std::unique_ptr<TSectionBase>(Body));
  TProperties& Props = *Stack.Push("pre", "", "", "", "", nullptr);
  auto* Pre = new TBlock(&Document, Body->MyCell.get(), Props, nullptr, "pre");
  Body->MyCell->Add(Pre);
  // As a document is read: up to its first NUL (the reader stops there),
  // in UTF-8 after a byte order mark, which is no text, and with its line
  // ends and TABs folded by the reader (CR LF, LF CR, CR and LF each one CR).
  std::size_t Start = 0;
  if (std::string_view(Text).starts_with("\xEF\xBB\xBF")) {
    CodePage = 65001;
    Start = 3;
  }
  std::string Folded;
  std::vector<int> BytePositions;
  {
    THtmlReader Reader(Document.Fonts);
    Reader.StartBorrowed(Text, nullptr, Start);
    Folded.reserve(Reader.DocText().size());
    BytePositions.reserve(Reader.DocText().size());
    for (Reader.ReadChar(); Reader.LCh != '\0'; Reader.ReadChar()) {
      Folded.push_back(Reader.LCh);
      BytePositions.push_back(Reader.ChPos);
    }
  }
  // The text is read in its code page (the folded bytes are ASCII, never
  // part of a character of another), each character keeping the position
  // of its first byte.
  std::u16string Chars;
  std::vector<int> Positions;
  AppendConverted(Folded, BytePositions.data(), CodePage, Chars, Positions);
  TSection* Line = nullptr;
  for (std::size_t I = 0; I <= Chars.size(); ++I) {
    if (!Line) {
      Line = new TSection(&Document, true, nullptr, Props, nullptr);
      Line->Preformatted = true;
    }
    if (I == Chars.size() || Chars[I] == u'\r') {
      Pre->MyCell->Add(Line);
      Line = nullptr;
      continue;
    }
    Line->AppendChar(Chars[I], Positions[I], true);
  }
}
