/*
 * Tests the extended items, which keep a wide caption and hint beside the narrow ones, and how
 * their viewers measure, hint, stream and paint through the test theme. The fixture's root item
 * sends every change notice into Notices. Each view built by View is a toolbar view or a menu view
 * over that root, and items are added to the root with Add. The painting fixture logs its paint
 * events into the theme's own call list, so events and theme calls come out as one ordered
 * sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/themes/TBWNexus.h"
#include "controls/themes/XTBItems.h"
#include "controls/themes/XTBViewers.h"
#include "controls/themes/XTBWideText.h"
#include "controls/toolbar/TBImageList.h"
#include "controls/toolbar/TBMenuFont.h"
#include "controls/toolbar/TBView.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/components/Reader.h"
#include "platform/classes/components/Writer.h"
#include "platform/classes/controls/Control.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/menus/ShortCuts.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "MeasureCanvas.h"
#include "TBWTestTheme.h"

namespace {

class ExtendedItems : public ::testing::Test {
protected:
  // The 16 by 16 strip becomes the image list's bitmap; painting tests use image index 0 from it.
  void SetUp() override
  {
    THeadlessDisplay::Use();
    SetBuiltinFontOnly(true);
    Themes = std::make_unique<TTestThemeScope>(std::initializer_list<const char*>{"Test"});
    TBitmap strip;
    strip.SetSize(16, 16);
    Images.SetImagesBitmap(&strip);
    // Every notice from the root is appended to Notices; TearDown unregisters this before the
    // views and themes are released.
    Root.RegisterNotification(TTBItemChangedProc(this, &ExtendedItems::Changed));
  }
  void TearDown() override
  {
    Root.UnregisterNotification(TTBItemChangedProc(this, &ExtendedItems::Changed));
    Views.clear();
    Themes.reset();
    SetBuiltinFontOnly(false);
  }
  void Changed(TTBCustomItem*, bool, TTBItemChangedAction Action, int, TTBCustomItem*)
  {
    Notices.push_back(Action);
  }
  TTBView& View(bool Toolbar)
  {
    // Each view is a toolbar view or a menu view over Root, kept alive in Views until TearDown.
    Views.push_back(std::make_unique<TTBView>(nullptr, nullptr, &Root, nullptr, Toolbar, false, false));
    return *Views.back();
  }
  // Creates an item of type T with the caption and image index, -1 meaning no image, and adds it
  // to Root.
  template <class T = TXTBItem>
  T* Add(const WideString& Caption, int ImageIndex = -1)
  {
    auto* item = new T(nullptr);
    item->SetCaption(Caption);
    item->SetImageIndex(ImageIndex);
    Root.Add(item);
    return item;
  }
  TSize Measure(TTBView& V, TTBCustomItem* Item) { return Canvas.Item(V, Item); }
  TXTBItemViewer* Viewer(TTBView& V, TTBCustomItem* Item)
  {
    return dynamic_cast<TXTBItemViewer*>(V.FindViewerOfItem(Item));
  }

  std::unique_ptr<TTestThemeScope> Themes;
  TTBImageList Images{nullptr};
  TTBRootItem Root{nullptr};
  TMeasureCanvas Canvas;
  std::vector<std::unique_ptr<TTBView>> Views;
  std::vector<TTBItemChangedAction> Notices;
};

TEST_F(ExtendedItems, WideCaptionKeepsTheNarrowOneInStepAndNotifiesOnlyOnChange)
{
  TXTBItem* item = Add(u"Réseau ✓");
  EXPECT_EQ(item->TTBCustomItem::Caption(), "Réseau ✓");
  Notices.clear();
  // Setting the same wide caption again sends no notice; a different one sends exactly one
  // tbicInvalidateAndResize.
  item->SetCaption(u"Réseau ✓");
  EXPECT_TRUE(Notices.empty());
  item->SetCaption(u"Greffons");
  EXPECT_EQ(Notices, std::vector<TTBItemChangedAction>{tbicInvalidateAndResize});
  EXPECT_EQ(item->TTBCustomItem::Caption(), "Greffons");
  // The narrow caption written directly leaves the wide one alone.
  item->TTBCustomItem::SetCaption("Autre");
  EXPECT_EQ(item->Caption(), u"Greffons");
  // The hint goes to the narrow field without any notice.
  Notices.clear();
  item->SetHint(u"Aide|Longue");
  EXPECT_EQ(item->TTBCustomItem::Hint(), "Aide|Longue");
  EXPECT_TRUE(Notices.empty());
}

TEST_F(ExtendedItems, CustomSizesClampAndReplaceTheMeasuredSizeBeforeTheMinimum)
{
  TTBView& bar = View(true);
  TXTBItem* item = Add(u"Abc");
  // Negative custom sizes are clamped to -1.
  item->SetCustomWidth(-5);
  EXPECT_EQ(item->CustomWidth(), -1);
  item->SetCustomHeight(-7);
  EXPECT_EQ(item->CustomHeight(), -1);
  const TSize natural = Measure(bar, item);
  EXPECT_GT(natural.cx, 0);
  // A custom width of 0 replaces the measured width, giving 0; a minimum width of 12 then lifts it
  // to 12, while the custom height of 40 is used as is.
  item->SetCustomWidth(0);
  EXPECT_EQ(Measure(bar, item).cx, 0);
  item->SetMinWidth(12);
  item->SetCustomHeight(40);
  EXPECT_EQ(Measure(bar, item), TSize(12, 40));
}

TEST_F(ExtendedItems, WideCaptionIsMeasuredAsWideTextOnePixelLower)
{
  TTBView& bar = View(true);
  const WideString caption = u"Δοκιμή 試験";
  TXTBItem* item = Add(caption);
  // The rectangle starts one pixel down, so after DT_CALCRECT its bottom is the text height plus
  // 1, which the viewer's measurement must match.
  TRect r(0, 1, 0, 0);
  DrawWideText(&Canvas.Canvas, caption, r, DT_CALCRECT);
  TPoint size;
  Viewer(bar, item)->MeasureCaption(&Canvas.Canvas, item->TTBCustomItem::Caption(), size, 0, false, 0);
  EXPECT_EQ(size, TPoint(r.Right, r.Bottom));
  EXPECT_EQ(size.y, Canvas.Metrics().tmHeight + 1);
  // An item without caption measures nothing.
  TXTBItem* empty = Add(u"");
  // An empty caption measures as (0, 0).
  Viewer(bar, empty)->MeasureCaption(&Canvas.Canvas, "", size, 0, false, 0);
  EXPECT_EQ(size, TPoint(0, 0));
}

TEST_F(ExtendedItems, HintComesFromTheHintTheCaptionAndTheShortcut)
{
  TTBView& bar = View(true);
  TXTBItem* shortHint = Add(u"Ouvrir");
  shortHint->SetHint(u"Court|Long");
  TXTBItem* fromCaption = Add(u"Ouvrir");
  fromCaption->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  auto* submenu = Add<TXTBSubmenuItem>(u"Réseaux");
  auto* split = Add<TXTBSubmenuItem>(u"Réseaux");
  split->SetDropdownCombo(true);
  // The shortcut text, converted to wide, is appended in parentheses after a space.
  const WideString shortcut = u" (" + SystemTextToWide(ShortCutToText(fromCaption->ShortCut())) + u")";
  struct {
    TTBCustomItem* Item;
    WideString Expected;
  } cases[] = {
      {shortHint, u"Court"},
      {fromCaption, u"Ouvrir" + shortcut},
      {submenu, u""},
      {split, u"Réseaux"},
  };
  for (auto& c : cases)
    EXPECT_EQ(Viewer(bar, c.Item)->HintText(), c.Expected) << c.Item->TTBCustomItem::Caption();
  // With hint shortcuts off, the caption alone is used; the setting is restored afterwards for the
  // other tests.
  Application()->SetHintShortCuts(false);
  EXPECT_EQ(Viewer(bar, fromCaption)->HintText(), u"Ouvrir");
  Application()->SetHintShortCuts(true);
}

// Writes the item's properties, reads them into a fresh item.
std::unique_ptr<TXTBItem> RoundTrip(TXTBItem& Item, TMemoryStream& Stream)
{
  TWriter writer(&Stream);
  writer.WriteProperties(&Item);
  // Rewinding lets the reader start from the first property written.
  Stream.SetPosition(0);
  auto copy = std::make_unique<TXTBItem>(nullptr);
  TReader reader(&Stream);
  reader.ReadProperties(copy.get());
  return copy;
}

TEST_F(ExtendedItems, CaptionAndHintStreamWideAndOlderNarrowStreamsLoad)
{
  TXTBItem item(nullptr);
  item.SetCaption(u"Réseau 日本\t\U0001F600");
  item.SetHint(u"Aide");
  TMemoryStream stream;
  auto copy = RoundTrip(item, stream);
  EXPECT_EQ(copy->Caption(), item.Caption());
  EXPECT_EQ(copy->Hint(), u"Aide");
  EXPECT_EQ(copy->TTBCustomItem::Caption(), item.TTBCustomItem::Caption());

  // Empty texts are not written at all.
  TXTBItem blank(nullptr);
  TMemoryStream empty;
  TWriter writer(&empty);
  writer.WriteProperties(&blank);
  EXPECT_EQ(empty.Size(), 1);  // the end marker only

  // A stream from before wide captions holds 8-bit text.
  TMemoryStream narrow;
  {
    TWriter w(&narrow);
    w.WriteStr("CaptionW");
    w.WriteString("Connexion");
    w.WriteListEnd();
  }
  narrow.SetPosition(0);
  TXTBItem loaded(nullptr);
  TReader reader(&narrow);
  reader.ReadProperties(&loaded);
  // Reading turns that 8-bit value into the wide caption.
  EXPECT_EQ(loaded.Caption(), u"Connexion");
}

TEST_F(ExtendedItems, AttachedControlIsToggledByAClickAndMirroredInTheCheck)
{
  auto* control = new TControl(nullptr);
  TXTBItem* item = Add(u"Console");
  item->SetControl(control);
  // Attaching a visible control marks the item checked; a click hides the control, and
  // RefreshFromAction brings the check back in line.
  EXPECT_TRUE(item->Checked());
  item->Click();
  EXPECT_FALSE(control->Visible());
  item->RefreshFromAction();
  EXPECT_FALSE(item->Checked());
  // A control freed is forgotten.
  delete control;
  EXPECT_EQ(item->Control(), nullptr);
  // Clicking after the control is gone must not touch it.
  item->Click();
}

// Theme calls and item events in the order they happened.
class ExtendedItemPainting : public ExtendedItems {
protected:
  // Logs the event with its combo part and keeps the info. On pre-paint of the part equal to
  // SkipPart it clears PaintDefault, so the theme does not draw that part.
  void OnItem(TObject*, TCanvas*, TRect, const TTBWItemInfo& Info, TXTBPaintStage Stage, bool& PaintDefault)
  {
    EXPECT_TRUE(PaintDefault);
    Log(std::string(Stage == pstPrePaint ? "pre" : "post") + "Item" + std::to_string(Info.ComboPart));
    ItemInfos.push_back(Info);
    if (Stage == pstPrePaint && Info.ComboPart == SkipPart)
      PaintDefault = false;
  }
  void OnCaption(TObject*, TCanvas*, TRect, WideString& Caption, TRect& Rect, bool, TXTBPaintStage Stage,
                 bool& PaintDefault)
  {
    EXPECT_TRUE(PaintDefault);
    Log(std::string(Stage == pstPrePaint ? "pre" : "post") + "Caption");
    Captions.push_back(Caption);
    CaptionRects.push_back(Rect);
  }
  void OnImage(TObject*, TCanvas*, const TTBWItemInfo&, TXTBPaintStage Stage, TCustomImageList*&, int& Index,
               TRect&, bool& PaintDefault)
  {
    EXPECT_TRUE(PaintDefault);
    Log(std::string(Stage == pstPrePaint ? "pre" : "post") + "Image" + std::to_string(Index));
  }
  // Appends a pseudo theme call named after the event, so it lands in the same list as the theme's
  // own calls, in the order both happened.
  void Log(const std::string& Event)
  {
    TThemeCall call;
    call.Op = Event;
    TTestTheme::Calls().push_back(call);
  }
  void Hook(TXTBCustomItem* Item)
  {
    Item->OnDrawItem = TXTBDrawItemEvent(this, &ExtendedItemPainting::OnItem);
    Item->OnDrawCaption = TXTBDrawTextEvent(this, &ExtendedItemPainting::OnCaption);
    Item->OnDrawImage = TXTBDrawImageEvent(this, &ExtendedItemPainting::OnImage);
  }
  // Clears the recorded calls, paints the item's viewer into R and returns the names of the
  // operations recorded.
  std::vector<std::string> Paint(TTBView& V, TTBCustomItem* Item, const TRect& R)
  {
    TTestTheme::Calls().clear();
    V.FindViewerOfItem(Item)->Paint(&Canvas.Canvas, R, false, false, false);
    return TTestTheme::Ops();
  }
  // -1 matches no part, so nothing is suppressed unless a test sets it.
  int SkipPart = -1;
  std::vector<TTBWItemInfo> ItemInfos;  // what each item event was told
  std::vector<WideString> Captions;
  std::vector<TRect> CaptionRects;
};

TEST_F(ExtendedItemPainting, EventsBracketEachThemeCallAndCanSuppressIt)
{
  Root.SetSubMenuImages(&Images);
  TTBView& bar = View(true);
  auto* split = Add<TXTBSubmenuItem>(u"Réseau", 0);
  split->SetDropdownCombo(true);
  Hook(split);
  SkipPart = CP_SPLITRIGHT;
  // Part 2 is painted between its events. The other part, the one matching SkipPart, gets its
  // events but no ItemFrame between them. Then come the caption events, and image 0 drawn by the
  // theme between its events.
  const std::vector<std::string> expected{"preItem2",   "ItemFrame",   "postItem2", "preItem3",
                                          "postItem3",  "preCaption",  "postCaption", "preImage0",
                                          "ItemImage",  "postImage0"};
  EXPECT_EQ(Paint(bar, split, TRect(0, 0, 80, 22)), expected);
  // The viewer drew the wide caption itself: the theme's 8-bit caption
  // routine was not called.
  ASSERT_EQ(Captions.size(), 2u);
  EXPECT_EQ(Captions[0], u"Réseau");
}

// An extended split item's arrow part is never drawn pushed or checked, even
// while its submenu is open (pushed without the mouse held on it); the item
// events hear of each part as the theme paints it.
TEST_F(ExtendedItemPainting, SplitArrowPartIsPaintedUnpushedAndUnchecked)
{
  Root.SetSubMenuImages(&Images);
  TTBView& bar = View(true);
  auto* split = Add<TXTBSubmenuItem>(u"Réseau", 0);
  split->SetDropdownCombo(true);
  split->SetChecked(true);
  Hook(split);
  TTestTheme::Calls().clear();
  bar.FindViewerOfItem(split)->Paint(&Canvas.Canvas, TRect(0, 0, 80, 22), true, true, false);
  std::vector<TThemeCall> frames;
  for (const TThemeCall& c : TTestTheme::Calls())
    if (c.Op == "ItemFrame")
      frames.push_back(c);
  // One frame per part and a pre and post info per part; the second frame and the last two infos
  // belong to the arrow part.
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(ItemInfos.size(), 4u);
  struct {
    const TTBWItemInfo& Info;
    const char* Who;
  } arrow[] = {{frames[1].Info, "theme"}, {ItemInfos[2], "pre-paint event"}, {ItemInfos[3], "post-paint event"}};
  for (auto& a : arrow) {
    EXPECT_EQ(a.Info.ComboPart, CP_SPLITRIGHT) << a.Who;
    EXPECT_FALSE(a.Info.Pushed) << a.Who;
    EXPECT_FALSE(a.Info.Checked) << a.Who;
  }
  EXPECT_EQ(frames[0].Info.ComboPart, CP_SPLITLEFT);
  EXPECT_TRUE(frames[0].Info.Checked) << "the button part shows the check";
}

TEST_F(ExtendedItemPainting, MenuItemShortcutGoesThroughTheCaptionEventsToo)
{
  TTBView& menu = View(false);
  TXTBItem* item = Add(u"Ouvrir\tCtrl+O");
  Hook(item);
  // The text after the tab is drawn as a second caption, with its own pair of caption events.
  const std::vector<std::string> expected{"preItem0",   "MenuItemFrame", "postItem0",  "preCaption",
                                          "postCaption", "preCaption",   "postCaption"};
  EXPECT_EQ(Paint(menu, item, TRect(0, 0, 150, 20)), expected);
  // Each text is recorded once per event, pre and post.
  EXPECT_EQ(Captions, (std::vector<WideString>{u"Ouvrir", u"Ouvrir", u"Ctrl+O", u"Ctrl+O"}));
  // The shortcut's rectangle runs to the item's right edge (no right margin here).
  EXPECT_EQ(CaptionRects[2].Right, 150);
}

TEST_F(ExtendedItemPainting, ToolbarCaptionIsPlacedByItsAlignment)
{
  TTBView& bar = View(true);
  TXTBItem* item = Add(u"Abc");
  Hook(item);
  TPoint text;
  Viewer(bar, item)->MeasureCaption(&Canvas.Canvas, "Abc", text, 0, false, 0);
  // The text area is the item less 2 on each side: 2..98 across, 2..28 down.
  const int top = 2 + (26 - text.y) / 2;
  struct {
    TAlignment Alignment;
    int Left;
  } cases[] = {{taLeftJustify, 2 + 3}, {taRightJustify, 98 - 3 - text.x}, {taCenter, 2 + (96 - text.x) / 2}};
  for (auto& c : cases) {
    item->SetAlignment(c.Alignment);
    CaptionRects.clear();
    Paint(bar, item, TRect(0, 0, 100, 30));
    ASSERT_FALSE(CaptionRects.empty());
    EXPECT_EQ(CaptionRects[0], TRect(c.Left, top, c.Left + text.x, top + text.y)) << int(c.Alignment);
  }
}

}  // namespace
