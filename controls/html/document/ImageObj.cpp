/*
 * Turns an IMG's attributes and style into sizes, spaces, alignment and border, then gets its
 * picture from the document and paints it. Measure calls Obtain, which asks the document once for
 * the picture: a cache entry, a place in the pending list while it is still coming, or the error
 * or placeholder picture. Measure also sets Bordered and the client size, so it must run before
 * DrawAt. A GIF shared with the cache is swapped for a private copy by OwnGifCopy before it is
 * first painted or hovered. The flags Requested, Cached, OwnsImage, Waiting and SharedGif decide
 * what LetGo releases, and SupplyPicture's call to Reload starts the next request.
 */
#include "controls/html/document/ImageObj.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "controls/html/document/FontObj.h"
#include "controls/html/document/ObjectStyle.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/document/SlotPool.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/images/ImageDrawing.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/paint/ViewerResources.h"
#include "platform/base/Utf.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/styles/Properties.h"
#include "platform/base/Clock.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"

namespace {

// Multiply then divide with rounding, in 64 bits; a zero divisor gives 0.
int MulDivSafe(long long A, long long B, long long C)
{
  if (C == 0)
    return 0;
  // Adding half the divisor rounds to nearest: MulDivSafe(333, 50, 100) is (16650 + 50) / 100 =
  // 167. Results below 0 or above MaxSize are clamped, so no negative size comes out.
  const long long R = (A * B + (C > 0 ? C / 2 : -C / 2)) / C;
  return int(std::clamp<long long>(R, 0, TImageObj::MaxSize));
}

int ClampSize(int V)
{
  return std::clamp(V, 0, TImageObj::MaxSize);
}

}  // namespace

// Every TImageObj is carved from its type's slot pool, so operator delete must hand the same size
// back to that pool.
void* TImageObj::operator new(std::size_t Size) { return AllocateSlot(SlotPoolOf<TImageObj>(), Size); }

void TImageObj::operator delete(void* Object, std::size_t Size) noexcept { FreeSlot(SlotPoolOf<TImageObj>(), Object, Size); }

TImageObj::TImageObj(TSectionList* ADocument, int APos, TAttributeList& Attributes) : Document(ADocument), Pos(APos)
{
  bool HaveHSpace = false;
  // Attributes apply in order, so a later duplicate wins; ALT also sets the title, so a TITLE
  // written before ALT is overwritten by it.
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    switch (A->Which) {
    case SrcSy: Source = Trim(A->Name); break;
    case AltSy: SetAlt(A->Name); SetTitle(A->Name); break;
    case TitleSy: SetTitle(A->Name); break;
    case AlignSy: {
      const std::string S = UpperCase(A->Name);
      // Any other value, including BOTTOM or an empty one, gives AlignBaseline.
      Align = S == "TOP" ? AlignTop : S == "MIDDLE" || S == "ABSMIDDLE" ? AlignMiddle : S == "LEFT" ? AlignLeft
              : S == "RIGHT" ? AlignRight : AlignBaseline;
      break;
    }
    // Only BORDER=0 suppresses the link frame; any other value clears NoBorder.
    case BorderSy: NoBorder = A->Value == 0; break;
    case WidthSy:
      // A percentage is kept only within 1..100; outside that range the number is taken as pixels
      // and clamped.
      if (A->Name.find('%') != std::string::npos && A->Value >= 1 && A->Value <= 100) {
        SpecWidth = A->Value;
        PercentWidth = true;
      } else {
        SpecWidth = ClampSize(A->Value);
      }
      break;
    case HeightSy:
      if (A->Name.find('%') != std::string::npos && A->Value >= 1 && A->Value <= 100) {
        SpecHeight = A->Value;
        PercentHeight = true;
      } else {
        // Unlike the width, a pixel height of zero or less becomes 1.
        SpecHeight = ClampSize(std::max(1, A->Value));
      }
      break;
    // The sign is dropped and the value capped: HSPACE=-60 gives 40 on each side.
    case HSpaceSy: HSpaceL = HSpaceR = std::min(40, std::abs(A->Value)); HaveHSpace = true; break;
    case VSpaceSy: VSpaceT = VSpaceB = std::min(40, std::abs(A->Value)); break;
    case TranspSy: Transparent = 1; break;
    case IsMapSy: IsMap = true; break;
    case ActiveSy: Active = true; break;
    case UseMapSy: {
      UseMap = true;
      // A leading '#' is removed only when something follows it, so "#" alone stays "#".
      std::string Name = UpperCase(Trim(A->Name));
      if (Name.size() > 1 && Name[0] == '#')
        Name.erase(0, 1);
      SetMapName(Name);
      break;
    }
    default: break;
    }
  }
  // Runs after the loop, so ALIGN and HSPACE may come in either order; an HSPACE of 0 given
  // explicitly still prevents these 3-pixel float spaces.
  if (!HaveHSpace && Floating())
    HSpaceL = HSpaceR = 3;
}

