// Dockable panels: their sizes and limits, frame geometry and hit test,
// the scripted docked resize, placement values and the theme's colour.
#include <gtest/gtest.h>

#include "TBWPanelTestSupport.h"
#include "controls/themes/TBWFloating.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "controls/utility/storage/UtMemoryAppStorage.h"
#include "tests/controls_toolbar/TBPlacementStoreAccess.h"

namespace {

const int Cap = GetSystemMetrics(SM_CYSMCAPTION);

TEST(PanelGeometry, CloseBoxSitsAtTheEndOfTheCaptionBar)
{
  // Horizontal caption (or any panel in a left or right dock): top right.
  EXPECT_EQ(PanelCloseBox(false, false, 100, 80, 16), TRect(87, 2, 102, 17));
  EXPECT_EQ(PanelCloseBox(true, true, 100, 80, 16), TRect(87, 2, 102, 17));
  // Vertical caption in a top or bottom dock: bottom left.
  EXPECT_EQ(PanelCloseBox(false, true, 100, 80, 16), TRect(2, 67, 17, 82));
}

struct HitCase {
  const char* Name;
  TTBDockPosition Dock;
  bool Resizable;
  bool SplitLeft, SplitRight;
  bool VerticalCaption;
  bool CloseButton;
  TPoint Point;  // relative to the window at (100, 100), 124 x 84
  int Expected;
};

class PanelHitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(PanelHitTable, Answers)
{
  const HitCase& c = GetParam();
  TPanelHitInput in;
  in.Window = TRect(100, 100, 224, 184);
  in.Point = TPoint(100 + c.Point.x, 100 + c.Point.y);
  in.Dock = c.Dock;
  in.Resizable = c.Resizable;
  in.Splits[psLeft] = c.SplitLeft;
  in.Splits[psRight] = c.SplitRight;
  const TRect client = c.VerticalCaption ? TRect(18, 2, 122, 82) : TRect(2, 18, 122, 82);
  in.InClient = PtInRect(&client, c.Point) != 0;
  in.CaptionVertical = c.VerticalCaption;
  in.CloseButton = c.CloseButton;
  in.CaptionHeight = 16;
  EXPECT_EQ(PanelHitTest(in), c.Expected);
}

// The close button answers across a band at the end of the caption bar:
// caption height + 4 along a horizontal caption (wider than the drawn box),
// caption height - 4 along a vertical one (short of the box's first rows).
INSTANTIATE_TEST_SUITE_P(
    Panel, PanelHitTable,
    ::testing::Values(
        HitCase{"RightDockLeftEdge", dpRight, true, false, false, false, true, {2, 40}, HTLEFT},
        HitCase{"RightDockThreePixelsIn", dpRight, true, false, false, false, true, {3, 40}, HTCLIENT},
        HitCase{"RightDockNotResizable", dpRight, false, false, false, false, true, {1, 40}, 0},
        HitCase{"TopDockBottomEdge", dpTop, true, false, false, true, true, {60, 82}, HTBOTTOM},
        HitCase{"SplitRight", dpTop, true, false, true, true, true, {122, 40}, HT_SPLIT_RIGHT},
        HitCase{"SplitLeft", dpTop, true, true, false, true, true, {1, 40}, HT_SPLIT_LEFT},
        HitCase{"NoSplitAtTheFirstPanelsNearEdge", dpTop, true, false, true, true, true, {1, 40}, 0},
        HitCase{"Caption", dpLeft, true, false, false, false, true, {30, 8}, HT_TB_BORDER},
        HitCase{"CloseBox", dpLeft, true, false, false, false, true, {110, 8}, HT_TB_CLOSE},
        HitCase{"CloseBandLeftOfTheDrawnBox", dpLeft, true, false, false, false, true, {102, 8}, HT_TB_CLOSE},
        HitCase{"LeftOfTheCloseBand", dpLeft, true, false, false, false, true, {101, 8}, HT_TB_BORDER},
        HitCase{"NoCloseButton", dpLeft, true, false, false, false, false, {110, 8}, HT_TB_BORDER},
        HitCase{"VerticalCloseBand", dpTop, true, false, false, true, true, {8, 72}, HT_TB_CLOSE},
        HitCase{"VerticalCloseBoxFirstRows", dpTop, true, false, false, true, true, {8, 68}, HT_TB_BORDER},
        HitCase{"VerticalBandIsNarrowerThanTheCaption", dpTop, true, false, false, true, true, {15, 72},
                HT_TB_BORDER},
        HitCase{"OnTheRing", dpLeft, true, false, false, false, true, {1, 8}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PanelGeometry, ResizeLengthFollowsThePointer)
{
  const TRect initial(100, 100, 300, 200);
  // A left or top edge counts the pixel under the pointer too.
  EXPECT_EQ(DockedResizeLength(HTLEFT, initial, TPoint(150, 150), TPoint(140, 150)), 211);
  EXPECT_EQ(DockedResizeLength(HTTOP, initial, TPoint(150, 150), TPoint(150, 160)), 91);
  EXPECT_EQ(DockedResizeLength(HTRIGHT, initial, TPoint(150, 150), TPoint(140, 150)), 190);
  EXPECT_EQ(DockedResizeLength(HTBOTTOM, initial, TPoint(150, 150), TPoint(150, 170)), 120);
  EXPECT_EQ(PlaceMovingEdge(HTLEFT, initial, 211), TRect(89, 100, 300, 200));
  EXPECT_EQ(PlaceMovingEdge(HTBOTTOM, initial, 120), TRect(100, 100, 300, 220));
}

TEST(PanelGeometry, DockedLengthStaysWithinTheRoom)
{
  // Room 400 (the parent's extent and the panel's own): at most 368.
  EXPECT_EQ(ClampDockedLength(1000, 400, 20, 32, 0), 368);
  EXPECT_EQ(ClampDockedLength(10, 400, 20, 32, 0), 52);     // the minimum client size
  EXPECT_EQ(ClampDockedLength(200, 400, 20, 32, 100), 120);  // the maximum
  EXPECT_EQ(ClampDockedLength(200, 400, 20, 32, 20), 200);   // a maximum below the minimum is none
}

class DockablePanel : public ::testing::Test, public TPanelFixture {};

TEST_F(DockablePanel, SettersClamp)
{
  auto* panel = new TTBWDockablePanel(Form);
  panel->SetMinClientWidth(3);
  EXPECT_EQ(panel->MinClientWidth(), 8);
  panel->SetMinClientWidth(40);
  panel->SetDockedWidth(20);
  EXPECT_EQ(panel->DockedWidth(), 40);
  panel->SetFloatingWidth(-5);
  EXPECT_EQ(panel->FloatingWidth(), 0);
  panel->SetSplitHeight(-1);
  EXPECT_EQ(panel->SplitHeight(), 0);
  panel->SetSnapDistance(-3);
  EXPECT_EQ(panel->SnapDistance(), 0);
}

// A size given from outside is kept for the place the panel is in, as it
// is given: the setters' minimum does not apply.
TEST_F(DockablePanel, BeforeResizeStoresTheSizesAsGiven)
{
  auto* panel = AddPanel(AddDock(dpLeft), "Gauche");
  TPoint frame(0, 0);
  panel->DockedFrameSize(frame);
  panel->BeforeResize(frame.x + 12, 300);
  EXPECT_EQ(panel->DockedWidth(), 12);

  panel->SetCurrentDock(AddDock(dpTop));
  panel->DockedFrameSize(frame);
  panel->BeforeResize(300, frame.y + 9);
  EXPECT_EQ(panel->DockedHeight(), 9);

  panel->MakeFloating(true);
  ASSERT_TRUE(panel->Floating());
  panel->BeforeResize(5, 6);
  EXPECT_EQ(panel->FloatingWidth(), 5);
  EXPECT_EQ(panel->FloatingHeight(), 6);
}

TEST_F(DockablePanel, CaptionRunsDownTheLeftInATopDockUnlessAlwaysHorizontal)
{
  auto* top = AddDock(dpTop);
  auto* panel = AddPanel(top, "Console");
  TPoint frame;
  EXPECT_TRUE(panel->IsCaptionVertical());
  panel->DockedFrameSize(frame);
  EXPECT_EQ(frame, TPoint(4 + Cap, 4));
  panel->SetCaptionRotation(dpcrAlwaysHorz);
  EXPECT_FALSE(panel->IsCaptionVertical());
  panel->DockedFrameSize(frame);
  EXPECT_EQ(frame, TPoint(4, 4 + Cap));
  TRect client;
  GetClientRect(panel->Handle(), &client);
  EXPECT_EQ(client.Height(), panel->Height() - 4 - Cap);
  panel->SetShowCaptionWhenDocked(false);
  panel->DockedFrameSize(frame);
  EXPECT_EQ(frame, TPoint(4, 4));
}

TEST_F(DockablePanel, MultiDockRefusedWithoutMultiDockKind)
{
  auto* multi = AddMultiDock(dpxLeft);
  auto* panel = new TTBWDockablePanel(Form);
  EXPECT_TRUE(panel->CanDockTo(multi));
  panel->SetSupportedDocks(TDockKinds{dkStandardDock});
  EXPECT_FALSE(panel->CanDockTo(multi));
  EXPECT_TRUE(panel->CanDockTo(AddDock(dpTop)));
}

TEST_F(DockablePanel, BackgroundFollowsTheTheme)
{
  auto* left = AddDock(dpLeft);
  auto* panel = AddPanel(left, "Plug-ins");
  EXPECT_EQ(panel->ViewKind(), 0x4401u);
  EXPECT_EQ(panel->ResolvedColor(), Theme->PanelColor);
  EXPECT_EQ(TColor(panel->Perform(TBWM_GETVIEWKIND, 0, 0)), TColor(0x4401));
  // A theme switch brings the new theme's colour.
  struct TOtherTheme : TPanelTestTheme {
    using TPanelTestTheme::TPanelTestTheme;
    TColor GetViewColor(std::uint32_t) override { return TColor(0x00112233); }
  };
  if (!ThemeExists("PanelTestOther"))
    RegisterTheme("PanelTestOther", &ThemeClassOf<TOtherTheme>);
  ASSERT_TRUE(SetCurrentThemeName("PanelTestOther"));
  EXPECT_EQ(panel->ResolvedColor(), TColor(0x00112233));
  panel->SetColor(TColor(0x00445566));
  EXPECT_EQ(panel->ResolvedColor(), TColor(0x00445566));
}

TEST_F(DockablePanel, PlacementValuesRoundTripThroughASettingsStore)
{
  TUtMemoryAppStorage store(nullptr);
  auto access = [&store](bool Save) { return PlacementStoreAccess(store, Save); };
  auto* saved = new TTBWDockablePanel(Form);
  saved->SetName("Console");
  saved->SetDockedWidth(150);
  saved->SetDockedHeight(90);
  saved->SetFloatingWidth(300);
  saved->SetFloatingHeight(200);
  saved->SetSplitWidth(120);
  saved->SetSplitHeight(110);
  saved->SavePlacementValues(access(true));
  std::vector<std::string> names;
  for (const auto& [path, text] : store.Values())
    names.push_back(path);
  EXPECT_EQ(names.size(), 6u);

  auto* loaded = new TTBWDockablePanel(Form);
  saved->SetName("Old");
  loaded->SetName("Console");
  loaded->LoadPlacementValues(access(false));
  EXPECT_EQ(loaded->DockedWidth(), 150);
  EXPECT_EQ(loaded->DockedHeight(), 90);
  EXPECT_EQ(loaded->FloatingWidth(), 300);
  EXPECT_EQ(loaded->FloatingHeight(), 200);
  EXPECT_EQ(loaded->SplitWidth(), 120);
  EXPECT_EQ(loaded->SplitHeight(), 110);

  // The values go straight into the fields: a stored size below the
  // minimum stays as saved, and the panel's window is not resized by it.
  const int width = loaded->Width();
  store.WriteInteger("Console\\DPDockedWidth", 20);
  loaded->LoadPlacementValues(access(false));
  EXPECT_EQ(loaded->DockedWidth(), 20);
  EXPECT_EQ(loaded->Width(), width);

  // A damaged store gives no size a window cannot have.
  store.WriteInteger("Console\\DPDockedWidth", -400);
  store.WriteInteger("Console\\DPFloatingHeight", -7);
  store.WriteInteger("Console\\DPSplitWidth", 2147483647);
  loaded->LoadPlacementValues(access(false));
  EXPECT_EQ(loaded->DockedWidth(), 0);
  EXPECT_EQ(loaded->FloatingHeight(), 0);
  EXPECT_EQ(loaded->SplitWidth(), 32767);
}

// Scripted resizes of a panel in a top dock by its bottom edge.
class DockedResize : public ::testing::TestWithParam<bool>, public TPanelFixture {
public:
  void SetUp() override
  {
    Form->Show();
    Top = AddDock(dpTop);
    Panel = AddPanel(Top, "Console");
    Panel->SetSmoothDockedResize(GetParam());
    Panel->OnDockedResizing = TTBWDockedResizing(this, &DockedResize::Resizing);
    THeadlessDisplay::PumpMessages();
    StartHeight = Panel->Height();
    StartDocked = Panel->DockedHeight();
  }
  TPoint BottomEdge()
  {
    TRect r = ScreenRectOf(Panel);
    return TPoint((r.Left + r.Right) / 2, r.Bottom - 1);
  }
  void Resizing(TObject*, bool Vertical, int& NewSize, TTBWResizingStage Stage, bool& Allow)
  {
    EXPECT_TRUE(Vertical);
    Stages.push_back(Stage);
    if (Stage == VetoStage)
      Allow = false;
    (void)NewSize;
  }
  void Move(TPoint P) { User.Steps.push_back([this, P] { Display->MoveMouse(P.x, P.y); }); }
  void Release() { User.Steps.push_back([this] { Display->Release(); }); }
  // Drags the bottom edge far below the form: the panel stops at Room.
  void DragFarDownExpecting(int Room)
  {
    TPoint p = BottomEdge();
    Move(TPoint(p.x, p.y + 900));
    Release();
    PressAt(p);
    EXPECT_EQ(Panel->Height(), Room);
    EXPECT_EQ(Panel->DockedHeight(), StartDocked + Room - StartHeight);
  }

  TTBDock* Top = nullptr;
  TTBWDockablePanel* Panel = nullptr;
  int StartHeight = 0, StartDocked = 0;
  std::vector<TTBWResizingStage> Stages;
  int VetoStage = -1;
};

TEST_P(DockedResize, PressAndReleaseWithoutMotionChangesNothing)
{
  Release();
  PressAt(BottomEdge());
  EXPECT_FALSE(User.RanOut);
  EXPECT_EQ(Panel->Height(), StartHeight);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked);
  EXPECT_EQ(Stages.front(), rsBeginResizing);
  EXPECT_EQ(Stages.back(), rsEndResizing);
  EXPECT_FALSE(Panel->EdgeResizeActive());
}

TEST_P(DockedResize, OutAndBackChangesNothing)
{
  TPoint p = BottomEdge();
  Move(TPoint(p.x, p.y + 1));
  Move(p);
  Release();
  PressAt(p);
  EXPECT_EQ(Panel->Height(), StartHeight);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked);
}

TEST_P(DockedResize, DraggingTheEdgeGrowsThePanel)
{
  TPoint p = BottomEdge();
  Move(TPoint(p.x, p.y + 30));
  Release();
  PressAt(p);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked + 30);
  EXPECT_EQ(Panel->Height(), StartHeight + 30);
  EXPECT_EQ(Top->Height(), StartHeight + 30);
}

