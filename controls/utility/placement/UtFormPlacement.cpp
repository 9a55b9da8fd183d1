/*
 * Saves a form's placement and other values to an app storage under a path and reads them back,
 * and can keep the form from being resized or hold it to tracking limits of its own. Once loaded
 * outside design time, TUtFormPlacement puts its own handlers in the form's OnShow, OnCloseQuery
 * and OnDestroy: it loads on show, stores on an allowed close, and stores on destroy if nothing
 * has been stored since the last load, and the form's saved handlers still run. Links register
 * with a placement and get OnLoad or OnSave calls after the form's own values. A window hook
 * passes the form's messages to AfterMessage only while there are limits or resizing is prevented;
 * TUtWinMinMaxInfo holds the limits and reports each change to its owner.
 */
#include "controls/utility/placement/UtFormPlacement.h"

#include <algorithm>

#include "controls/utility/placement/UtPlacementValues.h"
#include "controls/utility/placement/UtWndProcHook.h"
#include "controls/utility/storage/UtAppStorage.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/menus/MainMenu.h"
#include "platform/win/win.h"

// Links

TUtIniLink::~TUtIniLink()
{
  OnSave = nullptr;
  OnLoad = nullptr;
  // Leaving the placement's list means it can no longer call back into a destroyed link.
  SetStorage(nullptr);
}

void TUtIniLink::SetStorage(TUtFormPlacement* Value)
{
  if (FStorage == Value)
    return;
  // A link is added only when its placement changes, so it sits in the list at most once.
  if (FStorage)
    std::erase(FStorage->FLinks, this);
  FStorage = Value;
  if (FStorage)
    FStorage->FLinks.push_back(this);
}

// Tracking sizes

bool TUtWinMinMaxInfo::Empty() const
{
  const MINMAXINFO& i = FInfo;
  // All eight values at zero means no limits of its own; the hook and CorrectPlacement go by this.
  return !i.ptMaxPosition.x && !i.ptMaxPosition.y && !i.ptMaxSize.x && !i.ptMaxSize.y && !i.ptMaxTrackSize.x &&
         !i.ptMaxTrackSize.y && !i.ptMinTrackSize.x && !i.ptMinTrackSize.y;
}

void TUtWinMinMaxInfo::SetValue(int& Member, int Value)
{
  // Member refers into FInfo. Only a real change is reported, so that the owner corrects the
  // placement and rechecks the hook.
  if (Member == Value)
    return;
  Member = Value;
  FOwner->MinMaxChanged();
}

void TUtWinMinMaxInfo::Assign(const TUtWinMinMaxInfo& Source)
{
  FInfo = Source.FInfo;
  FOwner->MinMaxChanged();
}

// The placement

TUtFormPlacement::TUtFormPlacement(TComponent* AOwner) : TUtComponent(AOwner)
{
  // Only the program's own forms save their state and position unless told
  // to; other kinds of form (a floating toolbar's, for one) save nothing.
  if (dynamic_cast<TForm*>(AOwner))
    FOptions = {fpState, fpPosition};
  // The hook starts out attached to nothing; UpdateHook attaches it to the form.
  FHook = new TUtWindowHook(nullptr);
  FHook->SetAfterMessage(TUtHookMessageEvent(this, &TUtFormPlacement::AfterMessage));
}

TUtFormPlacement::~TUtFormPlacement()
{
  // Each SetStorage(nullptr) removes the link from FLinks, so this loop ends.
  while (!FLinks.empty())
    FLinks.back()->SetStorage(nullptr);
  // At design time the form was never taken over, so there is nothing to give back.
  if (!ComponentState().Contains(csDesigning)) {
    FHook->SetControl(nullptr);
    GiveBackForm();
  }
  delete FHook;
}

TCustomForm* TUtFormPlacement::Form() const
{
  return dynamic_cast<TCustomForm*>(Owner());
}

void TUtFormPlacement::SetAppStorage(TUtCustomAppStorage* Value)
{
  if (FAppStorage)
    FAppStorage->RemoveFreeNotification(this);
  FAppStorage = Value;
  if (Value)
    Value->FreeNotification(this);
}

