#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/toolbar/TBConsts.h"
#include "controls/toolbar/TBCustomItem.h"
#include "platform/classes/Messages.h"
#include "platform/classes/actions/Action.h"
#include "platform/classes/controls/Control.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/win/win.h"

namespace {

// Records the change notices an item's callbacks receive.
struct Recorder {
  std::vector<std::string> Seen;
  void OnChange(TTBCustomItem*, bool, TTBItemChangedAction Action, int Index, TTBCustomItem*)
  {
    Seen.push_back(std::to_string(int(Action)) + (Index >= 0 ? ":" + std::to_string(Index) : ""));
  }
  TTBItemChangedProc Proc() { return TTBItemChangedProc(this, &Recorder::OnChange); }
};

struct ItemTree : ::testing::Test {
  TTBRootItem Root{nullptr};
  Recorder Rec;
  TTBCustomItem* AddChild()
  {
    auto* item = new TTBItem(nullptr);
    Root.Add(item);
    return item;
  }
};

}  // namespace

TEST_F(ItemTree, InsertBoundsAndFailuresLeaveTheTreeUnchanged)
{
  TTBCustomItem* a = AddChild();
  auto* b = new TTBItem(nullptr);
  Root.Insert(1, b);  // at Count: appends
  EXPECT_EQ(Root.GetItem(1), b);
  auto* c = new TTBItem(nullptr);
  EXPECT_THROW(Root.Insert(3, c), ETBItemError);
  EXPECT_THROW(Root.Insert(0, a), ETBItemError);
  EXPECT_EQ(Root.Count(), 2);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_THROW(Root.GetItem(2), ETBItemError);
  delete c;
}

TEST_F(ItemTree, InsertingIntoItsOwnSubtreeIsRefused)
{
  TTBCustomItem* a = AddChild();
  auto* sub = new TTBItem(nullptr);
  a->Add(sub);
  // Root has no parent, so only the cycle check stands in the way.
  EXPECT_THROW(sub->Add(&Root), ETBItemError);
  EXPECT_THROW(Root.Add(&Root), ETBItemError);
  EXPECT_EQ(sub->Count(), 0);
}

TEST_F(ItemTree, NotificationSequences)
{
  TTBCustomItem* a = AddChild();
  TTBCustomItem* b = AddChild();
  Root.RegisterNotification(Rec.Proc());
  struct Case {
    std::function<void()> change;
    std::vector<std::string> expected;
  } cases[] = {
      {[&] { Root.Insert(0, new TTBItem(nullptr)); }, {"3", "0:0", "4"}},
      {[&] { Root.Move(0, 2); }, {"3", "1:0", "3", "0:2", "4", "4"}},
      {[&] { a->SetImageIndex(3); }, {"6"}},
      {[&] { a->SetImageIndex(5); }, {"5"}},
      {[&] { a->SetImageIndex(-2); }, {"6"}},
      {[&] { a->SetImageIndex(-1); }, {"5"}},
      {[&] { a->SetCaption("x"); }, {"6"}},
      {[&] { a->SetCaption("x"); }, {}},
      {[&] { a->SetChecked(true); }, {"5"}},
      {[&] { b->SetVisible(false); }, {"6"}},
      {[&] { b->SetOptions(tboDefault); }, {"6"}},
      {[&] { b->SetOptions(tboDefault | tboShowHint); }, {}},
      {[&] { Root.Delete(Root.IndexOf(b)); }, {"1:1"}},
  };
  for (Case& c : cases) {
    Rec.Seen.clear();
    c.change();
    EXPECT_EQ(Rec.Seen, c.expected);
  }
  delete b;
  Root.UnregisterNotification(Rec.Proc());
}

TEST_F(ItemTree, EndUpdateArrivesWhenACallbackThrows)
{
  struct Thrower {
    std::vector<int> Seen;
    void OnChange(TTBCustomItem*, bool, TTBItemChangedAction Action, int, TTBCustomItem*)
    {
      Seen.push_back(Action);
      if (Action == tbicInserted)
        throw Exception("boom");
    }
  } thrower;
  Root.RegisterNotification(TTBItemChangedProc(&thrower, &Thrower::OnChange));
  EXPECT_THROW(AddChild(), Exception);
  EXPECT_EQ(thrower.Seen, (std::vector<int>{tbicSubitemsBeginUpdate, tbicInserted, tbicSubitemsEndUpdate}));
  Root.UnregisterNotification(TTBItemChangedProc(&thrower, &Thrower::OnChange));
}

