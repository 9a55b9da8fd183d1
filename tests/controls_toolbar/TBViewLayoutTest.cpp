/*
 * Checks layout and keyboard handling of toolbar views using the headless display and the built-in
 * font, so that every size comes out as a fixed figure. Each test hangs items under a root, builds
 * a TTBView over it, runs EnsureLayout or ComputeLayout, and then reads viewer rectangles and
 * flags. The fifth constructor argument is true where toolbar sizes are expected and false for
 * menu rows. The tests cover hidden separators, button and row sizes with images, arrows and
 * turned captions, chevron hiding, wrapping, popup scrolling, inline groups, accelerator matching
 * and menu keys.
 */
#include <gtest/gtest.h>

#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"
#include "TBTestParts.h"

namespace {

// A toolbar view with a chevron item, as toolbars have.
class TChevronView : public TTBView {
public:
  TChevronView(TTBCustomItem* Source, TTBCustomItem* Chevron)
      : TTBView(nullptr, nullptr, Source, nullptr, true, false, true), FChevron(Chevron)
  {
    // The base constructor built the viewers before the chevron was known.
    SetPriorityOrdering(false);
    // Switching the ordering off and back on rebuilds it now that FChevron is set, so the chevron
    // item gets a viewer of its own.
    SetPriorityOrdering(true);
  }
  TTBCustomItem* ChevronItemForView() override { return FChevron; }

private:
  // The test keeps the chevron item on its stack, so it outlives the view.
  TTBCustomItem* FChevron;
};

struct ViewLayout : ::testing::Test {
  void SetUp() override
  {
    THeadlessDisplay::Use();
    SetBuiltinFontOnly(true);
  }
  void TearDown() override { SetBuiltinFontOnly(false); }
  TTBRootItem Root{nullptr};
  // The caption is set even when it is empty, as for separators; returning the item lets a call
  // chain into SetOptions or similar.
  TTBCustomItem* Add(TTBCustomItem* item, const std::string& caption = "")
  {
    item->SetCaption(caption);
    Root.Add(item);
    return item;
  }
};

}  // namespace

// The expected flags are: the leading separator is hidden, the one between A and B shows, the
// second of the adjacent pair is hidden, and the trailing one is hidden.
TEST_F(ViewLayout, SeparatorsAtTheEdgesAndInPairsAreHidden)
{
  Add(new TTBSeparatorItem(nullptr));
  Add(new TTBItem(nullptr), "A");
  Add(new TTBSeparatorItem(nullptr));
  Add(new TTBSeparatorItem(nullptr));
  Add(new TTBItem(nullptr), "B");
  Add(new TTBSeparatorItem(nullptr));
  TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
  view.EnsureLayout();
  std::vector<bool> shown;
  for (int i = 0; i < view.ViewerCount(); ++i)
    shown.push_back(view.Viewers(i)->Shown());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, true, false}));
}

// With no items at all, the toolbar still reports 23 by 22 as both its natural and its total size.
TEST_F(ViewLayout, AnEmptyViewReports23By22)
{
  TTBView view(nullptr, nullptr, &Root, nullptr, true, false, false);
  TPoint natural, total;
  int lines = 0;
  view.ComputeLayout(false, tbaHorizontal, 0, 0, 0, natural, total, lines);
  EXPECT_EQ(natural, TPoint(23, 22));
  EXPECT_EQ(total, TPoint(23, 22));
}

TEST_F(ViewLayout, MenuItemSizes)
{
  // Built-in font: 6 pixels a character, 13 high, no external leading.
  TTBCustomItem* item = Add(new TTBItem(nullptr), "&Open\tCtrl+O");
  TTBCustomItem* separator = Add(new TTBSeparatorItem(nullptr));
  TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
  view.EnsureLayout();
  TRect r = view.FindViewerOfItem(item)->BoundsRect;
  // The "&" is not drawn, so "Open" is 4 characters (24). The text after the tab, "Ctrl+O", is 6
  // characters (36) plus 11. Adding the 17 and 6 margins gives 111 in all; the height is the
  // font's 13 plus 4.
  int width = 17 + 6 + 4 * 6 + (6 * 6 + 11) + 17;
  EXPECT_EQ(r.Height(), 17);
  EXPECT_EQ(r.Width(), width);
  (void)separator;
}