TImageObj::TImageObj(TSectionList* ADocument, const std::string& ASource) : Document(ADocument), Source(ASource)
{
  NoBorder = true;
}

const std::string& TImageObj::NoText()
{
  static const std::string None;
  return None;
}

// Created on first use; once it exists it is never dropped, so an empty value written later clears
// the field.
TImageObj::TRarePart& TImageObj::RarePart()
{
  if (!FRare)
    FRare = std::make_unique<TRarePart>();
  return *FRare;
}

void TImageObj::SetAlt(const std::string& Value)
{
  // With no rare part an empty value is a no-op, because Alt() already returns the shared empty
  // string.
  if (FRare || !Value.empty())
    RarePart().Alt = Value;
}

void TImageObj::SetTitle(const std::string& Value)
{
  if (FRare || !Value.empty())
    RarePart().Title = Value;
}

void TImageObj::SetMapName(const std::string& Value)
{
  if (FRare || !Value.empty())
    RarePart().MapName = Value;
}

void TImageObj::SetFormControl(TImageFormControlObj* Value)
{
  if (FRare || Value)
    RarePart().FormControl = Value;
}

TImageObj::~TImageObj()
{
  // LetGo first releases the cache use and any pending entry; then the object is removed from the
  // document's lists so they keep no dangling pointer.
  LetGo();
  if (Document) {
    std::erase(Document->AnimList, this);
    std::erase(Document->ShownPictures, this);
  }
}

void TImageObj::LetGo()
{
  // A private GIF copy is deleted; a cache use is released under Source, the same name it was
  // fetched by. Mask is never deleted here.
  if (OwnsImage)
    delete Image;
  else if (Cached && Document)
    Document->ReleaseImage(Source);
  if (Waiting && Document)
    Document->ForgetPending(this);
  Image = nullptr;
  Mask = nullptr;
  OwnsImage = Cached = Waiting = SharedGif = false;
}

void TImageObj::ApplyStyle(TProperties& Props)
{
  TAlignmentStyle A;
  if (Props.GetVertAlign(A)) {
    // A float is read after vertical-align, so it replaces it.
    Align = A == aTop ? AlignTop : A == aMiddle ? AlignMiddle : A == aBottom ? AlignBottom : AlignBaseline;
  }
  if (Props.GetFloat(A) && (A == aLeft || A == aRight)) {
    Align = A == aLeft ? AlignLeft : AlignRight;
    // The 3-pixel spaces are applied only when no right space is set yet; the margins below may
    // still override them.
    if (HSpaceR == 0)
      HSpaceL = HSpaceR = 3;
  }
  Props.Font();  // sizes em and ex for the lengths below
  // The margins the style gives become the spaces round the picture; a
  // negative one would pull the picture over its neighbours' room.
  auto Space = [&](int Index, std::int16_t& Out) {
    const TObjectLength L = ObjectLength(Props, Index);
    // Auto and percentage margins leave the attribute spaces in place.
    if (L.Given && !L.IsAuto && !L.Percent)
      Out = std::int16_t(ClampSize(L.Value));
  };
  Space(piMarginLeft, HSpaceL);
  Space(piMarginRight, HSpaceR);
  Space(piMarginTop, VSpaceT);
  Space(piMarginBottom, VSpaceB);
  // Width and height from the style replace the attributes; auto leaves the
  // size to the picture, a percentage stays one.
  auto Size = [&](int Index, std::int16_t& Spec, bool Percent) {
    const TObjectLength L = ObjectLength(Props, Index);
    // The return value is the new percent flag; when the style gives no length, the attribute's
    // size and flag both stay. Example: WIDTH="50%" with width:auto gives SpecWidth -1 and
    // PercentWidth false.
    if (!L.Given)
      return Percent;
    if (L.IsAuto) {
      Spec = -1;
      return false;
    }
    if (L.Percent) {
      Spec = std::int16_t(ClampSize(L.Value));
      return true;
    }
    Spec = std::int16_t(ClampSize(L.Value));
    return false;
  };
  PercentWidth = Size(piWidth, SpecWidth, PercentWidth);
  PercentHeight = Size(piHeight, SpecHeight, PercentHeight);
  if (!Props.PropTitle.empty())
    SetTitle(Props.PropTitle);
  // border-style:none removes the frame a link would draw.
  if (Props.BorderStyleNotBlank() && Props.GetBorderStyle() == bssNone)
    NoBorder = true;
}

