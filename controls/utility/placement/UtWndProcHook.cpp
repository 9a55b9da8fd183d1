/*
 * Lets several callbacks see a control's messages before and after its own window procedure. A
 * process-wide registry keeps one TUtHookInfos per control; its first hook swaps the control's
 * WindowProc for its Dispatch, and the old procedure goes back once its lists are empty. Dispatch
 * runs the before list, then the saved procedure, then the after list, and a hook answering true
 * stops what follows. When a control is freed, the registry drops its record, marks it released
 * and hands it to a releaser that deletes it from a posted message. TUtWindowHook is a component
 * that registers its BeforeMessage and AfterMessage events for one control while it is active.
 */
#include "controls/utility/placement/UtWndProcHook.h"

#include <algorithm>

#include "controls/utility/UtUtilityWindow.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/components/Reader.h"
#include "platform/classes/components/Writer.h"
#include "platform/classes/controls/Control.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Application.h"
#include "platform/win/win.h"

namespace {

struct THookItem {
  TUtHookProc Proc;
  THookItem* Next = nullptr;
};

}  // namespace

// One control's hooks and the dispatcher that stands in for its WindowProc.
class TUtHookInfos {
public:
  TUtHookInfos(TControl* Control, TUtWndProcHook* Registry) : FControl(Control), FRegistry(Registry) {}
  ~TUtHookInfos()
  {
    // A released record leaves the WindowProc alone, as its control is already being freed.
    if (!FReleasing)
      Unhook();
    for (THookItem* list : FFirst)
      while (list) {
        THookItem* next = list->Next;
        delete list;
        list = next;
      }
  }
  TControl* Control() const { return FControl; }
  bool Empty() const { return !FFirst[0] && !FFirst[1]; }

  // Order is 0 for the before list and 1 for the after list and indexes the arrays directly. Hooks
  // run in the order added, and the same hook added twice runs twice.
  void Add(TUtHookProc Proc, int Order)
  {
    auto* item = new THookItem{Proc};
    if (!FFirst[Order])
      FFirst[Order] = item;
    else
      FLast[Order]->Next = item;
    FLast[Order] = item;
    // A level whose list was exhausted runs the new hook in this dispatch.
    for (auto& level : FStack)
      if (!level[Order] && level.Reached[Order])
        level[Order] = item;
    // The first hook keeps the current WindowProc and puts Dispatch in its place; a released
    // record never hooks the control again.
    if (!FHooked && !FReleasing) {
      FSaved = FControl->WindowProc();
      FControl->SetWindowProc(TWndMethod(this, &TUtHookInfos::Dispatch));
      FHooked = true;
    }
  }

  // Only the first item with an equal Proc goes; a Proc not in the list changes nothing.
  void Remove(TUtHookProc Proc, int Order)
  {
    THookItem* prev = nullptr;
    THookItem* item = FFirst[Order];
    while (item && !(item->Proc == Proc)) {
      prev = item;
      item = item->Next;
    }
    if (!item)
      return;
    (prev ? prev->Next : FFirst[Order]) = item->Next;
    if (FLast[Order] == item)
      FLast[Order] = prev;
    // Running dispatches whose next item is this one move on to its successor, so none of them
    // skips a hook or reads the freed item.
    for (auto& level : FStack)
      if (level[Order] == item)
        level[Order] = item->Next;
    delete item;
    // Removing the last hook of both lists gives the control its saved WindowProc back.
    if (Empty())
      Unhook();
  }

  void Release()
  {
    FReleasing = true;
    // Clearing the saved procedure keeps Dispatch from calling it and Unhook from restoring it.
    FSaved = nullptr;
  }

private:
  // One level for each Dispatch on the stack, since a hook or the saved procedure can send this
  // control another message. Cursor holds the next item of each list, and Reached says whether
  // that list has started at this level.
  struct TLevel {
    THookItem* Cursor[2] = {nullptr, nullptr};
    bool Reached[2] = {false, false};
    THookItem*& operator[](int i) { return Cursor[i]; }
  };

  void Unhook()
  {
    if (FHooked && !FReleasing && FSaved)
      FControl->SetWindowProc(FSaved);
    FHooked = false;
  }

  // Runs one list from the level's cursor; true when a hook handled the
  // message or the control is going.
  bool RunList(std::size_t depth, int order, TMessage& Message)
  {
    FStack[depth].Reached[order] = true;
    FStack[depth][order] = FFirst[order];
    while (THookItem* item = FStack[depth][order]) {
      // The cursor moves on before the call, so an Add or Remove made by the hook adjusts where
      // this level continues.
      FStack[depth][order] = item->Next;
      TUtHookProc proc = item->Proc;
      // A control freed during the hook makes the dispatch stop here.
      if (proc(Message) || FReleasing)
        return true;
    }
    return false;
  }

