/*
 * Tests the themed toolbar windows on a headless display: view kinds and effective colours, client
 * sizes under aligned controls, popup frames and their shadow pieces, dock backgrounds, theme
 * switching, snapping, popup placement and mouse behaviour. Each test builds its windows on the
 * fixture's form and lets the test theme record every drawing call it receives. It then checks
 * those recorded calls, window rectangles read back from the display, or pixels from a screenshot.
 * Theme behaviour is set per test through TTestTheme::Settings() before the windows need it.
 * Recorded calls are usually cleared just before the action under test, so only the painting that
 * action causes is counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <chrono>
#include <thread>

#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWFloating.h"
#include "controls/themes/TBWItems.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWPopups.h"
#include "controls/themes/TBWShadows.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/TBWThemedControls.h"
#include "controls/themes/TBWToolbars.h"
#include "controls/themes/TBWViewers.h"
#include "controls/toolbar/TBImageList.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/stdctrls/Panel.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Text.h"
#include "tests/controls_toolbar/TBScriptedUser.h"
#include "tests/support/GoldenImage.h"
#include "TBWTestTheme.h"

namespace {

// Fixture giving each test a fresh 400 by 200 form at (100, 100) on the headless display, with
// helpers to build docks and toolbars on it and to read back rectangles and recorded theme calls.
class ThemedWindows : public ::testing::Test {
protected:
  // The headless display and its virtual clock come first, so the application and form are created
  // against them. The built-in font keeps text measurements fixed. The theme scope registers the
  // "Test" and "Wide" themes that tests configure through TTestTheme::Settings().
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    SetBuiltinFontOnly(true);
    Themes = std::make_unique<TTestThemeScope>(std::initializer_list<const char*>{"Test", "Wide"});
    Application()->Initialize();
    // The form is the owner handed to every dock and toolbar that the helpers create.
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 200);
    // An explicit form colour lets tests tell a colour inherited from the form apart from
    // clBtnFace.
    Form->SetColor(TColor(0x00A0B0C0));
  }
  void TearDown() override
  {
    // Pumping after Free lets messages queued by the destruction run while the themes are still
    // registered; the theme scope is released only after that.
    Form->Free();
    THeadlessDisplay::PumpMessages();
    Themes.reset();
    SetBuiltinFontOnly(false);
  }
  // Creates a top-positioned dock parented to the form; callers attach toolbars to it with
  // SetCurrentDock.
  TTBWDock* AddDock()
  {
    auto* dock = new TTBWDock(Form);
    dock->SetPosition(dpTop);
    dock->SetParent(Form);
    return dock;
  }
  // Builds a toolbar with one plain item per caption, in the given order, but leaves it with no
  // parent or dock so each test decides where it lives; an empty list gives a toolbar with no
  // items.
  TTBWToolbar* AddToolbar(const std::vector<const char*>& Captions)
  {
    auto* bar = new TTBWToolbar(Form);
    bar->SetCaption("Outils");
    for (const char* caption : Captions) {
      auto* item = new TTBWItem(nullptr);
      item->SetCaption(caption);
      bar->Items()->Add(item);
    }
    return bar;
  }
  // Screen rectangle of a window, frame included, as GetWindowRect reports it.
  static TRect WindowRect(HWND Wnd)
  {
    TRect r;
    GetWindowRect(Wnd, &r);
    return r;
  }
  // Screen rectangle of a control's client area, built from its client origin and client size;
  // comparing it with WindowRect gives the frame width on each side.
  static TRect ClientScreenRect(TWinControl* Control)
  {
    TPoint o = Control->ClientOrigin();
    return TRect(o.x, o.y, o.x + Control->ClientWidth(), o.y + Control->ClientHeight());
  }
  // Number of recorded theme calls with the given operation name; an empty Theme counts calls from
  // any theme, otherwise only calls from the named one.
  static int Count(const std::string& Op, const std::string& Theme = "")
  {
    return int(std::count_if(TTestTheme::Calls().begin(), TTestTheme::Calls().end(), [&](const TThemeCall& c) {
      return c.Op == Op && (Theme.empty() || c.Theme == Theme);
    }));
  }

  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TTestThemeScope> Themes;
  TCustomForm* Form = nullptr;
};

TEST_F(ThemedWindows, ToolbarViewKindsAndColours)
{
  TTBWDock* dock = AddDock();
  TTBWToolbar* bar = AddToolbar({"Un"});
  bar->SetParent(Form);
  // On a form the toolbar reports VT_ITEMSOPAQUE; the checks below show each setting adding or
  // removing its own bit.
  EXPECT_EQ(bar->ViewKind(), VT_TOOLBAR | VT_RESIZABLE | VT_ITEMSOPAQUE) << "on a form its items are opaque";
  EXPECT_EQ(GetEffectiveColor(bar), Form->Color()) << "on a form it takes the form's colour";
  // itEnable drops VT_ITEMSOPAQUE; itAuto is restored before docking so the docked result is the
  // automatic one.
  bar->SetItemTransparency(itEnable);
  EXPECT_EQ(ViewKindOfComponent(bar), VT_TOOLBAR | VT_RESIZABLE);
  bar->SetItemTransparency(itAuto);
  bar->SetCurrentDock(dock);
  EXPECT_EQ(bar->ViewKind(), VT_TOOLBAR | VT_RESIZABLE) << "docked it keeps the resizable bit";
  EXPECT_EQ(bar->EffectiveColor(), TColor(clBtnFace)) << "docked it takes the theme's view colour";
  bar->SetResizable(false);
  EXPECT_EQ(bar->ViewKind(), VT_TOOLBAR);
  bar->SetResizable(true);
  bar->SetMenuBar(true);
  EXPECT_EQ(bar->ViewKind(), VT_MENUBAR | VT_RESIZABLE);
  bar->SetMenuBar(false);
  bar->MakeFloating(true);
  EXPECT_EQ(bar->ViewKind(), VT_TOOLBAR | VT_FLOATING | VT_RESIZABLE);
  // An explicit colour overrides both the inherited colour and the themed one.
  bar->SetColor(TColor(0x00123456));
  EXPECT_EQ(GetEffectiveColor(bar), TColor(0x00123456));

  EXPECT_EQ(GetEffectiveColor(dock), Form->Color()) << "a dock without a colour shows its parent's";
  dock->SetColor(TColor(0x000000FF));
  EXPECT_EQ(GetEffectiveColor(dock), TColor(0x000000FF));
  // With no control at all the fallback is clBtnFace.
  EXPECT_EQ(GetEffectiveColor(nullptr), TColor(clBtnFace));
}

TEST_F(ThemedWindows, AToolbarsColourReachesItsChildControls)
{
  // Set before the toolbars exist, so the docked toolbar picks it up as its view colour.
  TTestTheme::Settings()["Test"].ViewColor = TColor(0x00112233);
  TTBWDock* dock = AddDock();
  TTBWToolbar* docked = AddToolbar({});
  docked->SetCurrentDock(dock);
  TTBWToolbar* onForm = AddToolbar({});
  onForm->SetParent(Form);
  // Each panel has ParentColor set, so its colour follows whatever colour the toolbar gives its
  // children.
  auto child = [](TTBWToolbar* Bar) {
    auto* panel = new TPanel(Bar);
    panel->SetParentColor(true);
    panel->SetParent(Bar);
    return panel;
  };
  TPanel* inDock = child(docked);
  TPanel* onFormChild = child(onForm);
  EXPECT_EQ(inDock->Color(), TColor(0x00112233)) << "an inserted control takes the theme's view colour";
  EXPECT_EQ(onFormChild->Color(), Form->Color()) << "and on a form, the form's";
  // Changing the docked toolbar's colour also reaches the child that already exists.
  docked->SetColor(TColor(0x00445566));
  EXPECT_EQ(inDock->Color(), TColor(0x00445566));
}

TEST_F(ThemedWindows, AnMDIFormsClientSizeIsWhatItsAlignedControlsLeave)
{
  // Each panel is 25 wide and 30 tall before alignment, so the alTop panel takes 30 from the
  // client height and the alLeft one takes 25 from the width; the alNone panel takes no room.
  auto aligned = [&](TAlign Align) {
    auto* panel = new TPanel(Form);
    panel->SetBounds(0, 0, 25, 30);
    panel->SetAlign(Align);
    panel->SetParent(Form);
    return panel;
  };
  TPanel* top = aligned(alTop);
  TPanel* left = aligned(alLeft);
  aligned(alNone);
  const TPoint client(Form->ClientWidth(), Form->ClientHeight());
  EXPECT_EQ(ClientSizeOf(Form), client) << "a plain form answers its client size";
  EXPECT_EQ(ClientSizeOf(top), TPoint(top->ClientWidth(), top->ClientHeight()));
  // Only once the form is an MDI form does ClientSizeOf subtract the aligned controls: 25 and 30
  // here, then only the top panel's 30 once the left panel is hidden.
  Form->SetFormStyle(fsMDIForm);
  EXPECT_EQ(ClientSizeOf(Form), TPoint(client.x - 25, client.y - 30));
  left->SetVisible(false);
  EXPECT_EQ(ClientSizeOf(Form), TPoint(client.x, client.y - 30)) << "a hidden control takes no room";
}

TEST_F(ThemedWindows, PopupFrameComesFromTheThemeAndItsShadowFollowsIt)
{
  TTestThemeSettings& s = TTestTheme::Settings()["Test"];
  // A frame of 5 pixels at the sides and 4 at top and bottom; the checks below measure it as the
  // gap between the window and client rectangles.
  s.PopupFrame = TPoint(5, 4);
  s.ShadowKind = PST_OFFICEXP;
  Form->Show();
  TTBWRootItem root(nullptr);
  for (const char* caption : {"Ouvrir", "Fermer"}) {
    auto* item = new TTBWItem(nullptr);
    item->SetCaption(caption);
    root.Add(item);
  }
  // The popup is created directly at (150, 150). The dynamic cast checks that the themed root
  // gives a themed popup window.
  TTBPopupWindow* window = root.CreatePopup(nullptr, nullptr, false, false, false, TPoint(150, 150), tbpaLeft);
  auto* popup = dynamic_cast<TTBWPopupWindow*>(window);
  ASSERT_NE(popup, nullptr);
  // The menu slides in; the shadow comes once it is in place (the
  // animation's pace runs in real time between the clock's steps).
  THeadlessDisplay::Advance(200);
  // Waits up to 2000 rounds of 1 ms for the shadow to appear; if it never does, the ASSERT before
  // the shadow checks stops the test.
  for (int i = 0; i < 2000 && !popup->Shadows(); ++i) {
    THeadlessDisplay::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  const TRect outer = WindowRect(popup->Handle()), inner = ClientScreenRect(popup);
  EXPECT_EQ(inner.Left - outer.Left, 5);
  EXPECT_EQ(outer.Right - inner.Right, 5);
  EXPECT_EQ(inner.Top - outer.Top, 4);
  EXPECT_EQ(outer.Bottom - inner.Bottom, 4);
  // The theme was asked for the frame at least once, and its last request carried the border size
  // and the popup view kind.
  EXPECT_GT(Count("PopupFrame"), 0);
  EXPECT_EQ(TTestTheme::LastPopupFrame().BorderSize, TPoint(5, 4));
  EXPECT_EQ(TTestTheme::LastPopupFrame().ViewKind, VT_POPUPMENU);

  // Shown: a shadow along the right edge and under the bottom.
  ASSERT_NE(popup->Shadows(), nullptr);
  // Piece 0 lies along the right edge, so its left side meets the popup's outer right side.
  TShadow* right = popup->Shadows()->Piece(0);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(WindowRect(right->Handle()).Left, outer.Right);
  // Moved: the shadow is cast again from the new place.
  popup->SetBounds(popup->Left() + 30, popup->Top(), popup->Width(), popup->Height());
  THeadlessDisplay::PumpMessages();
  ASSERT_NE(popup->Shadows(), nullptr);
  HWND moved = popup->Shadows()->Piece(0)->Handle();
  EXPECT_EQ(WindowRect(moved).Left, outer.Right + 30);
  // Closed: the shadow goes with it.
  delete window;
  EXPECT_FALSE(IsWindow(moved));
}

// A menu-bar item's dropdown: its shadow follows the outline of the item
// and the popup together, leaving out what they share.
TEST_F(ThemedWindows, AMenuBarDropdownsShadowLeavesOutItsItem)
{
  TTBWDock* dock = AddDock();
  TTBWToolbar* bar = AddToolbar({});
  bar->SetMenuBar(true);
  auto* file = new TTBWSubmenuItem(nullptr);
  file->SetCaption("Fichier");
  for (const char* caption : {"Ouvrir un fichier de discussion", "Fermer"}) {
    auto* item = new TTBWItem(nullptr);
    item->SetCaption(caption);
    file->Add(item);
  }
  bar->Items()->Add(file);
  bar->SetCurrentDock(dock);
  Form->Show();
  THeadlessDisplay::PumpMessages();
  // The shadow kind is set after the form is shown and laid out, before the dropdown opens.
  TTestTheme::Settings()["Test"].ShadowKind = PST_OFFICEXP;

  // The submenu item's viewer bounds are in the toolbar's client coordinates; they are turned into
  // a screen rectangle to click on and to compare shadows against.
  TTBItemViewer* opener = bar->View()->FindViewerOfItem(file);
  const TRect& b = opener->BoundsRect;
  const TPoint tl = bar->ClientToScreen(TPoint(b.Left, b.Top));
  const TRect item(tl.x, tl.y, tl.x + b.Width(), tl.y + b.Height());
  std::vector<std::optional<TRect>> seen;
  TRect popupRect;
  // The scripted user runs its steps in turn while the menu opened by the click is running: the
  // first step records the popup and its six shadow pieces, the second closes the menu with
  // Escape.
  TScriptedUser user;
  user.Steps.push_back([&] {
    auto* popup = dynamic_cast<TTBWPopupWindow*>(bar->View()->OpenViewerWindow());
    // With no themed popup or no shadow yet, nothing is recorded, and the size check below then
    // reports a missing shadow.
    if (!popup || !popup->Shadows())
      return;
    GetWindowRect(popup->Handle(), &popupRect);
    // Six slots are recorded whether or not each piece exists, so they can be compared slot by
    // slot with CutShadow's result.
    for (int i = 0; i < 6; ++i) {
      TShadow* piece = popup->Shadows()->Piece(i);
      seen.push_back(piece ? std::optional<TRect>(WindowRect(piece->Handle())) : std::nullopt);
    }
  });
  user.Steps.push_back([&] {
    Display->KeyDown(VK_ESCAPE);
    Display->KeyUp(VK_ESCAPE);
  });
  user.Attach(Display);
  // Clicks 3 pixels inside the item's top-left corner, well within the item.
  Display->Click(item.Left + 3, item.Top + 3);
  THeadlessDisplay::PumpMessages();
  user.Detach();

  ASSERT_EQ(seen.size(), 6u) << "the dropdown cast no shadow";
  // CutShadow with the item rectangle, the popup rectangle and a size of 4 gives the expected
  // pieces. A slot empty in one list must be empty in the other, and filled slots must match
  // exactly.
  const TShadowPieces expected = CutShadow(item, popupRect, 4);
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(seen[size_t(i)].has_value(), expected[size_t(i)].has_value()) << "piece " << i;
    if (seen[size_t(i)]) {
      EXPECT_EQ(*seen[size_t(i)], expected[size_t(i)]->Bounds) << "piece " << i;
    }
  }
  // The item's own column stays clear: no piece lies under the item.
  for (const auto& piece : seen)
    if (piece) {
      TRect overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &*piece, &item)) << "a shadow over the item";
    }
}

TEST_F(ThemedWindows, PopupMenuAnswersItsKindAndNoShadowWithoutATheme)
{
  TTBWPopupMenu menu(nullptr);
  // A bare popup menu reports VT_POPUPMENU and holds a themed root item.
  EXPECT_EQ(ViewKindOfComponent(&menu), VT_POPUPMENU);
  EXPECT_NE(dynamic_cast<TTBWRootItem*>(menu.Items()), nullptr);
  auto* item = new TTBWItem(nullptr);
  item->SetCaption("Info Contact");
  menu.Items()->Add(item);
  TTBPopupWindow* window = menu.Items()->CreatePopup(nullptr, nullptr, false, false, false, TPoint(10, 10), tbpaLeft);
  THeadlessDisplay::PumpMessages();
  // No ShadowKind is set in this test, so the popup has no shadow.
  EXPECT_EQ(static_cast<TTBWPopupWindow*>(window)->Shadows(), nullptr) << "the theme asks for no shadow";
  delete window;
}

// An item whose viewer notes the hint queries that reach it.
class THintNotingViewer : public TTBWItemViewer {
public:
  using TTBWItemViewer::TTBWItemViewer;
  // Shared by every noting viewer, so it holds the hint strings of all of them in the order they
  // were heard; tests clear it before each check.
  static inline std::vector<std::string> Heard;
  // Records the hint text before passing the message to the base viewer, so what is heard is the
  // text as the popup filled it in.
  void Dispatch(TMessage& Message) override
  {
    if (Message.Msg == CM_HINTSHOW)
      Heard.push_back(reinterpret_cast<TCMHintShow&>(Message).HintInfo->HintStr);
    TTBWItemViewer::Dispatch(Message);
  }
};

class THintNotingItem : public TTBWItem {
public:
  using TTBWItem::TTBWItem;
  // Makes each item of this kind create the noting viewer instead of the plain themed one.
  TTBItemViewer* CreateViewer(TTBView* AView, int InlineDepth) override
  {
    return new THintNotingViewer(AView, this, InlineDepth);
  }
};

// A popup answers the hint query with its selected item's rectangle and
// hint, and then passes the query on to that item's viewer.
TEST_F(ThemedWindows, APopupsHintQueryReachesItsSelectedItem)
{
  Form->Show();
  TTBWRootItem root(nullptr);
  auto* first = new THintNotingItem(nullptr);
  first->SetCaption("Ouvrir");
  first->SetHint("Ouvre une discussion");
  auto* second = new THintNotingItem(nullptr);
  second->SetCaption("Fermer");
  root.Add(first);
  root.Add(second);
  TTBPopupWindow* window = root.CreatePopup(nullptr, nullptr, false, false, false, TPoint(150, 150), tbpaLeft);
  THeadlessDisplay::PumpMessages();
  // Cleared after pumping, so nothing heard while the popup was being shown counts.
  THintNotingViewer::Heard.clear();

  THintInfo info;
  // A stale hint, to show that the popup overwrites it.
  info.HintStr = "ancien";
  // With no selected viewer the popup clears the hint and reaches no viewer.
  SendMessage(window->Handle(), CM_HINTSHOW, 0, LPARAM(&info));
  EXPECT_EQ(info.HintStr, "") << "no selection, no hint";
  EXPECT_TRUE(THintNotingViewer::Heard.empty());

  TTBItemViewer* viewer = window->View()->FindViewerOfItem(first);
  // Selecting the first item makes the same query fill in its hint and, as the cursor rectangle,
  // its bounds, and reach its viewer exactly once.
  window->View()->SetSelectedViewer(viewer, false);
  SendMessage(window->Handle(), CM_HINTSHOW, 0, LPARAM(&info));
  EXPECT_EQ(info.HintStr, "Ouvre une discussion");
  EXPECT_EQ(info.CursorRect, viewer->BoundsRect);
  EXPECT_EQ(THintNotingViewer::Heard, (std::vector<std::string>{"Ouvre une discussion"}));
  delete window;
}

TEST_F(ThemedWindows, DockBackgroundIsTheThemesUnlessTheDockHasAColour)
{
  TTBWDock* dock = AddDock();
  TTBWToolbar* bar = AddToolbar({"Un", "Deux"});
  bar->SetCurrentDock(dock);
  Form->Show();
  THeadlessDisplay::PumpMessages();
  // Without TBF_PAINTDOCKBACKGROUND in the theme's features, no DockBackground call is made.
  EXPECT_EQ(Count("DockBackground"), 0) << "the theme does not paint docks";

  TTestTheme::Settings()["Test"].Features = {TBF_PAINTDOCKBACKGROUND};
  TTestTheme::Calls().clear();
  // A full redraw with erase, children and frames, so every dock and toolbar repaints after the
  // feature change.
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  THeadlessDisplay::PumpMessages();
  EXPECT_GT(Count("DockBackground"), 0);
  for (const TThemeCall& c : TTestTheme::Calls()) {
    if (c.Op == "DockBackground") {
      // The dock sits at dpTop, so each call is told DS_TOP.
      EXPECT_EQ(c.Extra, DS_TOP);
    }
  }
  // The toolbar continues the dock's background behind its items.
  const TRect barInDock = bar->BoundsRect();
  const bool behindToolbar = std::any_of(TTestTheme::Calls().begin(), TTestTheme::Calls().end(), [&](auto& c) {
    return c.Op == "DockBackground" && c.R.Left >= barInDock.Left && c.R.Right <= barInDock.Right &&
           c.R.Width() < dock->ClientWidth();
  });
  EXPECT_TRUE(behindToolbar);
  TPixelImage shot;
  // The process id keeps the file name apart between test processes sharing the temp directory.
  const std::string path = ::testing::TempDir() + "dock-bg-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(Display->Screenshot(Form->Handle(), path));
  ASSERT_TRUE(ReadPng(path, shot));
  // A pixel of the dock right of the toolbar shows the theme's dock colour.
  const TPoint probe = Form->ScreenToClient(dock->ClientToScreen(TPoint(dock->ClientWidth() - 3, 3)));
  const TPoint formOrigin = Form->ClientOrigin();
  const TRect formRect = WindowRect(Form->Handle());
  const int x = probe.x + formOrigin.x - formRect.Left, y = probe.y + formOrigin.y - formRect.Top;
  // Pixels are stored row by row, so the index is y times the width plus x.
  EXPECT_EQ(shot.Pixels[size_t(y * shot.Width + x)], 0x004080C0u);

  // An explicit dock colour stops theme painting, so the next redraw records no DockBackground
  // call.
  dock->SetColor(TColor(0x000000FF));
  TTestTheme::Calls().clear();
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Count("DockBackground"), 0) << "an explicit colour wins over the theme";
}

TEST_F(ThemedWindows, AThemeMayKeepTheDockBackgroundFromBehindToolbars)
{
  TTestTheme::Settings()["Test"].ViewColor = TColor(0x00112233);
  TTBWDock* dock = AddDock();
  TTBWToolbar* bar = AddToolbar({"Un"});
  bar->SetCurrentDock(dock);
  Form->Show();
  // A pixel of the toolbar's client area beside its item.
  auto pixel = [&](const std::vector<int>& Features) {
    TTestTheme::Settings()["Test"].Features = Features;
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    THeadlessDisplay::PumpMessages();
    TPixelImage shot;
    const std::string path = ::testing::TempDir() + "toolbar-bg-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(Display->Screenshot(Form->Handle(), path));
    EXPECT_TRUE(ReadPng(path, shot));
    const TPoint p = bar->ClientToScreen(TPoint(bar->ClientWidth() - 2, bar->ClientHeight() - 2));
    const TRect form = WindowRect(Form->Handle());
    return shot.Pixels[size_t((p.y - form.Top) * shot.Width + p.x - form.Left)];
  };
  // With only the dock-background feature, the pixel matches the value the dock test probed on the
  // dock itself; adding TBF_DOCKBACKGROUNDNOTBEHINDTOOLBARS gives the toolbar's own view colour
  // set above instead.
  EXPECT_EQ(pixel({TBF_PAINTDOCKBACKGROUND}), 0x004080C0u) << "the dock's picture runs on behind the toolbar";
  EXPECT_EQ(pixel({TBF_PAINTDOCKBACKGROUND, TBF_DOCKBACKGROUNDNOTBEHINDTOOLBARS}), 0x00332211u)
      << "the toolbar shows its own colour";
}

TEST_F(ThemedWindows, ARootPopupsShadowAndFrameLeaveOutItsControl)
{
  Form->Show();
  TTestTheme::Settings()["Test"].ShadowKind = PST_OFFICEXP;
  TTBWRootItem root(nullptr);
  for (const char* caption : {"Ouvrir", "Fermer"}) {
    auto* item = new TTBWItem(nullptr);
    item->SetCaption(caption);
    root.Add(item);
  }
  // The control occupies screen (150, 150) to (230, 170), and the popup opens against it.
  const TRect control(150, 150, 230, 170);
  std::vector<std::optional<TRect>> seen;
  TRect popupRect;
  PopupFramePaintState frame{};
  TScriptedUser user;
  // The first step lets the popup hear that it is shown.
  user.Steps.push_back([] {});
  // Runs while the popup holds the capture: it records the popup's rectangle, forces a frame
  // repaint so the last frame request reflects the open popup, and notes the six shadow pieces.
  user.Steps.push_back([&] {
    auto* popup = dynamic_cast<TTBWPopupWindow*>(FindControl(GetCapture()));
    if (!popup || !popup->Shadows())
      return;
    popupRect = WindowRect(popup->Handle());
    RedrawWindow(popup->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    frame = TTestTheme::LastPopupFrame();
    for (int i = 0; i < 6; ++i) {
      TShadow* piece = popup->Shadows()->Piece(i);
      seen.push_back(piece ? std::optional<TRect>(WindowRect(piece->Handle())) : std::nullopt);
    }
  });
  user.Attach(Display);
  root.Popup(false, control, tbpaLeft);
  user.Detach();

  ASSERT_EQ(seen.size(), 6u) << "the popup cast no shadow";
  // Pieces are cut against the control rectangle with a size of 4, so they leave out the control
  // as the menu-bar test leaves out its item.
  const TShadowPieces expected = CutShadow(control, popupRect, 4);
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(seen[size_t(i)].has_value(), expected[size_t(i)].has_value()) << "piece " << i;
    if (seen[size_t(i)]) {
      EXPECT_EQ(*seen[size_t(i)], expected[size_t(i)]->Bounds) << "piece " << i;
    }
  }
  // ParentRect is expected in the popup window's coordinates, that is, the control offset by the
  // popup's top-left.
  TRect inWindow = control;
  OffsetRect(&inWindow, -popupRect.Left, -popupRect.Top);
  EXPECT_EQ(frame.ParentRect, inWindow) << "the frame is told where the control lies";
}

TEST_F(ThemedWindows, ThemeSwitchReframesRelaysAndRepaints)
{
  // Only "Wide" gets a 7 by 6 floating frame and 10-pixel left and right view margins, so the
  // switch visibly changes both.
  TTestTheme::Settings()["Wide"].FloatingFrame = TPoint(7, 6);
  TTestTheme::Settings()["Wide"].ViewMargins = ItemMarginSet{10, 10, 0, 0};
  TTBWDock* dock = AddDock();
  TTBWToolbar* docked = AddToolbar({"Un", "Deux"});
  docked->SetCurrentDock(dock);
  Form->Show();
  SetActiveWindow(Form->Handle());
  TTBWToolbar* floating = AddToolbar({"Trois"});
  floating->SetParent(Form);
  floating->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  TTBFloatingWindowParent* frame = floating->FloatFrame();
  ASSERT_NE(dynamic_cast<TTBWFloatingWindowParent*>(frame), nullptr);
  // Under "Test" the floating frame's left side is 3 pixels wide.
  const int frameLeft = ClientScreenRect(frame).Left - WindowRect(frame->Handle()).Left;
  EXPECT_EQ(frameLeft, 3);
  const int dockedWidth = docked->Width();
  ASSERT_TRUE(IsWindowVisible(frame->Handle()));

  // Calls are cleared so the counts below see only painting done after the switch.
  TTestTheme::Calls().clear();
  ASSERT_TRUE(SetCurrentThemeName("Wide"));
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(ClientScreenRect(frame).Left - WindowRect(frame->Handle()).Left, 7) << "the frame was not re-framed";
  // The Wide margins add 10 on each side of the docked toolbar, 20 in all.
  EXPECT_EQ(docked->Width(), dockedWidth + 20) << "the toolbar was not laid out again";
  EXPECT_GT(Count("DockableFrame", "Wide"), 0);
  EXPECT_GT(Count("FloatingFrame", "Wide"), 0);
  EXPECT_GT(Count("Caption", "Wide"), 0);
  // After the switch, no caption is painted with the old theme.
  EXPECT_EQ(Count("Caption", "Test"), 0);
}

TEST(ThemedSnapping, NearEdgesPullAMovedFrameFlush)
{
  // A 100 by 50 frame in an 800 by 600 work area with a distance of 10: an edge less than 10
  // pixels away is pulled flush. At x 691 the right edge is 791, 9 from 800, so x becomes 700; at
  // 690 it is 10 away and stays. At y 541 the bottom is 591, so y becomes 550; (5, -4) goes to (0,
  // 0).
  const TRect work(0, 0, 800, 600);
  const TSize size(100, 50);
  struct {
    TPoint To, Expected;
  } cases[] = {
      {{691, 200}, {700, 200}},  // 9 pixels from the right edge
      {{690, 200}, {690, 200}},  // 10 pixels: too far
      {{300, 541}, {300, 550}},  // the bottom
      {{5, -4}, {0, 0}},         // left and top
  };
  for (auto& c : cases)
    EXPECT_EQ(SnapToWorkArea(c.To, size, work, 10), c.Expected) << c.To.x << "," << c.To.y;
  // Within reach of both sides the left one wins.
  EXPECT_EQ(SnapToWorkArea(TPoint(3, 10), TSize(795, 10), work, 10).x, 0);
}

TEST_F(ThemedWindows, OverlappingThemesMovePopupsOntoTheirParentsBorder)
{
  TTestTheme::Settings()["Test"].Features = {TBF_SUBMENUOVERLAP};
  TTBWItem item(nullptr);
  // A 120 x 80 popup for an item at (100, 50, 160, 70), with a 3-pixel frame.
  auto place = [&](bool Submenu, int X, int Y) {
    TTBPopupPlacement pl;
    pl.PositionAsSubmenu = Submenu;
    pl.MonitorRect = TRect(0, 0, 800, 600);
    pl.ParentItemRect = TRect(100, 50, 160, 70);
    pl.FrameWidth = pl.FrameHeight = 3;
    pl.X = X;
    pl.Y = Y;
    pl.W = 120;
    pl.H = 80;
    // FitPopupPosition adjusts the placement in place; the lambda returns the adjusted copy.
    item.FitPopupPosition(nullptr, nullptr, pl);
    return pl;
  };
  // As a dropdown at y 70, right under the item whose bottom is 70, the popup moves up to 69, the
  // item's last row, and keeps its size.
  TTBPopupPlacement pl = place(false, 100, 70);
  EXPECT_EQ(pl.Y, 69) << "a dropdown shares the item's last row";
  EXPECT_EQ(pl.W, 120);
  EXPECT_EQ(pl.H, 80);
  // As a submenu at (157, 47), one 3-pixel frame left of and above the item's corner, it is moved
  // onto (160, 50).
  TTBPopupPlacement sub = place(true, 157, 47);
  EXPECT_EQ(sub.X, 160);
  EXPECT_EQ(sub.Y, 50);
}

// ---- behaviour of the themed windows under the user's hand --------------

struct TClickCount {
  // Counts OnClick calls through a TNotifyEvent bound to Clicked.
  int Count = 0;
  void Clicked(TObject*) { ++Count; }
};

TEST_F(ThemedWindows, AButtonClicksOnReleaseOverItOnlyAndOnce)
{
  TTBWToolbar* bar = AddToolbar({"Envoyer", "Autre"});
  bar->SetParent(Form);
  Form->Show();
  THeadlessDisplay::PumpMessages();
  TClickCount clicks;
  bar->Items()->Items(0)->OnClick = TNotifyEvent(&clicks, &TClickCount::Clicked);
  const TRect& b = bar->View()->Viewers(0)->BoundsRect;
  const TPoint on = bar->ClientToScreen(TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
  // A point 40 pixels below the button's bottom, off the button.
  const TPoint off = bar->ClientToScreen(TPoint(b.Left + 2, b.Bottom + 40));

  // A full press and release at the button's centre.
  Display->Click(on.x, on.y);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(clicks.Count, 1) << "a press and release on the button clicks it once";

  // The button tracks the pointer while pressed; the user drags away.
  Display->SetIdleScript([&] {
    if (!GetCapture())
      return false;
    Display->MoveMouse(off.x, off.y);
    Display->Release();
    return true;
  });
  Display->MoveMouse(on.x, on.y);
  Display->Press();
  THeadlessDisplay::PumpMessages();
  Display->SetIdleScript(nullptr);
  // If the button is still down after the pump, the release is done here, so the mouse is never
  // left pressed; either way the press ends off the button.
  if (GetKeyState(VK_LBUTTON) < 0) {
    Display->MoveMouse(off.x, off.y);
    Display->Release();
  }
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(clicks.Count, 1) << "a press dragged off the button clicks nothing";
}

TEST_F(ThemedWindows, DockedToolbarRepaintsItsBackgroundAroundItsItemsWhenResized)
{
  TTestTheme::Settings()["Test"].Features = {TBF_PAINTDOCKBACKGROUND};
  TTBWDock* dock = AddDock();
  TTBWToolbar* bar = AddToolbar({"Un", "Deux"});
  bar->SetFullSize(true);
  bar->SetCurrentDock(dock);
  Form->Show();
  THeadlessDisplay::PumpMessages();
  // UsesBackground confirms that the feature reached the dock before the resize.
  ASSERT_TRUE(dock->UsesBackground());
  const TRect first = bar->View()->Viewers(0)->BoundsRect, second = bar->View()->Viewers(1)->BoundsRect;

  TTestTheme::Calls().clear();
  // Widens the form by 60 pixels.
  Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 60, Form->Height());
  THeadlessDisplay::PumpMessages();
  // Every item painted again over the dock's new picture, and the background
  // between and beyond them, not only the strip the toolbar gained.
  EXPECT_GT(Count("Caption"), 1);
  bool between = false;
  for (const TThemeCall& c : TTestTheme::Calls())
    if (c.Op == "DockBackground")
      between |= c.R.Left < second.Left && c.R.Right > first.Right - 1;
  EXPECT_TRUE(between) << "the background between the items was not repainted";
}

TEST_F(ThemedWindows, FloatingCloseBoxLightsWhileTheMouseIsOverIt)
{
  Form->Show();
  TTBWToolbar* bar = AddToolbar({"Trois"});
  bar->SetParent(Form);
  bar->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  auto* frame = dynamic_cast<TTBWFloatingWindowParent*>(bar->FloatFrame());
  ASSERT_NE(frame, nullptr);
  const TRect outer = WindowRect(frame->Handle());
  // Scans the top 20 rows from right to left with WM_NCHITTEST until a point answers HT_TB_CLOSE;
  // box stays (-1, -1) if none does.
  TPoint box(-1, -1);
  for (int y = outer.Top; y < outer.Top + 20 && box.x < 0; ++y)
    for (int x = outer.Right - 1; x > outer.Left && box.x < 0; --x)
      if (SendMessage(frame->Handle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HT_TB_CLOSE)
        box = TPoint(x, y);
  ASSERT_GE(box.x, 0) << "no close box on the frame";

  TTestTheme::Calls().clear();
  Display->MoveMouse(box.x, box.y);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(frame->CloseButtonHover());
  // Extra of the last FloatingFrame call recorded, which carries the close box's state flags; -1
  // if the frame was not painted.
  auto lastFrameState = [] {
    int state = -1;
    for (const TThemeCall& c : TTestTheme::Calls())
      if (c.Op == "FloatingFrame")
        state = c.Extra;
    return state;
  };
  ASSERT_GE(lastFrameState(), 0) << "the frame was not repainted";
  EXPECT_TRUE(lastFrameState() & int(CDBS_HOT));

  TTestTheme::Calls().clear();
  // Moves 30 pixels left of and below the frame, well outside it.
  Display->MoveMouse(outer.Left - 30, outer.Bottom + 30);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(frame->CloseButtonHover());
  ASSERT_GE(lastFrameState(), 0);
  EXPECT_FALSE(lastFrameState() & int(CDBS_HOT));
}

TEST_F(ThemedWindows, AMovedFloatingFrameSnapsOntoTheWorkArea)
{
  Form->Show();
  TTBWToolbar* bar = AddToolbar({"Trois"});
  bar->SetSnapDistance(10);
  bar->SetParent(Form);
  bar->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  TTBFloatingWindowParent* frame = bar->FloatFrame();
  ASSERT_NE(frame, nullptr);
  const TRect work = Display->Monitors()[0].WorkArea;
  const int w = frame->Width(), h = frame->Height();
  // Places the frame 6 pixels from the right and 9 from the bottom of the work area, both within
  // the snap distance of 10, so it ends flush with the corner.
  SetWindowPos(frame->Handle(), nullptr, work.Right - w - 6, work.Bottom - h - 9, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(frame->Handle()), TRect(work.Right - w, work.Bottom - h, work.Right, work.Bottom));
  SetWindowPos(frame->Handle(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(frame->Handle()).TopLeft(), TPoint(300, 200)) << "far from the edges nothing pulls";
  // With the distance at 0, a position 3 and 4 pixels from the edges is kept as given.
  bar->SetSnapDistance(0);
  SetWindowPos(frame->Handle(), nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(frame->Handle()).TopLeft(), TPoint(3, 4)) << "a distance of 0 turns snapping off";
}

TEST_F(ThemedWindows, RootItemPopupOpensBelowItsControlOrAboveWithoutRoom)
{
  Form->Show();
  TTBWRootItem root(nullptr);
  for (const char* caption : {"Ouvrir", "Fermer", "Quitter"}) {
    auto* item = new TTBWItem(nullptr);
    item->SetCaption(caption);
    root.Add(item);
  }
  // Opens the root's popup against a control rectangle with the scripted user attached; the step
  // records the rectangle of the popup window holding the capture, and an empty rectangle means
  // none was found.
  auto popupRect = [&](const TRect& Control) {
    TRect shown;
    TScriptedUser user;
    user.Attach(Display);
    user.Steps.push_back([&] {
      if (auto* popup = dynamic_cast<TTBPopupWindow*>(FindControl(GetCapture())))
        shown = WindowRect(popup->Handle());
    });
    root.Popup(false, Control, tbpaLeft);
    return shown;
  };
  const TRect work = Display->Monitors()[0].WorkArea;
  // high has ample room below it; low ends 2 pixels above the work area's bottom, too close for
  // the three-item popup to open below.
  const TRect high(100, 100, 180, 120), low(100, work.Bottom - 22, 180, work.Bottom - 2);
  const TRect below = popupRect(high);
  ASSERT_FALSE(below.IsEmpty());
  EXPECT_EQ(below.Top, high.Bottom);
  EXPECT_EQ(below.Left, high.Left);
  const TRect above = popupRect(low);
  ASSERT_FALSE(above.IsEmpty());
  EXPECT_EQ(above.Bottom, low.Top) << "no room below: the popup opens above the control";
  // Opening above keeps the same height as opening below.
  EXPECT_EQ(above.Height(), below.Height());
}

}  // namespace
