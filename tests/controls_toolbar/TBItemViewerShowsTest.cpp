// What an item's viewer shows of it: caption and image by display mode and
// options, rotation on a vertical bar, same-width joining, which image list
// it draws from, the role it reports to accessibility clients, the item's
// OnSelect as the selection moves, and accelerator marks hidden until shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Font.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/win.h"

namespace {

// A vertical toolbar is a toolbar view whose axis is turned after it is made.
enum TViewKind { kToolbar, kVerticalToolbar, kMenu };

// The four bools at the end are the expected answers of ShowsCaption, ShowsImage, DrawsRotated and
// JoinsSameWidth, in that order.
struct TShowsCase {
  const char* Name;
  TViewKind View;
  const char* Caption;
  int ImageIndex;
  TTBItemDisplayMode Mode;
  TTBItemOptions Options;
  bool Caption_, Image, Rotated, SameWidth;
};

struct ItemViewerShows : ::testing::Test {
  void SetUp() override { THeadlessDisplay::Use(); }
};

TEST_F(ItemViewerShows, CaptionImageRotationAndSameWidthTable)
{
  // Same-width joining needs both flags on a bar: the table checks tboSameWidth alone and the pair
  // in a menu, and neither joins.
  const TTBItemOptions same = tboImageAboveCaption | tboSameWidth;
  // tboTextOnlyInMenus shows only the image on a bar but only the caption in a menu, unless
  // tboToolbarStyle makes the menu row draw like a bar and show both.
  const std::vector<TShowsCase> cases = {
      {"a button without image shows its caption", kToolbar, "Envoyer", -1, nbdmDefault, 0, true, false, false, false},
      {"a button with an image shows only the image", kToolbar, "Envoyer", 0, nbdmDefault, 0, false, true, false,
       false},
      {"text only", kToolbar, "Envoyer", 0, nbdmTextOnly, 0, true, false, false, false},
      {"image and text", kToolbar, "Envoyer", 0, nbdmImageAndText, 0, true, true, false, false},
      {"text only in menus, on a bar", kToolbar, "Envoyer", 0, nbdmTextOnlyInMenus, 0, false, true, false, false},
      {"text only in menus, in a menu", kMenu, "Envoyer", 0, nbdmTextOnlyInMenus, 0, true, false, false, false},
      {"a menu row shows caption and image", kMenu, "Envoyer", 0, nbdmDefault, 0, true, true, false, false},
      {"only shortcut text is no caption", kMenu, "\tCtrl+E", -1, nbdmDefault, 0, false, false, false, false},
      {"image above caption always has a caption", kToolbar, "", 0, nbdmDefault, tboImageAboveCaption, true, true,
       false, false},
      {"same width joins on a bar", kToolbar, "Envoyer", 0, nbdmDefault, same, true, true, false, true},
      {"same width alone does not join", kToolbar, "Envoyer", 0, nbdmDefault, tboSameWidth, false, true, false,
       false},
      {"same width in a menu does not join", kMenu, "Envoyer", 0, nbdmDefault, same, true, true, false, false},
      {"toolbar size in a menu joins", kMenu, "Envoyer", 0, nbdmDefault, same | tboToolbarStyle | tboToolbarSize,
       true, true, false, true},
      {"toolbar style in a menu takes images from text-only-in-menus", kMenu, "Envoyer", 0, nbdmTextOnlyInMenus,
       tboToolbarStyle, true, true, false, false},
      {"a vertical bar turns captions", kVerticalToolbar, "Envoyer", -1, nbdmDefault, 0, true, false, true, false},
      {"no rotation keeps them level", kVerticalToolbar, "Envoyer", -1, nbdmDefault, tboNoRotation, true, false,
       false, false},
      {"image above caption keeps them level", kVerticalToolbar, "Envoyer", 0, nbdmDefault, tboImageAboveCaption,
       true, true, false, false},
  };
  for (const TShowsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTBRootItem root(nullptr);
    auto* item = new TTBItem(nullptr);
    item->SetCaption(c.Caption);
    item->SetImageIndex(c.ImageIndex);
    item->SetDisplayMode(c.Mode);
    item->SetOptions(c.Options);
    root.Add(item);
    // Both toolbar kinds make a toolbar view; only kMenu passes false.
    TTBView view(nullptr, nullptr, &root, nullptr, c.View != kMenu, false, false);
    // The axis is changed after construction, and the viewer found next must already report
    // rotated captions.
    if (c.View == kVerticalToolbar)
      view.SetAxis(tbaVertical);
    TTBItemViewer* v = view.FindViewerOfItem(item);
    EXPECT_EQ(v->ShowsCaption(), c.Caption_);
    EXPECT_EQ(v->ShowsImage(), c.Image);
    EXPECT_EQ(v->DrawsRotated(), c.Rotated);
    EXPECT_EQ(v->JoinsSameWidth(), c.SameWidth);
  }
}

// The item's own list comes first; else the nearest view, going up through
// the parent views, whose shown item has submenu images.
TEST_F(ItemViewerShows, ImagesComeFromTheItemOrTheNearestViewWithSubmenuImages)
{
  TCustomImageList own(nullptr, 16, 16), bar(nullptr, 16, 16), sub(nullptr, 24, 24);
  TTBRootItem root(nullptr);
  auto* menu = new TTBSubmenuItem(nullptr);
  auto* plain = new TTBItem(nullptr);
  auto* withOwn = new TTBItem(nullptr);
  withOwn->SetImages(&own);
  menu->Add(plain);
  menu->Add(withOwn);
  root.Add(menu);
  TTBView toolbar(nullptr, nullptr, &root, nullptr, true, false, false);
  // The popup names the toolbar as its parent view and shows the submenu item, so a search for
  // images can climb from the popup to the bar.
  TTBView popup(nullptr, &toolbar, menu, nullptr, false, false, false);
  TTBItemViewer* v = popup.FindViewerOfItem(plain);
  // With no list on the item, the menu or the root, there is nothing to draw from.
  EXPECT_EQ(v->GetImageList(), nullptr);
  root.SetSubMenuImages(&bar);
  // The root's submenu images are reached through the parent toolbar view.
  EXPECT_EQ(v->GetImageList(), &bar);
  menu->SetSubMenuImages(&sub);
  // The submenu item shown by the popup is nearer than the root, so its list wins.
  EXPECT_EQ(v->GetImageList(), &sub);
  // An item's own list comes before any view's submenu images.
  EXPECT_EQ(popup.FindViewerOfItem(withOwn)->GetImageList(), &own);
  root.SetSubMenuImages(nullptr);
  menu->SetSubMenuImages(nullptr);
  withOwn->SetImages(nullptr);
}

TEST_F(ItemViewerShows, AccessibleRoles)
{
  TTBRootItem root(nullptr);
  auto* button = new TTBItem(nullptr);
  auto* submenu = new TTBSubmenuItem(nullptr);
  auto* separator = new TTBSeparatorItem(nullptr);
  auto* control = new TTBControlItem(nullptr);
  for (TTBCustomItem* item : std::vector<TTBCustomItem*>{button, submenu, separator, control})
    root.Add(item);
  // Raw role numbers per view kind: a toolbar gives buttons and submenus different roles, a menu
  // bar and a popup give both the same one, and separators and control items keep theirs in all
  // three.
  struct TRoleCase {
    const char* Name;
    bool Toolbar;
    TTBViewTraits Traits;
    int Button, Submenu, Separator, Control;
  } cases[] = {
      {"toolbar", true, 0, 43, 57, 21, 10},
      {"menu bar", true, vtMenuBar, 12, 12, 21, 10},
      {"popup", false, 0, 12, 12, 21, 10},
  };
  for (const TRoleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTBView view(nullptr, nullptr, &root, nullptr, c.Toolbar, false, false);
    // vtMenuBar on a toolbar view is enough to switch buttons and submenus to the menu roles.
    view.SetTraits(c.Traits);
    EXPECT_EQ(view.FindViewerOfItem(button)->GetAccRole(), c.Button);
    EXPECT_EQ(view.FindViewerOfItem(submenu)->GetAccRole(), c.Submenu);
    EXPECT_EQ(view.FindViewerOfItem(separator)->GetAccRole(), c.Separator);
    EXPECT_EQ(view.FindViewerOfItem(control)->GetAccRole(), c.Control);
  }
}

// Moving the selection tells the item it leaves, then the one it enters,
// naming the viewer.
TEST_F(ItemViewerShows, SelectionMovesFireOnSelect)
{
  // Logs "+" or "-" with the caption for each OnSelect, and the viewer named last.
  struct TSelectLog {
    std::vector<std::string> Seen;
    TTBItemViewer* LastViewer = nullptr;
    void OnSelect(TTBCustomItem* Sender, TTBItemViewer* Viewer, bool Selecting)
    {
      Seen.push_back((Selecting ? "+" : "-") + Sender->Caption());
      LastViewer = Viewer;
    }
  } log;
  TTBRootItem root(nullptr);
  for (const char* caption : {"A", "B"}) {
    auto* item = new TTBItem(nullptr);
    item->SetCaption(caption);
    item->OnSelect = TTBSelectEvent(&log, &TSelectLog::OnSelect);
    root.Add(item);
  }
  TTBView view(nullptr, nullptr, &root, nullptr, true, false, false);
  TTBItemViewer* a = view.FindViewerOfItem(root.Items(0));
  TTBItemViewer* b = view.FindViewerOfItem(root.Items(1));
  view.SetSelectedViewer(a, false);
  // Moving from A to B deselects A before selecting B, which gives "-A" then "+B".
  view.SetSelectedViewer(b, false);
  // Checked before the selection is cleared, which fires once more for B.
  EXPECT_EQ(log.LastViewer, b);
  // Clearing the selection fires only the leave of B.
  view.SetSelectedViewer(nullptr, false);
  EXPECT_EQ(log.Seen, (std::vector<std::string>{"+A", "-A", "+B", "-B"}));
}

// The dark pixels of Viewer painted in its own rectangle on white.
int DarkPixelsOf(TTBItemViewer* Viewer)
{
  // The rectangle starts at the origin with the viewer's size, so the painting does not depend on
  // where the viewer sits in its bar.
  const TRect r(0, 0, Viewer->BoundsRect.Width(), Viewer->BoundsRect.Height());
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.Width(), r.Height());
  // The previous object is kept so it can be selected back before the bitmap is deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  {
    // The canvas lives in its own scope and its handle is taken back before the canvas goes and
    // before the DC is freed.
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->SetColor(clBlack);
    Viewer->Paint(&canvas, r, false, false, false);
    canvas.SetHandle(nullptr);
  }
  // Captured while the bitmap is still selected into the DC.
  TPixelImage image = CaptureDC(dc);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  int dark = 0;
  for (uint32_t p : image.Pixels)
    dark += (p & 0xFF) < 0x80;
  return dark;
}

