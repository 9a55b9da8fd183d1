/*
 * Creates, sizes, places and prints the window of a PANEL element, which stands in the text as an
 * image without a picture of its own. The constructor makes the window parked off view and reads
 * the attributes. It then lets the host fill the window through OnPanelCreate and takes the size
 * it has afterwards as the natural size. Measure derives the shown size from that and the
 * attributes. While painting, DrawAt moves the window to its spot and marks it shown, and
 * TDocumentForms hides panels that a paint did not reach; when printing, PrintTo draws a picture
 * instead. Each panel is in the document's PanelList from construction to destruction.
 */
#include "controls/html/forms/PanelObj.h"

#include <algorithm>
#include <cstdlib>

#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/PanelWindow.h"
#include "controls/html/parser/Attributes.h"
#include "platform/base/Exception.h"
#include "platform/base/MulDiv.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/win.h"

namespace {

// The off-view position for windows that no paint has placed. Park tests the left edge against it.
constexpr int ParkedAt = -4000;

// MulDiv whose divisor may be zero: then nothing can be derived from it.
int Scaled(int Number, int Numerator, int Denominator)
{
  // For example, Scaled(40, 20, 0) gives 0 rather than dividing by zero.
  return Denominator == 0 ? 0 : MulDiv(Number, Numerator, Denominator);
}

}  // namespace

TWinControl* PanelAsWindow(ThvPanel* Panel) { return Panel; }

TPanelObj::TPanelObj(TSectionList* ADocument, TAttributeList& A, int APos) : TImageObj(ADocument, std::string())
{
  Pos = APos;
  Requested = true;  // no picture of its own
  Align = AlignBaseline;
  // Owned by the paint panel as well as shown on it: a NAME another panel of
  // the page already took is refused there, and kept by the element only.
  Panel = new ThvPanel(ADocument->PaintPanel);
  // The window starts parked off view at 30 by 20 until it is measured and painted.
  Panel->SetBounds(ParkedAt, ParkedAt, 30, 20);
  Panel->SetBevelOuter(bvNone);
  Panel->SetBorderStyle(bsSingle);
  Panel->SetColor(0xFFFFFF);
  Panel->SetCtl3D(false);
  Panel->SetParentCtl3D(false);
  Panel->SetParentFont(false);
  Panel->SetCaption("");
  ADocument->Forms->AttachWindow(Panel);
  bool HasHSpace = false;
  for (int I = 0; I < A.Count(); ++I) {
    const TAttribute* At = A.Items(I);
    const std::string& S = At->Name;
    switch (At->Which) {
    case NameSy:
      Name = S;
      try {
        Panel->SetName(S);
      } catch (const Exception&) {
        // A name the class library does not take stays the element's only.
      }
      break;
    case SrcSy: Src = S; break;
    case AltSy: SetAlt(S); break;
    case TypeSy: Type = S; break;
    case AlignSy: {
      const std::string U = UpperCase(Trim(S));
      if (U == "TOP") Align = AlignTop;
      else if (U == "MIDDLE" || U == "ABSMIDDLE") Align = AlignMiddle;
      else if (U == "LEFT") Align = AlignLeft;
      else if (U == "RIGHT") Align = AlignRight;
      break;
    }
    case WidthSy:
      if (S.find('%') != std::string::npos) {
        // A percent width is clamped to 1 to 100 and resolved against the available width in
        // Measure. A pixel width also resizes the window, so the host sees it in OnPanelCreate and
        // it becomes the natural width.
        SpecWidth = std::clamp(At->Value, 1, 100);
        PercentWidth = true;
      } else {
        SpecWidth = std::clamp(At->Value, 0, MaxSize);
        Panel->SetWidth(SpecWidth);
      }
      break;
    case HeightSy:
      if (S.find('%') != std::string::npos) {
        // A percent height outside 1 to 100 is ignored, where a percent width would be clamped. A
        // pixel height never touches the window.
        if (At->Value >= 1 && At->Value <= 100) {
          SpecHeight = At->Value;
          PercentHeight = true;
        }
      } else {
        SpecHeight = std::clamp(At->Value, 1, MaxSize);
      }
      break;
    case HSpaceSy:
      HasHSpace = true;
      // A negative space counts by its size, capped at 40: -12 gives 12 and 500 gives 40. The
      // inner clamp keeps abs away from the lowest int.
      HSpaceL = HSpaceR = std::min(std::abs(std::clamp(At->Value, -100000, 100000)), 40);
      break;
    case VSpaceSy: VSpaceT = VSpaceB = std::min(std::abs(std::clamp(At->Value, -100000, 100000)), 40); break;
    default: break;
    }
  }
  // Without HSPACE, a floating panel gets 3 pixels on each side and an inline one none.
  if (!HasHSpace)
    HSpaceL = HSpaceR = Floating() ? 3 : 0;
  TDocumentForms& F = *ADocument->Forms;
  if (F.OnPanelCreate)
    F.OnPanelCreate(Name, Type, Src, Panel);
  // Whatever size the host left after OnPanelCreate becomes the natural size.
  NaturalWidth = Panel->Width();
  NaturalHeight = Panel->Height();
  F.PanelList.push_back(this);
}

TPanelObj::~TPanelObj()
{
  TDocumentForms& F = *Document->Forms;
  std::erase(F.PanelList, this);
  if (F.OnPanelDestroy)
    F.OnPanelDestroy(Panel);
  Panel->SetParent(nullptr);
  Panel->SetParentWindow(nullptr);
  delete Panel;
}

