// The main window's commands: the menu bar, the View toggles and the panels'
// close buttons, the Debug items, the tray popup, the processor panel's
// hints and the open-chat request from other programs.
#include "controls/themes/TBWDockablePanel.h"
#include "controls/themes/XTBToolbars.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/utility/controls/UtCheckListBox.h"
#include "controls/utility/tray/UtTrayIcon.h"
#include "controls/vtree/LazyStringTree.h"
#include "host/HostLog.h"
#include "host/MainForm.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Dialogs.h"
#include "platform/win/window/Messages.h"

// WM_COPYDATA is taken here, before TForm::Dispatch, so the core answers it; every other message
// goes on to the base class unchanged.
void TcorvaneMain::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_COPYDATA) {
    WMCopyData(Message);
    return;
  }
  TForm::Dispatch(Message);
}

void TcorvaneMain::WMCopyData(TMessage& Message)
{
  // A request that fails is told to the user as any failed command is.
  Message.Result = 0;
  // Result is set to 0 before anything else, so the sender gets 0 when LParam is null or when the
  // core throws.
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
  try {
    Message.Result = data && FCore->HandleCopyData(*data) ? 1 : 0;
  } catch (...) {
    // The exception goes to the application's handler, as any failed command does, and the sender
    // still gets 0.
    Application()->HandleException(this);
  }
}

// --- Corvane ------------------------------------------------------------------

void TcorvaneMain::mnuConnectAllClick(TObject*)
{
  // Each network index gets its own Guard call, tagged with this handler's name. An index whose
  // Network() is null is skipped.
  for (int i = 0; i < FCore->NetworkCount(); ++i)
    FCore->Guard("mnuConnectAllClick", [&] {
      if (INetwork* network = FCore->Network(i))
        network->Connect();
    });
}

void TcorvaneMain::mnuDisconnectAllClick(TObject*)
{
  for (int i = 0; i < FCore->NetworkCount(); ++i)
    FCore->Guard("mnuDisconnectAllClick", [&] {
      if (INetwork* network = FCore->Network(i))
        network->Disconnect();
    });
}

void TcorvaneMain::MnuExitClick(TObject*)
{
  Close();
}

// --- Affichage ----------------------------------------------------------------

void TcorvaneMain::ToggleView(const std::string& Item, TControl* Control)
{
  // The check mark is flipped first, and the control's visibility is then copied from it, so the
  // menu and the control always end in the same state.
  TTBCustomItem* item = MenuItem(Item);
  item->SetChecked(!item->Checked());
  Control->SetVisible(item->Checked());
}

void TcorvaneMain::mnuNetWorksClick(TObject*)
{
  ToggleView("mnuNetWorks", FTbNetWorks);
}

void TcorvaneMain::mnuConsoleClick(TObject*)
{
  ToggleView("mnuConsole", FTBWDockablePanel2);
}

void TcorvaneMain::mnuPlugInsClick(TObject*)
{
  ToggleView("mnuPlugIns", FDockOptions);
}

void TcorvaneMain::chkDirectClick(TObject*)
{
  // The check mark is the only record of the setting: the core is given the new state after each
  // flip.
  TTBCustomItem* item = MenuItem("chkDirect");
  item->SetChecked(!item->Checked());
  FCore->SetDirectDisplay(item->Checked());
}

// A toolbar or panel closed by its own close button.
void TcorvaneMain::tbNetWorksClose(TObject*)
{
  // The close button has already hidden the toolbar, so only the check mark is cleared. The next
  // View click then flips it to checked and shows the toolbar again.
  MenuItem("mnuNetWorks")->SetChecked(false);
}

void TcorvaneMain::TBWDockablePanel2Close(TObject*)
{
  MenuItem("mnuConsole")->SetChecked(false);
}

void TcorvaneMain::DockOptionsClose(TObject*)
{
  MenuItem("mnuPlugIns")->SetChecked(false);
}

// --- Aide -----------------------------------------------------------------------

void TcorvaneMain::mnuAboutClick(TObject*)
{
  MessageDlg(std::string(Title) +
                 "\r\n\r\nClient de messagerie instantanée : les réseaux, les traitements des messages et les "
                 "fenêtres de conversation sont des plug-ins.",
             mtInformation, TMsgDlgButtons{mbOK}, 0);
}

// --- Debug ------------------------------------------------------------------------

void TcorvaneMain::mnuGestMsgClick(TObject*)
{
  // The one item both binds and unbinds the chat library, and its check mark records which of the
  // two was done last.
  TTBCustomItem* item = MenuItem("mnuGestMsg");
  if (item->Checked()) {
    FCore->UnbindChatLibrary();
    item->SetChecked(false);
    return;
  }
  std::string failure;
  // On failure the check mark stays off and the failure text from BindChatLibrary is shown.
  if (FCore->BindChatLibrary(failure))
    item->SetChecked(true);
  else
    Application()->ShowException(failure);
}

void TcorvaneMain::mnuRefreshClick(TObject*)
{
  FlstPlugContact->Repaint();
}

void TcorvaneMain::mnuTrayIconClick(TObject*)
{
  // A test balloon: Info type, 5000 ms, and any balloon already showing is not cancelled.
  ShowBalloonTip("Corvane", "Vous avez recu un nouveau message", TTrayBalloon::Info, 5000, false);
}

// --- tray popup -------------------------------------------------------------------

void TcorvaneMain::TBWItem2Click(TObject*)
{
  // Hidden by a double click on the icon, or minimised.
  if (!FUtTrayIcon1->ApplicationVisible())
    FUtTrayIcon1->SetVisibility(FUtTrayIcon1->Visibility().Include(tvVisibleTaskBar));
  // The taskbar visibility is added back first, so the restored window also shows on the taskbar.
  Application()->Restore();
}

// --- processor panel -------------------------------------------------------------

void TcorvaneMain::lstMsgProcMouseMove(TObject*, TShiftState, int X, int Y)
{
  // A negative line (no item under the pointer) leaves the hint empty.
  const int line = FlstMsgProc->ItemIndexAtPoint(TPoint(X, Y), true);
  std::string hint;
  if (line >= 0)
    FCore->Guard("lstMsgProcMouseMove", [&] {
      if (IMessageProcessor* processor = FCore->Processor(line))
        if (const char* description = processor->GetDescription())
          hint = description;
    });
  // The hint is set even when it is empty, so moving off an item clears the previous item's text.
  FlstMsgProc->SetHint(hint);
}