TEST_F(ItemTree, EffectiveOptions)
{
  TTBCustomItem* child = AddChild();
  child->SetOptions(tboToolbarSize);
  EXPECT_EQ(child->Options(), 0);
  Root.SetOptions(tboDefault | tboShowHint);
  EXPECT_EQ(child->EffectiveOptions(), tboShowHint);
  child->SetMaskOptions(tboShowHint);
  EXPECT_EQ(child->EffectiveOptions(), 0);
  child->SetMaskOptions(0);
  child->SetInheritOptions(false);
  EXPECT_EQ(child->EffectiveOptions(), 0);
}

TEST_F(ItemTree, RadioGroups)
{
  TTBCustomItem* items[3] = {AddChild(), AddChild(), AddChild()};
  for (TTBCustomItem* i : items) {
    i->SetGroupIndex(1);
    i->SetChecked(true);
  }
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_FALSE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  TTBCustomItem* free1 = AddChild();
  TTBCustomItem* free2 = AddChild();
  free1->SetChecked(true);
  free2->SetChecked(true);
  EXPECT_TRUE(free1->Checked());
}

TEST_F(ItemTree, CallbacksCountRegistrationsAndSurviveUnregisteringDuringDelivery)
{
  Root.RegisterNotification(Rec.Proc());
  Root.RegisterNotification(Rec.Proc());
  Root.UnregisterNotification(Rec.Proc());
  AddChild()->SetCaption("a");
  EXPECT_EQ(Rec.Seen.size(), 4u);  // begin, inserted, end, invalidate-and-resize
  Root.UnregisterNotification(Rec.Proc());

  // The first callback unregisters itself and the last one: the middle one
  // is still reached, the last one not, and nothing reads freed memory.
  struct SelfRemover {
    TTBCustomItem* Root;
    Recorder* Last;
    int Calls = 0;
    void OnChange(TTBCustomItem*, bool, TTBItemChangedAction, int, TTBCustomItem*)
    {
      ++Calls;
      Root->UnregisterNotification(TTBItemChangedProc(this, &SelfRemover::OnChange));
      Root->UnregisterNotification(Last->Proc());
    }
  } remover{&Root, &Rec};
  Recorder middle;
  Root.RegisterNotification(TTBItemChangedProc(&remover, &SelfRemover::OnChange));
  Root.RegisterNotification(middle.Proc());
  Root.RegisterNotification(Rec.Proc());
  Rec.Seen.clear();
  Root.GetItem(0)->SetCaption("b");
  EXPECT_EQ(remover.Calls, 1);
  EXPECT_EQ(middle.Seen.size(), 1u);
  EXPECT_TRUE(Rec.Seen.empty());
  Root.GetItem(0)->SetCaption("c");
  EXPECT_EQ(remover.Calls, 1);
  EXPECT_EQ(middle.Seen.size(), 2u);
  Root.UnregisterNotification(middle.Proc());
}

TEST_F(ItemTree, InlineGroupsRelayNoticesUpwards)
{
  auto* group = new TTBGroupItem(nullptr);
  Root.Add(group);
  struct Relay {
    TTBCustomItem* Ancestor = nullptr;
    bool Relayed = false;
    void OnChange(TTBCustomItem* A, bool R, TTBItemChangedAction Action, int, TTBCustomItem*)
    {
      if (Action == tbicInserted)
        Ancestor = A, Relayed = R;
    }
  } relay;
  Root.RegisterNotification(TTBItemChangedProc(&relay, &Relay::OnChange));
  group->Add(new TTBItem(nullptr));
  EXPECT_EQ(relay.Ancestor, group);
  EXPECT_TRUE(relay.Relayed);
  Root.UnregisterNotification(TTBItemChangedProc(&relay, &Relay::OnChange));
}

TEST_F(ItemTree, ShortcutSearchStopsOnMutualLinks)
{
  auto* a = new TTBSubmenuItem(nullptr);
  auto* b = new TTBSubmenuItem(nullptr);
  Root.Add(a);
  Root.Add(b);
  a->Add(new TTBItem(nullptr));
  b->Add(new TTBItem(nullptr));
  a->GetItem(0)->SetLinkSubitems(b);
  b->GetItem(0)->SetLinkSubitems(a);
  TTBCustomItem* container = nullptr;
  EXPECT_EQ(Root.FindShortCutItem(scCtrl | 'Q', container), nullptr);
}