void TUtFormPlacement::SetAppStoragePath(const std::string& Value)
{
  FAppStoragePath = Value;
  // An empty path stays empty; "Forms\Main" becomes "Forms\Main\".
  if (!Value.empty() && Value.back() != '\\')
    FAppStoragePath += '\\';
}

void TUtFormPlacement::Notification(TComponent* AComponent, TOperation Operation)
{
  TUtComponent::Notification(AComponent, Operation);
  // A freed storage is forgotten, so nothing is read from or written to it afterwards.
  if (Operation == opRemove && AComponent == FAppStorage)
    FAppStorage = nullptr;
}

void TUtFormPlacement::Loaded()
{
  TUtComponent::Loaded();
  if (ComponentState().Contains(csDesigning))
    return;
  TakeOverForm();
  UpdateHook();
}

void TUtFormPlacement::TakeOverForm()
{
  TCustomForm* form = Form();
  // Taking over twice would store this placement's own handlers as the form's, and FormShow would
  // then call itself.
  if (!form || FTookOver)
    return;
  FSavedShow = form->OnShow;
  FSavedCloseQuery = form->OnCloseQuery;
  FSavedDestroy = form->OnDestroy;
  form->OnShow = TNotifyEvent(this, &TUtFormPlacement::FormShow);
  form->OnCloseQuery = TCloseQueryEvent(this, &TUtFormPlacement::FormCloseQuery);
  form->OnDestroy = TNotifyEvent(this, &TUtFormPlacement::FormDestroy);
  FTookOver = true;
  // UpdateBorderIcons uses this to decide whether a maximise icon may come back.
  FHadMaxIcon = form->BorderIcons().Contains(biMaximize);
  if (FPreventResize)
    UpdateBorderIcons();
}

void TUtFormPlacement::GiveBackForm()
{
  TCustomForm* form = Form();
  if (!form || !FTookOver)
    return;
  form->OnShow = FSavedShow;
  form->OnCloseQuery = FSavedCloseQuery;
  form->OnDestroy = FSavedDestroy;
  FTookOver = false;
}

// The hook watches the form only while there is something to enforce.
void TUtFormPlacement::UpdateHook()
{
  bool watch = !ComponentState().Contains(csDesigning) && (!FMinMaxInfo.Empty() || FPreventResize);
  FHook->SetControl(watch ? Form() : nullptr);
}

bool TUtFormPlacement::Loading() const
{
  TCustomForm* form = Form();
  // Either the placement itself or its form may still be streaming in.
  return ComponentState().Contains(csLoading) || (form && form->ComponentState().Contains(csLoading));
}

void TUtFormPlacement::MinMaxChanged()
{
  CorrectPlacement();
  // While loading, Loaded attaches the hook later.
  if (!ComponentState().Contains(csLoading))
    UpdateHook();
}

void TUtFormPlacement::SetPreventResize(bool Value)
{
  // Without a form the value is left unchanged.
  if (!Form() || FPreventResize == Value)
    return;
  FPreventResize = Value;
  CorrectPlacement();
  UpdateBorderIcons();
}

// Without limits of its own, a maximised form sits with its frame just off
// the screen's edges, whatever the stored placement said.
void TUtFormPlacement::CorrectPlacement()
{
  TCustomForm* form = Form();
  if (!form || !form->HandleAllocated() || Loading() || FPreventResize || !FMinMaxInfo.Empty())
    return;
  WINDOWPLACEMENT placement;
  placement.length = sizeof placement;
  if (!GetWindowPlacement(form->Handle(), &placement))
    return;
  // A hidden form's placement is written back as hidden, so SetWindowPlacement does not show it.
  if (!IsWindowVisible(form->Handle()))
    placement.showCmd = SW_HIDE;
  int frameX = 0, frameY = 0;
  switch (form->BorderStyle()) {
  case bsSingle:
  case bsToolWindow: frameX = SM_CXBORDER, frameY = SM_CYBORDER; break;
  case bsSizeable:
  case bsSizeToolWin: frameX = SM_CXFRAME, frameY = SM_CYFRAME; break;
  case bsDialog: frameX = SM_CXDLGFRAME, frameY = SM_CYDLGFRAME; break;
  default: break;
  }
  // frameX and frameY hold metric indexes, asked for here: a sizeable form with 4-pixel frames is
  // maximised at (-4, -4). Styles without a frame use (0, 0).
  placement.ptMaxPosition = frameX ? TPoint(-GetSystemMetrics(frameX), -GetSystemMetrics(frameY)) : TPoint(0, 0);
  SetWindowPlacement(form->Handle(), &placement);
}

