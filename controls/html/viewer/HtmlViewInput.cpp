// THtmlView: the mouse on the paint panel (links, images, selection, double
// click words, right click), middle-button panning and the automatic scroll
// while selecting, keys, the wheel and the hover timer.
//
// The automatic scroll runs on a 100 ms timer rather than in a loop that
// processes messages inside a message handler: a window closed during such
// a loop (by a key, or by the host shutting down) left the loop running on a
// freed viewer.
#include <algorithm>
#include <cstdlib>

#include "controls/html/document/FontObj.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/LinkFocusControl.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/viewer/DocumentWalk.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "controls/html/viewer/ScrollBar32.h"
#include "platform/classes/forms/Timer.h"
#include "platform/win/win.h"

namespace {

// Digits, ASCII letters and every code unit from 192 up count as word characters; spaces,
// punctuation and the units 128 to 191 do not, so 'é' (233) belongs to a word and '-' ends one.
bool IsWordChar(char16_t C)
{
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C >= 192;
}

}  // namespace

// Callers pass Y already shifted by the document's YOff, and only X is shifted here by the
// horizontal scroll; the caret coordinates that CharIndexAt fills are dropped, and a negative
// answer means no character was found.
int THtmlView::FindCursor(int X, int Y, bool& InText)
{
  int CX = 0, CY = 0, CH = 0;
  return FSectionList->CharIndexAt(X + HScrollPos(), Y, InText, CX, CY, CH);
}

// Clearing FScrollLoopPosted lets a later drag or pan post a new scroll message; the panel goes
// back to the control's own cursor.
void THtmlView::StopPanning()
{
  FPanning = false;
  FPaintPanel->SetCursor(Cursor());
  FScrollLoopPosted = false;
  if (FScrollTimer)
    FScrollTimer->SetEnabled(false);
}

void THtmlView::HTMLMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
  TControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused())
    SetFocus();
  // Reset on every press, so a double click is ignored by HTMLDblClick only when the release just
  // before it followed a link.
  FLinkFollowed = false;
  // While panning, a press of any button only ends the panning.
  if (FPanning) {
    StopPanning();
    return;
  }
  TSectionList& Doc = *FSectionList;
  if (Button == mbMiddle) {
    FPanning = true;
    FPanStartY = Y;
    FPaintPanel->SetCursor(UpDownCursor);
  } else if (Button == mbLeft) {
    FClickPending = true;
    FSelecting = true;
    bool InText = false;
    // Adding YOff turns the panel's y into a document y.
    const int P = FindCursor(X, Y + Doc.YOff, InText);
    FSelAnchor = P;
    if (P >= 0) {
      if (Doc.SelStart != Doc.SelEnd || Shift.Contains(ssShift))
        FPaintPanel->Invalidate();
      if (Shift.Contains(ssShift)) {
        // A Shift click selects from the caret to the clicked character in either order, leaving
        // the caret where it was: caret 40 and a click at 12 give 12 to 40.
        Doc.SelStart = std::min(FCaretPos, FSelAnchor);
        Doc.SelEnd = std::max(FCaretPos, FSelAnchor);
      } else {
        // A plain click collapses the selection to an empty one at the click and moves the caret
        // there.
        Doc.SelStart = Doc.SelEnd = FSelAnchor;
        SetCaret(P);
        if (Doc.ShowCaret)
          FPaintPanel->Invalidate();  // the caret line moves
      }
    }
    // A state image under the mouse shows its pressed look.
    Doc.MouseButton(true);
  }
}