namespace {

TWMKey CtrlKey(WORD key)
{
  TWMKey m{};
  m.CharCode = key;
  // Ctrl is read from the key state as of the message.
  return m;
}

}  // namespace

TEST_F(ItemTree, IsShortCutClicksThroughEnabledContainersOnly)
{
  auto* menu = new TTBSubmenuItem(nullptr);
  Root.Add(menu);
  auto* target = new TTBItem(nullptr);
  menu->Add(target);
  target->SetShortCut(VK_F5);
  struct Clicks {
    std::vector<std::string> Log;
    void Popup(TTBCustomItem* Sender, bool FromLink) { Log.push_back("popup " + Sender->Name() + (FromLink ? " link" : "")); }
    void Click(TObject*) { Log.push_back("click"); }
  } clicks;
  menu->SetName("menu");
  menu->OnPopup = TTBPopupEvent(&clicks, &Clicks::Popup);
  target->OnClick = TNotifyEvent(&clicks, &Clicks::Click);
  EXPECT_TRUE(Root.IsShortCut(CtrlKey(VK_F5)));
  EXPECT_EQ(clicks.Log, (std::vector<std::string>{"popup menu", "click"}));

  clicks.Log.clear();
  menu->SetEnabled(false);
  EXPECT_FALSE(Root.IsShortCut(CtrlKey(VK_F5)));
  EXPECT_TRUE(clicks.Log.empty());

  menu->SetEnabled(true);
  target->SetEnabled(false);
  EXPECT_FALSE(Root.IsShortCut(CtrlKey(VK_F5)));
}

TEST_F(ItemTree, LinkSubitemsToItselfIsStoredAsNil)
{
  TTBCustomItem* a = AddChild();
  a->SetLinkSubitems(a);
  EXPECT_EQ(a->LinkSubitems(), nullptr);
}

TEST_F(ItemTree, FreeingALinkTargetClearsTheLink)
{
  TTBCustomItem* a = AddChild();
  auto* target = new TTBItem(nullptr);
  a->SetLinkSubitems(target);
  delete target;
  EXPECT_EQ(a->LinkSubitems(), nullptr);
}

TEST_F(ItemTree, LinkedActionGivesItsPropertiesAndKeepsThemInStep)
{
  TAction action(nullptr);
  action.SetCaption("&Envoyer");
  action.SetChecked(true);
  action.SetHint("Envoie le message");
  action.SetImageIndex(3);
  TTBCustomItem* a = AddChild();
  a->SetCaption("old");
  a->SetAction(&action);
  EXPECT_EQ(a->Caption(), "&Envoyer");
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(a->Hint(), "Envoie le message");
  EXPECT_EQ(a->ImageIndex(), 3);
  action.SetEnabled(false);
  action.SetCaption("&Transmettre");
  EXPECT_FALSE(a->Enabled());
  EXPECT_EQ(a->Caption(), "&Transmettre");
  a->SetAction(nullptr);
}

// Image lists (a relayout only when the image size changes), names, links
// and the order of children reach the callbacks; Clear frees the children
// from the last one.
TEST_F(ItemTree, ImagesNamesLinksAndOrderNotifyTheirChanges)
{
  TTBCustomItem* a = AddChild();
  AddChild();
  TTBCustomItem* c = AddChild();
  Root.RegisterNotification(Rec.Proc());
  TCustomImageList small(nullptr, 16, 16), same(nullptr, 16, 16), large(nullptr, 24, 24);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    std::vector<std::string> Expected;
  } cases[] = {
      {"a first image list", [&] { a->SetImages(&small); }, {"6"}},
      {"one of the same size", [&] { a->SetImages(&same); }, {"5"}},
      {"the list's images grow", [&] { same.SetWidth(20); }, {"6"}},
      {"another change of the list", [&] { same.Change(); }, {"5"}},
      {"submenu images", [&] { Root.SetSubMenuImages(&large); }, {"9"}},
      {"a new name", [&] { a->SetName("envoyer"); }, {"8"}},
      {"the same name", [&] { a->SetName("envoyer"); }, {}},
      {"a link", [&] { Root.SetLinkSubitems(c); }, {"2"}},
      {"the link cleared", [&] { Root.SetLinkSubitems(nullptr); }, {"2"}},
      {"a streamed child order", [&] { Root.SetChildOrder(c, 0); }, {"3", "1:2", "3", "0:0", "4", "4"}},
      {"clear", [&] { Root.Clear(); }, {"1:2", "1:1", "1:0"}},
  };
  for (Case& cs : cases) {
    Rec.Seen.clear();
    cs.Change();
    EXPECT_EQ(Rec.Seen, cs.Expected) << cs.Name;
  }
  Root.SetSubMenuImages(nullptr);
  Root.UnregisterNotification(Rec.Proc());
}