// A bar that hides accelerator marks (keyboard cues off) draws "&Fichier"
// without the underline until its accelerators are shown; a bar that does
// not hide them always underlines.
TEST_F(ItemViewerShows, AcceleratorMarksHiddenUntilShown)
{
  // The built-in font gives the same pixels wherever the test runs, so the counts can be compared
  // exactly; it is switched off again at the end.
  SetBuiltinFontOnly(true);
  TTBRootItem root(nullptr);
  auto* item = new TTBItem(nullptr);
  item->SetCaption("&Fichier");
  root.Add(item);
  TTBView bar(nullptr, nullptr, &root, nullptr, true, false, false);
  bar.EnsureLayout();
  TTBItemViewer* v = bar.FindViewerOfItem(item);
  const int underlined = DarkPixelsOf(v);
  // Hidden accelerators drop the underline of 'F', so fewer pixels are dark.
  bar.SetTraits(vtMenuBar | vtHiddenAccels);
  const int hidden = DarkPixelsOf(v);
  EXPECT_LT(hidden, underlined);
  bar.ShowAccelerators(true);
  // Showing the accelerators must restore exactly the pixels of the bar that never hid them, hence
  // an equality rather than a bound.
  EXPECT_EQ(DarkPixelsOf(v), underlined);
  SetBuiltinFontOnly(false);
}

}  // namespace