  void Dispatch(TMessage& Message)
  {
    Message.Result = 0;
    FStack.push_back({});
    std::size_t depth = FStack.size() - 1;
    // The level is popped on every way out, including an exception from a hook.
    ScopeExit pop([&] { FStack.pop_back(); });
    if (RunList(depth, 0, Message))
      return;
    if (FSaved)
      FSaved(Message);
    // The after list runs even when the saved procedure handled the message, but not once the
    // control has been freed.
    if (!FReleasing)
      RunList(depth, 1, Message);
  }

  TControl* FControl;
  TUtWndProcHook* FRegistry;
  THookItem* FFirst[2] = {nullptr, nullptr};
  THookItem* FLast[2] = {nullptr, nullptr};
  std::vector<TLevel> FStack;
  bool FReleasing = false;
  TWndMethod FSaved;
  bool FHooked = false;
};

namespace {

// Frees released records from the message queue, once their dispatch is over.
class TUtReleaser : public TObject {
public:
  ~TUtReleaser() override
  {
    for (TUtHookInfos* infos : FWaiting)
      delete infos;
    if (FWindow)
      DeallocateUtilityWindow(FWindow);
  }
  void Release(TUtHookInfos* Infos)
  {
    // The utility window is made on the first release only.
    if (!FWindow)
      FWindow = AllocateUtilityWindow(TUtWndMethod(this, &TUtReleaser::WndProc));
    // A record is listed once; a second release still posts a message, which then finds nothing to
    // delete.
    if (std::find(FWaiting.begin(), FWaiting.end(), Infos) == FWaiting.end())
      FWaiting.push_back(Infos);
    // Deletion waits for the queue, so it comes after the dispatch that may still be using the
    // record has returned.
    PostMessage(FWindow, CM_RELEASE, WPARAM(Infos), 0);
  }
  int Pending() const { return int(FWaiting.size()); }

private:
  void WndProc(TMessage& Message)
  {
    if (Message.Msg != CM_RELEASE) {
      Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
    try {
      auto* infos = reinterpret_cast<TUtHookInfos*>(Message.WParam);
      // Only pointers still listed are deleted, so a repeated message is ignored.
      auto it = std::find(FWaiting.begin(), FWaiting.end(), infos);
      if (it != FWaiting.end()) {
        FWaiting.erase(it);
        delete infos;
      }
    } catch (...) {
      // An exception from the deletion goes to the application's handler instead of out of the
      // window procedure.
      if (Application())
        Application()->HandleException(this);
    }
  }

  std::vector<TUtHookInfos*> FWaiting;
  HWND FWindow = nullptr;
};

TUtReleaser& Releaser()
{
  static TUtReleaser releaser;
  return releaser;
}

bool ValidHook(const TUtHookProc& Hook)
{
  return Hook.Assigned();
}

}  // namespace

TUtWndProcHook& WndProcHook()
{
  static TUtWndProcHook registry;
  return registry;
}

TUtWndProcHook::~TUtWndProcHook()
{
  // Records still here are deleted; unless released, each puts its control's WindowProc back.
  for (TUtHookInfos* infos : FInfos)
    delete infos;
}

// Records queued for deletion whose message has not been handled yet.
int TUtWndProcHook::PendingReleases()
{
  return Releaser().Pending();
}

TUtHookInfos* TUtWndProcHook::Find(TControl* Control)
{
  for (TUtHookInfos* infos : FInfos)
    if (infos->Control() == Control)
      return infos;
  return nullptr;
}

bool TUtWndProcHook::RegisterWndProc(TControl* Control, TUtHookProc Hook, TUtHookOrder Order)
{
  // Refuses a missing control, one being destroyed, or an unassigned hook.
  if (!Control || Control->ComponentState().Contains(csDestroying) || !ValidHook(Hook))
    return false;
  TUtHookInfos* infos = Find(Control);
  if (!infos) {
    infos = new TUtHookInfos(Control, this);
    FInfos.push_back(infos);
    // The free notification makes Notification hand the record to the releaser when the control
    // goes.
    Control->FreeNotification(this);
  }
  infos->Add(Hook, int(Order));
  return true;
}

bool TUtWndProcHook::UnRegisterWndProc(TControl* Control, TUtHookProc Hook, TUtHookOrder Order)
{
  if (!Control || !ValidHook(Hook) || FInfos.empty())
    return false;
  TUtHookInfos* infos = Find(Control);
  if (!infos)
    return false;
  // Answers true whenever the control has a record, even if this hook was not in it.
  infos->Remove(Hook, int(Order));
  return true;
}

void TUtWndProcHook::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  for (auto it = FInfos.begin(); it != FInfos.end(); ++it)
    if (static_cast<TComponent*>((*it)->Control()) == AComponent) {
      TUtHookInfos* infos = *it;
      FInfos.erase(it);
      infos->Release();
      Releaser().Release(infos);
      return;
    }
}

bool RegisterWndProcHook(TControl* Control, TUtHookProc Hook, TUtHookOrder Order)
{
  return WndProcHook().RegisterWndProc(Control, Hook, Order);
}

bool UnRegisterWndProcHook(TControl* Control, TUtHookProc Hook, TUtHookOrder Order)
{
  return WndProcHook().UnRegisterWndProc(Control, Hook, Order);
}

