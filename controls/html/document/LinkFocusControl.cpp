/*
 * Passes a link's focus gain, focus loss and key presses from its proxy window on to the link's
 * font run, and answers the dialog-code query so the arrow keys come to it.
 */
#include "controls/html/document/LinkFocusControl.h"

#include "controls/html/document/FontObj.h"
#include "platform/win/win.h"

ThtTabcontrol::ThtTabcontrol(TWinControl* PaintPanel, TFontObj* ARun) : TWinControl(nullptr), Run(ARun)
{
  SetBounds(-4000, 0, 1, 1);
  SetTabStop(true);
  SetParent(PaintPanel);
}

ThtTabcontrol::~ThtTabcontrol()
{
  // Run may be null here; when it is set, the run is told its proxy is going.
  if (Run)
    Run->ForgetTabControl();
}

void ThtTabcontrol::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TWinControl::Dispatch(Message);
}

void ThtTabcontrol::DoEnter()
{
  TWinControl::DoEnter();
  Run->FocusGained();
}

void ThtTabcontrol::DoExit()
{
  TWinControl::DoExit();
  Run->FocusLost();
}

void ThtTabcontrol::KeyDown(WORD& Key, TShiftState Shift)
{
  Run->FocusKeyDown(Key, Shift);
}