void TImageObj::ShowErrorPicture()
{
  Missing = true;
  // The error picture comes with its own mask; the placeholder below has none.
  Image = ErrorBitmap();
  Mask = ErrorBitmapMask();
}

void TImageObj::ShowPlaceholder()
{
  Missing = true;
  Image = DefBitmap();
  Mask = nullptr;
}

void TImageObj::Obtain()
{
  // Runs on every Measure; Requested stops repeat requests until pictures are switched off or
  // Reload clears it.
  const bool Shown = Document && Document->ShowImages;
  if (Requested && !Shown) {
    // Pictures were switched off: the placeholder stands in until they are on again.
    LetGo();
    Requested = false;
    FixedSize = false;
  }
  if (Requested)
    return;
  if (!Shown) {
    // Leaving a real picture for the placeholder forces the next Measure to size again.
    if (Image != DefBitmap())
      FixedSize = false;
    ShowPlaceholder();
    return;
  }
  if (Missing)
    FixedSize = false;  // the placeholder's size was no picture's
  Requested = true;
  Missing = false;
  Image = nullptr;
  if (!SourceNamed && !Source.empty()) {
    // Asked for, cached and released under that name from now on.
    Source = Document->PictureName(Source);
    SourceNamed = true;
  }
  // A source already asked for and still coming is not asked for again.
  if (!Source.empty() && Document->IsPending(Source)) {
    Waiting = true;
    Document->AddPending(Source, this);
    ShowPlaceholder();
    return;
  }
  bool FromCache = false, Later = false;
  int Transp = Transparent;
  TBitmap* M = nullptr;
  // Transparency is passed as an int copy and written back only when a picture comes; Later means
  // the viewer asked to wait.
  TPersistent* Picture = Document->GetTheBitmap(Source, Transp, M, FromCache, Later);
  if (!Picture) {
    if (Later) {
      Waiting = true;
      Document->AddPending(Source, this);
      ShowPlaceholder();
    } else {
      ShowErrorPicture();
    }
    return;
  }
  Transparent = Transp;
  Mask = M;
  Image = Picture;
  // A GIF is still a cache use; SharedGif marks that the object is the cache's own.
  Cached = true;
  if (auto* Gif = dynamic_cast<TGIFImage*>(Picture)) {
    // Each IMG animates by itself, on its own copy made when it is first
    // shown (OwnGifCopy); a state image moves only when hovered.
    SharedGif = true;
    // An ACTIVE GIF does not animate until hovered. The placement time is kept so the later copy
    // starts from it.
    if (!Active && Gif->IsAnimated()) {
      FAnimationStart = timeGetTime();
      Document->AnimList.push_back(this);
    }
  }
}