TEST_F(ViewLayout, ToolbarButtonSizes)
{
  TTBCustomItem* button = Add(new TTBItem(nullptr), "&Save");
  TTBCustomItem* separator = Add(new TTBSeparatorItem(nullptr));
  Add(new TTBItem(nullptr), "Next");
  TTBView view(nullptr, nullptr, &Root, nullptr, true, false, false);
  view.EnsureLayout();
  // "&Save" shows 4 characters, so 6 + 24 + 6 = 36 long and 6 + 13 = 19 thick. The separator
  // follows at 36, 6 long and as thick as the row.
  EXPECT_EQ(view.FindViewerOfItem(button)->BoundsRect, TRect(0, 0, 6 + 24 + 6, 19));
  EXPECT_EQ(view.FindViewerOfItem(separator)->BoundsRect, TRect(36, 0, 42, 19));
}

// Toolbar buttons with a 16 x 16 image beside or above the caption, a
// drop-down arrow or a split arrow; a menu row beside a column of images.
TEST_F(ViewLayout, ButtonSizesWithImagesAndArrows)
{
  TCustomImageList images(nullptr, 16, 16);
  auto withImage = [&](TTBCustomItem* item) {
    item->SetImages(&images);
    item->SetImageIndex(0);
    return item;
  };
  // The image-beside button adds 16 + 1 to the caption's 36, giving 53.
  TTBCustomItem* beside = withImage(Add(new TTBItem(nullptr), "&Save"));
  beside->SetDisplayMode(nbdmImageAndText);
  TTBCustomItem* above = withImage(Add(new TTBItem(nullptr), "&Save"));
  above->SetOptions(tboImageAboveCaption);
  TTBCustomItem* imageOnly = withImage(Add(new TTBItem(nullptr), "&Save"));
  TTBCustomItem* drop = Add(new TTBSubmenuItem(nullptr), "abcd");
  drop->SetOptions(tboDropdownArrow);
  TTBCustomItem* split = Add(new TSplitButtonItem, "abcd");
  TTBView view(nullptr, nullptr, &Root, nullptr, true, false, false);
  view.EnsureLayout();
  auto size = [&](TTBCustomItem* item) {
    const TRect& r = view.FindViewerOfItem(item)->BoundsRect;
    return TPoint(r.Width(), r.Height());
  };
  // 6 around the caption (24 without the "&" mark) and 6 more, 16 + 1 for the image.
  EXPECT_EQ(size(beside).x, 6 + 24 + 6 + 17);
  EXPECT_GE(size(beside).y, 22);
  EXPECT_EQ(size(above), TPoint(6 + 24 + 6, 6 + 13 + 16));
  // The image-only button has no display mode set and is laid out without its caption: 6 + 17 =
  // 23.
  EXPECT_EQ(size(imageOnly).x, 6 + 17);
  // A drop-down arrow adds 8 to the caption width, and a split button's arrow part adds 11.
  EXPECT_EQ(size(drop).x, 6 + 24 + 6 + 8);
  EXPECT_EQ(size(split).x, 6 + 24 + 6 + 11);

  TTBRootItem menuRoot(nullptr);
  auto* row = new TTBItem(nullptr);
  row->SetCaption("abcd");
  menuRoot.Add(row);
  // Images set on the root make every menu row reserve an image column.
  menuRoot.SetSubMenuImages(&images);
  TTBView menu(nullptr, nullptr, &menuRoot, nullptr, false, false, false);
  menu.EnsureLayout();
  // Rows of 16 + 3, the image column as wide, the arrow column as wide as the row.
  EXPECT_EQ(menu.FindViewerOfItem(row)->BoundsRect.Height(), 19);
  // 19 for the image column, 6 + 24 for "abcd", and another 19 for the arrow column: 68.
  EXPECT_EQ(menu.FindViewerOfItem(row)->BoundsRect.Width(), 19 + 6 + 24 + 19);
  menuRoot.SetSubMenuImages(nullptr);
}

