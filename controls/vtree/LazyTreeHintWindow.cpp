/*
 * Shows hints for a lazy tree: each hint is drawn once into an off-screen 32-bit bitmap, then
 * shown at once or animated over a copy of the screen beneath it. CalcHintRect must run first: it
 * copies the caller's TLTHintData into FHintData, resolves the text, reading direction and
 * alignment, and returns the size. ActivateHint then places the window, captures the background,
 * calls DrawHint and, if the tree asks for it, starts the tree's animation, which calls
 * AnimationStep and then PaintStep for each frame. A process-wide flag and the reset of FHintData
 * on hiding let a running animation stop.
 */
#include "controls/vtree/LazyTreeHintWindow.h"

#include <algorithm>
#include <atomic>

#include "controls/vtree/AlphaBlend.h"
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/graphics/Pen.h"
#include "platform/win/win.h"

namespace {

// Process-wide flag: set false when a window is built or hidden, true when one is destroyed;
// AnimationStep polls it so the tree's animation loop ends once the window is gone.
std::atomic<bool> gHintWindowGone{false};

// The three bitmaps (finished hint, screen copy, fade scratch) share this pixel format for the
// BitBlt and blend calls between them.
std::unique_ptr<TBitmap> MakeBitmap()
{
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  return b;
}

}  // namespace

bool HintWindowGone()
{
  return gHintWindowGone;
}

void SetHintWindowGone(bool Value)
{
  gHintWindowGone = Value;
}

TLazyTreeHintWindow::TLazyTreeHintWindow(TComponent* AOwner)
    : THintWindow(AOwner), FHintBitmap(MakeBitmap()), FBackground(MakeBitmap()), FBlend(MakeBitmap())
{
  SetHintWindowGone(false);
}

TLazyTreeHintWindow::~TLazyTreeHintWindow()
{
  SetHintWindowGone(true);
}