namespace {

// Notes where an insertion notice arrives and from which ancestor.
struct TInsertedNotice {
  TTBCustomItem* Ancestor = nullptr;
  bool Relayed = false;
  int Count = 0;
  void OnChange(TTBCustomItem* A, bool R, TTBItemChangedAction Action, int, TTBCustomItem*)
  {
    if (Action == tbicInserted)
      Ancestor = A, Relayed = R, ++Count;
  }
  TTBItemChangedProc Proc() { return TTBItemChangedProc(this, &TInsertedNotice::OnChange); }
};

}  // namespace

// An inline group that links another item's children relays that item's
// notices to its own parent; nested inline groups relay a notice at most
// eleven levels up, naming the group it started in.
TEST_F(ItemTree, NoticesClimbThroughLinkingGroupsAndAtMostElevenLevels)
{
  auto* group = new TTBGroupItem(nullptr);
  Root.Add(group);
  TTBSubmenuItem target(nullptr);
  group->SetLinkSubitems(&target);
  TInsertedNotice atRoot;
  Root.RegisterNotification(atRoot.Proc());
  target.Add(new TTBItem(nullptr));
  EXPECT_EQ(atRoot.Ancestor, group);
  EXPECT_TRUE(atRoot.Relayed);
  Root.UnregisterNotification(atRoot.Proc());
  group->SetLinkSubitems(nullptr);

  std::vector<TTBCustomItem*> levels;
  TTBCustomItem* parent = group;
  for (int i = 0; i < 14; ++i) {
    levels.push_back(new TTBGroupItem(nullptr));
    parent->Add(levels.back());
    parent = levels.back();
  }
  std::vector<TInsertedNotice> notices(levels.size());
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i]->RegisterNotification(notices[i].Proc());
  levels.back()->Add(new TTBItem(nullptr));
  // The deepest group hears it, and the eleven above it.
  for (size_t i = 0; i < levels.size(); ++i)
    EXPECT_EQ(notices[i].Count, i >= 2 ? 1 : 0) << i;
  EXPECT_EQ(notices[2].Ancestor, levels.back());
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i]->UnregisterNotification(notices[i].Proc());
}

// A click toggles an auto-check item and executes its action, unless the
// item was given a click handler of its own; a popup fires OnPopup, then
// clicks.
TEST_F(ItemTree, AnOwnClickHandlerRunsInsteadOfTheAction)
{
  struct TLog {
    std::vector<std::string> Calls;
    void Execute(TObject*) { Calls.push_back("action"); }
    void Own(TObject*) { Calls.push_back("own"); }
    void Popup(TTBCustomItem*, bool FromLink) { Calls.push_back(FromLink ? "popup from link" : "popup"); }
  } log;
  TAction action(nullptr);
  action.OnExecute = TNotifyEvent(&log, &TLog::Execute);
  TTBCustomItem* a = AddChild();
  a->SetAction(&action);
  a->SetAutoCheck(true);
  a->Click();
  EXPECT_TRUE(a->Checked());
  a->OnClick = TNotifyEvent(&log, &TLog::Own);
  a->Click();
  EXPECT_FALSE(a->Checked());
  a->OnPopup = TTBPopupEvent(&log, &TLog::Popup);
  a->FirePopup(a, true);
  a->SetEnabled(false);
  a->Click();
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"action", "own", "popup from link", "own"}));
  a->SetAction(nullptr);
}

