// A viewer's hint text (taken from the caption when the item has no hint) and
// the button part of split buttons.
#include <gtest/gtest.h>

#include <vector>

#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/actions/Action.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/menus/ShortCuts.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// A submenu item with the split-button flag added, the third kind of item that the hint table and
// the button-part test need besides plain and submenu items.
class TSplitItem : public TTBSubmenuItem {
public:
  // OR-ing into ItemStyle keeps the flags the submenu item already has and only adds
  // tbsfSplitButton.
  TSplitItem() : TTBSubmenuItem(nullptr) { SetItemStyle(ItemStyle() | tbsfSplitButton); }
};

// Chooses which item class a hint case builds.
enum TKind { kPlain, kSubmenu, kSplit };

// One row of the hint table, where Expected is the exact text GetHintText must return and "" means
// no hint at all.
struct THintCase {
  const char* Name;
  TKind Kind;
  const char* Caption;
  const char* Hint;
  TShortCut Key;
  // Applied to the application before the view is made; the second and third rows differ only in
  // it, so false is what drops "(Ctrl+S)".
  bool HintShortCuts;
  TTBItemOptions Options;
  const char* Expected;
};

struct ItemViewerHint : ::testing::Test {
  void SetUp() override { THeadlessDisplay::Use(); }
  void TearDown() override { Application()->SetHintShortCuts(SavedHintShortCuts); }
  // Read when the fixture is constructed, before any test changes the application-wide setting, so
  // TearDown can put the original value back for later tests.
  bool SavedHintShortCuts = Application()->HintShortCuts();
};

TEST_F(ItemViewerHint, HintTextTable)
{
  const TShortCut ctrlS = ShortCut('S', TShiftState{ssCtrl});
  // When the item has a hint, only the part before '|' is used and the caption is ignored:
  // "Enregistrer|Enregistre sous un autre nom" with Ctrl+S gives "Enregistrer (Ctrl+S)". With no
  // hint, the caption loses '&', a trailing "..." or ':' and anything from a tab onwards.
  const std::vector<THintCase> cases = {
      {"caption trimmed", kPlain, "&Save as...", "", 0, true, 0, "Save as"},
      {"shortcut in brackets", kPlain, "&Save as...", "", ctrlS, true, 0, "Save as (Ctrl+S)"},
      {"shortcuts not wanted in hints", kPlain, "&Save as...", "", ctrlS, false, 0, "Save as"},
      {"no automatic hint", kPlain, "&Save as...", "", ctrlS, true, tboNoAutoHint, ""},
      {"colon and shortcut text dropped", kPlain, "&Nom:\tCtrl+N", "", 0, true, 0, "Nom"},
      {"short part of the hint", kPlain, "&Save as...", "Enregistrer|Enregistre sous un autre nom", ctrlS, true, 0,
       "Enregistrer (Ctrl+S)"},
      {"hint kept with no automatic hint", kPlain, "x", "Aide", 0, true, tboNoAutoHint, "Aide"},
      {"a submenu that shows its caption has none", kSubmenu, "&Edition", "", 0, true, 0, ""},
      {"a split button has one", kSplit, "&Annuler", "", 0, true, 0, "Annuler"},
  };
  // Each case builds its own root, item and view, so nothing carries over between rows.
  for (const THintCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTBRootItem root(nullptr);
    // The static_cast gives the nested conditional a single pointer type to agree on.
    TTBCustomItem* item = c.Kind == kSplit     ? new TSplitItem
                          : c.Kind == kSubmenu ? static_cast<TTBCustomItem*>(new TTBSubmenuItem(nullptr))
                                               : new TTBItem(nullptr);
    item->SetCaption(c.Caption);
    item->SetHint(c.Hint);
    item->SetShortCut(c.Key);
    item->SetOptions(c.Options);
    root.Add(item);
    Application()->SetHintShortCuts(c.HintShortCuts);
    // A true fourth-from-last argument makes a toolbar view, as the view tests pass false for
    // menus.
    TTBView view(nullptr, nullptr, &root, nullptr, true, false, false);
    EXPECT_EQ(view.FindViewerOfItem(item)->GetHintText(), c.Expected);
  }
}