// The component

TUtWindowHook::TUtWindowHook(TComponent* AOwner) : TUtComponent(AOwner) {}

TUtWindowHook::~TUtWindowHook()
{
  // Unregisters the events first, then drops the control and its free notification.
  SetActive(false);
  SetControl(nullptr);
}

void TUtWindowHook::Register(bool On)
{
  if (!FControl)
    return;
  // The same calls serve both ways; only assigned events have a hook to add or remove.
  auto call = On ? &RegisterWndProcHook : &UnRegisterWndProcHook;
  if (FAfterMessage)
    call(FControl, TUtHookProc(this, &TUtWindowHook::AfterHook), hoAfterMsg);
  if (FBeforeMessage)
    call(FControl, TUtHookProc(this, &TUtWindowHook::BeforeHook), hoBeforeMsg);
}

void TUtWindowHook::SetActive(bool Value)
{
  if (FActive == Value)
    return;
  // At design time nothing is registered, but the flag still follows Value.
  if (!Designing())
    Register(Value);
  FActive = Value;
}

void TUtWindowHook::SetBeforeMessage(TUtHookMessageEvent Value)
{
  // Only a change between assigned and unassigned needs a call; BeforeHook reads FBeforeMessage
  // each time, so one handler can replace another without re-registering.
  if (FActive && !Designing() && FControl && bool(FBeforeMessage) != bool(Value)) {
    if (Value)
      RegisterWndProcHook(FControl, TUtHookProc(this, &TUtWindowHook::BeforeHook), hoBeforeMsg);
    else
      UnRegisterWndProcHook(FControl, TUtHookProc(this, &TUtWindowHook::BeforeHook), hoBeforeMsg);
  }
  FBeforeMessage = Value;
}

void TUtWindowHook::SetAfterMessage(TUtHookMessageEvent Value)
{
  if (FActive && !Designing() && FControl && bool(FAfterMessage) != bool(Value)) {
    if (Value)
      RegisterWndProcHook(FControl, TUtHookProc(this, &TUtWindowHook::AfterHook), hoAfterMsg);
    else
      UnRegisterWndProcHook(FControl, TUtHookProc(this, &TUtWindowHook::AfterHook), hoAfterMsg);
  }
  FAfterMessage = Value;
}

void TUtWindowHook::SetControl(TControl* Value)
{
  if (FControl == Value)
    return;
  // The hook is switched off on the old control and switched back on, if it was active, on the new
  // one.
  bool active = FActive;
  SetActive(false);
  if (FControl)
    FControl->RemoveFreeNotification(this);
  // A control on its way out is not taken, and the hook is left switched off.
  if (Value && Value->ComponentState().Contains(csDestroying)) {
    FControl = nullptr;
    return;
  }
  FControl = Value;
  if (FControl)
    FControl->FreeNotification(this);
  SetActive(active);
}

void TUtWindowHook::Notification(TComponent* AComponent, TOperation Operation)
{
  TUtComponent::Notification(AComponent, Operation);
  // The freed control's record is already handled by the registry, and the owner's removal drops
  // the link too.
  if (Operation == opRemove && FControl &&
      (AComponent == static_cast<TComponent*>(FControl) || (Owner() && AComponent == Owner()))) {
    // The control's record is released by the registry; nothing to unhook.
    FControl = nullptr;
  }
}

bool TUtWindowHook::IsForm() const
{
  // True when the hook watches its own owner and that owner is a form.
  return FControl && Owner() && static_cast<TComponent*>(FControl) == Owner() && dynamic_cast<TCustomForm*>(Owner());
}

void TUtWindowHook::DefineProperties(TFiler* Filer)
{
  TUtComponent::DefineProperties(Filer);
  auto* ancestor = dynamic_cast<TUtWindowHook*>(Filer->Ancestor());
  // Stored when it differs from the ancestor's, or, with no ancestor, only when it is true.
  bool store = ancestor ? ancestor->IsForm() != IsForm() : IsForm();
  Filer->DefineProperty("IsForm", TReaderProc(this, &TUtWindowHook::ReadIsForm),
                        TWriterProc(this, &TUtWindowHook::WriteIsForm), store);
}

void TUtWindowHook::ReadIsForm(TReader* Reader)
{
  // A stored true attaches the hook to its owner form as it is read.
  if (Reader->ReadBoolean())
    if (auto* form = dynamic_cast<TCustomForm*>(Owner()))
      SetControl(form);
}

void TUtWindowHook::WriteIsForm(TWriter* Writer)
{
  Writer->WriteBoolean(IsForm());
}

bool TUtWindowHook::BeforeHook(TMessage& Message)
{
  // The handler's answer goes back to Dispatch, where true stops the hooks and procedure still to
  // come.
  bool handled = false;
  if (FBeforeMessage)
    FBeforeMessage(this, Message, handled);
  return handled;
}

bool TUtWindowHook::AfterHook(TMessage& Message)
{
  bool handled = false;
  if (FAfterMessage)
    FAfterMessage(this, Message, handled);
  return handled;
}