// A popup handler that fails while a shortcut opens the way to its item goes
// to the application's exception handler, and the item is still clicked.
TEST_F(ItemTree, AFailingPopupOnTheWayToAShortcutStillClicksIt)
{
  auto* menu = new TTBSubmenuItem(nullptr);
  Root.Add(menu);
  auto* sub = new TTBSubmenuItem(nullptr);
  menu->Add(sub);
  auto* target = new TTBItem(nullptr);
  sub->Add(target);
  target->SetShortCut(VK_F6);
  TTBCustomItem* container = nullptr;
  EXPECT_EQ(Root.FindShortCutItem(VK_F6, container), target);
  EXPECT_EQ(container, menu);
  struct TLog {
    std::vector<std::string> Calls;
    void Fail(TTBCustomItem*, bool) { throw Exception("raté"); }
    void Click(TObject*) { Calls.push_back("click"); }
    void Report(TObject*, Exception* E) { Calls.push_back("reported " + std::string(E->Message())); }
  } log;
  menu->OnPopup = TTBPopupEvent(&log, &TLog::Fail);
  target->OnClick = TNotifyEvent(&log, &TLog::Click);
  Application()->OnException = TExceptionEvent(&log, &TLog::Report);
  EXPECT_TRUE(Root.IsShortCut(CtrlKey(VK_F6)));
  Application()->OnException = nullptr;
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"reported raté", "click"}));
}

// An action set while it is still being read gives only what the item has
// not been given itself; once linked, a property the item changed is its own
// and the action no longer writes it, while the others follow the action.
TEST_F(ItemTree, AnItemKeepsTheValuesItWasGivenItself)
{
  TAction action(nullptr);
  action.SetCaption("&Action");
  action.SetHint("Aide");
  action.SetImageIndex(3);
  action.SetEnabled(false);
  TTBCustomItem* a = AddChild();
  a->SetCaption("&Mien");
  a->SetImageIndex(7);
  action.Loading();
  a->SetAction(&action);
  action.Loaded();
  EXPECT_EQ(a->Caption(), "&Mien");
  EXPECT_EQ(a->ImageIndex(), 7);
  EXPECT_EQ(a->Hint(), "Aide");
  EXPECT_FALSE(a->Enabled());

  // Reading the item itself ends the same way.
  TTBCustomItem* b = AddChild();
  b->SetAction(&action);
  b->SetHint("La mienne");
  b->Loading();
  b->Loaded();
  EXPECT_EQ(b->Caption(), "&Action");
  EXPECT_EQ(b->Hint(), "La mienne");

  action.SetCaption("&Autre");
  action.SetHint("Autre aide");
  EXPECT_EQ(a->Caption(), "&Mien");
  EXPECT_EQ(a->Hint(), "Autre aide");
  EXPECT_EQ(b->Caption(), "&Autre");
  EXPECT_EQ(b->Hint(), "La mienne");
  a->SetAction(nullptr);
  b->SetAction(nullptr);
}

// An auto-check action checks its items when they are clicked: the item does
// not toggle itself as well.
TEST_F(ItemTree, AnAutoCheckActionChecksItsItemOnce)
{
  TAction action(nullptr);
  action.SetAutoCheck(true);
  TTBCustomItem* a = AddChild();
  a->SetAction(&action);
  ASSERT_TRUE(a->AutoCheck());
  a->Click();
  EXPECT_TRUE(action.Checked());
  EXPECT_TRUE(a->Checked());
  a->SetAction(nullptr);
}

// Separators and control items cannot be selected and pass clicks on; a
// blank separator and a change of Enabled repaint without a new layout.
TEST_F(ItemTree, SeparatorsAndControlItems)
{
  auto* separator = new TTBSeparatorItem(nullptr);
  auto* holder = new TTBControlItem(nullptr);
  Root.Add(separator);
  Root.Add(holder);
  const TTBItemFlags plain = AddChild()->ItemStyle();
  EXPECT_EQ(plain, tbsfCanSelect | tbsfRepaintOnSelect | tbsfRepaintOnHover);
  EXPECT_EQ(separator->ItemStyle(), tbsfIsSeparator | tbsfPassClicks);
  EXPECT_EQ(holder->ItemStyle(), tbsfRepaintOnSelect | tbsfRepaintOnHover | tbsfPassClicks);
  Root.RegisterNotification(Rec.Proc());
  separator->SetBlank(true);
  separator->SetBlank(true);
  Root.GetItem(2)->SetEnabled(false);
  EXPECT_EQ(Rec.Seen, (std::vector<std::string>{"5", "5"}));
  Root.UnregisterNotification(Rec.Proc());
}

