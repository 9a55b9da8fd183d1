// Docks on a form being designed, the dock's menu keys, palette and
// background behind its windows, and the order in which a docked window's
// visibility reaches its dock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TBDockTestSupport.h"
#include "controls/toolbar/TBToolbar.h"
#include "platform/classes/Messages.h"
#include "platform/win/win.h"

namespace {

// The tests get Form, AddDock and AddBar from TDockFixture and use gtest for the per-test
// lifecycle.
class TBDockDesignTest : public ::testing::Test, public TDockFixture {
public:
  void SetUp() override
  {
    // Form->Show() runs before any dock is added, so pixels read back from the display come from
    // visible windows.
    Display = THeadlessDisplay::Current();
    Form->Show();
  }
  // Converts a client point to screen coordinates because the display is read in screen pixels.
  // For example, client (0,0) of a dock whose client origin is at screen (100,120) reads pixel
  // (100,120).
  uint32_t ScreenPixelOf(TWinControl* Control, TPoint Client)
  {
    TPoint p = Control->ClientToScreen(Client);
    return Display->ScreenPixel(p.x, p.y);
  }
  // Set in SetUp and null before then, so ScreenPixelOf must not run earlier.
  THeadlessDisplay* Display = nullptr;
};

// Screen pixels are 0x00RRGGBB.
uint32_t Rgb(COLORREF Color) { return (GetRValue(Color) << 16) | (GetGValue(Color) << 8) | GetBValue(Color); }

TEST_F(TBDockDesignTest, AFormBeingDesignedKeepsItsDocksAndWindowsInReach)
{
  Form->SetDesigning(true);
  TTBDock* top = AddDock(dpTop);
  TTBDock* bottom = AddDock(dpBottom);
  // Only the top bound line is set, so the pixel 5 along the bottom dock's top row, checked below,
  // shows the bound line and not the outline.
  bottom->SetBoundLines(TTBDockBoundLines{blTop});
  // Pumping lets the docks handle their pending size and paint messages before heights and pixels
  // are read.
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(top->Height(), 9) << "an empty dock keeps a strip to click on";
  EXPECT_EQ(bottom->Height(), 9);
  // Its outline shows where it is; bound lines are drawn though no window is docked.
  EXPECT_EQ(ScreenPixelOf(top, TPoint(0, 0)), Rgb(GetSysColor(COLOR_BTNSHADOW)));
  // (4,4) lies inside the one-pixel outline, where the button face is painted.
  EXPECT_EQ(ScreenPixelOf(top, TPoint(4, 4)), Rgb(GetSysColor(COLOR_BTNFACE)));
  TRect wr;
  // The window rectangle includes the frame, so wr.Top is the dock's outermost row, where the top
  // bound line is checked.
  GetWindowRect(bottom->Handle(), &wr);
  EXPECT_EQ(Display->ScreenPixel(wr.Left + 5, wr.Top), Rgb(GetSysColor(COLOR_BTNSHADOW)));

  // A hidden window is still there to be worked on.
  TFakeBar* hidden = AddBar(top, 0, 0);
  hidden->SetVisible(false);
  // ArrangeWindows runs after the hide, so the count and height reflect it. In design mode the
  // hidden window still counts and its handle stays visible.
  top->ArrangeWindows();
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(top->VisibleWindowCount(), 1);
  EXPECT_TRUE(IsWindowVisible(hidden->Handle()));
  // For example, a window of natural height 22 gives a dock 26 high.
  EXPECT_EQ(top->Height(), hidden->Natural.y + 4) << "a row 4 thicker than its content";

  // Moving a docked window asks for the row under its middle and the place.
  TFakeBar* second = AddBar(top, 1, 0);
  // The second bar starts in row 1, so the move below must change its row to 0.
  ASSERT_EQ(second->ArrangedRow(), 1);
  // The new top, 2 below the first window's top, puts this window's middle in row 0. The dock
  // turns the move into DockRow 0 and DockPos 40, then rearranges.
  second->SetBounds(40, hidden->Top() + 2, second->Width(), second->Height());
  EXPECT_EQ(second->DockRow(), 0);
  EXPECT_EQ(second->DockPos(), 40);
  EXPECT_EQ(second->ArrangedRow(), 0);
  // The requested 40 is not kept as its left edge: arrangement puts the window right after the
  // first one, at that window's width.
  EXPECT_EQ(second->Left(), hidden->Width()) << "placed by the dock after the window already there";
}

// Printed (as a show animation or a screen capture prints it), a designed
// dock gives the same picture as on the screen: bound line and outline.
TEST_F(TBDockDesignTest, APrintedDesignedDockShowsItsBoundLineAndOutline)
{
  Form->SetDesigning(true);
  TTBDock* bottom = AddDock(dpBottom);
  bottom->SetBoundLines(TTBDockBoundLines{blTop});
  THeadlessDisplay::PumpMessages();
  // A memory bitmap compatible with the screen and sized to the dock receives the print. The
  // screen DC is released once the bitmap exists.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, bottom->Width(), bottom->Height());
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  TRect all(0, 0, bottom->Width(), bottom->Height());
  // The white fill makes any pixel the dock fails to paint fail the colour checks.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SendMessage(bottom->Handle(), WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_CLIENT);
  EXPECT_EQ(GetPixel(dc, 5, 0), GetSysColor(COLOR_BTNSHADOW)) << "the bound line";
  EXPECT_EQ(GetPixel(dc, 0, 1), GetSysColor(COLOR_BTNSHADOW)) << "the outline's corner, below the line";
  // The old bitmap is selected back before ours is deleted, because a bitmap still selected into a
  // DC should not be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(TBDockDesignTest, AtRunTimeHiddenWindowsLeaveTheirDockAndAnEmptyDockIsGone)
{
  TTBDock* top = AddDock(dpTop);
  TFakeBar* bar = AddBar(top, 0, 0);
  // At run time (SetDesigning is never called), hiding the only window removes it from the visible
  // count and the dock's height drops to 0 with no ArrangeWindows call.
  bar->SetVisible(false);
  EXPECT_EQ(top->VisibleWindowCount(), 0);
  EXPECT_EQ(top->Height(), 0);
}

TEST_F(TBDockDesignTest, TheKeyMenuReachesOnlyFloatingMembers)
{
  TTBDock* top = AddDock(dpTop, true);
  AddBar(top, 0, 0);
  MSG msg;
  // Drains any WM_CLOSE already queued for the dock, so the later check sees only what SC_CLOSE
  // posts.
  while (PeekMessage(&msg, top->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
  }
  // With only a docked member, SC_CLOSE returns 0 and nothing is posted.
  EXPECT_EQ(SendMessage(top->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_FALSE(PeekMessage(&msg, top->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "no member answered: nothing happens";

  // A one-item menu bar is docked in top and then floated. It stays a member of top, which is how
  // SC_KEYMENU sent to the dock can reach it.
  auto* menu = new TTBToolbar(Form);
  auto* item = new TTBItem(nullptr);
  item->SetCaption("&Fichier");
  menu->Items()->Add(item);
  menu->SetMenuBar(true);
  menu->SetCurrentDock(top);
  menu->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(top->IsMember(menu));
  // An unmatched key: the floating menu bar refuses it with a beep, which
  // answers the command.
  EXPECT_EQ(SendMessage(top->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'z'), 1);
  // The 1 came from the floating menu bar, and still no WM_CLOSE was posted.
  EXPECT_FALSE(PeekMessage(&msg, top->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// A background painting one colour; its palette is the one given.
class TSolidBackground : public TTBBasicBackground {
public:
  TSolidBackground(COLORREF AColor, HPALETTE APalette) : TTBBasicBackground(nullptr), Color(AColor), Palette(APalette) {}
  COLORREF Color;
  HPALETTE Palette;
  // Callbacks added through RegisterChanges. UnregisterChanges removes every entry equal to the
  // one given.
  std::vector<TNotifyEvent> Listeners;
  void Draw(HDC DC, const TRect& DrawRect) override
  {
    // A brush is created per call and deleted right after the fill, so each paint frees what it
    // made.
    HBRUSH brush = CreateSolidBrush(Color);
    FillRect(DC, &DrawRect, brush);
    DeleteObject(brush);
  }
  // Returns the handle it was given. The test compares it by value with what the dock and the bar
  // report.
  HPALETTE GetPalette() override { return Palette; }
  void RegisterChanges(TNotifyEvent Proc) override { Listeners.push_back(Proc); }
  void SysColorChanged() override {}
  void UnregisterChanges(TNotifyEvent Proc) override { std::erase(Listeners, Proc); }
  bool UsesTBBackground() override { return true; }
};

TEST_F(TBDockDesignTest, TheDocksBackgroundShowsBehindItsWindowsFrameBandAndGivesThePalette)
{
  // The second PALETTEENTRY follows the header's one-element array, so the palette holds the two
  // entries its count declares.
  struct {
    LOGPALETTE Header;
    PALETTEENTRY More[1];
  } entries{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
  HPALETTE palette = CreatePalette(&entries.Header);
  TSolidBackground background(RGB(0, 128, 0), palette);
  TTBDock* top = AddDock(dpTop, true);
  TFakeBar* bar = AddBar(top, 0, 0);
  // Before a background is set, the dock has no palette.
  EXPECT_EQ(top->GetPalette(), nullptr);
  // The dock is given the address of a stack object. SetBackground(nullptr) below clears it before
  // the object goes away.
  top->SetBackground(&background);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(top->GetPalette(), palette);
  EXPECT_EQ(bar->GetPalette(), palette) << "a docked window takes its dock's";

  // The band inside the docked window's outer ring, around the client area
  // and across the drag handle, shows the background.
  TRect wr;
  GetWindowRect(bar->Handle(), &wr);
  const uint32_t green = Rgb(RGB(0, 128, 0));
  // Samples one pixel in from the left and two in from the right and bottom (Right and Bottom are
  // exclusive). For example, a window spanning x 10 to 60 is sampled at 11 and 58, while x 10
  // belongs to its outer ring.
  EXPECT_EQ(Display->ScreenPixel(wr.Left + 1, wr.Top + wr.Height() / 2), green);
  EXPECT_EQ(Display->ScreenPixel(wr.Right - 2, wr.Top + wr.Height() / 2), green);
  EXPECT_EQ(Display->ScreenPixel(wr.Left + wr.Width() / 2, wr.Bottom - 2), green);
  EXPECT_NE(Display->ScreenPixel(wr.Left, wr.Top + wr.Height() / 2), green) << "the outer ring is the window's";

  // With the background off for toolbars, the same band shows the button face colour.
  top->SetBackgroundOnToolbars(false);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Display->ScreenPixel(wr.Left + 1, wr.Top + wr.Height() / 2), Rgb(GetSysColor(COLOR_BTNFACE)));
  // The background is detached first, then the palette it hands out is deleted.
  top->SetBackground(nullptr);
  DeleteObject(palette);
}

// Logs each dock or window event together with whether the bar's handle was visible at that
// moment. This shows the order of rearranging, showing and notifying.
struct TVisibilityLog {
  // Must be set before any event fires, because both handlers dereference it.
  TTBCustomDockableWindow* Bar = nullptr;
  std::vector<std::string> Events;
  void InsertRemove(TObject*, bool Inserting, TTBCustomDockableWindow*)
  {
    Events.push_back(std::string(Inserting ? "inserted" : "removed") +
                     (IsWindowVisible(Bar->Handle()) ? " (shown)" : " (not shown)"));
  }
  void VisibleChanged(TObject*)
  {
    Events.push_back(std::string("visible changed") + (IsWindowVisible(Bar->Handle()) ? " (shown)" : " (not shown)"));
  }
};

TEST_F(TBDockDesignTest, TheDockRearrangesBeforeTheWindowShowsAndTheEventComesAfter)
{
  TTBDock* top = AddDock(dpTop, true);
  TFakeBar* bar = AddBar(top, 0, 0);
  TVisibilityLog log;
  log.Bar = bar;
  top->OnInsertRemoveBar = TTBInsertRemoveEvent(&log, &TVisibilityLog::InsertRemove);
  bar->OnVisibleChanged = TNotifyEvent(&log, &TVisibilityLog::VisibleChanged);
  // On Hide the dock removes the window while it is still shown, and the visibility event follows
  // once it is hidden. On Show the dock reinserts it before it appears, and the event comes after.
  bar->Hide();
  bar->Show();
  EXPECT_EQ(log.Events, (std::vector<std::string>{"removed (shown)", "visible changed (not shown)",
                                                  "inserted (not shown)", "visible changed (shown)"}));
  // Cleared because log is a local and top may outlive it.
  top->OnInsertRemoveBar = TTBInsertRemoveEvent();
}

TEST_F(TBDockDesignTest, AWindowInAHiddenDockShouldNotBeVisible)
{
  TTBDock* top = AddDock(dpTop, true);
  TFakeBar* bar = AddBar(top, 0, 0);
  EXPECT_TRUE(bar->ShouldBeVisible());
  top->Hide();
  // Hiding the dock leaves the window's own Visible flag alone. Only ShouldBeVisible, which also
  // depends on the dock, turns false.
  EXPECT_TRUE(bar->Visible());
  EXPECT_FALSE(bar->ShouldBeVisible()) << "not showing";
  top->Show();
  EXPECT_TRUE(bar->ShouldBeVisible());
  EXPECT_TRUE(IsWindowVisible(bar->Handle()));
}

}  // namespace