void TImageObj::OwnGifCopy()
{
  if (!SharedGif)
    return;
  // After this, LetGo deletes the copy instead of releasing a cache entry.
  auto* Copy = new TGIFImage(static_cast<TGIFImage*>(Image));
  if (!Active && Copy->IsAnimated())
    Copy->StartAnimationAt(Document ? Document->AnimationStartFor(FAnimationStart) : FAnimationStart);
  // The copy shares the decoded frames: the cache entry is no longer used.
  if (Document)
    Document->ReleaseImage(Source);
  Image = Copy;
  OwnsImage = true;
  Cached = SharedGif = false;
}

void TImageObj::Reload(bool Failed)
{
  // Cleared before LetGo so the document is not asked to forget an entry SupplyPicture has already
  // removed.
  Waiting = false;  // the document has taken it out of its pending list
  LetGo();
  // On failure Requested stays set, so Obtain keeps the error picture; on success the next Obtain
  // asks again and finds the new cache entry.
  Requested = Failed;
  if (Failed)
    ShowErrorPicture();
  else
    Missing = false;
  FixedSize = false;
}

void TImageObj::Measure(int AvailHeight, int AvailWidth, const TFontObj* Font)
{
  Obtain();
  int NW = 0, NH = 0;
  if (auto* Gif = dynamic_cast<TGIFImage*>(Image)) {
    NW = Gif->Width();
    NH = Gif->Height();
  } else if (auto* Bmp = dynamic_cast<TBitmap*>(Image)) {
    NW = Bmp->Width();
    NH = Bmp->Height();
  }
  // Percentage sizes depend on the space available, so they are recomputed on every Measure even
  // when FixedSize is set.
  if (!FixedSize || PercentWidth || PercentHeight) {
    const bool GotW = SpecWidth >= 0, GotH = SpecHeight >= 0;
    if (Missing) {
      // A missing picture with both sizes in pixels takes exactly those sizes and does not grow
      // for its alt text.
      if (GotW && GotH && !PercentWidth && !PercentHeight) {
        ImageWidth = SpecWidth;
        ImageHeight = SpecHeight;
        FixedSize = true;
      } else {
        ImageWidth = NW;
        ImageHeight = NH;
      }
    } else if (PercentWidth) {
      ImageWidth = MulDivSafe(std::max(0, AvailWidth), SpecWidth, 100);
      // The aspect ratio is kept: 50% of 400 is 200, and a 100x60 picture then gets height
      // MulDivSafe(200, 60, 100) = 120. A width of 0 gives 0.
      ImageHeight = !GotH         ? MulDivSafe(ImageWidth, NH, NW)
                    : PercentHeight ? MulDivSafe(std::max(0, AvailHeight), SpecHeight, 100)
                                    : SpecHeight;
    } else if (PercentHeight) {
      ImageHeight = MulDivSafe(std::max(0, AvailHeight), SpecHeight, 100);
      ImageWidth = GotW ? SpecWidth : MulDivSafe(ImageHeight, NW, NH);
    } else {
      // WIDTH=80 alone on a 40x30 picture gives 80 by MulDivSafe(80, 30, 40) = 60.
      ImageWidth = GotW ? SpecWidth : GotH ? MulDivSafe(SpecHeight, NW, NH) : NW;
      ImageHeight = GotH ? SpecHeight : GotW ? MulDivSafe(SpecWidth, NH, NW) : NH;
      FixedSize = true;
    }
    if (Missing && !FixedSize) {
      // A missing picture grows to hold its alt text beside the small picture.
      const THtmlFontDesc AltFont = AltTextFont(Document->Fonts);
      const std::u16string W = UTF8Decode(Alt());
      std::vector<int> Ext(W.size());
      if (!W.empty())
        Document->Fonts.TextExtents(AltFont, W.data(), int(W.size()), Ext.data());
      // The last cumulative extent is taken as the text's width; 24 pixels go to the small picture
      // and 2 to the gap.
      const int TW = Ext.empty() ? 0 : Ext.back();
      ImageWidth = std::clamp(std::max(ImageWidth, TW + 2 + 24), 0, MaxSize);
      ImageHeight = std::max(ImageHeight, std::max(24, Document->Fonts.Metrics(AltFont).Height));
    }
  }
  // The link frame is 1 pixel on each side, so the client size is the picture plus 2.
  Bordered = !NoBorder && Font && Font->IsLink();
  ClientWidth = ImageWidth + (Bordered ? 2 : 0);
  ClientHeight = ImageHeight + (Bordered ? 2 : 0);
}