void THtmlView::HTMLMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
  TControl::MouseMove(Shift, X, Y);
  if (FPanning) {
    // The scroll message is posted once, when the mouse is more than 20 pixels from where panning
    // began: a start at y 100 and the mouse at 125 posts it.
    if (!FScrollLoopPosted && std::abs(Y - FPanStartY) > 20) {
      FScrollLoopPosted = true;
      PostMessage(Handle(), WM_HTML_MOUSESCROLL, 0, 0);
    }
    return;
  }
  TSectionList& Doc = *FSectionList;
  FTitleAttr.clear();
  TCursor Candidate = crArrow;
  std::string URL, Target;
  // LinkAtPoint can change the document's hover link, so the old one is kept to repaint only when
  // the hovered link changed.
  const TFontObj* OldHover = Doc.HoverLink;
  THitLink Hit;
  if (Doc.LinkAtPoint(X + HScrollPos(), Y + Doc.YOff, Hit)) {
    if ((Hit.Flags & THitLink::HasTarget) && Hit.Target) {
      // An image map area's URL takes the place of the link's own URL.
      URL = Hit.MapUrl.empty() ? Hit.Target->URL : Hit.MapUrl;
      Target = Hit.Target->Target;
      Candidate = HandCursor;
    }
    if (Hit.Flags & THitLink::HasControl)
      Candidate = HandCursor;
    if (Hit.Flags & THitLink::HasTitle)
      FTitleAttr = Hit.Title;
  }
  if (Doc.HoverLink != OldHover)
    FPaintPanel->Invalidate();
  TImageObj* Image = nullptr;
  // Images are looked up only when an image event is assigned; OnImageOver gets coordinates
  // relative to the picture's drawn top left.
  if ((OnImageClick || OnImageOver) && (Image = Doc.HitImage(X + HScrollPos(), Y + Doc.YOff)) != nullptr) {
    if (Candidate != HandCursor)
      Candidate = crArrow;
    if (OnImageOver)
      OnImageOver(this, Image, Shift, X + HScrollPos() - Image->DrawX, Y + Doc.YOff - Image->DrawY);
  } else {
    bool InText = false;
    // The control's cursor replaces the arrow only over text, and never over a link or form
    // control.
    if (FindCursor(X, Y + Doc.YOff, InText) >= 0 && InText && Candidate != HandCursor)
      Candidate = Cursor();
  }
  FPaintPanel->SetCursor(Candidate);
  // The timer takes the hover state back when the mouse leaves the panel.
  FHoverTimer->SetEnabled(Candidate == HandCursor || (Doc.HoverImage && Doc.HoverImage->Active));
  // OnHotSpotCovered fires only when the URL or target changes, with an empty URL when the mouse
  // leaves a link.
  if (URL != FURL || Target != FTarget) {
    FURL = URL;
    FTarget = Target;
    if (OnHotSpotCovered)
      OnHotSpotCovered(this, URL);
  }
  if (Shift.Contains(ssLeft)) {
    // With the left button held above or below the panel, the timed scroll starts so the selection
    // can grow past the visible part.
    if (!FScrollLoopPosted && (Y <= 0 || Y >= Height())) {
      FScrollLoopPosted = true;
      PostMessage(Handle(), WM_HTML_MOUSESCROLL, 0, 0);
    }
    if (!FNoSelect)
      ExtendSelection(X, Y);
  }
}

void THtmlView::ExtendSelection(int X, int Y)
{
  if (!FSelecting || FSelAnchor < 0)
    return;
  TSectionList& Doc = *FSectionList;
  // Clamping Y makes a mouse outside the panel select up to the top or bottom visible line; the
  // caret follows even under NoSelect.
  Y = std::max(0, std::min(Y, Height()));
  bool InText = false;
  const int P = FindCursor(X, Y + Doc.YOff, InText);
  if (P >= 0 && !FNoSelect) {
    Doc.SelStart = std::min(FSelAnchor, P);
    Doc.SelEnd = std::max(FSelAnchor, P);
    FPaintPanel->Invalidate();
  }
  if (P >= 0) {
    SetCaret(P);
    if (Doc.ShowCaret)
      FPaintPanel->Invalidate();
  }
}