// On a vertical bar captions turn: the font height goes across, the caption
// along; an image goes above the caption and a drop-down arrow below it. A
// menu separator is two thirds of the font high, rounded up.
TEST_F(ViewLayout, TurnedButtonSizesAndMenuSeparators)
{
  TCustomImageList images(nullptr, 16, 16);
  struct TTurnedCase {
    const char* Name;
    bool Image, Arrow;
    TPoint Size;
  } cases[] = {
      {"caption", false, false, TPoint(6 + 13, 6 + 24 + 6)},
      {"image and caption", true, false, TPoint(16 + 7, 6 + 24 + 6 + 16)},
      {"drop-down arrow", false, true, TPoint(6 + 13, 6 + 24 + 6 + 8)},
  };
  for (const TTurnedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTBRootItem root(nullptr);
    // The cast gives both branches of the conditional the same pointer type.
    TTBCustomItem* item = c.Arrow ? static_cast<TTBCustomItem*>(new TTBSubmenuItem(nullptr)) : new TTBItem(nullptr);
    item->SetCaption("&Save");
    if (c.Arrow)
      item->SetOptions(tboDropdownArrow);
    if (c.Image) {
      item->SetImages(&images);
      item->SetImageIndex(0);
      item->SetDisplayMode(nbdmImageAndText);
    }
    root.Add(item);
    TTBView view(nullptr, nullptr, &root, nullptr, true, false, false);
    // The axis is set before the layout, so the turned sizes apply.
    view.SetAxis(tbaVertical);
    view.EnsureLayout();
    const TRect& r = view.FindViewerOfItem(item)->BoundsRect;
    EXPECT_EQ(TPoint(r.Width(), r.Height()), c.Size);
    item->SetImages(nullptr);
  }

  Add(new TTBItem(nullptr), "A");
  TTBCustomItem* separator = Add(new TTBSeparatorItem(nullptr));
  Add(new TTBItem(nullptr), "B");
  TTBView menu(nullptr, nullptr, &Root, nullptr, false, false, false);
  menu.EnsureLayout();
  // Two thirds of the 13-pixel font is 8.67, which rounds up to 9.
  EXPECT_EQ(menu.FindViewerOfItem(separator)->BoundsRect.Height(), 9);
}

TEST_F(ViewLayout, ChevronHidesTheLowestPriorityButton)
{
  TTBItem chevron(nullptr);
  TTBCustomItem* buttons[3];
  for (auto& b : buttons)
    b = Add(new TTBItem(nullptr), "abcd");  // 36 wide each
  TChevronView view(&Root, &chevron);
  // Three 36-wide buttons: two end at 72, but the third would end at 108, past the chevron
  // position of 100. It is hidden, and the 14-wide chevron sits at 100 - 14 = 86.
  view.SetChevronExtent(14);
  view.SetChevronPos(100);
  view.EnsureLayout();
  EXPECT_TRUE(view.FindViewerOfItem(buttons[0])->Shown());
  EXPECT_TRUE(view.FindViewerOfItem(buttons[1])->Shown());
  EXPECT_TRUE(view.FindViewerOfItem(buttons[2])->HiddenByChevron());
  EXPECT_TRUE(chevron.Enabled());
  TTBItemViewer* chevronViewer = view.FindViewerOfItem(&chevron);
  EXPECT_TRUE(chevronViewer->Shown());
  EXPECT_EQ(chevronViewer->BoundsRect.Left, 86);
  EXPECT_EQ(chevronViewer->BoundsRect.Width(), 14);

  // With a tiny room, one of two buttons is still never hidden.
  view.SetChevronPos(20);
  view.EnsureLayout();
  int shown = 0;
  for (auto* b : buttons)
    shown += view.FindViewerOfItem(b)->Shown();
  EXPECT_EQ(shown, 1);
}

TEST_F(ViewLayout, WrappingStartsNewLines)
{
  TTBCustomItem* buttons[3];
  for (auto& b : buttons)
    b = Add(new TTBItem(nullptr), "abcdef");  // 48 wide
  TTBView view(nullptr, nullptr, &Root, nullptr, true, false, false);
  TPoint natural, total;
  int lines = 0;
  // Two 48-wide buttons end at 96, inside the limit of 100; the third wraps onto a second line at
  // y 19. The total width takes the full wrap limit of 100.
  view.ComputeLayout(true, tbaHorizontal, 100, 0, 0, natural, total, lines);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(view.FindViewerOfItem(buttons[2])->BoundsRect, TRect(0, 19, 48, 38));
  EXPECT_EQ(total, TPoint(100, 38));
}

TEST_F(ViewLayout, TallPopupsScroll)
{
  std::vector<TTBCustomItem*> items;
  for (int i = 0; i < 24; ++i)  // 17 high each: 408 in all
    items.push_back(Add(new TTBItem(nullptr), "Item"));
  TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
  view.SetHeightLimit(300);
  TPoint natural, total;
  int lines = 0;
  // 24 rows of 17 make 408, which is clamped to the 300 limit. At scroll position 0 only the down
  // arrow shows.
  view.ComputeLayout(true, tbaHorizontal, 0, 0, 0, natural, total, lines);
  EXPECT_EQ(total.y, 300);
  EXPECT_FALSE(view.UpArrowShown());
  EXPECT_TRUE(view.DownArrowShown());
  for (TTBCustomItem* item : items) {
    TTBItemViewer* v = view.FindViewerOfItem(item);
    // Rows ending below 300 - 19 = 281 reach into the down-arrow band and count as clipped.
    EXPECT_EQ(v->Clipped(), v->BoundsRect.Bottom > 281) << v->BoundsRect.Top;
  }
}

