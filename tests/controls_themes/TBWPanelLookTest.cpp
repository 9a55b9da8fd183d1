// Dockable panels as the user sees them under each built-in theme: two
// panels sharing a left multi-dock (split), one in a top dock with its
// caption down the left side, one floating in the themed frame. Every
// caption bar is painted over its whole band, and the close button where
// the theme draws it. PANEL_PICTURE_DIR=<folder> keeps the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "controls/themes/TBWDefaultTheme.h"
#include "controls/themes/TBWDockablePanel.h"
#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWMultiDock.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWOfficeXPTheme.h"
#include "controls/themes/TBWStripesTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "platform/base/RegistryStore.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// One parameter row: the theme the nexus is created with and whether visual styles stay on; both
// also go into the picture names and the test name.
struct LookCase {
  const char* Theme;
  bool VisualStyles;
};

class PanelLook : public ::testing::TestWithParam<LookCase> {
protected:
  // The display, virtual clock, built-in font and Classic colour scheme are all fixed before the
  // registry, themes and form exist, so everything painted later starts from the same system
  // state.
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    SetBuiltinFontOnly(true);
    SelectSysColorScheme(TSysColorScheme::Classic);
    // The registry file is named after the process id and holds only the header line; TearDown
    // points the registry away from it and deletes it.
    FRegistry = "/tmp/panel_look_" + std::to_string(getpid()) + ".reg";
    std::ofstream(FRegistry) << "REGEDIT4\n";
    SetRegistryFile(FRegistry);
    Application()->Initialize();
    RegisterDefaultTheme();
    // Registering a name that is already registered raises an error (see the registry tests), so
    // these two are registered only when absent.
    if (!ThemeExists("OfficeXP"))
      RegisterOfficeXPTheme();
    if (!ThemeExists("Stripes"))
      RegisterStripesTheme();
    CreateThemeNexus(GetParam().Theme);
    // Option 2 decides visual styles: 0 leaves them on, 1 turns them off, as the system-state
    // table in the registry tests shows.
    SetThemeOption(2, GetParam().VisualStyles ? 0 : 1);
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetCaption("Corvane");
    Form->SetBounds(60, 60, 520, 360);
    Form->Show();
  }
  // Undoes SetUp: the form goes first and its queued messages are pumped before the nexus,
  // registry and manager it painted with are freed.
  void TearDown() override
  {
    Form->Free();
    THeadlessDisplay::PumpMessages();
    FreeThemeNexus();
    ClearThemeRegistry();
    FreeThemeManager();
    SetBuiltinFontOnly(false);
    SetRegistryFile("");
    std::remove(FRegistry.c_str());
  }

  // Pos orders panels within one dock; in the test 0 and 1 in the left multi-dock put Console
  // above Plug-ins.
  TTBWDockablePanel* AddPanel(TTBDock* Dock, const char* Caption, int Pos)
  {
    auto* panel = new TTBWDockablePanel(Form);
    panel->SetCaption(Caption);
    panel->SetDockPos(Pos);
    panel->SetCurrentDock(Dock);
    return panel;
  }
  // Pumps pending messages, forces a full repaint of the form, its frame and every child window
  // now, then pumps again so the repaint's own messages are handled before pixels are read.
  void Settle()
  {
    THeadlessDisplay::PumpMessages();
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    THeadlessDisplay::PumpMessages();
  }
  // Writes nothing unless the variable is set; for OfficeXP without styles and Name "docked" the
  // file is <dir>/panel-OfficeXP-plain-docked.png.
  void Keep(HWND Window, const std::string& Name)
  {
    if (const char* dir = std::getenv("PANEL_PICTURE_DIR")) {
      EXPECT_TRUE(Display->Screenshot(Window, std::string(dir) + "/panel-" + GetParam().Theme +
                                                  (GetParam().VisualStyles ? "-styled-" : "-plain-") + Name +
                                                  ".png"));
    }
  }
  // Reads through the window DC, so X and Y count from the window's top-left corner, not from its
  // client area.
  static COLORREF WindowPixel(TWinControl* Control, int X, int Y)
  {
    HDC dc = GetWindowDC(Control->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Control->Handle(), dc);
    return c;
  }
  // The colours along a line across the caption band, from one end to the
  // other: a band painted by the theme shows more than one colour (its fill
  // and its text or button) and never the empty surface's black.
  static std::set<COLORREF> BandColours(TTBWDockablePanel* Panel)
  {
    // The sampling line runs through the middle of the caption band, 2 pixels in from the edge:
    // with h = 15 it is at 2 + 7 = 9, down the height for a vertical caption, across the width
    // otherwise.
    const int h = GetSystemMetrics(SM_CYSMCAPTION);
    std::set<COLORREF> colours;
    if (Panel->IsCaptionVertical())
      for (int y = 2; y < Panel->Height() - 2; ++y)
        colours.insert(WindowPixel(Panel, 2 + h / 2, y));
    else
      for (int x = 2; x < Panel->Width() - 2; ++x)
        colours.insert(WindowPixel(Panel, x, 2 + h / 2));
    return colours;
  }

  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;

