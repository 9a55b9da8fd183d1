// The string tree: cell text from the owner, its width cache, painting of
// normal and static text, and the caption chunk of the tree stream.
#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeClipboardFormats.h"

#include <algorithm>

#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/StringEditLink.h"
#include "controls/vtree/TextShortening.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/classes/components/Reader.h"
#include "platform/classes/components/Writer.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

namespace {

// Chunk type of a node's caption in the tree stream; WriteNodeCaption writes it and ReadSubChunk
// recognises it, so both must keep the same number.
constexpr int kCaptionChunk = 3;
constexpr UINT kSingleLineFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;                       // 0x824
constexpr UINT kMultiLineFlags = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;  // 0xA810

// Any alignment other than right-justified or centred maps to DT_LEFT.
UINT AlignmentFlag(TAlignment A)
{
  return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

TCustomLazyStringTree::TCustomLazyStringTree(TComponent* AOwner) : TBaseLazyTree(AOwner)
{
  // Inside a constructor the virtual CreateOptions resolves to this class's own version, so each
  // derived constructor adopts its options again, as TLazyStringTree does.
  AdoptOptions(CreateOptions());
  // Each node gets four bytes of internal data for the cached main-column text width; CachedWidth
  // reads them at FWidthOffset, and 0 means not measured yet.
  FWidthOffset = ReserveInternalData(sizeof(std::int32_t));
  // The base tree enabled only its own formats: the text ones are known
  // only now that the tree is a text tree.
  for (const TClipboardFormatEntry& e : TClipboardFormatList::Entries())
    ClipboardFormats()->Add(e.Description);
}

void TCustomLazyStringTree::SetDefaultText(const WideString& Value)
{
  if (Value == FDefaultText)
    return;
  FDefaultText = Value;
  // While the form is still being streamed, or before the window exists, there is nothing to
  // repaint.
  if (!ComponentState().Contains(csLoading) && HandleAllocated())
    Invalidate();
}

std::unique_ptr<TCustomLazyTreeOptions> TCustomLazyStringTree::CreateOptions()
{
  return std::make_unique<TCustomStringTreeOptions>(this);
}

TLazyStringTree::TLazyStringTree(TComponent* AOwner) : TCustomLazyStringTree(AOwner)
{
  AdoptOptions(CreateOptions());
}

std::unique_ptr<TCustomLazyTreeOptions> TLazyStringTree::CreateOptions()
{
  return std::make_unique<TStringTreeOptions>(this);
}

void TCustomLazyStringTree::DefineProperties(TFiler* Filer)
{
  TBaseLazyTree::DefineProperties(Filer);
  // The default text is stored only when it differs from "Node", the field's initial value, so an
  // unchanged tree writes nothing.
  Filer->DefineProperty("WideDefaultText", TReaderProc(this, &TCustomLazyStringTree::ReadDefaultTextProperty),
                        TWriterProc(this, &TCustomLazyStringTree::WriteDefaultTextProperty),
                        FDefaultText != u"Node");
  // An empty writer and a stored flag of false make this property read-only: old forms are still
  // read but it is never written back.
  Filer->DefineProperty("StringOptions", TReaderProc(this, &TCustomLazyStringTree::ReadOldStringOptionsProperty),
                        TWriterProc(), false);
}

void TCustomLazyStringTree::ReadDefaultTextProperty(TReader* Reader)
{
  SetDefaultText(Reader->ReadWideString());
}

void TCustomLazyStringTree::WriteDefaultTextProperty(TWriter* Writer)
{
  Writer->WriteWideString(FDefaultText);
}

void TCustomLazyStringTree::ReadOldStringOptionsProperty(TReader* Reader)
{
  TreeOptions()->ReadLegacyStringOptions(ReadSetNames(Reader));
}

WideString TCustomLazyStringTree::Text(PLazyNode Node, TColumnIndex Column)
{
  WideString text;
  CellText(Node, Column, text);
  return text;
}

void TCustomLazyStringTree::CellText(PLazyNode Node, TColumnIndex Column, WideString& Into)
{
  if (!Node)
    RaiseTreeError("Node must not be nil.", 0);
  // The hidden root is never initialised here; every other node is initialised before the owner is
  // asked for its text.
  if (!Node->Has(nfInitialized) && Node != HiddenRoot())
    InitializeNode(Node);
  // Preset to DefaultText: without an OnGetText handler, or when the handler leaves Into alone,
  // the cell shows the default text.
  Into = FDefaultText;
  DoGetText(Node, Column, ttNormal, Into);
}

void TCustomLazyStringTree::SetText(PLazyNode Node, TColumnIndex Column, const WideString& Value)
{
  DoNewText(Node, Column, Value);
  RepaintNode(Node);
}

void TCustomLazyStringTree::RepaintNode(PLazyNode Node)
{
  // The text may have changed: its width and wrapped height are measured again.
  if (Node && Node != HiddenRoot()) {
    // Zeroing the cache makes DoGetNodeWidth measure the main-column width again on its next call.
    CachedWidth(Node) = 0;
    ForgetMeasuredHeight(Node);
  }
  TBaseLazyTree::RepaintNode(Node);
}

void TCustomLazyStringTree::GetTextInfo(PLazyNode Node, TColumnIndex Column, TFont* Font, TRect& R,
                                        WideString& Text)
{
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(this->Font());
  int lineHeight = FontTextHeight();
  // OnPaintText may pick another font; only then is the line height measured on the canvas instead
  // of taken from the cached tree font height.
  if (PaintTextChangedFont(Node, canvas, Column))
    lineHeight = canvas->TextHeight("Wy");
  Font->Assign(canvas->Font());
  Text = this->Text(Node, Column);
  bool multiLine = Node->Has(nfMultiline);
  R = NodeDisplayRect(Node, Column, !multiLine, true);
  if (HasPaintOption(toShowHorzGridLines))
    R.Bottom -= 1;
  // One line high, about the cell's middle: where a single line of text shows.
  int middle = (R.Top + R.Bottom) / 2;
  // For example, Top 10, Bottom 30 and a line height of 13 give a middle of 20, so the rectangle
  // becomes 14 to 27.
  R.Top = middle - lineHeight / 2;
  R.Bottom = R.Top + lineHeight;
  // The chosen font was already copied into Font; the canvas goes back to the tree font so later
  // painting starts clean.
  canvas->Font()->Assign(this->Font());
}

std::shared_ptr<ILTEditLink> TCustomLazyStringTree::DoCreateEditor(PLazyNode Node, TColumnIndex Column)
{
  // With an OnCreateEditor handler the base rule is used; otherwise a plain string edit link is
  // made.
  if (OnCreateEditor)
    return TBaseLazyTree::DoCreateEditor(Node, Column);
  return std::make_shared<TStringEditLink>();
}

int TCustomLazyStringTree::TextWidth(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column, const WideString& Text)
{
  // The margin counts on both sides, so empty text still measures 2 x TextMargin.
  int width = 2 * TextMargin();
  if (!Text.empty()) {
    Canvas->SetFont(Font());
    // The owner's font changes are applied before measuring, so the width matches what
    // PaintNormalText draws.
    DoPaintText(Node, Canvas, Column, ttNormal);
    Canvas->RequiredState({csHandleValid, csFontValid});
    TSize extent{};
    GetTextExtentPoint32W(Canvas->Handle(), Text.c_str(), int(Text.size()), &extent);
    width += extent.cx;
  }
  return width;
}

int TCustomLazyStringTree::ComputeNodeHeight(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column)
{
  // Single-line nodes keep their current height; only wrapped text is measured.
  if (!Node->Has(nfMultiline))
    return Node->NodeHeight;
  TRect r = NodeDisplayRect(Node, Column, false, true);
  TAlignment alignment = Alignment();
  bool rightToLeft = UseRightToLeftReading();
  const TLazyTreeColumns& columns = Header().Columns();
  if (UseColumns() && columns.IsValidColumn(Column)) {
    alignment = columns.Item(Column)->Alignment();
    rightToLeft = columns.Item(Column)->UseRightToLeftReading();
    int width = r.Width();
    // Under auto-spanning, the rectangle is widened over the empty cells to the right that the
    // text runs into.
    DetermineNextColumn(Node, Column, rightToLeft, width);
    r.Right = r.Left + width;
  }
  // DT_CALCRECT makes DrawTextW only move r's bottom to fit the wrapped text, without drawing, so
  // r.Height() is the needed height.
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | AlignmentFlag(alignment);
  if (rightToLeft)
    flags |= DT_RTLREADING | DT_RIGHT;
  WideString text = Text(Node, Column);
  Canvas->RequiredState({csHandleValid, csFontValid});
  DrawTextW(Canvas->Handle(), text.c_str(), int(text.size()), &r, flags);
  return r.Height();
}

void TCustomLazyStringTree::MeasureFont()
{
  // A memory DC measures the tree font on its own, independent of whatever font the canvas holds
  // at the moment.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  FTextHeight = metrics.tmHeight;
  TSize ellipsis{};
  // The "..." width is handed to ShortenText when a single-line cell is too narrow.
  GetTextExtentPoint32W(dc, u"...", 3, &ellipsis);
  FEllipsisWidth = ellipsis.cx;
  SelectObject(dc, old);
  DeleteDC(dc);
}

int TCustomLazyStringTree::FontTextHeight()
{
  // A height of 0 means the font has not been measured yet, so it is measured on first use.
  if (!FTextHeight)
    MeasureFont();
  return FTextHeight;
}

void TCustomLazyStringTree::ClearCachedWidths()
{
  // Walks every node from the first top-level one with the raw iterators and zeroes each cached
  // width.
  for (PLazyNode n = FirstTopLevelNodeRaw(); n; n = NextNodeRaw(n))
    CachedWidth(n) = 0;
}

void TCustomLazyStringTree::SetTextMargin(int Value)
{
  // The widths are cleared only when the margin really changes, because each cached width includes
  // 2 x TextMargin.
  if (Value != TextMargin())
    ClearCachedWidths();
  TBaseLazyTree::SetTextMargin(Value);
}

void TCustomLazyStringTree::MainColumnChanged()
{
  ClearCachedWidths();
  TBaseLazyTree::MainColumnChanged();
}

void TCustomLazyStringTree::WndProc(TMessage& Message)
{
  // The base handles WM_SETFONT first, so the new font is in place before MeasureFont reads it.
  TBaseLazyTree::WndProc(Message);
  if (Message.Msg == WM_SETFONT) {
    MeasureFont();
    ClearCachedWidths();
  }
}

void TCustomLazyStringTree::ReinitializeNode(PLazyNode Node, bool Recursive)
{
  TBaseLazyTree::ReinitializeNode(Node, Recursive);
  if (Node && Node != HiddenRoot()) {
    CachedWidth(Node) = 0;
    ForgetMeasuredHeight(Node);
  }
}

int TCustomLazyStringTree::DoGetNodeWidth(PLazyNode Node, TColumnIndex Column, TCanvas* Canvas)
{
  // Multi-line text wraps within its column: it is as wide as the column.
  if (Column >= 0 && Node->Has(nfMultiline) && Header().Columns().IsValidColumn(Column))
    return Header().Columns().Item(Column)->Width();
  TCanvas* canvas = Canvas ? Canvas : this->Canvas();
  // Only the main column has a per-node cache slot; widths in other columns are measured on every
  // call.
  if (Column == MainColumnIndex()) {
    std::int32_t& cached = CachedWidth(Node);
    // A cached 0 is treated as unmeasured; with a margin of 0 and empty text the width is 0, so it
    // is measured again each time.
    if (cached == 0)
      cached = TextWidth(canvas, Node, Column, Text(Node, Column));
    return cached;
  }
  return TextWidth(canvas, Node, Column, Text(Node, Column));
}

TColumnIndex TCustomLazyStringTree::DetermineNextColumn(PLazyNode Node, TColumnIndex Column, bool RightToLeft,
                                                       int& Width)
{
  TColumnIndex next = TBaseLazyTree::DetermineNextColumn(Node, Column, RightToLeft, Width);
  if (!HasAutoOption(toAutoSpanColumns) || !UseColumns() || RightToLeft)
    return next;
  // Text runs on into the empty left-to-right cells after its own.
  const TLazyTreeColumns& columns = Header().Columns();
  // For example, with column widths 100, 80 and 60 and cells 1 and 2 empty, Width grows from 100
  // to 240; the loop stops at a right-to-left column, a non-empty cell or a negative index.
  while (next >= 0 && !columns.Item(next)->UseRightToLeftReading() && DoGetCellIsEmpty(Node, next)) {
    Width += columns.Item(next)->Width();
    next = columns.NextVisibleColumn(next);
  }
  return next;
}

bool TCustomLazyStringTree::DoGetCellIsEmpty(PLazyNode Node, TColumnIndex Column)
{
  // Text alone decides that a cell is not empty; an empty text still defers to the base rule.
  if (!Text(Node, Column).empty())
    return false;
  return TBaseLazyTree::DoGetCellIsEmpty(Node, Column);
}

int TCustomLazyStringTree::CompareForSearch(PLazyNode Node, const WideString& Text)
{
  // One buffer for every node a search offers: its block is reused.
  CellText(Node, FocusedColumn(), FSearchCell);
  // Case-sensitive prefix test: a cell "Alice" with search text "Al" gives 0, while "al" or
  // "Alice2" gives 1.
  return FSearchCell.compare(0, Text.size(), Text) == 0 && FSearchCell.size() >= Text.size() ? 0 : 1;
}

int TCustomLazyStringTree::DoIncrementalSearch(PLazyNode Node, const TSearchText& Text)
{
  // With an OnIncrementalSearch handler the base rule answers; otherwise the text prefix test is
  // used.
  if (OnIncrementalSearch)
    return TBaseLazyTree::DoIncrementalSearch(Node, Text);
  return CompareForSearch(Node, Text.Wide);
}

void TCustomLazyStringTree::DoGetText(PLazyNode Node, TColumnIndex Column, TLSTTextType TextType, WideString& Text)
{
  if (OnGetText)
    OnGetText(this, Node, Column, TextType, Text);
}

std::string TCustomLazyStringTree::QueryNodeText(PLazyNode Node)
{
  return UTF8Encode(Text(Node, MainColumn()));
}

std::string TCustomLazyStringTree::HintTextOf(PLazyNode Node, TColumnIndex Column, bool Tooltip)
{
  if (Tooltip)
    return UTF8Encode(Text(Node, Column));
  // The base hint is decoded to wide text so OnGetHint can change it, then encoded back to UTF-8.
  WideString hint = UTF8Decode(TBaseLazyTree::HintTextOf(Node, Column, false));
  DoGetHint(Node, Column, ttNormal, hint);
  return UTF8Encode(hint);
}

void TCustomLazyStringTree::DoGetHint(PLazyNode Node, TColumnIndex Column, TLSTTextType TextType, WideString& Text)
{
  if (OnGetHint)
    OnGetHint(this, Node, Column, TextType, Text);
}

void TCustomLazyStringTree::ApplyTooltipFont(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column)
{
  Canvas->SetFont(Font());
  DoPaintText(Node, Canvas, Column, ttNormal);
}

bool TCustomLazyStringTree::PaintTextChangedFont(PLazyNode Node, TCanvas* Canvas, TColumnIndex Column)
{
  AttachFontChangeWatch(Canvas);
  // The watch is detached on every exit, including when OnPaintText throws.
  ScopeExit detach([&] { DetachFontChangeWatch(); });
  // The flag is cleared first, so only a change made by this OnPaintText call counts.
  ResetFontChanged();
  DoPaintText(Node, Canvas, Column, ttNormal);
  return FontChanged();
}

void TCustomLazyStringTree::DoPaintText(PLazyNode Node, TCanvas* Canvas, TColumnIndex Column, TLSTTextType TextType)
{
  if (OnPaintText)
    OnPaintText(this, Canvas, Node, Column, TextType);
}

void TCustomLazyStringTree::DoNewText(PLazyNode Node, TColumnIndex Column, const WideString& Text)
{
  if (OnNewText)
    OnNewText(this, Node, Column, Text);
}

WideString TCustomLazyStringTree::DoShortenString(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column,
                                                  const WideString& S, int Width, bool RightToLeft)
{
  WideString result;
  bool done = false;
  if (OnShortenString)
    OnShortenString(this, Canvas, Node, Column, S, Width, RightToLeft, result, done);
  // Once the handler sets done, its result is used as it is, even when it is empty.
  if (done)
    return result;
  Canvas->RequiredState({csHandleValid, csFontValid});
  return ShortenText(Canvas->Handle(), S, Width, FEllipsisWidth, RightToLeft);
}

void TCustomLazyStringTree::DoPaintNode(TLtPaintInfo& Info)
{
  WideString text = Text(Info.Node, Info.Column);
  if (!text.empty())
    PaintNormalText(Info, text);
  // Static text follows the normal text only for non-centred, single-line nodes with
  // toShowStaticText; it is fetched as ttStatic with an empty preset.
  if (Alignment() != taCenter && !Info.Node->Has(nfMultiline) && HasStringOption(toShowStaticText)) {
    WideString staticText;
    DoGetText(Info.Node, Info.Column, ttStatic, staticText);
    if (!staticText.empty())
      PaintStaticText(Info, staticText);
  }
}

void TCustomLazyStringTree::ApplySelectionColor(TLtPaintInfo& Info)
{
  PLazyNode node = Info.Node;
  bool highlight;
  // The drop target is highlighted in dmOnNode mode even when it is not selected.
  if (node == DropTargetNode())
    highlight = DropMode() == dmOnNode || node->Has(nfSelected);
  else
    highlight = node->Has(nfSelected) && ((HandleAllocated() && GetFocus() == Handle()) || HasPaintOption(toPopupMode));
  if (highlight)
    Info.Canvas->Font()->SetColor(clHighlightText);
}

void TCustomLazyStringTree::DrawCellText(TCanvas* Canvas, const WideString& Text, TRect R, UINT Flags)
{
  Canvas->RequiredState({csHandleValid, csFontValid});
  HDC dc = Canvas->Handle();
  // The background is filled only if the text flags contain ETO_OPAQUE; PaintNormalText and
  // PaintStaticText reset the flags to 0 first, so only OnPaintText can set it.
  SetBkMode(dc, (Canvas->TextFlags() & ETO_OPAQUE) ? OPAQUE : TRANSPARENT);
  DrawTextW(dc, Text.c_str(), int(Text.size()), &R, Flags);
}

void TCustomLazyStringTree::PaintNormalText(TLtPaintInfo& Info, const WideString& Text)
{
  TCanvas* canvas = Info.Canvas;
  PLazyNode node = Info.Node;
  canvas->SetFont(Font());
  if (HasPaintOption(toHotTrack) && node == HotNode()) {
    canvas->Font()->SetStyle(canvas->Font()->Style() + fsUnderline);
    canvas->Font()->SetColor(Colors()->Color(HotColor));
  }
  // The selection colour applies to the focused column only, or to every column under full-row
  // select.
  if ((Info.PaintOptions & ppSelection) &&
      (Info.Column == FocusedColumn() || HasSelectionOption(toFullRowSelect)))
    ApplySelectionColor(Info);
  TRect r = Info.ContentRect;
  r.Left += TextMargin();
  r.Right -= TextMargin();
  bool disabled = node->Has(nfDisabled) || !Enabled();
  UINT rtl = Info.RightToLeft ? DT_RTLREADING : 0;
  WideString text = Text;
  UINT flags;
  if (node->Has(nfMultiline)) {
    DoPaintText(node, canvas, Info.Column, ttNormal);
    if (disabled)
      canvas->Font()->SetColor(Colors()->Color(DisabledColor));
    flags = AlignmentFlag(Info.Alignment) | kMultiLineFlags | rtl;
  } else {
    canvas->SetTextFlags(0);
    // When OnPaintText changed the font, NodeWidth is measured again in that font, so the
    // shortening test below uses the right width.
    if (PaintTextChangedFont(node, canvas, Info.Column)) {
      canvas->RequiredState({csHandleValid, csFontValid});
      TSize extent{};
      GetTextExtentPoint32W(canvas->Handle(), text.c_str(), int(text.size()), &extent);
      Info.NodeWidth = extent.cx + 2 * TextMargin();
      // The "..." width from MeasureFont belongs to the tree font, not to the one OnPaintText
      // chose; it stays 0 until the next WM_SETFONT.
      FEllipsisWidth = 0;
    }
    if (disabled)
      canvas->Font()->SetColor(Colors()->Color(DisabledColor));
    flags = kSingleLineFlags | rtl;
    // Without columns the text is never shortened, only aligned.
    if (Info.Column < 0) {
      flags |= AlignmentFlag(Info.Alignment);
    } else if (r.Width() < Info.NodeWidth - 2 * TextMargin()) {
      text = DoShortenString(canvas, node, Info.Column, text, r.Width(), Info.RightToLeft);
      if (Info.Alignment == taRightJustify)
        flags |= DT_RIGHT;
    } else {
      flags |= AlignmentFlag(Info.Alignment);
    }
  }
  DrawCellText(canvas, text, r, flags);
}

void TCustomLazyStringTree::PaintStaticText(TLtPaintInfo& Info, const WideString& Text)
{
  TCanvas* canvas = Info.Canvas;
  canvas->SetFont(Font());
  if (HasSelectionOption(toFullRowSelect) && (Info.PaintOptions & ppSelection))
    ApplySelectionColor(Info);
  canvas->SetTextFlags(0);
  DoPaintText(Info.Node, canvas, Info.Column, ttStatic);
  if (Info.Node->Has(nfDisabled) || !Enabled())
    canvas->Font()->SetColor(Colors()->Color(DisabledColor));
  TRect r = Info.ContentRect;
  // Static text starts past the normal text's width plus the margin; for right-justified cells it
  // is measured from the right edge.
  if (Info.Alignment == taRightJustify)
    r.Right -= Info.NodeWidth + TextMargin();
  else
    r.Left += Info.NodeWidth + TextMargin();
  DrawCellText(canvas, Text, r, kSingleLineFlags);
}

void TCustomLazyStringTree::WriteNodeCaption(TStream* Stream, PLazyNode Node)
{
  // No chunk is written for the hidden root, for uninitialised nodes, or when toSaveCaptions is
  // off.
  if (!HasStringOption(toSaveCaptions) || Node == HiddenRoot() || !Node->Has(nfInitialized))
    return;
  WideString text = Text(Node, MainColumnIndex());
  // An empty caption writes no chunk, so on reading the node simply keeps whatever text OnGetText
  // gives.
  if (text.empty())
    return;
  // The header holds the chunk type and the byte length of the UTF-16 text; "Bob" gives {3, 6}.
  std::int32_t header[2] = {kCaptionChunk, std::int32_t(text.size() * 2)};
  Stream->WriteBuffer(header, sizeof(header));
  Stream->WriteBuffer(text.data(), std::int64_t(text.size() * 2));
}

bool TCustomLazyStringTree::ReadSubChunk(TStream* Stream, int Version, PLazyNode Node, int ChunkType, int ChunkSize)
{
  if (ChunkType != kCaptionChunk)
    return TBaseLazyTree::ReadSubChunk(Stream, Version, Node, ChunkType, ChunkSize);
  // The size was checked against the node chunk by the reader.
  WideString text(std::size_t(std::max(ChunkSize, 0) / 2), u'\0');
  if (!text.empty())
    Stream->ReadBuffer(text.data(), std::int64_t(text.size() * 2));
  // The caption reaches the owner through OnNewText, and the node's cached width and height are
  // reset by RepaintNode.
  SetText(Node, MainColumnIndex(), text);
  return true;
}