TEST_P(DockedResize, EscapeKeepsTheSizeReached)
{
  TPoint p = BottomEdge();
  Move(TPoint(p.x, p.y - 40));
  User.Steps.push_back([this] { Display->KeyDown(VK_ESCAPE); });
  PressAt(p);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked - 40);
  Display->Release();
  Display->KeyUp(VK_ESCAPE);
  THeadlessDisplay::PumpMessages();
}

TEST_P(DockedResize, VetoAtTheBeginDoesNothing)
{
  VetoStage = rsBeginResizing;
  PressAt(BottomEdge());
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Stages.size(), 1u);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_P(DockedResize, VetoAtTheEndKeepsTheStartSize)
{
  VetoStage = rsEndResizing;
  TPoint p = BottomEdge();
  Move(TPoint(p.x, p.y + 25));
  Release();
  PressAt(p);
  EXPECT_EQ(Panel->Height(), StartHeight);
  EXPECT_EQ(Panel->DockedHeight(), StartDocked);
  Top->ArrangeWindows();
  EXPECT_EQ(Panel->Height(), StartHeight);
}

// However far the pointer goes, the panel grows at most to the form's client
// extent plus its own length, less 32.
TEST_P(DockedResize, TheLengthIsCappedByTheForm)
{
  DragFarDownExpecting(Form->ClientHeight() + StartHeight - 32);
}