// The item's action has its say on the hint: it may rewrite it, or refuse
// it; a rewritten hint still gets the shortcut.
TEST_F(ItemViewerHint, TheActionMayRewriteOrRefuseTheHint)
{
  struct THintSay {
    bool Refuse = false;
    // Always rewrites the text; Refuse decides whether the hint may be shown.
    void OnHint(std::string& Hint, bool& CanShow)
    {
      Hint = "Réécrit";
      CanShow = !Refuse;
    }
  } say;
  TAction action(nullptr);
  action.SetCaption("&Envoyer");
  action.SetShortCut(ShortCut('E', TShiftState{ssCtrl}));
  action.OnHint = THintEvent(&say, &THintSay::OnHint);
  TTBRootItem root(nullptr);
  auto* item = new TTBItem(nullptr);
  root.Add(item);
  item->SetAction(&action);
  Application()->SetHintShortCuts(true);
  TTBView view(nullptr, nullptr, &root, nullptr, true, false, false);
  // The shortcut comes from the action and is still appended to the rewritten text.
  EXPECT_EQ(view.FindViewerOfItem(item)->GetHintText(), "Réécrit (Ctrl+E)");
  say.Refuse = true;
  // A refusal yields an empty hint even though the text was rewritten.
  EXPECT_EQ(view.FindViewerOfItem(item)->GetHintText(), "");
  item->SetAction(nullptr);
}

TEST_F(ItemViewerHint, ButtonPartOfSplitButtonsAndOthers)
{
  TTBRootItem root(nullptr);
  auto* split = new TSplitItem;
  auto* submenu = new TTBSubmenuItem(nullptr);
  auto* plain = new TTBItem(nullptr);
  for (TTBCustomItem* item : std::vector<TTBCustomItem*>{split, submenu, plain}) {
    item->SetCaption("x");
    root.Add(item);
  }
  TTBView toolbar(nullptr, nullptr, &root, nullptr, true, false, false);
  // Layout runs first so that setting BoundsRect afterwards fixes the rectangle the checks
  // measure.
  toolbar.EnsureLayout();
  TTBItemViewer* v = toolbar.FindViewerOfItem(split);
  // A 40-pixel width makes the split point a known number.
  v->BoundsRect = TRect(0, 0, 40, 22);
  // The toolbar's arrow part is the right 11 pixels: it starts at 40 - 11 = 29.
  EXPECT_TRUE(v->InButtonPart(0, 5));
  // Pixel 28 is the last one of the button part.
  EXPECT_TRUE(v->InButtonPart(28, 5));
  EXPECT_FALSE(v->InButtonPart(29, 5));
  EXPECT_FALSE(v->InButtonPart(39, 5));
  // Without a split, a plain item is all button and a submenu item none.
  for (int x : {0, 20, 39}) {
    EXPECT_TRUE(toolbar.FindViewerOfItem(plain)->InButtonPart(x, 5)) << x;
    EXPECT_FALSE(toolbar.FindViewerOfItem(submenu)->InButtonPart(x, 5)) << x;
  }

  // In a menu the arrow part is as wide as a menu check mark.
  TTBView menu(nullptr, nullptr, &root, nullptr, false, false, false);
  menu.EnsureLayout();
  TTBItemViewer* row = menu.FindViewerOfItem(split);
  row->BoundsRect = TRect(0, 0, 100, 17);
  // The arrow width comes from the system metric, so the test checks against it rather than a
  // fixed number.
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  ASSERT_GT(check, 0);
  // With a row 100 wide and a check width c, pixel 100 - c - 1 is the last button pixel and 100 -
  // c is the first arrow pixel.
  EXPECT_TRUE(row->InButtonPart(100 - check - 1, 5));
  EXPECT_FALSE(row->InButtonPart(100 - check, 5));
}

}  // namespace
