// The three built-in themes on real windows: a form with a menu bar and
// toolbars in a top and a left dock, a floating toolbar and an open popup
// menu, as the screen shows them. Each picture is written to the test's
// temporary folder ("<theme>-look.png") for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeTestCanvas.h"
#include "controls/themes/TBWDefaultTheme.h"
#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWFloating.h"
#include "controls/themes/TBWItems.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWOfficeXPTheme.h"
#include "controls/themes/TBWPopups.h"
#include "controls/themes/TBWStockObjects.h"
#include "controls/themes/TBWStripesTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/TBWToolbars.h"
#include "controls/toolbar/TBImageList.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/gdi/Text.h"
#include "../controls_toolbar/TBGoldenScenes.h"
#include "../controls_toolbar/TBScriptedUser.h"

namespace {

const TRect ScreenArea(80, 80, 640, 440);

class ThemeLook : public ::testing::Test {
protected:
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    SetBuiltinFontOnly(true);
    Application()->Initialize();
    RegisterDefaultTheme();
    RegisterOfficeXPTheme();
    RegisterStripesTheme();
    CreateThemeNexus("Default");
    AddSceneImages(Images);
  }
  void TearDown() override
  {
    FreeThemeNexus();
    ClearThemeRegistry();
    FreeThemeManager();
    StopThemeDrawing();
    SetBuiltinFontOnly(false);
  }
  template <class T = TTBWItem>
  static T* Add(TTBCustomItem* Parent, const char* Caption, int Image = -1)
  {
    auto* item = new T(nullptr);
    item->SetCaption(Caption);
    item->SetImageIndex(Image);
    Parent->Add(item);
    return item;
  }
  TTBWToolbar* Toolbar(TCustomForm* Form, const char* Caption)
  {
    auto* bar = new TTBWToolbar(Form);
    bar->SetCaption(Caption);
    bar->SetImages(&Images);
    Add(bar->Items(), "Ouvrir", 0);
    Add(bar->Items(), "Ranger", 1)->SetChecked(true);
    Add<TTBWSeparatorItem>(bar->Items(), "");
    auto* arrow = Add<TTBWSubmenuItem>(bar->Items(), "Statut", 1);
    arrow->SetOptions(tboDropdownArrow);
    Add(arrow, "En ligne");
    Add(bar->Items(), "Aide", 0)->SetEnabled(false);
    return bar;
  }
  // The form and its windows, built once; each theme repaints them.
  void BuildScene()
  {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(90, 90, 400, 260);
    Form->SetCaption("Corvane");
    auto* top = new TTBWDock(Form);
    top->SetParent(Form);
    auto* left = new TTBWDock(Form);
    left->SetPosition(dpLeft);
    left->SetParent(Form);
    auto* menu = new TTBWToolbar(Form);
    menu->SetCaption("Menu");
    menu->SetMenuBar(true);
    FileMenu = Add<TTBWSubmenuItem>(menu->Items(), "&Fichier");
    Add(FileMenu, "&Quitter");
    MenuBar = menu;
    Add(Add<TTBWSubmenuItem>(menu->Items(), "&Affichage"), "&Console");
    menu->SetCurrentDock(top);
    TTBWToolbar* bar = Toolbar(Form, "Outils");
    bar->SetDockRow(1);
    bar->SetCurrentDock(top);
    Toolbar(Form, "Côté")->SetCurrentDock(left);
    Form->Show();
    Floating = Toolbar(Form, "Flottante");
    Floating->SetCloseButton(true);
    Floating->SetCurrentDock(top);
    Floating->MakeFloating(true);
    Floating->FloatFrame()->SetBounds(430, 120, Floating->FloatFrame()->Width(), Floating->FloatFrame()->Height());
    Settle();
  }
  static void Settle()
  {
    for (int i = 0; i < 50; ++i) {
      THeadlessDisplay::Advance(10);
      THeadlessDisplay::PumpMessages();
    }
  }
  TPixelImage Look(const std::string& Theme)
  {
    EXPECT_TRUE(SetCurrentThemeName(Theme));
    Settle();
    TTBWRootItem root(nullptr);
    root.SetSubMenuImages(&Images);
    Add(&root, "&Nouveau\tCtrl+N", 0);
    Add(&root, "&Ouvrir...", 1);
    Add(&root, "&Retour à la ligne")->SetChecked(true);
    Add<TTBWSeparatorItem>(&root, "");
    Add(Add<TTBWSubmenuItem>(&root, "&Récents"), "&1 notes.txt");
    Add(&root, "&Imprimer", 1)->SetEnabled(false);
    TTBPopupWindow* popup = root.CreatePopup(nullptr, nullptr, false, true, false, TPoint(440, 250), tbpaLeft);
    Settle();
    TPixelImage image;
    image.Width = ScreenArea.Width();
    image.Height = ScreenArea.Height();
    image.Pixels = Display->ScreenImage(ScreenArea);
    delete popup;
    Settle();
    WritePng(::testing::TempDir() + Theme + "-look.png", image);
    return image;
  }