// Fixed sizes are measured only once, while percentage sizes are recomputed on every call. For
// example, WIDTH=50% of 600 with a natural size of 200 by 100 and no height gives 300 by 150.
void TPanelObj::Measure(int AvailHeight, int AvailWidth, const TFontObj* Font)
{
  (void)Font;
  if (Sized && !PercentWidth && !PercentHeight)
    return;
  int W, H;
  const bool HasW = SpecWidth >= 0, HasH = SpecHeight >= 0;
  if (PercentWidth) {
    W = MulDiv(std::max(0, AvailWidth), SpecWidth, 100);
    H = PercentHeight ? MulDiv(std::max(0, AvailHeight), SpecHeight, 100)
      : HasH          ? SpecHeight
                      : Scaled(W, NaturalHeight, NaturalWidth);
  } else if (PercentHeight) {
    H = MulDiv(std::max(0, AvailHeight), SpecHeight, 100);
    W = HasW ? SpecWidth : Scaled(H, NaturalWidth, NaturalHeight);
  } else if (HasW && HasH) {
    W = SpecWidth;
    H = SpecHeight;
  } else if (HasH) {
    H = SpecHeight;
    // With only a height given, the width follows the natural aspect: height 50 at a natural 200
    // by 100 gives width 100. A zero natural height keeps the natural width.
    W = NaturalHeight == 0 ? NaturalWidth : Scaled(H, NaturalWidth, NaturalHeight);
  } else if (HasW) {
    W = SpecWidth;
    H = NaturalWidth == 0 ? NaturalHeight : Scaled(W, NaturalHeight, NaturalWidth);
  } else {
    W = NaturalWidth;
    H = NaturalHeight;
  }
  // Both sides are clamped to 0 to MaxSize, and the window is resized only when its size differs.
  ClientWidth = ImageWidth = std::clamp(W, 0, MaxSize);
  ClientHeight = ImageHeight = std::clamp(H, 0, MaxSize);
  Sized = true;
  if (Panel->Width() != ClientWidth || Panel->Height() != ClientHeight)
    Panel->SetBounds(Panel->Left(), Panel->Top(), ClientWidth, ClientHeight);
}

int TPanelObj::TopOnLine(const TLineSpot& Line, const TFontObj* Font) const
{
  // Top, middle and the floats stand as a picture does; a panel's bottom
  // alignment rests on the text's bottom, not on the baseline.
  if (Align == AlignTop || Align == AlignMiddle || Floating())
    return TImageObj::TopOnLine(Line, Font);
  // By default the panel's bottom, plus its bottom space, rests on the bottom of the line's text.
  return Line.TextBottom - ClientHeight - VSpaceB;
}

void TPanelObj::DrawAt(HDC DC, int X, int Y, const TFontObj* Font)
{
  (void)Font;
  DrawX = X;
  DrawY = Y;
  Shown = true;
  if (Document->Printing) {  // the window stays; its picture goes onto the page
    if (Panel->ShowIt)
      PrintTo(DC, X, Y - Document->YOff);
    return;
  }
  // A panel whose ShowIt is off is parked instead of shown.
  if (!Panel->ShowIt) {
    Park();
    return;
  }
  // A window is not drawn through the DC: it takes the scroll off itself.
  const int SX = X - Document->XOff, SY = Y - Document->YOff;
  if (Panel->Left() != SX || Panel->Top() != SY)
    Panel->SetBounds(SX, SY, ClientWidth, ClientHeight);
  if (!Panel->Visible())
    Panel->Show();
}

void TPanelObj::Park()
{
  // Moves the window only when it is not already parked, and keeps its size.
  if (Panel->Left() != ParkedAt)
    Panel->SetBounds(ParkedAt, ParkedAt, Panel->Width(), Panel->Height());
}

void TPanelObj::Hide()
{
  if (Panel->Visible())
    Panel->SetVisible(false);
}

void TPanelObj::PrintTo(HDC DC, int X, int Y)
{
  if (!Panel->ShowIt)
    return;
  TDocumentForms& F = *Document->Forms;
  // For the print event, the window is sized to the client size for the call and restored
  // afterwards, even when the handler throws. The picture it filled is then copied to X, Y.
  if (F.OnPanelPrint) {
    TBitmap Picture;
    Picture.SetSize(ClientWidth, ClientHeight);
    const int OldW = Panel->Width(), OldH = Panel->Height();
    Panel->SetBounds(Panel->Left(), Panel->Top(), ClientWidth, ClientHeight);
    try {
      F.OnPanelPrint(Panel, &Picture);
    } catch (...) {
      Panel->SetBounds(Panel->Left(), Panel->Top(), OldW, OldH);
      throw;
    }
    Panel->SetBounds(Panel->Left(), Panel->Top(), OldW, OldH);
    BitBlt(DC, X, Y, ClientWidth, ClientHeight, Picture.Canvas()->Handle(), 0, 0, SRCCOPY);
    return;
  }
  // Without the event, it draws the panel's colour, a black frame and the ALT text wrapped inside
  // a 15-pixel margin. SaveDC and RestoreDC undo the change of background mode.
  const int Saved = SaveDC(DC);
  HBRUSH Fill = CreateSolidBrush(Panel->Color());
  const TRect R{X, Y, X + ClientWidth, Y + ClientHeight};
  FillRect(DC, &R, Fill);
  DeleteObject(Fill);
  HBRUSH Black = CreateSolidBrush(0);
  FrameRect(DC, &R, Black);
  DeleteObject(Black);
  TRect Inside{X + 15, Y + 15, X + ClientWidth - 15, Y + ClientHeight - 15};
  SetBkMode(DC, TRANSPARENT);
  DrawText(DC, Alt().c_str(), int(Alt().size()), &Inside, DT_WORDBREAK);
  RestoreDC(DC, Saved);
}