void THtmlView::HTMLMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (FPanning) {
    // Releasing the middle button at the very y where panning began keeps panning on, so a middle
    // click toggles it; any other release ends it.
    if (Button != mbMiddle || Y != FPanStartY)
      StopPanning();
    return;
  }
  TControl::MouseUp(Button, Shift, X, Y);
  TSectionList& Doc = *FSectionList;
  TImageObj* Image = nullptr;
  // The image is looked up for OnRightClick too, so a right click can report it.
  if (OnImageClick || OnRightClick) {
    Image = Doc.HitImage(X + HScrollPos(), Y + Doc.YOff);
    if (Image && OnImageClick)
      OnImageClick(this, Image, Button, Shift, X + HScrollPos() - Image->DrawX, Y + Doc.YOff - Image->DrawY);
  }
  // A right click with OnRightClick set reports the image, link and word under the mouse and
  // follows no link; the hover timer is off while the handler runs and back on even when it
  // throws.
  if (Button == mbRight && OnRightClick) {
    TRightClickParameters Parameters;
    if (Image) {
      Parameters.Image = Image;
      Parameters.ImageX = X + HScrollPos() - Image->DrawX;
      Parameters.ImageY = Y + Doc.YOff - Image->DrawY;
    }
    THitLink Hit;
    if (Doc.LinkAtPoint(X + HScrollPos(), Y + Doc.YOff, Hit) && Hit.Target) {
      Parameters.URL = Hit.Target->URL;
      Parameters.Target = Hit.Target->Target;
    }
    int After = 0, Before = 0;
    GetWordAt(X, Y, Parameters.ClickWord, After, Before);
    FHoverTimer->SetEnabled(false);
    try {
      OnRightClick(this, Parameters);
    } catch (...) {
      FHoverTimer->SetEnabled(true);
      throw;
    }
    FHoverTimer->SetEnabled(true);
    return;
  }
  // A state image goes back to its hovered look also after a click with
  // Shift held: it would otherwise stay pressed until the mouse left it.
  if (Button == mbLeft && Shift.Contains(ssShift))
    Doc.MouseButton(false);
  if (Button != mbLeft || Shift.Contains(ssShift))
    return;
  FScrollLoopPosted = false;
  if (FScrollTimer)
    FScrollTimer->SetEnabled(false);
  ExtendSelection(X, Y);
  FSelecting = false;
  Doc.MouseButton(false);  // a state image shows its released look
  const bool WasPending = FClickPending;
  FClickPending = false;
  // A link is followed only for a release after a press on the panel that left no text selected,
  // so a drag that selected text does not follow the link under its end.
  if (!WasPending || Doc.SelStart < Doc.SelEnd)
    return;
  THitLink Hit;
  if (!Doc.LinkAtPoint(X + HScrollPos(), Y + Doc.YOff, Hit))
    return;
  // A clicked form control image gets the click, in its own coordinates, instead of a link.
  if (Hit.Flags & THitLink::HasControl) {
    Hit.Control->ImageClicked(Hit.ControlX, Hit.ControlY);
    return;
  }
  if (!(Hit.Flags & THitLink::HasTarget) || !Hit.Target)
    return;
  FURL = Hit.MapUrl.empty() ? Hit.Target->URL : Hit.MapUrl;
  FTarget = Hit.Target->Target;
  // Focus moves to the tab control of the first link run with the clicked link's ID;
  // FLinkFocusGuard keeps ControlEnter from scrolling the view during that SetFocus.
  for (TFontObj* Run : Doc.LinkList)
    if (Run->UrlTarget().ID == Hit.Target->ID && Run->TabControl()) {
      if (Run->TabControl()->CanFocus()) {
        FLinkFocusGuard = true;
        Run->TabControl()->SetFocus();
        FLinkFocusGuard = false;
      }
      break;
    }
  FLinkFollowed = true;
  ProcessHotSpotClick();
}

void THtmlView::HTMLDblClick(int X, int Y, TShiftState Shift)
{
  // The second press of a double click gives a state image its pressed look again.
  FSectionList->MouseButton(true);
  if (FProcessing || FLinkFollowed)
    return;
  if (!FNoSelect) {
    std::u16string Word;
    int After = 0, Before = 0;
    if (GetWordAt(X, Y, Word, After, Before)) {
      TSectionList& Doc = *FSectionList;
      // GetWordAt leaves Before one below the word's first character and After one past its last,
      // so this selects the word exactly.
      Doc.SelStart = Before + 1;
      Doc.SelEnd = After;
      SetCaret(Before + 1);
      FPaintPanel->Invalidate();
    }
  }
  if (OnMouseDouble)
    OnMouseDouble(this, mbLeft, Shift, X, Y);
}