TEST_F(ViewLayout, InsertingIntoAnInlineGroupPlacesTheViewerInsideTheGroup)
{
  auto* group = new TTBGroupItem(nullptr);
  Root.Add(group);
  TTBCustomItem* first = new TTBItem(nullptr);
  group->Add(first);
  TTBCustomItem* after = Add(new TTBItem(nullptr), "after");
  TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
  TTBCustomItem* second = new TTBItem(nullptr);
  // The item is added after the view exists, so its viewer is inserted after the group's first
  // child (index 2, depth 1) rather than at the end.
  group->Add(second);
  ASSERT_EQ(view.ViewerCount(), 4);
  EXPECT_EQ(view.Viewers(2)->Item(), second);
  EXPECT_EQ(view.Viewers(2)->InlineDepth(), 1);
  EXPECT_EQ(view.Viewers(3)->Item(), after);
  // Removing the group drops its own viewer and both children's, leaving only "after". The test
  // then deletes the group itself.
  Root.Remove(group);
  EXPECT_EQ(view.ViewerCount(), 1);
  delete group;
}

// An accelerator, or the first letter of a caption without one, is found
// by the key's letter in either case, in any script.
TEST_F(ViewLayout, AcceleratorsMatchWithoutRegardToCaseInEveryScript)
{
  // This item stays throughout, so each search must choose between it and the case's own item.
  Add(new TTBItem(nullptr), "&Zéro");
  const struct {
    const char* Caption;
    char32_t Key;
  } cases[] = {
      {"&Œuvres", U'œ'},        // Latin Extended-A
      {"&œuvres", U'Œ'},
      {"&Ÿe", U'ÿ'},            // the upper case lies outside Latin-1
      {"&Файл", U'ф'},          // Cyrillic
      {"&Ωμέγα", U'ω'},         // Greek
      {"Ёлка", U'ё'},           // first letter, no accelerator
      {"Σοφία", U'ς'},          // final sigma meets its capital
      {"&Éditer", U'é'},
      {"&&Co", U'&'},           // first letter: the "&" the caption shows
  };
  for (const auto& c : cases) {
    TTBCustomItem* item = Add(new TTBItem(nullptr), c.Caption);
    TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
    bool only = false;
    // The third argument is left false in every search; the last one receives whether the match
    // was the only one.
    TTBItemViewer* found = view.FindByAccelerator(nullptr, c.Key, false, only);
    EXPECT_TRUE(found && found->Item() == item) << c.Caption;
    // Each case's item is taken out again so the next search sees only "Zéro" and its own item.
    Root.Remove(item);
    delete item;
  }
}

TEST_F(ViewLayout, KeyboardNavigationAndOutcomes)
{
  TTBCustomItem* a = Add(new TTBItem(nullptr), "&Alpha");
  TTBCustomItem* b = Add(new TTBItem(nullptr), "&Beta");
  TTBCustomItem* c = Add(new TTBItem(nullptr), "Bravo");
  c->SetEnabled(false);
  TTBView view(nullptr, nullptr, &Root, nullptr, false, false, false);
  // Starting on the last item, which is disabled, lets the down key show wrap-around.
  view.SetSelectedViewer(view.FindViewerOfItem(c), false);
  WORD key = VK_DOWN;
  view.HandleMenuKey(key, {});
  // The view clears the key to 0 once it has handled it.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(view.Selected()->Item(), a);  // wraps to the first
  key = VK_END;
  view.HandleMenuKey(key, {});
  EXPECT_EQ(view.Selected()->Item(), c);  // disabled items are selected
  key = VK_RETURN;
  view.HandleMenuKey(key, {});
  // Return on the disabled item ends the menu as a cancel, not a click.
  EXPECT_EQ(view.PendingOutcome().Kind, tbmoCancel);

  bool only = false;
  EXPECT_EQ(view.FindByAccelerator(nullptr, U'b', false, only)->Item(), b);
  // "Bravo" also begins with B but has no "&" and is disabled; only &Beta is reported, as the
  // single match.
  EXPECT_TRUE(only);
  EXPECT_EQ(view.FindByAccelerator(nullptr, U' ', false, only), nullptr);
  view.SetSelectedViewer(view.FindViewerOfItem(b), false);
  // Activating the enabled item records a click outcome that carries the item itself as its value.
  view.ActivateSelected(true);
  EXPECT_EQ(view.PendingOutcome().Kind, tbmoClick);
  EXPECT_EQ(view.PendingOutcome().Value, b);
}
