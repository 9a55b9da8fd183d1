// Window frames are painted inside the rectangle they are given: a frame
// painted away from the canvas origin is the one painted at the origin,
// moved, for every theme and on both the plain and the styled path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ThemeTestCanvas.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDefaultTheme.h"
#include "controls/themes/TBWOfficeXPTheme.h"
#include "controls/themes/TBWStripesTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/toolbar/TBCommon.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/display/headless/HeadlessDisplay.h"

namespace {

// The test canvases are FrameW + FrameDx by FrameH + FrameDy, so a frame moved by (23, 17) still
// fits entirely.
constexpr int FrameW = 90, FrameH = 50, FrameDx = 23, FrameDy = 17;

// Any name other than OfficeXP and Stripes, "Default" included, falls back to the default theme.
std::unique_ptr<TTBWTheme> MakeTheme(const std::string& Name)
{
  if (Name == "OfficeXP")
    return std::make_unique<TTBWOfficeXPTheme>(Name);
  if (Name == "Stripes")
    return std::make_unique<TTBWStripesTheme>(Name);
  return std::make_unique<TTBWDefaultTheme>(Name);
}

class FrameOrigin : public ::testing::TestWithParam<std::tuple<const char*, bool>> {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    // Theme option 2 is set to 0 for the styled parameter and 1 for the plain one before the theme
    // is built. TearDown puts it back to 0 after the theme is released and before the manager is
    // freed.
    SetThemeOption(2, std::get<1>(GetParam()) ? 0 : 1);
    Theme = MakeTheme(std::get<0>(GetParam()));
  }
  void TearDown() override
  {
    Theme.reset();
    SetThemeOption(2, 0);
    FreeThemeManager();
  }

  // Paints at the origin and at (FrameDx, FrameDy) and compares the two pictures.
  template <class Paint>
  void ExpectSameWhereverPainted(Paint paint, const char* What)
  {
    // Both canvases get the same fill, so pixels a theme leaves unpainted match too. Only the
    // frame's own rectangle is compared, shifted by the offset.
    TThemeTestCanvas atOrigin(FrameW + FrameDx, FrameH + FrameDy), moved(FrameW + FrameDx, FrameH + FrameDy);
    atOrigin.Fill(clAppWorkSpace);
    moved.Fill(clAppWorkSpace);
    paint(atOrigin.Canvas(), TRect(0, 0, FrameW, FrameH));
    paint(moved.Canvas(), TRect(FrameDx, FrameDy, FrameDx + FrameW, FrameDy + FrameH));
    int differing = 0;
    for (int y = 0; y < FrameH; ++y)
      for (int x = 0; x < FrameW; ++x)
        differing += !(atOrigin.At(x, y) == moved.At(x + FrameDx, y + FrameDy));
    EXPECT_EQ(differing, 0) << What;
  }

  std::unique_ptr<TTBWTheme> Theme;
};

TEST_P(FrameOrigin, FloatingAndDockedFramesStayInsideTheirRectangle)
{
  for (std::uint32_t kind : {VT_TOOLBAR, VT_DOCKPANEL}) {
    FloatingPaintState state;
    state.ViewKind = kind | VT_FLOATING;
    state.BorderSize = TPoint(3, 3);
    state.ClientWidth = FrameW - 6;
    // The client takes the 90 x 50 frame minus a 3-pixel border on each side and, vertically, the
    // small caption height.
    state.ClientHeight = FrameH - 6 - GetSystemMetrics(SM_CYSMCAPTION);
    state.ShowCaption = 1;
    state.CloseButtonState = CDBS_VISIBLE | CDBS_HOT;
    state.RedrawParts = WRP_BORDER | WRP_CAPTION | WRP_CLOSEBTN;
    state.Caption = "Outils";
    state.CaptionActive = 1;
    state.WindowColor = Theme->GetViewColor(state.ViewKind);
    ExpectSameWhereverPainted(
        [&](TCanvas* Canvas, const TRect& R) {
          // The brush colour is set inside the lambda, so both placements start from the same
          // canvas state.
          Canvas->Brush()->SetColor(state.WindowColor);
          Theme->DrawFloatingFrame(Canvas, R, state);
        },
        kind == VT_TOOLBAR ? "floating toolbar" : "floating panel");
  }
  for (bool vertical : {false, true}) {
    WindowPaintState state;
    state.ViewKind = VT_TOOLBAR;
    state.IsVertical = vertical;
    state.AllowDrag = 1;
    state.BorderStyle = 1;
    state.BorderSize = TPoint(2, 2);
    // Fourteen pixels are taken across in a horizontal dock and down in a vertical one.
    // Horizontal: the client is 90 - 4 - 14 = 72 wide and 50 - 4 = 46 high.
    state.ClientWidth = FrameW - 4 - (vertical ? 0 : 14);
    state.ClientHeight = FrameH - 4 - (vertical ? 14 : 0);
    state.DragHandleStyle = dhDouble;
    state.CloseButtonState = CDBS_VISIBLE | CDBS_HOT;
    state.EffectiveColor = Theme->GetViewColor(VT_TOOLBAR);
    ExpectSameWhereverPainted(
        [&](TCanvas* Canvas, const TRect& R) {
          Canvas->Brush()->SetColor(state.EffectiveColor);
          Theme->DrawDockableFrame(Canvas, R, state);
        },
        vertical ? "docked in a vertical dock" : "docked in a horizontal dock");
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, FrameOrigin,
                         ::testing::Combine(::testing::Values("Default", "OfficeXP", "Stripes"), ::testing::Bool()),
                         [](const auto& Info) {
                           // Names each instance from the theme and the styled flag, e.g.
                           // "OfficeXPPlain".
                           return std::string(std::get<0>(Info.param)) + (std::get<1>(Info.param) ? "Styled" : "Plain");
                         });

}  // namespace