// A control item forgets a control freed elsewhere and frees the one it
// still holds, unless the control comes from an ancestor form.
TEST_F(ItemTree, AControlItemFreesItsControlUnlessInherited)
{
  struct TWatched : TControl {
    bool* Freed;
    explicit TWatched(bool* F) : TControl(nullptr), Freed(F) {}
    ~TWatched() override { *Freed = true; }
  };
  bool freed = false, inheritedFreed = false, otherFreed = false;
  auto* control = new TWatched(&freed);
  auto* item = new TTBControlItem(nullptr, control);
  EXPECT_EQ(item->Control(), control);
  delete item;
  EXPECT_TRUE(freed);

  auto* inheritedControl = new TWatched(&inheritedFreed);
  inheritedControl->SetAncestor(true);
  delete new TTBControlItem(nullptr, inheritedControl);
  EXPECT_FALSE(inheritedFreed);
  delete inheritedControl;

  auto* other = new TWatched(&otherFreed);
  auto* keeper = new TTBControlItem(nullptr, other);
  delete other;
  EXPECT_EQ(keeper->Control(), nullptr);
  delete keeper;
}

// Bad moves and deletions raise the index error and change nothing (the
// texts are the resource ones); an item freed with children tells the
// callbacks on it of each child leaving, last first, before its parent hears
// that it goes.
TEST_F(ItemTree, BadMovesAndTheNoticesOfAFreedSubtree)
{
  TTBCustomItem* a = AddChild();
  TTBCustomItem* b = AddChild();
  EXPECT_THROW(Root.Move(0, 2), ETBItemError);
  EXPECT_THROW(Root.Move(1, -1), ETBItemError);
  EXPECT_THROW(Root.Delete(2), ETBItemError);
  auto messageOf = [](const std::function<void()>& Use) {
    try {
      Use();
    } catch (const ETBItemError& e) {
      return std::string(e.Message());
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf([&] { Root.Move(0, 5); }), "Toolbar item index out of range");
  EXPECT_EQ(messageOf([&] { Root.Insert(0, b); }), "Toolbar item already inserted");
  EXPECT_EQ(Root.GetItem(0), a);
  EXPECT_EQ(Root.GetItem(1), b);

  a->Add(new TTBItem(nullptr));
  a->Add(new TTBItem(nullptr));
  Recorder onA;
  a->RegisterNotification(onA.Proc());
  Root.RegisterNotification(Rec.Proc());
  delete a;
  EXPECT_EQ(onA.Seen, (std::vector<std::string>{"1:1", "1:0"}));
  EXPECT_EQ(Rec.Seen, std::vector<std::string>{"1:0"});
  Root.UnregisterNotification(Rec.Proc());
}

// An action or image list freed while items use it leaves them without it;
// an item's parent component is its parent unless the root names one.
TEST_F(ItemTree, FreedActionsAndListsAreLetGoAndTheParentComponent)
{
  TTBCustomItem* a = AddChild();
  auto* action = new TAction(nullptr);
  auto* images = new TCustomImageList(nullptr, 16, 16);
  a->SetAction(action);
  a->SetImages(images);
  Root.SetSubMenuImages(images);
  delete action;
  delete images;
  EXPECT_EQ(a->Action(), nullptr);
  EXPECT_EQ(a->Images(), nullptr);
  EXPECT_EQ(Root.SubMenuImages(), nullptr);
  a->Click();  // no action to execute any more

  auto* sub = new TTBItem(nullptr);
  a->Add(sub);
  EXPECT_TRUE(sub->HasParent());
  EXPECT_EQ(sub->GetParentComponent(), a);
}

// A popup handler on the way to a shortcut that moves its item elsewhere
// makes the search start again from the top, and the item is still clicked.
TEST_F(ItemTree, AShortcutMovedByAPopupHandlerIsFoundAgain)
{
  auto* menu = new TTBSubmenuItem(nullptr);
  Root.Add(menu);
  auto* target = new TTBItem(nullptr);
  menu->Add(target);
  target->SetShortCut(VK_F7);
  struct TMover {
    TTBRootItem* Root;
    TTBCustomItem* Target;
    int Clicks = 0;
    void Popup(TTBCustomItem* Sender, bool)
    {
      if (Target->Parent() == Sender) {
        Sender->Remove(Target);
        Root->Add(Target);
      }
    }
    void Click(TObject*) { ++Clicks; }
  } mover{&Root, target};
  menu->OnPopup = TTBPopupEvent(&mover, &TMover::Popup);
  target->OnClick = TNotifyEvent(&mover, &TMover::Click);
  EXPECT_TRUE(Root.IsShortCut(CtrlKey(VK_F7)));
  EXPECT_EQ(mover.Clicks, 1);
  EXPECT_EQ(target->Parent(), &Root);
}