// A form that may not be resized has no maximise icon; it gets it back
// afterwards only when it had one and is no dialog.
void TUtFormPlacement::UpdateBorderIcons()
{
  TCustomForm* form = Form();
  if (!form || ComponentState().Contains(csDesigning))
    return;
  TBorderIcons icons = form->BorderIcons();
  // The icon is remembered only when resizing becomes prevented; when it is allowed again, the
  // remembered value decides.
  if (FPreventResize)
    FHadMaxIcon = icons.Contains(biMaximize);
  {
    // Changing the icons may re-create the window: no saving or restoring meanwhile.
    bool active = FActive;
    FActive = false;
    ScopeExit restored([&] { FActive = active; });
    if (FPreventResize || !FHadMaxIcon || form->BorderStyle() == bsDialog)
      icons.Exclude(biMaximize);
    else
      icons.Include(biMaximize);
    form->SetBorderIcons(icons);
  }
  if (!ComponentState().Contains(csLoading))
    UpdateHook();
}

void TUtFormPlacement::AfterMessage(TObject*, TMessage& Msg, bool&)
{
  TCustomForm* form = Form();
  if (FPreventResize && form) {
    switch (Msg.Msg) {
    case WM_GETMINMAXINFO:
      // Minimum and maximum tracking sizes are both set to the current size, so dragging cannot
      // change it. The form must be visible and have a window.
      if (form->HandleAllocated() && IsWindowVisible(form->Handle())) {
        auto* info = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
        info->ptMinTrackSize = TPoint(form->Width(), form->Height());
        info->ptMaxTrackSize = info->ptMinTrackSize;
      }
      Msg.Result = 1;
      break;
    case WM_NCHITTEST:
      // The border hit codes from HTLEFT to HTBOTTOMRIGHT become HTNOWHERE, so the edges offer no
      // sizing.
      if (Msg.Result >= HTLEFT && Msg.Result <= HTBOTTOMRIGHT)
        Msg.Result = HTNOWHERE;
      break;
    case WM_INITMENUPOPUP:
      if (HIWORD(Msg.LParam)) {
        // The popup being opened is the system menu itself; the form's main
        // menu sees it first, as it sees every popup of the form.
        HMENU menu = reinterpret_cast<HMENU>(Msg.WParam);
        if (TMainMenu* mainMenu = form->Menu())
          mainMenu->DispatchPopup(menu);
        // Size and Maximise are grayed in the system menu as well.
        EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
        Msg.Result = 1;
      }
      break;
    }
  } else if (Msg.Msg == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
    const MINMAXINFO& own = FMinMaxInfo.Info();
    if (FMinMaxInfo.Empty()) {
      // With no limits, the maximised position goes to the screen's corner.
      info->ptMaxPosition = TPoint(0, 0);
    } else {
      // A zero field keeps the system's value: a minimum width of 300 with everything else zero
      // limits only the width.
      auto take = [](LONG& member, LONG value) {
        if (value)
          member = value;
      };
      take(info->ptMinTrackSize.x, own.ptMinTrackSize.x);
      take(info->ptMinTrackSize.y, own.ptMinTrackSize.y);
      take(info->ptMaxTrackSize.x, own.ptMaxTrackSize.x);
      take(info->ptMaxTrackSize.y, own.ptMaxTrackSize.y);
      take(info->ptMaxSize.x, own.ptMaxSize.x);
      take(info->ptMaxSize.y, own.ptMaxSize.y);
      take(info->ptMaxPosition.x, own.ptMaxPosition.x);
      take(info->ptMaxPosition.y, own.ptMaxPosition.y);
    }
    Msg.Result = 1;
  }
}

// Saving and restoring

int TUtFormPlacement::ReadInteger(const std::string& Name, int Default) const
{
  // Without a storage the default comes back unread.
  return FAppStorage ? FAppStorage->ReadInteger(TUtCustomAppStorage::JoinPaths({FAppStoragePath, Name}), Default)
                     : Default;
}