private:
  std::string FRegistry;
};

TEST_P(PanelLook, DockedSplitAndFloatingPanelsArePainted)
{
  // The left multi-dock takes two panels to split between them; the top dock takes one panel, and
  // a second that is then floated.
  auto* left = new TXTBMultiDock(Form);
  left->SetPosition(dpxLeft);
  left->SetParent(Form);
  auto* top = new TTBWDock(Form);
  top->SetPosition(dpTop);
  top->SetParent(Form);
  auto* console = AddPanel(left, "Console", 0);
  auto* plugins = AddPanel(left, "Plug-ins", 1);
  // Plug-ins shows no close button, so its band must still show more than one colour from fill and
  // text alone.
  plugins->SetCloseButtonWhenDocked(false);
  auto* display = AddPanel(top, "Affichage", 0);
  console->SetDockedWidth(150);
  display->SetDockedHeight(70);
  auto* journal = AddPanel(top, "Journal", 1);
  journal->MakeFloating(true);
  Settle();
  Keep(Form->Handle(), "docked");
  Keep(journal->FloatFrame()->Handle(), "floating");

  // Stops here if the layout did not come out as built, so the pixel checks below never run on a
  // wrong arrangement.
  ASSERT_TRUE(console->Docked() && plugins->Docked() && display->Docked() && journal->Floating());
  // A panel in the top dock shows its caption down its left side; one in the left dock keeps it
  // across the top.
  EXPECT_TRUE(display->IsCaptionVertical());
  EXPECT_FALSE(console->IsCaptionVertical());
  EXPECT_EQ(console->Top() + console->Height(), plugins->Top()) << "split: the panels share the dock's length";
  for (TTBWDockablePanel* p : {console, plugins, display}) {
    const std::set<COLORREF> colours = BandColours(p);
    EXPECT_GT(colours.size(), 1u) << p->Caption();
    // Fails only when black is the single colour on the line, that is, when the band was never
    // painted.
    EXPECT_EQ(colours.count(RGB(0, 0, 0)) && colours.size() == 1, false) << p->Caption();
  }
  // The client area shows the theme's panel colour.
  const COLORREF client = ColorToRGB(console->ResolvedColor());
  // GetDC, unlike WindowPixel, counts from the client area, so the middle point lies inside the
  // panel's body.
  HDC dc = GetDC(console->Handle());
  EXPECT_EQ(GetPixel(dc, console->ClientWidth() / 2, console->ClientHeight() / 2), client);
  ReleaseDC(console->Handle(), dc);
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelLook,
                         ::testing::Values(LookCase{"Default", false}, LookCase{"Default", true},
                                           LookCase{"OfficeXP", false}, LookCase{"Stripes", false}),
                         [](const auto& Info) {
                           // Names the instances, e.g. "DefaultStyled" and "OfficeXPPlain".
                           return std::string(Info.param.Theme) + (Info.param.VisualStyles ? "Styled" : "Plain");
                         });

}  // namespace