// The caret moves to the clicked character even when no word is found. Clicking the 'a' of "foo
// bar" (index 5) walks After through 5 and 6 to 7, and Before from 4 ('b') to 3 (the blank): the
// word is "bar", Before 3, After 7.
bool THtmlView::GetWordAt(int X, int Y, std::u16string& Word, int& After, int& Before)
{
  Word.clear();
  TSectionList& Doc = *FSectionList;
  bool InText = false;
  const int P = FindCursor(X, Y + Doc.YOff, InText);
  if (P >= 0)
    SetCaret(P);
  if (!InText || P < 0)
    return false;
  After = FCaretPos;
  Before = FCaretPos - 1;
  // A character in another leaf object than the clicked one counts as a blank, so a word never
  // runs across an object's boundary.
  const TSectionBase* Home = LeafAt(Doc, After);
  // A character of another object than the clicked one counts as a blank.
  auto WordCharAt = [&](int Pos) {
    char16_t C = 0;
    return LeafAt(Doc, Pos) == Home && Doc.CharAt(Pos, C) && IsWordChar(C) ? C : char16_t(0);
  };
  const char16_t First = WordCharAt(After);
  if (!First)
    return false;
  for (char16_t C = First; C; C = WordCharAt(++After))
    Word += C;
  for (char16_t C; Before >= 0 && (C = WordCharAt(Before)) != 0; --Before)
    Word.insert(Word.begin(), C);
  return true;
}

void THtmlView::KeyDown(WORD& Key, TShiftState Shift)
{
  TWinControl::KeyDown(Key, Shift);
  // Any key ends panning and does nothing else.
  if (FPanning) {
    StopPanning();
    return;
  }
  if (Shift.Contains(ssCtrl) && (Key == 'C' || Key == VK_INSERT)) {
    CopyToClipboard();
    return;
  }
  if (Shift.Contains(ssCtrl) && Key == 'A') {
    SelectAll();
    return;
  }
  const int Old = GetVScrollPos();
  int Pos = Old;
  switch (Key) {
  case VK_PRIOR: Pos -= FVScrollBar->LargeChange(); break;
  case VK_NEXT: Pos += FVScrollBar->LargeChange(); break;
  case VK_UP: Pos -= FVScrollBar->SmallChange(); break;
  case VK_DOWN: Pos += FVScrollBar->SmallChange(); break;
  case VK_HOME: Pos = 0; break;
  case VK_END: Pos = FMaxVertical; break;
  case VK_LEFT:
  case VK_RIGHT:
    SetHScrollPos(HScrollPos() + (Key == VK_LEFT ? -1 : 1) * FHScrollBar->SmallChange());
    return;
  default:
    return;
  }
  // Only the top is clamped here; the second argument is true when the move equals one small
  // change, as the up and down arrows give.
  MoveVertical(std::max(Pos, 0), std::abs(Pos - Old) == FVScrollBar->SmallChange());
}

void THtmlView::LinkFocusKey(WORD& Key, TShiftState Shift)
{
  // Keys that reach a link's focus control take the same path as the viewer's own keys.
  KeyDown(Key, Shift);
}

bool THtmlView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
  if (TControl::DoMouseWheel(Shift, WheelDelta, MousePos))
    return true;
  // The system's lines per wheel notch, 3 when the query fails; each line is 16 pixels, so one
  // notch down with 3 lines moves 48 pixels.
  UINT Lines = 3;
  if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0))
    Lines = 3;
  const int L = int(Lines);
  int Pos = GetVScrollPos();
  // Zero lines, or a value that is negative as an int, scroll by half the wheel delta instead: a
  // delta of 120 moves up 60 pixels.
  if (L > 0)
    Pos += WheelDelta < 0 ? 16 * L : -16 * L;
  else
    Pos -= WheelDelta / 2;
  SetVScrollPos(Pos);
  return true;
}

