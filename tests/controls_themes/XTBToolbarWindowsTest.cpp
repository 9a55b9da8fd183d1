/*
 * Tests for extended toolbars, docks, status toolbars, hint bitmaps, the extended theme nexus and
 * the start/stop counting of the extended controls, all run on a headless display with a virtual
 * clock. The fixture builds a form, adds docks and toolbars whose items get wide captions, then
 * shows the form and pumps messages so layout and painting finish before any check. Tests probe
 * behaviour by sending window messages straight to a control (WM_NCHITTEST, CM_HINTSHOW,
 * WM_ERASEBKGND, CM_DIALOGCHAR) and by reading pixels or the calls recorded by the test theme.
 * TearDown undoes SetUp in roughly reverse order: the form goes first, the extended controls and
 * themes last.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWFloating.h"
#include "controls/themes/TBWToolbars.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/XTBBitmapHint.h"
#include "controls/themes/XTBStatusToolbar.h"
#include "controls/themes/XTBThemeNexus.h"
#include "controls/themes/XTBUnitObjects.h"
#include "controls/themes/XTBViewers.h"
#include "controls/themes/XTBWideText.h"
#include "platform/classes/graphics/Colors.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Text.h"
#include "tests/support/GoldenImage.h"
#include "TBWTestTheme.h"
#include "../controls_toolbar/TBGoldenScenes.h"

namespace {

// A bare windowed control to place on toolbars; it adds nothing to TCustomControl.
class TBoxControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

// An item that takes one accelerator of its own.
class TKeyItem : public TXTBItem {
public:
  using TXTBItem::TXTBItem;
  // Only the lowercase 'k' is claimed, so a handled CM_DIALOGCHAR for 'k' can come only from this
  // item.
  bool DialogChar(WORD CharCode) override { return CharCode == 'k'; }
};

class ExtendedToolbarWindows : public ::testing::Test {
protected:
  // The display, virtual clock, font rule and themes are set up before Application()->Initialize
  // and StartExtendedControls, so everything created afterwards runs headless; each test starts
  // from a 400 by 200 form at 100,100.
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    // Only the built-in font is used until a test switches this off, as the wide-caption render
    // does; TearDown restores it.
    SetBuiltinFontOnly(true);
    // These three names are the themes the separator test cycles through with SetCurrentThemeName.
    Themes = std::make_unique<TTestThemeScope>(std::initializer_list<const char*>{"Default", "OfficeXP", "Stripes"});
    Application()->Initialize();
    StartExtendedControls();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 200);
  }
  void TearDown() override
  {
    // The form is freed and its pending messages pumped before StopExtendedControls, which frees
    // the shared hint bitmap and theme nexus on the last stop.
    Form->Free();
    THeadlessDisplay::PumpMessages();
    StopExtendedControls();
    Themes.reset();
    SetBuiltinFontOnly(false);
  }
  // The dock is created with the form as owner and parent, so it goes away with the form in
  // TearDown.
  TXTBDock* AddDock(TTBDockPosition Position)
  {
    auto* dock = new TXTBDock(Form);
    dock->SetPosition(Position);
    dock->SetParent(Form);
    return dock;
  }
  // Bar lets status toolbars share this builder. An empty caption adds a separator and any other
  // caption adds an item, e.g. {"A", "", "B"} gives item, separator, item.
  template <class Bar = TXTBToolbar>
  Bar* AddToolbar(TTBDock* Dock, const std::vector<const char*>& Captions)
  {
    auto* bar = new Bar(Form);
    bar->SetCaption("Outils");
    for (const char* caption : Captions) {
      if (*caption) {
        // The wide caption is the one the extended viewer shows.
        auto* item = new TXTBItem(nullptr);
        item->SetCaption(SystemTextToWide(caption));
        bar->Items()->Add(item);
      } else {
        bar->Items()->Add(new TXTBSeparatorItem(nullptr));
      }
    }
    // Docking comes after the items are added, so the dock lays out the toolbar with all of them.
    bar->SetCurrentDock(Dock);
    return bar;
  }
  // A toolbar with an anchored item and a right-anchored control 60 wide.
  struct TStretching {
    TXTBToolbar* Bar;
    TXTBItem* Anchored;
    TBoxControl* Box;
  };
  // Builds on the "Un" toolbar an anchored "Recherche" item and a 60 by 18 control anchored both
  // left and right; the tests compare their widths before and after the form is resized.
  TStretching AddStretchingToolbar(TTBDock* Dock)
  {
    TXTBToolbar* bar = AddToolbar(Dock, {"Un"});
    auto* anchored = new TXTBItem(nullptr);
    anchored->SetCaption(u"Recherche");
    anchored->SetAnchored(true);
    bar->Items()->Add(anchored);
    auto* box = new TBoxControl(Form);
    box->SetBounds(0, 0, 60, 18);
    box->SetAnchors({akLeft, akRight});
    // Parenting a control to a toolbar gives it a control item, as the dropped-controls test
    // checks.
    box->SetParent(bar);
    return {bar, anchored, box};
  }
  // Width of the viewer the toolbar's view laid out for Item; the item must have a viewer, or the
  // lookup result is dereferenced as null.
  static int ViewerWidth(TTBCustomToolbar* Bar, TTBCustomItem* Item)
  {
    return Bar->View()->FindViewerOfItem(Item)->BoundsRect.Width();
  }
  // Pumping lets the show, layout and paint messages run before a test measures anything.
  void ShowForm()
  {
    Form->Show();
    THeadlessDisplay::PumpMessages();
  }
  // The temp directory, process id and Name make the file name, so concurrent runs do not
  // overwrite each other's images; ASSERT_TRUE here returns only from this helper.
  void Screenshot(HWND Window, const std::string& Name)
  {
    const std::string shot = ::testing::TempDir() + std::to_string(getpid()) + "-" + Name;
    ASSERT_TRUE(Display->Screenshot(Window, shot));
    std::printf("rendered %s\n", shot.c_str());
  }

  // Headless display from SetUp, used for screenshots, screen images and mouse moves.
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TTestThemeScope> Themes;
  // Owner of the docks, toolbars and boxes the helpers create.
  TCustomForm* Form = nullptr;
};

TEST_F(ExtendedToolbarWindows, AnchoredItemsAndRightAnchoredControlsFollowTheDocksWidth)
{
  TXTBDock* dock = AddDock(dpTop);
  auto [bar, anchored, box] = AddStretchingToolbar(dock);
  bar->SetFullSize(true);  // the toolbar is resized with its dock
  ShowForm();
  // Baseline widths, taken once the form is first shown.
  const int itemWidth = ViewerWidth(bar, anchored), boxWidth = box->Width();

  // Widening the form by 50 widens the full-size toolbar, so the anchored item and the
  // right-anchored box each take the extra 50.
  Form->SetWidth(Form->Width() + 50);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(ViewerWidth(bar, anchored), itemWidth + 50);
  EXPECT_EQ(box->Width(), boxWidth + 50);
  ASSERT_EQ(bar->ItemCache()->Count(), 1);
  EXPECT_EQ(bar->ItemCache()->Items(0)->Width(), 60) << "the cache keeps the width the control had first";

  // A shrinking dock does not resize its toolbars on its own: the dock
  // tells them.
  Form->SetWidth(Form->Width() - 80);
  THeadlessDisplay::PumpMessages();
  // Net change is +50 then -80, so both sit 30 below their starting widths.
  EXPECT_EQ(ViewerWidth(bar, anchored), itemWidth - 30);
  EXPECT_EQ(box->Width(), boxWidth - 30);
  // Once the dock's shrink is handled, the toolbar is no longer inside its resize.
  EXPECT_FALSE(bar->InResize());
}

TEST_F(ExtendedToolbarWindows, ToolbarsDockedAtTheSideNeitherAnchorNorStretch)
{
  TXTBDock* dock = AddDock(dpLeft);
  auto [bar, anchored, box] = AddStretchingToolbar(dock);
  ShowForm();
  // On a left dock the resize to 500 by 260 leaves the anchored item and the 60-wide box
  // unchanged, and no item is cached.
  const int itemWidth = ViewerWidth(bar, anchored);
  Form->SetBounds(100, 100, 500, 260);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(ViewerWidth(bar, anchored), itemWidth);
  EXPECT_EQ(box->Width(), 60);
  EXPECT_EQ(bar->ItemCache()->Count(), 0);
}

TEST_F(ExtendedToolbarWindows, StatusToolbarSizesTheFormFromItsDocksCornerOnlyInTheNormalState)
{
  TXTBDock* dock = AddDock(dpBottom);
  AddToolbar(dock, {"Gauche"});
  auto* status = AddToolbar<TXTBStatusToolbar>(dock, {"Droite"});
  status->SetDockPos(1000);  // as far right as the dock allows
  ShowForm();
  ASSERT_GT(status->Left(), 0) << "the status toolbar lies away from the dock's origin";
  ASSERT_GE(status->Left() + status->Width(), dock->ClientWidth() - 8) << "and reaches the corner";

  // WM_NCHITTEST takes screen coordinates in its LPARAM, so each client point is converted first.
  auto hitTest = [&](int ClientX, int ClientY) {
    const TPoint screen = status->ClientToScreen(TPoint(ClientX, ClientY));
    return status->Perform(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  };
  // The last pixel column and row of the status toolbar's client area.
  const int right = status->ClientWidth() - 1, bottom = status->ClientHeight() - 1;
  EXPECT_EQ(hitTest(right, bottom), HTBOTTOMRIGHT);
  // The same distance from the toolbar's own left edge is far from the
  // dock's corner.
  const int fromCorner = dock->ClientWidth() - (status->ClientToScreen(TPoint(right, 0)).x - dock->ClientOrigin().x);
  // Two pixels in from the toolbar's own left edge on the bottom row is plain client area.
  EXPECT_EQ(hitTest(2, bottom), HTCLIENT);
  EXPECT_LT(fromCorner, GetSystemMetrics(SM_CXVSCROLL));

  // Maximized, the corner answers HTCLIENT; back in the normal state the sizing corner returns.
  Form->SetWindowState(wsMaximized);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(hitTest(status->ClientWidth() - 1, status->ClientHeight() - 1), HTCLIENT);
  Form->SetWindowState(wsNormal);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(hitTest(status->ClientWidth() - 1, status->ClientHeight() - 1), HTBOTTOMRIGHT);
}

TEST_F(ExtendedToolbarWindows, StatusToolbarSeparatorsAreNotPaintedUnderTheOfficeTheme)
{
  TXTBDock* dock = AddDock(dpBottom);
  auto* status = AddToolbar<TXTBStatusToolbar>(dock, {"Connecté", "", "3 contacts"});
  auto* plain = AddToolbar(dock, {"A", "", "B"});
  ShowForm();
  // Clears the recorded theme calls, repaints Bar at once (RDW_UPDATENOW), then counts the
  // "Separator" calls; each toolbar here has exactly one separator, so a painted one counts 1.
  auto separatorsPainted = [&](TWinControl* Bar) {
    TTestTheme::Calls().clear();
    RedrawWindow(Bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return std::count_if(TTestTheme::Calls().begin(), TTestTheme::Calls().end(),
                         [](const TThemeCall& c) { return c.Op == "Separator"; });
  };
  // The status toolbar paints its separator under every theme but OfficeXP, while the plain
  // toolbar paints it under all three.
  for (const char* theme : {"Default", "OfficeXP", "Stripes"}) {
    ASSERT_TRUE(SetCurrentThemeName(theme));
    THeadlessDisplay::PumpMessages();
    EXPECT_EQ(separatorsPainted(status), std::string(theme) == "OfficeXP" ? 0 : 1) << theme;
    EXPECT_EQ(separatorsPainted(plain), 1) << "an ordinary toolbar keeps them under " << theme;
  }
}

TEST_F(ExtendedToolbarWindows, HintIsDrawnInWideTextOnTheSharedBitmap)
{
  TXTBDock* dock = AddDock(dpTop);
  TXTBToolbar* bar = AddToolbar(dock, {"Un"});
  auto* item = static_cast<TXTBItem*>(bar->Items()->Items(0));
  // The non-ASCII characters make the hint need wide-text drawing.
  const WideString wide = u"Statut \u0416\u6587 ok";
  item->SetHint(wide);
  ShowForm();
  const TRect bounds = bar->View()->FindViewerOfItem(item)->BoundsRect;

  THintInfo info;
  info.CursorPos = TPoint(bounds.Left + 2, bounds.Top + 2);
  // A zero answer lets the hint show; the toolbar fills info with the shared bitmap, the item's
  // bounds as the cursor rectangle, the bitmap hint window class and the hint converted to system
  // text.
  EXPECT_EQ(bar->Perform(CM_HINTSHOW, 0, LPARAM(&info)), 0);
  TBitmap* bitmap = SharedHintBitmap();
  EXPECT_EQ(info.HintData, bitmap);
  EXPECT_EQ(info.CursorRect, bounds);
  EXPECT_EQ(info.HintWindowClass, &NewBitmapHint);
  EXPECT_EQ(info.HintStr, WideToSystemText(wide));
  // DrawWideText with DT_CALCRECT only measures; the bitmap is the text size plus 8 across and 4
  // down, e.g. text of 100 by 16 gives a 108 by 20 bitmap.
  TRect text(0, 0, 1, 1);
  DrawWideText(bitmap->Canvas(), wide, text, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(bitmap->Width(), text.Width() + 8);
  EXPECT_EQ(bitmap->Height(), text.Height() + 4);
  // The corner pixel shows the hint background colour, outside the text.
  EXPECT_EQ(ColorToRGB(bitmap->Canvas()->Pixels(0, 0)), ColorToRGB(clInfoBk));
  // Pixels in the hint text colour; more than 20 shows the text was drawn.
  int inked = 0;
  for (int y = 0; y < bitmap->Height(); ++y)
    for (int x = 0; x < bitmap->Width(); ++x)
      inked += ColorToRGB(bitmap->Canvas()->Pixels(x, y)) == ColorToRGB(clInfoText);
  EXPECT_GT(inked, 20) << "the text is drawn, its wide characters too";

  // The item's event draws alone; the toolbar's event then is not asked.
  int toolbarEvents = 0;
  // Item paints the whole bitmap red, swaps the hint text and turns off default painting; Toolbar
  // only counts its calls.
  struct THandlers {
    int* Count;
    void Item(TObject*, TBitmap* Bitmap, WideString& Hint, bool& PaintDefault)
    {
      Bitmap->Canvas()->Brush()->SetColor(clRed);
      Bitmap->Canvas()->FillRect(TRect(0, 0, Bitmap->Width(), Bitmap->Height()));
      Hint = u"autre";
      PaintDefault = false;
    }
    void Toolbar(TObject*, TBitmap*, WideString&, bool&) { ++*Count; }
  } handlers{&toolbarEvents};
  item->OnDrawHint = TXTBDrawHintEvent(&handlers, &THandlers::Item);
  bar->OnDrawHint = TXTBDrawHintEvent(&handlers, &THandlers::Toolbar);
  THintInfo again;
  again.CursorPos = info.CursorPos;
  EXPECT_EQ(bar->Perform(CM_HINTSHOW, 0, LPARAM(&again)), 0);
  EXPECT_EQ(toolbarEvents, 0);
  // The red at (4,4) shows the item's own painting replaced the default text.
  EXPECT_EQ(ColorToRGB(bitmap->Canvas()->Pixels(4, 4)), ColorToRGB(clRed));
}

TEST_F(ExtendedToolbarWindows, HintWindowShowsTheBitmap)
{
  TXTBDock* dock = AddDock(dpTop);
  TXTBToolbar* bar = AddToolbar(dock, {"Un", "Deux"});
  bar->SetShowHint(true);
  auto* item = static_cast<TXTBItem*>(bar->Items()->Items(1));
  item->SetHint(u"Envoyer \u00e0 tous \u2013 \u0416");
  ShowForm();
  const TRect b = bar->View()->FindViewerOfItem(item)->BoundsRect;
  const TPoint p = bar->ClientToScreen(TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
  Display->MoveMouse(p.x, p.y);
  THeadlessDisplay::PumpMessages();
  // Advancing the virtual clock by 2000 ms lets the hint timer fire without a real wait.
  THeadlessDisplay::Advance(2000);
  THeadlessDisplay::PumpMessages();
  HWND hint = nullptr;
  // The hint is looked for as a visible, parentless, topmost window of this thread; the last such
  // window enumerated wins.
  EnumThreadWindows(GetCurrentThreadId(),
                    [](HWND W, LPARAM Out) {
                      if (IsWindowVisible(W) && GetParent(W) == nullptr && (GetWindowLong(W, GWL_EXSTYLE) & WS_EX_TOPMOST))
                        *reinterpret_cast<HWND*>(Out) = W;
                      return TRUE;
                    },
                    LPARAM(&hint));
  ASSERT_NE(hint, nullptr) << "the hint window shows";
  TRect r;
  GetWindowRect(hint, &r);
  TBitmap* bitmap = SharedHintBitmap();
  // The hint window is 2 pixels narrower and 2 taller than the shared bitmap.
  EXPECT_EQ(r.Width(), bitmap->Width() - 2);
  EXPECT_EQ(r.Height(), bitmap->Height() + 2);
  Screenshot(hint, "xtb-hint.png");
}

TEST_F(ExtendedToolbarWindows, ErasingPaintsTheDocksBackgroundOrTheToolbarsOwn)
{
  TXTBDock* dock = AddDock(dpTop);
  TXTBToolbar* bar = AddToolbar(dock, {"Un"});
  ShowForm();
  struct TLog {
    std::vector<std::string> Calls;
    std::vector<TRect> Rects;
    void Dock(TObject*, TCanvas*, TRect R, TXTBPaintStage Stage, bool&)
    {
      Calls.push_back(Stage == pstPrePaint ? "dock-pre" : "dock-post");
      Rects.push_back(R);
    }
    void Bar(TObject*, TCanvas*, TRect R, TXTBPaintStage Stage, bool& PaintDefault)
    {
      Calls.push_back(Stage == pstPrePaint ? "bar-pre" : "bar-post");
      Rects.push_back(R);
      PaintDefault = false;
    }
  } log;
  // Both WM_ERASEBKGND calls below use this DC, released once they are done.
  HDC dc = GetDC(bar->Handle());
  // With only the toolbar's event set, it gets the pre- and post-paint calls and turns off default
  // painting.
  bar->OnDrawBackground = TXTBDrawEvent(&log, &TLog::Bar);
  EXPECT_EQ(bar->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);
  // Offset from the toolbar's client origin to the dock's, e.g. dock at (100,120) and toolbar at
  // (102,122) give (-2,-2); dockHere is then the dock's client rectangle in toolbar coordinates.
  const TPoint offset(dock->ClientOrigin().x - bar->ClientOrigin().x, dock->ClientOrigin().y - bar->ClientOrigin().y);
  TRect dockHere = dock->ClientRect();
  OffsetRect(&dockHere, offset.x, offset.y);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"bar-pre", "bar-post"}));
  EXPECT_EQ(log.Rects[0], dockHere) << "docked, its own event gets the dock's rectangle";

  log.Calls.clear();
  log.Rects.clear();
  // Once the dock has an event too, the log holds only the dock's two calls and the toolbar's
  // event is not called.
  dock->OnDrawBackground = TXTBDrawEvent(&log, &TLog::Dock);
  EXPECT_EQ(bar->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"dock-pre", "dock-post"})) << "the dock's event comes first";
  EXPECT_EQ(log.Rects[0], dockHere);
  ReleaseDC(bar->Handle(), dc);

  // The frame too carries the dock's picture.
  log.Calls.clear();
  // RDW_FRAME repaints the non-client area as well, so the dock's pre-paint call comes once for
  // the client and at least once for the frame.
  RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_GE(std::count(log.Calls.begin(), log.Calls.end(), "dock-pre"), 2) << "client and frame";
}

// Keeps a control from hearing that its window is gone: the control still
// holds the handle of a window that no longer exists.
struct TLastMessageSwallower {
  // Saves the control's window procedure and routes its messages through Proc until the destructor
  // puts the saved one back.
  explicit TLastMessageSwallower(TWinControl* Control) : Control(Control), Saved(Control->WindowProc())
  {
    Control->SetWindowProc(TWndMethod(this, &TLastMessageSwallower::Proc));
  }
  ~TLastMessageSwallower() { Control->SetWindowProc(Saved); }
  void Proc(TMessage& Message)
  {
    // Dropping WM_NCDESTROY keeps the control holding its handle after DestroyWindow; every other
    // message reaches the saved procedure.
    if (Message.Msg != WM_NCDESTROY)
      Saved(Message);
  }
  TWinControl* Control;
  TWndMethod Saved;
};

// A frame painter that cannot get its window's DC paints nothing and raises
// nothing (a canvas without a context would raise from the paint message).
TEST_F(ExtendedToolbarWindows, FramePaintersWithoutAWindowDCPaintNothing)
{
  struct TDockPainter {
    // Filling needs a canvas with a device context, so this handler shows whether the frame
    // painter reached a canvas.
    void Fill(TObject*, TCanvas* Canvas, TRect R, TXTBPaintStage, bool&) { Canvas->FillRect(R); }
  } dockPainter;
  TXTBDock* painted = AddDock(dpTop);
  painted->OnDrawBackground = TXTBDrawEvent(&dockPainter, &TDockPainter::Fill);
  TXTBToolbar* extended = AddToolbar(painted, {"Un"});
  // A plain TTBWDock and TTBWToolbar give the themed case, next to the extended toolbar on the
  // painted dock.
  auto* plainDock = new TTBWDock(Form);
  plainDock->SetPosition(dpBottom);
  plainDock->SetParent(Form);
  auto* themed = new TTBWToolbar(Form);
  themed->SetCurrentDock(plainDock);
  auto* floating = AddToolbar(painted, {"Deux"});
  ShowForm();
  // Floating is done after the form is shown, so the toolbar gets its own floating frame window.
  floating->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  auto* frame = dynamic_cast<TTBWFloatingWindowParent*>(floating->FloatFrame());
  ASSERT_NE(frame, nullptr);

  // Each case pairs a window with a call that paints its frame with null arguments.
  struct {
    const char* Name;
    TWinControl* Window;
    std::function<void()> PaintFrame;
  } cases[] = {
      {"themed toolbar", themed, [&] { themed->PaintDockedFrame(false, nullptr, nullptr); }},
      {"extended toolbar", extended, [&] { extended->PaintDockedFrame(false, nullptr, nullptr); }},
      {"floating frame", frame, [&] { frame->DrawNCArea(false, nullptr, nullptr, TTBFloatingWindowParent::rpAll); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The swallower goes on before DestroyWindow, so the control still reports a handle while
    // GetWindowDC for it returns null; it is undone at the end of each iteration.
    TLastMessageSwallower swallower(c.Window);
    DestroyWindow(c.Window->Handle());
    ASSERT_TRUE(c.Window->HandleAllocated());
    ASSERT_EQ(GetWindowDC(c.Window->Handle()), nullptr);
    EXPECT_NO_THROW(c.PaintFrame());
  }
}

TEST_F(ExtendedToolbarWindows, AcceleratorsAreAskedOfTheItems)
{
  TXTBDock* dock = AddDock(dpTop);
  TXTBToolbar* bar = AddToolbar(dock, {"&Un"});
  bar->Items()->Add(new TKeyItem(nullptr));
  ShowForm();
  // 'k' is answered by the TKeyItem (1), while 'u' matches the "&Un" caption's accelerator yet
  // gets 0.
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 'k', 0), 1);
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 'u', 0), 0) << "the toolbar's own accelerators are not asked";
}

TEST_F(ExtendedToolbarWindows, DroppedControlsGetAnItemOwnedByTheOwnersOwner)
{
  // outer owns inner, and inner owns the toolbar, so the toolbar's owner's owner is outer.
  TComponent outer(nullptr);
  auto* inner = new TComponent(&outer);
  auto* bar = new TXTBToolbar(inner);
  bar->SetParent(Form);
  // Parenting a control to the toolbar adds a control item for it; before SetAutoControlItems that
  // item is owned by the toolbar's owner.
  auto* first = new TBoxControl(Form);
  first->SetParent(bar);
  ASSERT_EQ(bar->Items()->Count(), 1);
  EXPECT_EQ(bar->Items()->Items(0)->Owner(), inner) << "without the property the toolbar's owner owns it";
  bar->SetAutoControlItems(true);
  auto* second = new TBoxControl(Form);
  second->SetParent(bar);
  ASSERT_EQ(bar->Items()->Count(), 2);
  EXPECT_EQ(bar->Items()->Items(1)->Owner(), &outer);
  EXPECT_EQ(static_cast<TTBControlItem*>(bar->Items()->Items(1))->Control(), second);
  // Taking the control off the toolbar also removes its item, leaving only the first.
  second->SetParent(nullptr);
  EXPECT_EQ(bar->Items()->Count(), 1) << "a leaving control takes its item along";
  delete second;
  delete bar;
}

TEST_F(ExtendedToolbarWindows, ANarrowItemShowsOnlyItsOwnPartOfItsImage)
{
  // The image keeps its size and is centred on the item's image area, so it
  // reaches past a narrower item; the item's painting is cut to the item, and
  // an item of no width paints nothing.
  TTBImageList images(nullptr);
  AddSceneImages(images);  // 0: a filled square, 1: a ring
  // The square image's colour, compared with the low 24 bits of each screen pixel.
  const std::uint32_t square = 0x2050B0;
  const struct {
    int Width;
    TTBWItemLayout Layout;
  } cases[] = {{0, tbwlAuto}, {8, tbwlAuto}, {8, tbwlGlyphTop}};
  TXTBDock* dock = AddDock(dpTop);
  for (const auto& c : cases) {
    auto* bar = new TXTBToolbar(Form);
    bar->SetImages(&images);
    TXTBItem* narrow = nullptr;
    // Of three items only the middle shows the square; the others show the ring, so any square
    // pixel belongs to the narrow item.
    for (int i = 0; i < 3; ++i) {
      auto* item = new TXTBItem(nullptr);
      item->SetImageIndex(i == 1 ? 0 : 1);
      bar->Items()->Add(item);
      if (i == 1)
        narrow = item;
    }
    narrow->SetCustomWidth(c.Width);
    narrow->SetLayout(c.Layout);
    bar->SetCurrentDock(dock);
    ShowForm();
    const TRect b = bar->View()->FindViewerOfItem(narrow)->BoundsRect;
    // The viewer takes the custom width exactly, 0 included.
    ASSERT_EQ(b.Width(), c.Width);
    const TPoint origin = bar->ClientToScreen(TPoint(0, 0));
    const TRect area(origin.x, origin.y, origin.x + bar->ClientWidth(), origin.y + bar->ClientHeight());
    const std::vector<std::uint32_t> pixels = Display->ScreenImage(area);
    int inside = 0, outside = 0;
    // Square pixels are split by whether they fall inside the narrow item's bounds, which are in
    // the toolbar's client coordinates like the captured area.
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x)
        if ((pixels[size_t(y * area.Width() + x)] & 0xFFFFFF) == square)
          ++(x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom ? inside : outside);
    // None may lie outside the item; some lie inside only when the item has width.
    EXPECT_EQ(outside, 0) << "width " << c.Width << ", layout " << int(c.Layout);
    EXPECT_EQ(inside > 0, c.Width > 0) << "width " << c.Width << ", layout " << int(c.Layout);
    // Each case deletes its toolbar, so the dock holds one toolbar at a time.
    delete bar;
  }
}

TEST_F(ExtendedToolbarWindows, RenderStatusToolbarWithWideCaptions)
{
  TXTBDock* dock = AddDock(dpBottom);
  // The system's fonts, for the characters the built-in one lacks.
  SetBuiltinFontOnly(false);
  auto* status = AddToolbar<TXTBStatusToolbar>(dock, {"Connecté", "", "3 contacts", "", "Aide"});
  // Item 2 is "3 contacts": item 1 is the separator made from the empty caption.
  static_cast<TXTBItem*>(status->Items()->Items(2))->SetCaption(u"\u0416\u6587 3 contacts \u2013 ok");
  AddToolbar(dock, {"Fichier", "", "Édition"});
  ShowForm();
  // Only a screenshot for inspection; nothing about the image is checked.
  Screenshot(Form->Handle(), "xtb-status.png");
}

TEST(ExtendedThemeNexus, HandlesCloseAndReopenAroundAStyleChange)
{
  THeadlessDisplay::Use();
  Application()->Initialize();
  {
    // styled records whether the theme library returned handles, and each later check is measured
    // against it.
    TXtThemeNexus nexus;
    ASSERT_TRUE(nexus.LibraryLoaded());
    const bool styled = nexus.TabTheme() != nullptr;
    EXPECT_TRUE(styled) << "visual styles are on by default";
    EXPECT_EQ(nexus.ProgressTheme() != nullptr, styled);
    EXPECT_EQ(nexus.TrackBarTheme() != nullptr, styled);
    // Before a style change the tab and trackbar handles close; the progress handle is checked
    // closed at the view change, and after it all reopen when styles are on.
    BroadcastThemeNotification(TSC_BEFOREVIEWCHANGE);
    EXPECT_EQ(nexus.TabTheme(), nullptr);
    EXPECT_EQ(nexus.TrackBarTheme(), nullptr);
    BroadcastThemeNotification(TSC_VIEWCHANGE);
    EXPECT_EQ(nexus.ProgressTheme(), nullptr);
    BroadcastThemeNotification(TSC_AFTERVIEWCHANGE);
    EXPECT_EQ(nexus.TabTheme() != nullptr, styled);
    EXPECT_EQ(nexus.ProgressTheme() != nullptr, styled);
  }
  // A library name that cannot load leaves LibraryLoaded false and every handle null, even after a
  // style change.
  TXtThemeNexus::SetLibraryName("absent-uxtheme.dll");
  {
    TXtThemeNexus nexus;
    EXPECT_FALSE(nexus.LibraryLoaded());
    BroadcastThemeNotification(TSC_AFTERVIEWCHANGE);
    EXPECT_EQ(nexus.TabTheme(), nullptr);
  }
  // The normal library name is restored so later tests load it.
  TXtThemeNexus::SetLibraryName("uxtheme.dll");
  FreeThemeManager();
}

TEST(ExtendedControlsStartUp, NestedStartsShareOneSetOfObjects)
{
  THeadlessDisplay::Use();
  Application()->Initialize();
  EXPECT_EQ(SharedHintBitmap(), nullptr);
  // The first start creates the shared hint bitmap, hand cursor and theme nexus.
  StartExtendedControls();
  TBitmap* bitmap = SharedHintBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_NE(HandCursor(), nullptr);
  EXPECT_NE(XtThemeNexus(), nullptr);
  // Starts and stops are counted: a second start reuses the same bitmap, and only the stop
  // matching the first start frees the shared objects.
  StartExtendedControls();
  EXPECT_EQ(SharedHintBitmap(), bitmap);
  StopExtendedControls();
  EXPECT_EQ(SharedHintBitmap(), bitmap) << "the last stop frees";
  StopExtendedControls();
  EXPECT_EQ(SharedHintBitmap(), nullptr);
  EXPECT_EQ(XtThemeNexus(), nullptr);
  StopExtendedControls();  // one stop too many changes nothing
  FreeThemeManager();
}

}  // namespace