void TLazyTreeHintWindow::CreateParams(TCreateParams& Params)
{
  THintWindow::CreateParams(Params);
  // The frame is part of the drawn bitmap.
  Params.Style = WS_POPUP;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

bool TLazyTreeHintWindow::IsNodeTooltip() const
{
  return FHintData.Tree && FHintData.Node && FHintData.Tree->HintMode() == hmTooltip;
}

// Must run before ActivateHint and DrawHint, which read FHintData. The string argument is ignored;
// the text comes from DefaultHint or the tree. An empty result means there is nothing to show.
TRect TLazyTreeHintWindow::CalcHintRect(int MaxWidth, const std::string&, void* AData)
{
  if (!AData)
    return TRect();
  FHintData = *static_cast<TLTHintData*>(AData);
  TBaseLazyTree* tree = FHintData.Tree;
  if (!tree)
    return TRect();
  // The reading direction and alignment of the column (of the tree without
  // one); right-to-left reading mirrors the alignment.
  const TLazyTreeColumns& columns = tree->Header().Columns();
  const TLazyTreeColumn* column = columns.IsValidColumn(FHintData.Column) ? columns.Item(FHintData.Column) : nullptr;
  FHintData.BidiMode = column ? column->BiDiMode() : tree->BiDiMode();
  TAlignment alignment = column ? column->Alignment() : tree->Alignment();
  if (FHintData.BidiMode != bdLeftToRight)
    ChangeBiDiModeAlignment(alignment);
  FHintData.Alignment = alignment;
  bool tooltip = IsNodeTooltip();
  // Owner-drawn hints skip the text lookup: the owner's HintRect moved to the origin, e.g.
  // (40,10,140,30) becomes (0,0,100,20).
  if (tree->OwnerDrawsHints() && FHintData.Node) {
    // The owner's size; the owner draws all of it.
    TRect r = FHintData.HintRect;
    OffsetRect(&r, -r.Left, -r.Top);
    return r;
  }
  // A non-empty DefaultHint wins over the node's text; with neither, the text is cleared so an
  // earlier one cannot linger.
  if (!FHintData.DefaultHint.empty())
    FHintData.HintText = FHintData.DefaultHint;
  else if (FHintData.Node)
    FHintData.HintText = tree->HintTextOf(FHintData.Node, FHintData.Column, tooltip);
  else
    FHintData.HintText.clear();
  if (FHintData.HintText.empty())
    return TRect();
  TRect r;
  // Plain hint, wrapped at MaxWidth in the screen hint font. The padding matches DrawHint's insets
  // of margin+1 per side; e.g. margin 4 and a measured 100 x 14 give 110 x 20 before the frame
  // step.
  if (!tooltip) {
    Canvas()->SetFont(Screen()->HintFont());
    r = TRect(0, 0, MaxWidth, 0);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Canvas()->Font()->Handle());
    DrawText(dc, FHintData.HintText.c_str(), int(FHintData.HintText.size()), &r,
             DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r.Bottom += 6;
    r.Right += 2 * tree->TextMargin() + 2;
  } else if (FHintData.Node->Has(nfMultiline)) {
    r = tree->NodeDisplayRect(FHintData.Node, FHintData.Column, false);
    TRect measured = r;
    tree->ApplyTooltipFont(Canvas(), FHintData.Node, FHintData.Column);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Canvas()->Font()->Handle());
    DrawText(dc, FHintData.HintText.c_str(), int(FHintData.HintText.size()), &measured,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Everything shows already when the text fits the row and the row lies
    // wholly in the client area (the row as it is painted, before the
    // tooltip takes one pixel more: a row as wide as the client area fits).
    TRect client = tree->ClientRect();
    TRect inside;
    // E.g. NodeHeight 18 and a measured height of 20: 18 + 2 is not below 20, so a row lying
    // inside the client area gets no hint.
    if (int(FHintData.Node->NodeHeight) + 2 >= measured.Height() && IntersectRect(&inside, &r, &client) && inside == r)
      return TRect();
    r.Bottom = r.Top + measured.Height();
    r.Right += 1;
  } else {
    // The whole text, also the part beyond the client area.
    r = tree->NodeDisplayRect(FHintData.Node, FHintData.Column, true, true);
    if (tree->HasPaintOption(toShowHorzGridLines))
      r.Bottom -= 1;
  }
  // A one-pixel frame around the text, so that the window covers the text exactly.
  InflateRect(&r, 1, 1);
  // E.g. (10,20,110,40) inflates to (9,19,111,41) and moves to (-1,-1,101,21): 102 x 22, with its
  // top-left corner one pixel before the origin where the text starts.
  OffsetRect(&r, -1 - r.Left, -1 - r.Top);
  return r;
}

void TLazyTreeHintWindow::ActivateHint(TRect Rect, const std::string& AHint)
{
  // An empty rect cancels the hint instead of showing it.
  if (IsRectEmpty(&Rect)) {
    Application()->CancelHint();
    return;
  }
  TBaseLazyTree* tree = FHintData.Tree;
  bool abandoned = false;
  // A hint animation still running is stopped: tsInAnimation is cleared now, and
  // tsCancelHintAnimation is set at the end, after the new hint is up; AnimationStep ends any loop
  // that sees that flag.
  if (tree && tree->TreeStates().Contains(tsInAnimation)) {
    tree->ChangeStates({}, {tsInAnimation});
    abandoned = true;
  }
  SetCaption(AHint);
  // The size is taken before KeptOnDesktop, which may move the rect; all three bitmaps and the
  // window use this size.
  int width = Rect.Width(), height = Rect.Height();
  Rect = KeptOnDesktop(Rect);
  HandleNeeded();
  FLeft = Rect.Left;
  FTop = Rect.Top;
  FWidth = width;
  FHeight = height;
  for (TBitmap* b : {FHintBitmap.get(), FBackground.get(), FBlend.get()})
    b->SetSize(width, height);
  // Lets the tree finish pending painting, so the screen copy below shows its current pixels.
  if (tree && tree->HandleAllocated())
    UpdateWindow(tree->Handle());
  HDC screen = GetDC(nullptr);
  BitBlt(FBackground->Canvas()->Handle(), 0, 0, width, height, screen, Rect.Left, Rect.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  DrawHint();
  SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FAnimation = tree ? tree->AnimationKind() : hatNone;
  // Without animation, the normal paint path copies the whole hint. With animation, the window is
  // validated so WM_PAINT does not draw the finished hint over the first frames; a fade gets 255
  // steps and twice the duration, a roll-down one step per pixel row.
  if (FAnimation == hatNone || !tree) {
    Invalidate();
  } else {
    ValidateRect(Handle(), nullptr);
    if (FAnimation == hatFade)
      tree->Animate(255, 2 * tree->AnimationDuration(), [this](int s, int z) { return AnimationStep(s, z); });
    else
      tree->Animate(height, tree->AnimationDuration(), [this](int s, int z) { return AnimationStep(s, z); });
  }
  if (abandoned && tree)
    tree->ChangeStates({tsCancelHintAnimation}, {});
}

// Called by the tree once per frame; returning false ends the animation.
bool TLazyTreeHintWindow::AnimationStep(int Step, int StepSize)
{
  // No message is processed here: the tree and this window stay as they are
  // for the whole loop.
  if (HintWindowGone() || !IsWindowVisible(Handle()) || !FHintData.Tree ||
      FHintData.Tree->TreeStates().Contains(tsCancelHintAnimation))
    return false;
  PaintStep(Step, StepSize);
  return true;
}

// Renders the hint once into FHintBitmap; PaintStep only copies or blends that bitmap afterwards.
void TLazyTreeHintWindow::DrawHint()
{
  TCanvas* c = FHintBitmap->Canvas();
  TRect r(0, 0, FHintBitmap->Width(), FHintBitmap->Height());
  TBaseLazyTree* tree = FHintData.Tree;
  if (tree && tree->OwnerDrawsHints() && FHintData.Node) {
    tree->DoDrawHint(c, FHintData.Node, r, FHintData.Column);
    return;
  }
  bool tooltip = IsNodeTooltip();
  if (tooltip)
    tree->ApplyTooltipFont(c, FHintData.Node, FHintData.Column);
  else
    c->SetFont(Screen()->HintFont());
  c->Font()->SetColor(clInfoText);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clInfoBk);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  // Without a tree the margin is 4; the text is inset by margin+1 across, matching CalcHintRect's
  // 2*margin+2 padding.
  int margin = tree ? tree->TextMargin() : 4;
  TRect text = r;
  InflateRect(&text, -(margin + 1), -1);
  UINT format = DT_NOPREFIX;
  bool multiline = tooltip && FHintData.Node->Has(nfMultiline);
  // Multi-line tooltips wrap one pixel lower, single-line ones are centred vertically, and plain
  // hints wrap from y = 2.
  if (multiline) {
    format |= DT_WORDBREAK;
    text.Top += 1;
  } else if (tooltip) {
    format |= DT_VCENTER | DT_SINGLELINE;
  } else {
    text.Top = 2;
    format |= DT_WORDBREAK;
  }
  if (FHintData.BidiMode != bdLeftToRight)
    format |= DT_RIGHT | DT_RTLREADING;
  SetBkMode(c->Handle(), TRANSPARENT);
  c->RequiredState({csHandleValid, csFontValid});
  DrawText(c->Handle(), FHintData.HintText.c_str(), int(FHintData.HintText.size()), &text, format);
}

// Draws one frame straight onto the window DC; a StepSize below 1 means the end state.
void TLazyTreeHintWindow::PaintStep(int Step, int StepSize)
{
  int w = FHintBitmap->Width(), h = FHintBitmap->Height();
  HDC window = GetDC(Handle());
  if (StepSize < 1) {
    // The final state is the whole hint in every mode, a fade included.
    BitBlt(window, 0, 0, w, h, FHintBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  } else if (FAnimation == hatFade) {
    // Fade: the background is copied into FBlend, the hint is blended over it with alpha
    // Step*256/255 (step 0 gives 0, step 255 gives 256), and only the finished mix reaches the
    // window.
    HDC blend = FBlend->Canvas()->Handle();
    BitBlt(blend, 0, 0, w, h, FBackground->Canvas()->Handle(), 0, 0, SRCCOPY);
    BlendRect(FHintBitmap->Canvas()->Handle(), blend, TRect(0, 0, w, h), TPoint(0, 0), 0, Step * 256 / 255,
              bmConstantAlpha);
    BitBlt(window, 0, 0, w, h, blend, 0, 0, SRCCOPY);
  } else {
    // Roll-down: the hint's bottom rows appear at the top. E.g. h 20, Step 5: hint rows 15-19 go
    // to window rows 0-4 and background fills rows 5-19; a Step of h or more shows the whole hint.
    int rows = std::min(Step, h);
    BitBlt(window, 0, 0, w, rows, FHintBitmap->Canvas()->Handle(), 0, h - rows, SRCCOPY);
    BitBlt(window, 0, rows, w, h - rows, FBackground->Canvas()->Handle(), 0, rows, SRCCOPY);
  }
  ReleaseDC(Handle(), window);
}

void TLazyTreeHintWindow::Paint()
{
  PaintStep(0, 0);
}

// Keys pressed during an animation are dispatched here at once, so they reach their target
// mid-loop; key messages and non-client mouse moves never reach the base test.
bool TLazyTreeHintWindow::IsHintMsg(const MSG& Msg)
{
  UINT m = Msg.message;
  bool key = m >= WM_KEYFIRST && m <= WM_KEYLAST;
  if (key && FHintData.Tree && FHintData.Tree->TreeStates().Contains(tsInAnimation)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
    return false;
  }
  if (key || m == WM_NCMOUSEMOVE)
    return false;
  return THintWindow::IsHintMsg(Msg);
}

void TLazyTreeHintWindow::Dispatch(TMessage& Message)
{
  // Erasing is reported done and non-client painting is skipped, since Paint covers the whole
  // window. On hiding (WParam 0), FHintData is reset so AnimationStep finds no tree; the message
  // still reaches the base.
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      Message.Result = 0;
      return;
    case CM_TEXTCHANGED:
      return;
    case WM_SHOWWINDOW:
      if (Message.WParam == 0) {
        if (FHintData.Tree)
          FHintData.Tree->ForgetHint();
        FHintData = TLTHintData();
        SetHintWindowGone(false);
      }
      break;
  }
  THintWindow::Dispatch(Message);
}