void TUtFormPlacement::WriteInteger(const std::string& Name, int Value)
{
  if (FAppStorage)
    FAppStorage->WriteInteger(TUtCustomAppStorage::JoinPaths({FAppStoragePath, Name}), Value);
}

void TUtFormPlacement::StoreAll()
{
  if (!FAppStorage)
    return;
  // The version goes first so that LoadAll can refuse placements stored by an older one.
  WriteInteger("FormVersion", FVersion);
  WriteValues();
  if (OnSavePlacement)
    OnSavePlacement(this);
  // This stops FormDestroy from storing a second time.
  FSaved = true;
}

void TUtFormPlacement::LoadAll()
{
  // After a load nothing counts as stored, so a later destroy stores unless a close does first.
  FSaved = false;
  // A placement older than Version is not read, but the form is still taken
  // as restored and its placement corrected.
  if (FAppStorage && ReadInteger("FormVersion", 0) >= FVersion) {
    ReadValues();
    FRestored = true;
    if (OnRestorePlacement)
      OnRestorePlacement(this);
    TCustomForm* form = Form();
    if (form && FOptions.Contains(fpActiveControl)) {
      std::string name =
          FAppStorage->ReadString(TUtCustomAppStorage::JoinPaths({FAppStoragePath, "ActiveControl"}), "");
      // A name that is not found, or a control that cannot take focus, leaves the active control
      // as it is.
      if (auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name)); control && control->CanFocus())
        form->SetActiveControl(control);
    }
  }
  FRestored = true;
  CorrectPlacement();
}

void TUtFormPlacement::WriteValues()
{
  TCustomForm* form = Form();
  if (form && (FOptions.Contains(fpState) || FOptions.Contains(fpPosition)))
    WriteFormPlacement(form, FAppStorage, FAppStoragePath, FOptions.Contains(fpState),
                       FOptions.Contains(fpPosition));
  // Visible is stored as 1 only when the storing happens during the form's destruction.
  WriteInteger("Visible", FSavingOnDestroy ? 1 : 0);
  if (form && FOptions.Contains(fpActiveControl) && form->ActiveControl())
    FAppStorage->WriteString(TUtCustomAppStorage::JoinPaths({FAppStoragePath, "ActiveControl"}),
                             form->ActiveControl()->Name());
  // The links are iterated over a copy, so a handler that unlinks cannot disturb the loop.
  for (TUtIniLink* link : std::vector<TUtIniLink*>(FLinks))
    if (link->OnSave)
      link->OnSave(link);
}

void TUtFormPlacement::ReadValues()
{
  if (TCustomForm* form = Form())
    ReadFormPlacement(form, FAppStorage, FAppStoragePath, FOptions.Contains(fpState), FOptions.Contains(fpPosition));
  for (TUtIniLink* link : std::vector<TUtIniLink*>(FLinks))
    if (link->OnLoad)
      link->OnLoad(link);
}

// The form's events

void TUtFormPlacement::FormShow(TObject* Sender)
{
  if (FActive && FAppStorage) {
    try {
      // A failed load is reported through the application, and the form's own OnShow still runs
      // afterwards.
      LoadAll();
    } catch (...) {
      if (Application())
        Application()->HandleException(this);
    }
  }
  if (FSavedShow)
    FSavedShow(Sender);
}

void TUtFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose)
{
  // The form's own handler decides first; values are stored only if closing is still allowed.
  if (FSavedCloseQuery)
    FSavedCloseQuery(Sender, CanClose);
  if (CanClose && FActive && FAppStorage && Form() && Form()->HandleAllocated()) {
    try {
      StoreAll();
    } catch (...) {
      if (Application())
        Application()->HandleException(this);
    }
  }
}

void TUtFormPlacement::FormDestroy(TObject* Sender)
{
  // Values are stored here only if none have been stored since the last load.
  if (FActive && FAppStorage && !FSaved) {
    FSavingOnDestroy = true;
    try {
      StoreAll();
    } catch (...) {
      if (Application())
        Application()->HandleException(this);
    }
    FSavingOnDestroy = false;
  }
  if (FSavedDestroy)
    FSavedDestroy(Sender);
}