void THtmlView::HoverTimerTick(TObject*)
{
  TPoint P;
  GetCursorPos(&P);
  // Nothing happens while the mouse is over the paint panel; once it has left, the hover state,
  // the timer and the hot spot are cleared.
  if (FPaintPanel->HandleAllocated() && WindowFromPoint(P) == FPaintPanel->Handle())
    return;
  TSectionList& Doc = *FSectionList;
  if (Doc.HoverLink || Doc.HoverImage) {
    Doc.MouseLeave();
    FPaintPanel->Invalidate();
  }
  FHoverTimer->SetEnabled(false);
  if (!FURL.empty()) {
    FURL.clear();
    FTarget.clear();
    if (OnHotSpotCovered)
      OnHotSpotCovered(this, "");
  }
}

// The message posted when the mouse leaves the panel while selecting, or
// moves far enough from where panning began: one step now, then a step
// every 100 ms while the mouse stays there.
void THtmlView::ScrollLoop()
{
  // The timer is made on the first scroll and owned by the viewer.
  if (!FScrollTimer) {
    FScrollTimer = new TTimer(this);
    FScrollTimer->SetInterval(100);
    FScrollTimer->OnTimer = TNotifyEvent(this, &THtmlView::ScrollTimerTick);
  }
  FScrollTimer->SetEnabled(false);
  // One step runs at once; the timer is turned on only if that step did not end the loop by
  // clearing FScrollLoopPosted.
  ScrollTimerTick(nullptr);
  if (FScrollLoopPosted)
    FScrollTimer->SetEnabled(true);
}

void THtmlView::ScrollTimerTick(TObject*)
{
  TPoint P;
  GetCursorPos(&P);
  P = FPaintPanel->ScreenToClient(P);
  const int Y = P.y;
  // Selecting keeps scrolling only while the left press is pending and the mouse is above or below
  // the panel; panning only while it stays more than 20 pixels from its start.
  const bool Selecting = FScrollLoopPosted && FClickPending && (Y <= 0 || Y > Height());
  const bool Panning = FPanning && std::abs(Y - FPanStartY) > 20;
  if (!Selecting && !Panning) {
    FScrollLoopPosted = false;
    if (FScrollTimer)
      FScrollTimer->SetEnabled(false);
    if (FPanning)
      FPaintPanel->SetCursor(UpDownCursor);
    return;
  }
  const int Small = FVScrollBar->SmallChange();
  int Step = 0;
  if (Panning) {
    // Panning moves 8 pixels per tick for a distance of 21 to 60 pixels and 32 beyond that: 70
    // pixels below the start scrolls 32 pixels down every 100 ms.
    const int D = Y - FPanStartY;
    if (D < -60)
      Step = -32;
    else if (D < -20)
      Step = -8;
    else if (D > 60)
      Step = 32;
    else if (D > 20)
      Step = 8;
    FPaintPanel->SetCursor(Step < 0 ? UpOnlyCursor : DownOnlyCursor);
  } else if (Y < -15) {
    Step = -8 * Small;
  } else if (Y <= 0) {
    Step = -Small;
  } else if (Y > Height() + 15) {
    Step = 8 * Small;
  } else {
    Step = Small;
  }
  TSectionList& Doc = *FSectionList;
  // The bottom limit keeps the last page filling the panel; for a document shorter than the panel
  // that limit is negative and the position stays 0.
  const int NewPos = std::max(0, std::min(GetVScrollPos() + Step, FMaxVertical - PanelHeight()));
  FVScrollBar->SetBarPosition(NewPos);
  Doc.SetYOffset(NewPos);
  // The selection follows the scrolled view on each tick even when the mouse does not move.
  ExtendSelection(P.x, Y);
  FPaintPanel->Invalidate();
}

// A link that gains focus without a click is scrolled into view: above the view it goes to the
// top, and when within 30 pixels of the bottom or below it is centred; with a client height of 400
// at position 0, a link at 390 scrolls to 190.
void THtmlView::ControlEnter(TFontObj* Link)
{
  if (!Link || FLinkFocusGuard)
    return;
  const int Y = Link->YValue();
  const int Pos = GetVScrollPos();
  if (Y < Pos)
    SetVScrollPos(Y);
  else if (Y > Pos + ClientHeight() - 30)
    SetVScrollPos(Y - ClientHeight() / 2);
  Invalidate();
  FPaintPanel->Invalidate();
}