  THeadlessDisplay* Display = nullptr;
  TTBImageList Images{nullptr};
  TCustomForm* Form = nullptr;
  TTBWToolbar* Floating = nullptr;
  TTBWToolbar* MenuBar = nullptr;
  TTBWSubmenuItem* FileMenu = nullptr;
};

TEST_F(ThemeLook, EachThemePaintsTheWindowsItsWayAndASwitchBackRestoresTheFirstLook)
{
  BuildScene();
  const TPixelImage plain = Look("Default");
  const TPixelImage flat = Look("OfficeXP");
  const TPixelImage striped = Look("Stripes");
  EXPECT_NE(plain, flat);
  EXPECT_NE(flat, striped);
  EXPECT_NE(plain, striped);
  // Nothing of a theme stays behind it: colours, caches and frame sizes all
  // come back with the first theme.
  EXPECT_EQ(Look("Default") == plain, true) << "Default after the others differs from Default at first";
  EXPECT_EQ(Look("OfficeXP") == flat, true);
  Form->Free();
}

TEST_F(ThemeLook, UnderTheFlatThemeAnOpenMenuBarItemAndItsDropdownAreJoined)
{
  BuildScene();
  ASSERT_TRUE(SetCurrentThemeName("OfficeXP"));
  Settle();
  const TOfficeColorTable& colors = static_cast<TTBWOfficeXPTheme*>(CurrentTheme())->Colors();
  const TRect& b = MenuBar->View()->FindViewerOfItem(FileMenu)->BoundsRect;
  const TPoint tl = MenuBar->ClientToScreen(TPoint(b.Left, b.Top));
  const TRect item(tl.x, tl.y, tl.x + b.Width(), tl.y + b.Height());
  TRect popup;
  std::vector<uint32_t> seen;
  TScriptedUser user;
  user.Steps.push_back([&] {
    TTBPopupWindow* open = MenuBar->View()->OpenViewerWindow();
    if (!open)
      return;
    GetWindowRect(open->Handle(), &popup);
    const TRect area(item.Left - 1, popup.Top - 2, item.Right + 1, popup.Top + 1);
    seen = Display->ScreenImage(area);
  });
  user.Steps.push_back([&] {
    Display->KeyDown(VK_ESCAPE);
    Display->KeyUp(VK_ESCAPE);
  });
  user.Attach(Display);
  Display->Click(item.Left + 3, item.Top + 3);
  THeadlessDisplay::PumpMessages();
  user.Detach();
  ASSERT_FALSE(seen.empty()) << "the dropdown did not open";
  ASSERT_EQ(popup.Top, item.Bottom - 1) << "the dropdown lies over the item's last row";
  // Rows from the item's last-but-one to the popup's top, columns from one
  // left of the item to one right of it.
  const int w = item.Width() + 2;
  auto at = [&](int Row, int Column) {
    const uint32_t p = seen[size_t(Row * w + Column)];
    return TRgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
  };
  const TRgb frame = RgbOf(colors.PopupFrameColor), face = RgbOf(colors.ToolbarColor);
  for (int row = 0; row < 3; ++row) {
    // The item's sides run on into the popup's border in the frame colour.
    EXPECT_EQ(at(row, 1), frame) << "row " << row;
    EXPECT_EQ(at(row, w - 2), frame) << "row " << row;
    // Between them the item's face runs on, with no line under it.
    for (int column = 2; column < w - 2; ++column)
      EXPECT_EQ(at(row, column), face) << "row " << row << ", column " << column;
  }
  // The popup starts under the item's left side; beyond its right side the
  // popup's top border is whole.
  EXPECT_EQ(popup.Left, item.Left);
  EXPECT_EQ(at(2, w - 1), frame);
  Form->Free();
}

}  // namespace