// On an MDI parent form the free extent is that of its client window: what
// the aligned docks leave of the form's client area.
TEST_P(DockedResize, AnMDIFormCapsTheLengthByItsClientWindow)
{
  Form->SetFormStyle(fsMDIForm);
  THeadlessDisplay::PumpMessages();
  StartHeight = Panel->Height();
  StartDocked = Panel->DockedHeight();
  DragFarDownExpecting(Form->ClientHeight() - Top->Height() + StartHeight - 32);
}

INSTANTIATE_TEST_SUITE_P(Panel, DockedResize, ::testing::Values(true, false),
                         [](const auto& Info) { return Info.param ? "Smooth" : "Line"; });

// The left edge of a panel in a right dock: the pixel under the pointer
// counts, so ten pixels to the left give eleven more.
TEST(DockedPanel, LeftEdgeResizeCountsThePixelUnderThePointer)
{
  TPanelFixture f;
  f.Form->Show();
  auto* panel = f.AddPanel(f.AddDock(dpRight), "Console");
  THeadlessDisplay::PumpMessages();
  const int docked = panel->DockedWidth(), width = panel->Width();
  const TRect r = TPanelFixture::ScreenRectOf(panel);
  const TPoint edge(r.Left + 1, (r.Top + r.Bottom) / 2);
  ASSERT_EQ(SendMessage(panel->Handle(), WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTLEFT);
  f.User.Steps.push_back([&f, edge] { f.Display->MoveMouse(edge.x - 10, edge.y); });
  f.User.Steps.push_back([&f] { f.Display->Release(); });
  f.PressAt(edge);
  EXPECT_EQ(panel->DockedWidth(), docked + 11);
  EXPECT_EQ(panel->Width(), width + 11);
}

// On a real panel: the close band at the end of a horizontal caption reaches
// left of the drawn box; at design time the edges are left to the default
// answer and the caption to the docked frame's.
TEST(DockedPanel, HitCodesOfTheWindow)
{
  TPanelFixture f;
  f.Form->Show();
  auto* panel = f.AddPanel(f.AddDock(dpLeft), "Console");
  THeadlessDisplay::PumpMessages();
  const TRect r = TPanelFixture::ScreenRectOf(panel);
  auto hit = [panel](int X, int Y) { return int(SendMessage(panel->Handle(), WM_NCHITTEST, 0, MAKELPARAM(X, Y))); };
  TRect box;
  panel->DockedCloseBox(true, box);
  const int y = r.Top + 6;
  EXPECT_EQ(hit(r.Left + box.Left - 3, y), HT_TB_CLOSE);
  EXPECT_EQ(hit(r.Right - 2 - Cap - 4, y), HT_TB_CLOSE);
  EXPECT_EQ(hit(r.Right - 2 - Cap - 5, y), HT_TB_BORDER);
  EXPECT_EQ(hit(r.Right - 1, (r.Top + r.Bottom) / 2), HTRIGHT);

  panel->SetDesigning(true);
  EXPECT_NE(hit(r.Right - 1, (r.Top + r.Bottom) / 2), HTRIGHT);
  EXPECT_EQ(hit(r.Left + 30, y), HT_TB_BORDER);
}

// A docked panel floated takes the floating size it keeps, not the size it
// had in its dock.
TEST(FloatingPanel, FloatingFromTheDockTakesTheFloatingSize)
{
  TPanelFixture f;
  f.Form->Show();
  auto* panel = f.AddPanel(f.AddDock(dpTop), "Console");
  panel->SetFloatingWidth(150);
  panel->SetFloatingHeight(90);
  THeadlessDisplay::PumpMessages();
  ASSERT_NE(panel->Width(), 150);
  panel->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(panel->FloatingWidth(), 150);
  EXPECT_EQ(panel->FloatingHeight(), 90);
  EXPECT_EQ(TPoint(panel->ClientWidth(), panel->ClientHeight()), TPoint(150, 90));
}

// A floating panel resized by its frame keeps the size the user gave.
TEST(FloatingPanel, ResizingTheFrameStoresTheFloatingSize)
{
  for (bool smooth : {true, false}) {
    SCOPED_TRACE(smooth ? "smooth" : "outline");
    TPanelFixture f;
    f.Form->Show();
    auto* panel = f.AddPanel(f.AddDock(dpTop), "Console");
    panel->SetSmoothDrag(smooth);
    panel->MakeFloating(true);
    THeadlessDisplay::PumpMessages();
    ASSERT_TRUE(panel->Floating());
    const int w = panel->FloatingWidth(), h = panel->FloatingHeight();
    const TRect frame = TPanelFixture::ScreenRectOf(panel->FloatFrame());
    const TPoint corner(frame.Right - 1, frame.Bottom - 1);
    f.User.Steps.push_back([&f, corner] { f.Display->MoveMouse(corner.x + 40, corner.y + 30); });
    f.User.Steps.push_back([&f] { f.Display->Release(); });
    f.PressAt(corner);
    EXPECT_EQ(panel->FloatingWidth(), w + 40);
    EXPECT_EQ(panel->FloatingHeight(), h + 30);
    EXPECT_EQ(panel->ClientWidth(), w + 40);
  }
}

// A floating panel lives in the themed frame, which gets the panel's snap
// distance (set before or after floating) and snaps to the work area's edges
// only nearer than that distance.
TEST(FloatingPanel, FloatsInTheThemedFrameThatSnapsToTheWorkArea)
{
  TPanelFixture f;
  f.Form->Show();
  auto* panel = f.AddPanel(f.AddDock(dpTop), "Console");
  panel->SetSnapDistance(6);
  panel->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  auto* frame = dynamic_cast<TTBWFloatingWindowParent*>(panel->FloatFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(panel->Parent(), frame);
  EXPECT_EQ(frame->SnapDistance(), 6);
  panel->SetSnapDistance(10);
  EXPECT_EQ(frame->SnapDistance(), 10);

  const int w = frame->Width();
  const TRect work = f.Display->Monitors()[0].WorkArea;
  struct TCase {
    int GapRight, GapTop;
    TPoint Expected;
  } cases[] = {
      {9, 50, TPoint(work.Right - w, work.Top + 50)},        // snaps flush to the right
      {10, 50, TPoint(work.Right - w - 10, work.Top + 50)},  // at the distance it stays
      {200, 3, TPoint(work.Right - w - 200, work.Top)},      // the top edge
  };
  for (const TCase& c : cases) {
    SetWindowPos(frame->Handle(), nullptr, work.Right - w - c.GapRight, work.Top + c.GapTop, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(TPanelFixture::ScreenRectOf(frame).TopLeft(), c.Expected) << c.GapRight << "," << c.GapTop;
  }
}

// The cursor over a docked panel's frame: the caption keeps the arrow, the
// resize edge and the split edges show the sizing arrows.
TEST(DockedPanel, CursorsOverTheFrame)
{
  TPanelFixture f;
  f.Form->SetClientWidth(300);
  f.Form->Show();
  auto* dock = f.AddMultiDock(dpxTop);
  auto* first = f.AddPanel(dock, "A", 0);
  f.AddPanel(dock, "B", 1);
  THeadlessDisplay::PumpMessages();
  const TRect r = TPanelFixture::ScreenRectOf(first);
  struct Case {
    const char* Where;
    TPoint Point;
    LPCSTR Cursor;
  };
  const Case cases[] = {
      {"caption", TPoint(r.Left + 8, (r.Top + r.Bottom) / 2), IDC_ARROW},
      {"bottom edge", TPoint((r.Left + r.Right) / 2, r.Bottom - 1), IDC_SIZENS},
      {"split edge", TPoint(r.Right - 1, (r.Top + r.Bottom) / 2), IDC_SIZEWE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Where);
    THeadlessDisplay::Advance(1000);
    f.Display->MoveMouse(c.Point.x, c.Point.y);
    THeadlessDisplay::PumpMessages();
    EXPECT_EQ(f.Display->Cursor(), LoadCursor(nullptr, c.Cursor));
  }
}

}  // namespace