int TImageObj::TopOnLine(const TLineSpot& Line, const TFontObj* Font) const
{
  switch (Align) {
  case AlignTop:
  case AlignLeft:
  // Floats and top-aligned pictures hang from the text top, lowered by their top space.
  case AlignRight: return Line.TextTop + VSpaceT;
  case AlignMiddle:
    // The middle sits half a font height above the descent line: Baseline 100, Descent 4,
    // FontHeight 16 gives 96; a picture 20 high with no spaces then starts at 86.
    return Line.Baseline + (Font ? Font->Descent() - Font->FontHeight() / 2 : 0) - (ClientHeight + VSpaceB - VSpaceT) / 2;
  // Baseline and bottom alignment both put the picture's bottom, plus its lower space, on the
  // baseline.
  default: return Line.Baseline - ClientHeight - VSpaceB;
  }
}

void TImageObj::DrawAt(HDC DC, int X, int Y, const TFontObj* Font)
{
  DrawX = X;
  DrawY = Y;
  // Y is in document coordinates; YOff turns it into a screen position.
  const int SY = Y - Document->YOff;
  const int PX = X + (Bordered ? 1 : 0), PY = SY + (Bordered ? 1 : 0);
  if (Bordered) {
    HBRUSH Brush = CreateSolidBrush(PlainColor(Font ? Font->Font->Color : 0));
    const TRect R{X, SY, X + ClientWidth, SY + ClientHeight};
    FrameRect(DC, &R, Brush);
    DeleteObject(Brush);
  }
  // A picture that fails to paint costs only itself: the page paints on.
  try {
    if (Missing)
      DrawMissing(DC, PX, PY, Font);
    else
      DrawPicture(DC, PX, PY, ImageWidth, ImageHeight);
  } catch (const std::exception&) {
  }
  if (HasFocus(Font))
    WhiteFocusRect(DC, {X, SY, X + ClientWidth, SY + ClientHeight});
}

bool TImageObj::HasFocus(const TFontObj* Font) const
{
  // Focus comes from the image input showing this picture, or from the focused link it sits in.
  if (const TImageFormControlObj* Control = FormControl(); Control && Control->Focused)
    return true;
  return Font && Font->IsLink() && Font->Focused;
}

void TImageObj::DrawMissing(HDC DC, int X, int Y, const TFontObj* Font)
{
  const TRect Box{X, Y, X + ImageWidth, Y + ImageHeight};
  // The raised frame is drawn only when no link border already surrounds the box.
  if (!Bordered)
    RaisedFrame(DC, *Document, Box, false, 1);
  auto* Picture = dynamic_cast<TBitmap*>(Image);
  // The small picture is inset 4 pixels and cropped to the box less 8, and only boxes at least
  // 24x24 show it.
  if (Picture && ImageWidth >= 24 && ImageHeight >= 24) {
    const int W = std::min(Picture->Width(), ImageWidth - 8), H = std::min(Picture->Height(), ImageHeight - 8);
    if (Mask)
      DrawMaskedBitmapThroughCopy(DC, X + 4, Y + 4, Picture, Mask, 0, Picture->Height(), W, H);
    else
      DrawBitmapThroughCopy(DC, X + 4, Y + 4, Picture, W, H);
  }
  if (Alt().empty())
    return;
  const THtmlFontDesc AltFont = AltTextFont(Document->Fonts);
  const int LineHeight = Document->Fonts.Metrics(AltFont).Height;
  // The alt text starts 24 pixels in and is lowered by between 0 and 4 pixels.
  const int Top = Y + std::clamp((ImageHeight - LineHeight) / 2, 0, 4);
  WrapText(DC, Document->Fonts, AltFont, Font ? Font->Font->Color : TColor(0), {X + 24, Top, Box.Right, Box.Bottom},
           UTF8Decode(Alt()));
}

