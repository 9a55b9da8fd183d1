// The reading direction of controls: the property and its following of the
// parent, the flags controls draw text with, and the window styles that
// carry the direction (reading order, right alignment, the side of the
// vertical scroll bar), brought up to date on a live window.
#include "platform/classes/controls/Control.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"

void ChangeBiDiModeAlignment(TAlignment& Alignment)
{
  if (Alignment == taLeftJustify)
    Alignment = taRightJustify;
  else if (Alignment == taRightJustify)
    Alignment = taLeftJustify;
}

void TControl::SetBiDiMode(TBiDiMode Value)
{
  if (FBiDiMode == Value)
    return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value)
{
  if (FParentBiDiMode == Value)
    return;
  FParentBiDiMode = Value;
  if (FParent && !ComponentState().Contains(csReading))
    Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const
{
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const
{
  if (UseRightToLeftAlignment()) {
    // DT_LEFT is no bit: clearing DT_RIGHT aligns left.
    if (Flags & DT_RIGHT)
      Flags &= ~UINT(DT_RIGHT);
    else if (!(Flags & DT_CENTER))
      Flags |= DT_RIGHT;
  }
  return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
  if (!FParentBiDiMode || !FParent)
    return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;
}

DWORD TWinControl::BiDiExStyle() const
{
  DWORD ex = 0;
  if (UseRightToLeftReading())
    ex |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar())
    ex |= WS_EX_LEFTSCROLLBAR;
  if (UseRightToLeftAlignment())
    ex |= WS_EX_RIGHT;
  return ex;
}

void TWinControl::CMBiDiModeChanged(TMessage& Message)
{
  // A live window takes the new direction styles where it stands (the frame
  // is laid out again for the scroll bar's side), so nothing it holds is lost.
  if (FHandle) {
    constexpr DWORD kDirection = WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR | WS_EX_RIGHT;
    DWORD ex = DWORD(GetWindowLongPtr(FHandle, GWL_EXSTYLE));
    DWORD wanted = (ex & ~kDirection) | BiDiExStyle();
    if (wanted != ex) {
      SetWindowLongPtr(FHandle, GWL_EXSTYLE, LONG_PTR(wanted));
      SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  TControl::CMBiDiModeChanged(Message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}
