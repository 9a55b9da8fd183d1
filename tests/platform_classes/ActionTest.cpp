/*
 * Tests the path an action's Execute takes: its list's OnExecute first, then its own OnExecute,
 * stopping where one reports it handled; an application hook may take the action instead.
 * TActionOwner plays the form passed as owner of every list, action and item, and logs each
 * handler in call order so tests compare whole sequences. Helpers wire an action to the owner's
 * handler, build key-down messages and set Ctrl in the keyboard state; later tests cover AutoCheck
 * groups, shortcut dispatch, menu items linked to actions and a handler that frees its own caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/actions/Action.h"
#include "platform/classes/actions/ActionHooks.h"
#include "platform/classes/actions/ActionList.h"
#include "platform/classes/actions/ShortCutList.h"
#include "platform/classes/menus/MenuItem.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/VirtualKeys.h"

namespace {

// A form-like owner recording what ran.
struct TActionOwner : TComponent {
  TActionOwner() : TComponent(nullptr) {}
  std::vector<std::string> Log;
  // Handed back as Handled by ListExecute; true stops Execute at the list, so the action's own
  // handler never runs.
  bool ListHandles = false;
  TMenuItem* Doomed = nullptr;

  // Sender is the action itself, for a direct Execute and for a menu item click alike.
  void Execute(TObject* Sender) { Log.push_back("execute " + static_cast<TComponent*>(Sender)->Name()); }
  void FreeDoomed(TObject*)
  {
    Log.push_back("free");
    delete Doomed;
    Doomed = nullptr;
  }
  void ListExecute(TBasicAction* Action, bool& Handled)
  {
    Log.push_back("list " + Action->Name());
    Handled = ListHandles;
  }
};

// A null list is allowed, as the hook test needs.
TAction* NewAction(TActionOwner& form, TActionList* list, const char* name)
{
  auto* action = new TAction(&form);
  action->SetName(name);
  action->SetActionList(list);
  action->OnExecute = TNotifyEvent(&form, &TActionOwner::Execute);
  return action;
}

// Builds only what shortcut dispatch reads: the key code in CharCode and the Alt flag in KeyData.
TWMKey Key(WORD vk, bool alt)
{
  TMessage m;
  m.Msg = WM_KEYDOWN;
  TWMKey& key = MessageAs<TWMKey>(m);
  key.CharCode = vk;
  // Bit 29 of the key data, the context bit that marks Alt held down.
  key.KeyData = alt ? 0x20000000 : 0;
  return key;
}

// Ctrl is not in the message: dispatch reads it from the keyboard state, so it is set before a key
// is sent and cleared after.
void SetCtrl(bool down)
{
  BYTE keys[256] = {};
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

}  // namespace

TEST(ActionTest, ExecutionGoesThroughTheListThenTheHandler)
{
  TActionOwner form;
  auto* list = new TActionList(&form);
  list->OnExecute = TActionEvent(&form, &TActionOwner::ListExecute);
  TAction* send = NewAction(form, list, "Action1");

  EXPECT_TRUE(send->Execute());
  EXPECT_EQ(form.Log, (std::vector<std::string>{"list Action1", "execute Action1"}));

  form.Log.clear();
  form.ListHandles = true;
  EXPECT_TRUE(send->Execute());
  EXPECT_EQ(form.Log, std::vector<std::string>{"list Action1"});

  form.Log.clear();
  form.ListHandles = false;
  // Disabled: neither handler runs and Execute returns false.
  send->SetEnabled(false);
  EXPECT_FALSE(send->Execute());
  EXPECT_TRUE(form.Log.empty());

  send->SetEnabled(true);
  list->SetState(asSuspended);
  EXPECT_FALSE(send->Execute());
  EXPECT_TRUE(form.Log.empty());

  // Suspended with its actions enabled: a disabled action runs no more, and
  // gets its own state back afterwards.
  send->SetEnabled(false);
  list->SetState(asSuspendedEnabled);
  // While the list is asSuspendedEnabled the action reads as enabled; asNormal gives back the
  // false set before.
  EXPECT_TRUE(send->Enabled());
  list->SetState(asNormal);
  EXPECT_FALSE(send->Enabled());
}

TEST(ActionTest, AutoCheckAndGroupsExcludeEachOther)
{
  TActionOwner form;
  auto* list = new TActionList(&form);
  TAction* direct = NewAction(form, list, "Direct");
  TAction* server = NewAction(form, list, "Server");
  TAction* toggle = NewAction(form, list, "Toggle");
  for (TAction* a : {direct, server, toggle})
    a->SetAutoCheck(true);
  direct->SetGroupIndex(1);
  server->SetGroupIndex(1);

  // Checking one action of group 1 unchecks the other.
  server->Execute();
  EXPECT_TRUE(server->Checked());
  direct->Execute();
  EXPECT_TRUE(direct->Checked());
  EXPECT_FALSE(server->Checked());
  direct->Execute();  // a checked grouped action stays checked
  EXPECT_TRUE(direct->Checked());
  // Ungrouped, each run flips Checked: on, then off.
  toggle->Execute();
  toggle->Execute();
  EXPECT_FALSE(toggle->Checked());
}

TEST(ActionTest, ShortCutsAndSecondaryShortCutsDispatchFromTheOwner)
{
  TActionOwner form;
  auto* list = new TActionList(&form);
  TAction* send = NewAction(form, list, "Action1");
  send->SetShortCut(TextToShortCut("Ctrl+Enter"));
  send->SecondaryShortCuts()->Add("Alt+S");
  EXPECT_EQ(send->ShortCut(), 16397);
  EXPECT_EQ(send->SecondaryShortCuts()->ShortCuts(0), TShortCut('S' | scAlt));

  SetCtrl(true);
  TWMKey enter = Key(VK_RETURN, false);
  // Ctrl down plus Enter matches the primary shortcut, reached from the owner alone.
  EXPECT_TRUE(DispatchActionShortCut(&form, enter));
  SetCtrl(false);
  EXPECT_FALSE(DispatchActionShortCut(&form, enter));  // plain Enter is no shortcut here
  TWMKey altS = Key('S', true);
  EXPECT_TRUE(DispatchActionShortCut(&form, altS));
  EXPECT_EQ(form.Log, (std::vector<std::string>{"execute Action1", "execute Action1"}));

  send->SetEnabled(false);
  // A disabled action's shortcut is not taken and nothing more is logged.
  EXPECT_FALSE(DispatchActionShortCut(&form, altS));
  EXPECT_EQ(form.Log.size(), 2u);
}

TEST(ActionTest, MenuItemShowsItsActionAndForgetsItWhenFreed)
{
  TActionOwner form;
  auto* list = new TActionList(&form);
  TAction* send = NewAction(form, list, "Action1");
  send->SetCaption("Envoyer");
  auto* item = new TMenuItem(&form);
  // Linking copies the action's caption and enabled state, and later changes to the action follow.
  item->SetAction(send);
  EXPECT_EQ(item->Caption(), "Envoyer");
  send->SetCaption("&Envoyer");
  send->SetEnabled(false);
  EXPECT_EQ(item->Caption(), "&Envoyer");
  EXPECT_FALSE(item->Enabled());
  item->SetCaption("Autre");  // the item's own caption is no longer linked
  send->SetCaption("Envoyer");
  EXPECT_EQ(item->Caption(), "Autre");

  send->SetEnabled(true);
  item->Click();
  EXPECT_EQ(form.Log, std::vector<std::string>{"execute Action1"});

  // Deleting the action unlinks it from the item and removes it from its list.
  delete send;
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(list->ActionCount(), 0);
  item->Click();  // nothing left to run
  EXPECT_EQ(form.Log.size(), 1u);
}

TEST(ActionTest, HandlerFreeingTheClickedItemIsSafe)
{
  TActionOwner form;
  auto* list = new TActionList(&form);
  TAction* close = NewAction(form, list, "Close");
  close->OnExecute = TNotifyEvent(&form, &TActionOwner::FreeDoomed);
  form.Doomed = new TMenuItem(&form);
  form.Doomed->SetAction(close);
  // FreeDoomed deletes this very item during its own click.
  form.Doomed->Click();
  EXPECT_EQ(form.Log, std::vector<std::string>{"free"});
  // The action keeps no reference to the freed item, as caller or as client.
  EXPECT_EQ(close->ActionComponent(), nullptr);
  EXPECT_EQ(close->ClientCount(), 0);
}

TEST(ActionTest, ApplicationHookRunsBetweenListAndHandler)
{
  struct THook {
    int Calls = 0;
    bool Execute(TBasicAction*)
    {
      ++Calls;
      return true;
    }
  } hook;
  // The application object, once made, has its own hook here: put it back.
  const auto saved = ApplicationActionHooks().ExecuteAction;
  // The hook returns true, so the action counts as handled and its own OnExecute never runs: the
  // log stays empty.
  ApplicationActionHooks().ExecuteAction = Method<bool(TBasicAction*)>(&hook, &THook::Execute);
  TActionOwner form;
  TAction* action = NewAction(form, nullptr, "Alone");
  EXPECT_TRUE(action->Execute());
  // Put back before the checks so later tests see the saved hook.
  ApplicationActionHooks().ExecuteAction = saved;
  EXPECT_EQ(hook.Calls, 1);
  EXPECT_TRUE(form.Log.empty());
}