void TImageObj::DrawPicture(HDC DC, int X, int Y, int W, int H)
{
  if (Missing)
    return;
  // Each IMG must paint its own copy, so the shared cache GIF is swapped out before drawing.
  OwnGifCopy();
  if (auto* Gif = dynamic_cast<TGIFImage*>(Image)) {
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    // The picture is registered in ShownPictures only once; ShownByLastPaint guards against
    // duplicates.
    if (!ShownByLastPaint && Document) {
      ShownByLastPaint = true;
      Document->ShownPictures.push_back(this);
      TakeUpRestart();
    }
    Gif->SetVisible(true);
    Gif->DrawFrame(&Canvas, X, Y, W, H);
    Canvas.SetHandle(nullptr);
  } else if (auto* Bmp = dynamic_cast<TBitmap*>(Image)) {
    // A bitmap whose Transparent is 0 paints opaque and stretched even when it has a mask.
    if (Mask && Transparent != 0)
      PrintMaskedImage(DC, Bmp, Mask, X, Y, W, H);
    else
      StretchBlt(DC, X, Y, W, H, Bmp->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), SRCCOPY);
  }
}

void TImageObj::TakeUpRestart()
{
  if (SharedGif || !Document)
    return;  // the cache's GIF: its copy starts from the restart when made
  auto* Gif = dynamic_cast<TGIFImage*>(Image);
  if (!Gif || !Gif->Animate())
    return;
  const DWORD Since = Gif->FrameShownSince();
  // The animation restarts only when the document gives a different start time for the current
  // frame.
  if (const DWORD Restart = Document->AnimationStartFor(Since); Restart != Since) {
    Gif->SetAnimate(false);
    Gif->StartAnimationAt(Restart);
  }
}

void TImageObj::SetHover(int State)
{
  // Repeated calls with the same state do nothing, so no repeated invalidation.
  if (State == HoverState)
    return;
  HoverState = State;
  if (Active)
    OwnGifCopy();
  auto* Gif = Active ? dynamic_cast<TGIFImage*>(Image) : nullptr;
  if (!Gif)
    return;
  const int Frames = Gif->NumFrames();
  if (Frames == 2) {
    // Frame numbers here count from 1: frame 1 is the resting frame.
    Gif->SetCurrentFrame(State == 0 ? 1 : 2);
  } else if (Frames == 3) {
    Gif->SetCurrentFrame(State == 0 ? 1 : State == 1 ? 2 : 3);
  } else if (State != 0) {
    Gif->SetAnimate(true);
    if (std::find(Document->AnimList.begin(), Document->AnimList.end(), this) == Document->AnimList.end())
      Document->AnimList.push_back(this);
  }
  // Leaving stops the animation, puts short state images back on frame 1 and takes the picture off
  // AnimList.
  if (State == 0) {
    Gif->SetAnimate(false);
    if (Frames <= 3)
      Gif->SetCurrentFrame(1);
    std::erase(Document->AnimList, this);
  }
  if (Document->PaintPanel)
    Document->PaintPanel->Invalidate();
}

TImageObj* TImageObjList::FindImage(int Pos) const
{
  // The binary search needs Items sorted by ascending Pos; only an exact match is returned.
  auto It = std::lower_bound(Items.begin(), Items.end(), Pos,
                             [](const std::unique_ptr<TImageObj>& I, int P) { return I->Pos < P; });
  return It != Items.end() && (*It)->Pos == Pos ? It->get() : nullptr;
}

int TImageObjList::GetImageCountAt(int Pos) const
{
  // The scan also relies on ascending order; it returns 0 when an image sits at Pos itself.
  for (auto& I : Items)
    if (I->Pos >= Pos)
      return I->Pos - Pos;
  return 99999999;
}

TImageObj* TImageObjList::ImageAt(int X, int Y) const
{
  // The picture's own box: the frame a link adds round it is no part of it.
  for (auto& I : Items)
    if (X >= I->DrawX && X < I->DrawX + I->ImageWidth && Y >= I->DrawY && Y < I->DrawY + I->ImageHeight)
      return I.get();
  return nullptr;
}
