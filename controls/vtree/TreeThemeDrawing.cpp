/*
 * Draws the tree's check images and its border with the visual styles' BUTTON and EDIT classes.
 * TThemeData opens one class's theme data for a single call and closes it when the call returns,
 * so no theme handle outlives one drawing. Each function returns false when the theme cannot be
 * opened or the drawing fails.
 */
#include "controls/vtree/TreeThemeDrawing.h"

#include "platform/visualstyles/VisualStyles.h"
#include "platform/win/gdi/gdi.h"

namespace {

// Theme data of one class for the length of one drawing.
class TThemeData {
public:
  TThemeData(HWND Window, LPCWSTR ClassName) : FTheme(OpenThemeData(Window, ClassName)) {}
  ~TThemeData()
  {
    if (FTheme)
      CloseThemeData(FTheme);
  }
  TThemeData(const TThemeData&) = delete;
  TThemeData& operator=(const TThemeData&) = delete;
  explicit operator bool() const { return FTheme != nullptr; }
  bool Draw(HDC DC, int Part, int State, const TRect& R, const TRect* Clip = nullptr) const
  {
    return SUCCEEDED(DrawThemeBackground(FTheme, DC, Part, State, &R, Clip));
  }

private:
  HTHEME FTheme;
};

}  // namespace

bool DrawThemedCheckImage(HWND Window, HDC DC, const TRect& R, int Index)
{
  int part, state;
  // Index picks the part and state, for example 12 gives check box state 4 and 22 gives push
  // button state 2. An Index of 0 or 25 returns false before any theme is opened.
  if (Index >= 1 && Index <= 8) {
    part = BP_RADIOBUTTON;
    state = Index;
  } else if (Index >= 9 && Index <= 20) {
    part = BP_CHECKBOX;
    state = Index - 8;
  } else if (Index >= 21 && Index <= 24) {
    part = BP_PUSHBUTTON;
    state = Index - 20;
  } else {
    return false;
  }
  TThemeData theme(Window, u"BUTTON");
  return theme && theme.Draw(DC, part, state, R);
}

bool DrawThemedBorder(HWND Window, HDC DC, const TRect& Outer, const TRect& Inner)
{
  TThemeData theme(Window, u"EDIT");
  if (!theme)
    return false;
  // Only the ring between the two rectangles is painted: the inside belongs
  // to the header and the rows.
  int saved = SaveDC(DC);
  ExcludeClipRect(DC, Inner.Left, Inner.Top, Inner.Right, Inner.Bottom);
  bool drawn = theme.Draw(DC, EP_EDITTEXT, ETS_NORMAL, Outer);
  RestoreDC(DC, saved);
  return drawn;
}
