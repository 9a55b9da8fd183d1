// Window-procedure hooks (order, handled, changes during a dispatch,
// deferred release) and form placement: the values written, version checks,
// tracking sizes, malformed or off-screen values, and a form saved to the
// file store by one process and restored by the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "StreamedState.h"

#include "controls/utility/UtUtilityWindow.h"
#include "controls/utility/placement/UtFormPlacement.h"
#include "controls/utility/placement/UtPlacementValues.h"
#include "controls/utility/placement/UtWndProcHook.h"
#include "controls/utility/storage/UtFileAppStorage.h"
#include "controls/utility/storage/UtMemoryAppStorage.h"
#include "platform/base/Format.h"
#include "platform/classes/classes.h"
#include "platform/classes/stdctrls/Edit.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

constexpr UINT Probe = WM_USER + 77;

class TProbe : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::vector<std::string>* Log = nullptr;
  void Dispatch(TMessage& Message) override
  {
    if (Message.Msg == Probe) {
      Log->push_back("control");
      return;
    }
    TWinControl::Dispatch(Message);
  }
};

class UtPlacementTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
  }
  void Pump() { Application()->ProcessMessages(); }
};

struct THooks {
  std::vector<std::string>* Log;
  TControl* Control = nullptr;
  bool StopBefore = false;
  bool A(TMessage& m) { return m.Msg == Probe && (Log->push_back("a"), StopBefore); }
  bool B(TMessage& m)
  {
    if (m.Msg == Probe) {
      Log->push_back("b");
      // Taking itself out and adding an after hook while dispatching.
      UnRegisterWndProcHook(Control, TUtHookProc(this, &THooks::B), hoBeforeMsg);
      RegisterWndProcHook(Control, TUtHookProc(this, &THooks::Late), hoAfterMsg);
    }
    return false;
  }
  bool C(TMessage& m) { return m.Msg == Probe && (Log->push_back("c"), false); }
  bool Late(TMessage& m) { return m.Msg == Probe && (Log->push_back("late"), false); }
};

TEST_F(UtPlacementTest, HooksRunBeforeAndAfterAndSurviveChangesDuringDispatch)
{
  std::vector<std::string> log;
  TProbe probe(nullptr);
  probe.Log = &log;
  THooks hooks{&log, &probe};
  ASSERT_TRUE(RegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::A), hoBeforeMsg));
  ASSERT_TRUE(RegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::B), hoBeforeMsg));
  ASSERT_TRUE(RegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::C), hoBeforeMsg));
  EXPECT_FALSE(RegisterWndProcHook(nullptr, TUtHookProc(&hooks, &THooks::A), hoBeforeMsg));
  EXPECT_FALSE(RegisterWndProcHook(&probe, TUtHookProc(), hoBeforeMsg));
  probe.Perform(Probe, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "control", "late"}));

  log.clear();
  hooks.StopBefore = true;
  probe.Perform(Probe, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a"})) << "a handled message goes no further";

  // Once every hook is gone the control has its own procedure back.
  UnRegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::A), hoBeforeMsg);
  UnRegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::C), hoBeforeMsg);
  UnRegisterWndProcHook(&probe, TUtHookProc(&hooks, &THooks::Late), hoAfterMsg);
  EXPECT_TRUE(probe.WindowProc() == TWndMethod(&probe, &TControl::WndProc));
}

TEST_F(UtPlacementTest, ADestroyedControlsRecordIsFreedFromTheQueue)
{
  // Records released by earlier tests wait for a pump; free them first so
  // the count below is this control's alone.
  Pump();
  ASSERT_EQ(TUtWndProcHook::PendingReleases(), 0);
  std::vector<std::string> log;
  auto* probe = new TProbe(nullptr);
  probe->Log = &log;
  THooks hooks{&log, probe};
  RegisterWndProcHook(probe, TUtHookProc(&hooks, &THooks::C), hoAfterMsg);
  delete probe;
  EXPECT_EQ(TUtWndProcHook::PendingReleases(), 1);
  Pump();
  EXPECT_EQ(TUtWndProcHook::PendingReleases(), 0);
}

// A hook handed a control that is being destroyed takes no control and stays
// switched off: a control given to it later is not hooked behind its back.
TEST_F(UtPlacementTest, AHookGivenADyingControlStaysOff)
{
  std::vector<std::string> log;
  struct THandler {
    std::vector<std::string>* Log;
    void After(TObject*, TMessage& m, bool&)
    {
      if (m.Msg == Probe)
        Log->push_back("hook");
    }
  } handler{&log};
  TUtWindowHook hook(nullptr);
  hook.SetAfterMessage(TUtHookMessageEvent(&handler, &THandler::After));
  ASSERT_TRUE(hook.Active());
  auto* dying = new TProbe(nullptr);
  dying->Log = &log;
  dying->Destroying();
  hook.SetControl(dying);
  EXPECT_EQ(hook.Control(), nullptr);
  EXPECT_FALSE(hook.Active());
  delete dying;

  TProbe next(nullptr);
  next.Log = &log;
  hook.SetControl(&next);
  EXPECT_EQ(hook.Control(), &next);
  next.Perform(Probe, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"control"}));
  hook.SetControl(nullptr);
}

// A hook on its own form is streamed as "IsForm" and comes back on the
// form that owns the reading hook.
TEST_F(UtPlacementTest, AHookOnItsOwnFormSurvivesStreaming)
{
  auto* form = TCustomForm::Create<TForm>(nullptr);
  auto* hook = new TUtWindowHook(form);
  hook->SetControl(form);
  std::string bytes = WrittenState(hook);
  EXPECT_NE(bytes.find("IsForm"), std::string::npos);

  auto* other = TCustomForm::Create<TForm>(nullptr);
  auto* copy = new TUtWindowHook(other);
  ReadState(copy, bytes);
  EXPECT_EQ(copy->Control(), other);

  EXPECT_EQ(WrittenState(hook, copy).find("IsForm"), std::string::npos) << "same as the ancestor";
  auto* probe = new TProbe(form);
  hook->SetControl(probe);
  EXPECT_EQ(WrittenState(hook).find("IsForm"), std::string::npos) << "another control";
  EXPECT_NE(WrittenState(hook, copy).find("IsForm"), std::string::npos) << "differs from the ancestor";
  other->Free();
  form->Free();
}

TEST_F(UtPlacementTest, PlacementNumbersRefuseWhatIsNoNumber)
{
  int n[4];
  EXPECT_TRUE(ParsePlacementNumbers("10,20,300,400", n));
  EXPECT_EQ(n[3], 400);
  EXPECT_TRUE(ParsePlacementNumbers("-1,-1", n));
  EXPECT_EQ(n[2], 0);
  EXPECT_FALSE(ParsePlacementNumbers("10,abc,300,400", n));
  EXPECT_FALSE(ParsePlacementNumbers("10,20x,300,400", n));
}

// Only a form of the program's own form class saves its state and position
// unless told to; any other owner, other kinds of form included, saves nothing.
TEST_F(UtPlacementTest, TheDefaultOptionsBelongToAFormOfTheFormClass)
{
  auto* form = TCustomForm::Create<TForm>(nullptr);
  auto* bareForm = TCustomForm::Create<TCustomForm>(nullptr);
  TComponent component(nullptr);
  struct Case {
    TComponent* Owner;
    TPlacementOptions Options;
  } cases[] = {
      {form, {fpState, fpPosition}},
      {bareForm, {}},
      {&component, {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    auto* placement = new TUtFormPlacement(c.Owner);
    EXPECT_TRUE(placement->Options() == c.Options) << (c.Owner ? c.Owner->ClassName() : "no owner");
    delete placement;
  }
  bareForm->Free();
  form->Free();
}

// A sizeable form at (40, 50), 320 x 200, with a placement over a memory store.
struct TPlacedForm {
  TCustomForm* Form = TCustomForm::Create<TForm>(nullptr);
  TUtMemoryAppStorage* Store = new TUtMemoryAppStorage(Form);
  TUtFormPlacement* Placement = new TUtFormPlacement(Form);
  TPlacedForm()
  {
    Form->SetBorderStyle(bsSizeable);
    Form->SetBounds(40, 50, 320, 200);
    Placement->SetAppStorage(Store);
  }
};

TEST_F(UtPlacementTest, FormValuesVersionsAndTrackingSizes)
{
  TPlacedForm placed;
  TCustomForm* form = placed.Form;
  TUtMemoryAppStorage* store = placed.Store;
  TUtFormPlacement* placement = placed.Placement;
  placement->SetAppStoragePath("Fenetres\\Principale");
  EXPECT_EQ(placement->AppStoragePath(), "Fenetres\\Principale\\");
  placement->Loaded();
  form->Show();
  Pump();
  placement->StoreAll();
  std::string p = "Fenetres\\Principale\\";
  EXPECT_EQ(store->ReadString(p + "NormPos", ""), "40,50,360,250");
  EXPECT_EQ(store->ReadString(p + "NormPos" + ScreenSuffix(), ""), "40,50,360,250");
  EXPECT_EQ(store->ReadInteger(p + "ShowCmd", -1), SW_SHOWNORMAL);
  EXPECT_EQ(placement->ReadInteger("ShowCmd", -1), SW_SHOWNORMAL) << "keys carry the path";
  placement->WriteInteger("Compteur", 4);
  EXPECT_EQ(store->ReadInteger(p + "Compteur", 0), 4);

  // A placement newer than the stored one is not restored.
  store->WriteString(p + "NormPos" + ScreenSuffix(), "60,70,400,300");
  placement->SetVersion(2);
  placement->LoadAll();
  EXPECT_EQ(form->Left(), 40);
  placement->SetVersion(0);
  placement->LoadAll();
  EXPECT_EQ(form->Left(), 60);
  EXPECT_EQ(form->Width(), 340);

  // Malformed or off-screen values leave the form where it is.
  for (const char* bad : {"60,x,400,300", "5000,5000,5300,5200", "-900,-900,-600,-700"}) {
    store->WriteString(p + "NormPos" + ScreenSuffix(), bad);
    placement->LoadAll();
    EXPECT_EQ(form->Left(), 60) << bad;
  }

  // Tracking sizes: only the given member changes.
  placement->MinMaxInfo()->SetMinTrackWidth(300);
  MINMAXINFO info{};
  info.ptMinTrackSize = TPoint(1, 2);
  info.ptMaxTrackSize = TPoint(3000, 3000);
  SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize, TPoint(300, 2));
  EXPECT_EQ(info.ptMaxTrackSize, TPoint(3000, 3000));
  placement->MinMaxInfo()->SetMinTrackWidth(0);
  placement->SetPreventResize(true);
  SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize, TPoint(form->Width(), form->Height()));
  EXPECT_EQ(info.ptMaxTrackSize, info.ptMinTrackSize);
  EXPECT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(form->Left() + 1, form->Top() + 100)),
            HTNOWHERE) << "no sizing border";
  form->Free();

  // Without a store reads give their default and writes go nowhere.
  TUtFormPlacement alone(nullptr);
  alone.WriteInteger("Compteur", 4);
  EXPECT_EQ(alone.ReadInteger("Compteur", 7), 7);
}

// The form's own handlers, which the placement runs around its saving and
// restoring, note what they hear; so do the placement's events, a save with
// the "Visible" it wrote.
struct TFormEvents {
  TUtMemoryAppStorage* Store = nullptr;
  std::vector<std::string> Log;
  bool AllowClose = true;
  void Show(TObject*) { Log.push_back("show"); }
  void CloseQuery(TObject*, bool& CanClose)
  {
    Log.push_back("closequery");
    CanClose = AllowClose;
  }
  void Destroy(TObject*) { Log.push_back("destroy"); }
  void Saved(TObject*) { Log.push_back("saved visible=" + std::to_string(Store->ReadInteger("Visible", -1))); }
  void Restored(TObject*) { Log.push_back("restored"); }
};

// Showing restores before the form's own OnShow; closing saves after the
// form's own OnCloseQuery allowed it; destruction saves only when nothing
// was saved since the restore, and says so in "Visible".
TEST_F(UtPlacementTest, TheFormsEventsRestoreOnceAndSaveOnce)
{
  for (bool closeFirst : {true, false}) {
    TPlacedForm placed;
    TFormEvents events;
    events.Store = placed.Store;
    TCustomForm* form = placed.Form;
    form->OnShow = TNotifyEvent(&events, &TFormEvents::Show);
    form->OnCloseQuery = TCloseQueryEvent(&events, &TFormEvents::CloseQuery);
    form->OnDestroy = TNotifyEvent(&events, &TFormEvents::Destroy);
    placed.Placement->OnSavePlacement = TNotifyEvent(&events, &TFormEvents::Saved);
    placed.Placement->OnRestorePlacement = TNotifyEvent(&events, &TFormEvents::Restored);
    placed.Placement->Loaded();
    form->Show();
    Pump();
    if (closeFirst) {
      events.AllowClose = false;
      form->Close();
      events.AllowClose = true;
      form->Close();
      Pump();
    }
    form->Free();
    if (closeFirst)
      EXPECT_EQ(events.Log, (std::vector<std::string>{"restored", "show", "closequery", "closequery",
                                                      "saved visible=0", "destroy"}));
    else
      EXPECT_EQ(events.Log, (std::vector<std::string>{"restored", "show", "saved visible=1", "destroy"}));
  }
}

// The maximised position goes through the store: read back into the window's
// placement, and after a restore written as the one the correction gives.
TEST_F(UtPlacementTest, TheMaximisedPositionIsKeptAndStored)
{
  TPlacedForm placed;
  TCustomForm* form = placed.Form;
  TUtMemoryAppStorage* store = placed.Store;
  form->Show();
  Pump();
  store->WriteInteger("PixelsPerInch", Screen()->PixelsPerInch());
  store->WriteString("NormPos", "40,50,360,250");
  store->WriteString("MinMaxPos", "-1,-1,7,9");
  ReadFormPlacement(form, store, "", false, true);
  WINDOWPLACEMENT read;
  GetWindowPlacement(form->Handle(), &read);
  EXPECT_EQ(read.ptMaxPosition, TPoint(7, 9));

  placed.Placement->LoadAll();  // restores, then corrects
  placed.Placement->StoreAll();
  EXPECT_EQ(store->ReadString("MinMaxPos", ""),
            Format("-1,-1,%d,%d", -GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)));
  form->Free();
}

// Where a stored position puts the form: the values for this screen size
// when there are some, else the plain ones; nothing at another resolution of
// text; a form that is not sizeable keeps its size; a centred form stops
// centring itself.
TEST_F(UtPlacementTest, TheStoredPositionForThisScreenTheResolutionAndTheBorder)
{
  struct Case {
    const char* Name;
    const char* Plain;
    const char* ForThisScreen;
    int PixelsPerInchOffset;
    TFormBorderStyle Border;
    TPosition Position;
    TRect Expected;
    TPosition ExpectedPosition;
  };
  const Case cases[] = {
      {"plain keys", "60,70,400,300", nullptr, 0, bsSizeable, poDesigned, TRect(60, 70, 400, 300), poDesigned},
      {"this screen's keys first", "60,70,400,300", "80,90,380,290", 0, bsSizeable, poDesigned,
       TRect(80, 90, 380, 290), poDesigned},
      {"other resolution", "60,70,400,300", nullptr, 24, bsSizeable, poDesigned, TRect(40, 50, 360, 250),
       poDesigned},
      {"fixed border", "60,70,400,300", nullptr, 0, bsSingle, poDesigned, TRect(60, 70, 380, 270), poDesigned},
      {"centred", "60,70,400,300", nullptr, 0, bsSizeable, poScreenCenter, TRect(60, 70, 400, 300), poDesigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlacedForm placed;
    TCustomForm* form = placed.Form;
    TUtMemoryAppStorage* store = placed.Store;
    form->SetBorderStyle(c.Border);
    form->SetBounds(40, 50, 320, 200);
    form->Show();
    Pump();
    form->SetPosition(c.Position);
    store->WriteInteger("Fenetre\\PixelsPerInch", Screen()->PixelsPerInch() + c.PixelsPerInchOffset);
    store->WriteString("Fenetre\\NormPos", c.Plain);
    if (c.ForThisScreen)
      store->WriteString("Fenetre\\NormPos" + ScreenSuffix(), c.ForThisScreen);
    ReadFormPlacement(form, store, "Fenetre", false, true);
    EXPECT_EQ(form->BoundsRect(), c.Expected);
    EXPECT_EQ(form->Position(), c.ExpectedPosition);
    form->Free();
  }
}

// The state a stored "ShowCmd" gives the main form, and the default state
// that 0 keeps: maximised for an MDI frame or a normal form placed by
// default. An MDI frame only records its state until it is shown again.
TEST_F(UtPlacementTest, TheStoredStateAndTheDefaultStateOfTheMainForm)
{
  TCustomForm* main = Application()->MainForm();
  TForm* own = nullptr;
  if (!main)
    Application()->CreateForm(own), main = own;
  const TFormStyle style = main->FormStyle();
  const TPosition position = main->Position();
  main->Show();
  Pump();
  TUtMemoryAppStorage store(nullptr);
  struct Case {
    TFormStyle Style;
    TPosition Position;
    int ShowCmd;
    TWindowState Expected;
  };
  const Case cases[] = {
      {fsNormal, poDefault, 0, wsMaximized},   {fsStayOnTop, poDefault, 0, wsNormal},
      {fsNormal, poDesigned, 0, wsNormal},     {fsNormal, poDefault, 1, wsNormal},
      {fsStayOnTop, poDesigned, 3, wsMaximized},
  };
  for (const Case& c : cases) {
    main->SetFormStyle(c.Style);
    main->SetPosition(c.Position);
    main->SetWindowState(wsNormal);
    store.WriteInteger("ShowCmd", c.ShowCmd);
    ReadFormPlacement(main, &store, "", true, false);
    EXPECT_EQ(main->WindowState(), c.Expected) << int(c.Style) << " " << int(c.Position) << " " << c.ShowCmd;
  }

  // A stored minimised main form is not minimised itself: the application
  // is, once the message loop runs, and the next save says minimised again.
  main->SetFormStyle(fsNormal);
  main->SetPosition(poDesigned);
  store.WriteInteger("ShowCmd", 2);
  ReadFormPlacement(main, &store, "", true, false);
  EXPECT_FALSE(IsIconic(main->Handle()));
  Pump();
  EXPECT_TRUE(IsIconic(main->Handle()));
  store.WriteInteger("ShowCmd", 0);
  WriteFormPlacement(main, &store, "", true, false);
  EXPECT_EQ(store.ReadInteger("ShowCmd", 0), SW_SHOWMINIMIZED);
  Application()->Restore();
  Pump();
  EXPECT_FALSE(IsIconic(main->Handle()));

  main->SetFormStyle(fsMDIForm);
  main->SetWindowState(wsNormal);
  store.WriteInteger("ShowCmd", 0);
  ReadFormPlacement(main, &store, "", true, false);
  EXPECT_EQ(main->WindowState(), wsNormal);
  main->Hide();
  main->Show();
  Pump();
  EXPECT_EQ(main->WindowState(), wsMaximized);

  main->SetFormStyle(style);
  main->SetPosition(position);
  main->SetWindowState(wsNormal);
  if (own)
    own->Free();
}

struct TLinkLog {
  std::vector<std::string> Events;
  TUtIniLink* Link = nullptr;
  void Save(TObject* Sender) { Events.push_back(Sender == Link ? "save:link" : "save:other"); }
  void Load(TObject* Sender) { Events.push_back(Sender == Link ? "load:link" : "load:other"); }
};

// A stored placement older than Version is not read, yet the form counts as
// restored (and its placement is corrected); links hear saving and loading
// with themselves as Sender.
TEST_F(UtPlacementTest, AnOlderPlacementIsSkippedButTheFormIsRestoredAndLinksAreTheirOwnSender)
{
  TPlacedForm placed;
  TUtFormPlacement* placement = placed.Placement;
  TUtIniLink link;
  TLinkLog log;
  log.Link = &link;
  link.OnSave = TNotifyEvent(&log, &TLinkLog::Save);
  link.OnLoad = TNotifyEvent(&log, &TLinkLog::Load);
  link.SetStorage(placement);
  placed.Store->WriteInteger("FormVersion", 1);
  placement->SetVersion(2);
  placement->Loaded();
  placed.Form->Show();  // restores
  Pump();
  EXPECT_TRUE(placement->Restored());
  EXPECT_TRUE(log.Events.empty()) << "nothing read from an older placement";

  placement->StoreAll();
  placement->SetVersion(0);
  placement->LoadAll();
  EXPECT_EQ(log.Events, (std::vector<std::string>{"save:link", "load:link"}));
  link.SetStorage(nullptr);
  placed.Form->Free();
}

// With PreventResize the system menu's Size and Maximize are grayed, also
// when the form has a main menu (which sees the popup first).
TEST_F(UtPlacementTest, TheSystemMenuOfAFormThatMayNotBeResizedGraysSizeAndMaximize)
{
  auto* form = TCustomForm::Create<TForm>(nullptr);
  form->SetBorderStyle(bsSizeable);
  auto* menu = new TMainMenu(form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("&Fichier");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  auto* placement = new TUtFormPlacement(form);
  placement->Loaded();
  placement->SetPreventResize(true);
  form->Show();
  Pump();
  HMENU system = CreatePopupMenu();
  AppendMenu(system, MF_STRING, SC_SIZE, "Taille");
  AppendMenu(system, MF_STRING, SC_MAXIMIZE, "Agrandir");
  AppendMenu(system, MF_STRING, SC_CLOSE, "Fermer");
  EXPECT_EQ(SendMessage(form->Handle(), WM_INITMENUPOPUP, WPARAM(system), MAKELPARAM(0, 1)), 1);
  EXPECT_TRUE(GetMenuState(system, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(system);
  form->Free();
}

// PreventResize takes the maximise icon; it comes back only on a form that
// had it and is no dialog.
TEST_F(UtPlacementTest, PreventResizeTakesTheMaximiseIconAndGivesItBack)
{
  struct TCase {
    TFormBorderStyle Style;
    bool HadMax;
    bool MaxAfter;
  } cases[] = {{bsSizeable, true, true}, {bsSizeable, false, false}, {bsDialog, true, false}};
  for (const TCase& c : cases) {
    auto* form = TCustomForm::Create<TForm>(nullptr);
    form->SetBorderStyle(c.Style);
    TBorderIcons icons = form->BorderIcons();
    c.HadMax ? icons.Include(biMaximize) : icons.Exclude(biMaximize);
    form->SetBorderIcons(icons);
    auto* placement = new TUtFormPlacement(form);
    placement->Loaded();
    placement->SetPreventResize(true);
    EXPECT_FALSE(form->BorderIcons().Contains(biMaximize)) << int(c.Style) << c.HadMax;
    placement->SetPreventResize(false);
    EXPECT_EQ(form->BorderIcons().Contains(biMaximize), c.MaxAfter) << int(c.Style) << c.HadMax;
    form->Free();
  }
}

// With fpActiveControl the focused control's name is saved and the control
// takes the focus again when the form is restored.
TEST_F(UtPlacementTest, TheFocusedControlComesBackWithThePlacement)
{
  TPlacedForm placed;
  TCustomForm* form = placed.Form;
  placed.Placement->SetOptions({fpState, fpPosition, fpActiveControl});
  TEdit* edits[2];
  for (int i = 0; i < 2; ++i) {
    edits[i] = new TEdit(form);
    edits[i]->SetName(i ? "Message" : "Pseudo");
    edits[i]->SetParent(form);
    edits[i]->SetTop(10 + 40 * i);
  }
  placed.Placement->Loaded();
  form->Show();
  Pump();
  form->SetActiveControl(edits[1]);
  placed.Placement->StoreAll();
  EXPECT_EQ(placed.Store->ReadString("ActiveControl", ""), "Message");
  form->SetActiveControl(edits[0]);
  placed.Placement->LoadAll();
  EXPECT_EQ(form->ActiveControl(), edits[1]);
  form->Free();
}

struct TFailingPlacement {
  int Reported = 0;
  std::vector<std::string> Log;
  void Report(TObject*, Exception*) { ++Reported; }
  void Fail(TObject*) { throw Exception("échec"); }
  void Show(TObject*) { Log.push_back("show"); }
  void CloseQuery(TObject*, bool&) { Log.push_back("closequery"); }
  void Destroy(TObject*) { Log.push_back("destroy"); }
};

// A save or restore that fails in the form's events reaches the
// application's exception handler; the form's own handlers still run.
TEST_F(UtPlacementTest, AFailingSaveOrRestoreLeavesTheFormsOwnHandlersRunning)
{
  TPlacedForm placed;
  TCustomForm* form = placed.Form;
  TFailingPlacement f;
  TExceptionEvent saved = Application()->OnException;
  Application()->OnException = TExceptionEvent(&f, &TFailingPlacement::Report);
  form->OnShow = TNotifyEvent(&f, &TFailingPlacement::Show);
  form->OnCloseQuery = TCloseQueryEvent(&f, &TFailingPlacement::CloseQuery);
  form->OnDestroy = TNotifyEvent(&f, &TFailingPlacement::Destroy);
  placed.Placement->OnRestorePlacement = TNotifyEvent(&f, &TFailingPlacement::Fail);
  placed.Placement->OnSavePlacement = TNotifyEvent(&f, &TFailingPlacement::Fail);
  placed.Placement->Loaded();
  form->Show();
  Pump();
  form->Close();
  Pump();
  EXPECT_EQ(f.Reported, 2);
  form->Free();  // nothing was saved: destruction tries again
  EXPECT_EQ(f.Reported, 3);
  EXPECT_EQ(f.Log, (std::vector<std::string>{"show", "closequery", "destroy"}));
  Application()->OnException = saved;
}

// Drags the right border of a form by dx with the pointer; the moves and the
// release are scripted so that the sizing loop hears them.
int WidthAfterDraggingTheRightBorder(TCustomForm* Form, int dx)
{
  THeadlessDisplay* display = THeadlessDisplay::Current();
  TRect r;
  GetWindowRect(Form->Handle(), &r);
  const int x = r.Right - 2, y = (r.Top + r.Bottom) / 2;
  int step = 0;
  display->SetIdleScript([&] {
    switch (step++) {
    case 0: display->MoveMouse(x + dx / 2, y); return true;
    case 1: display->MoveMouse(x + dx, y); return true;
    case 2: display->Release(); return true;
    default: return false;
    }
  });
  display->MoveMouse(x, y);
  Application()->ProcessMessages();
  display->Press();
  for (int i = 0; i < 5; ++i)
    Application()->ProcessMessages();
  display->SetIdleScript(nullptr);
  return Form->Width();
}

// Dragging a border: a form that may not be resized keeps its size; a
// minimum tracking width stops the drag there.
TEST_F(UtPlacementTest, DraggingABorderHonoursPreventResizeAndTheTrackingSizes)
{
  struct TCase {
    bool Prevent;
    int MinTrackWidth;
    int Dx;
    int Expected;
  } cases[] = {{false, 0, 60, 360}, {true, 0, 60, 300}, {false, 250, -150, 250}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dx);
    auto* form = TCustomForm::Create<TForm>(nullptr);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(100, 100, 300, 200);
    auto* placement = new TUtFormPlacement(form);
    placement->Loaded();
    placement->SetPreventResize(c.Prevent);
    placement->MinMaxInfo()->SetMinTrackWidth(c.MinTrackWidth);
    form->Show();
    Pump();
    EXPECT_EQ(WidthAfterDraggingTheRightBorder(form, c.Dx), c.Expected);
    form->Free();
  }
}

std::string StoreFile()
{
  return (std::filesystem::temp_directory_path() / ("corvane-placement-" + std::to_string(getpid()) + ".ini"))
      .string();
}

// One run of the "program": shows the form, moves it the first time, and
// closes it (saving); answers the form's place and state as an exit code
// check in the second run.
int RunProgram(const std::string& file, bool first)
{
  THeadlessDisplay::Use();
  THeadlessDisplay::UseVirtualClock();
  Application()->Initialize();
  auto* form = TCustomForm::Create<TForm>(nullptr);
  form->SetName("Principale");
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(10, 10, 200, 150);
  auto* store = new TUtFileAppStorage(file, form);
  auto* placement = new TUtFormPlacement(form);
  placement->SetAppStorage(store);
  placement->Loaded();
  form->Show();
  Application()->ProcessMessages();
  if (first) {
    form->SetBounds(123, 87, 345, 210);
    ShowWindow(form->Handle(), SW_MAXIMIZE);
    Application()->ProcessMessages();
    form->Close();
    Application()->ProcessMessages();
    return 0;
  }
  WINDOWPLACEMENT wp;
  GetWindowPlacement(form->Handle(), &wp);
  bool same = wp.rcNormalPosition == TRect(123, 87, 468, 297) && form->WindowState() == wsMaximized;
  return same ? 5 : 1;
}

// Runs one "program" in a child process of its own and answers its exit
// code. A forked child starts from this process's state before the run, so
// the second run knows nothing of the first but what the file holds.
int RunInChildProcess(const std::string& file, bool first)
{
  pid_t child = fork();
  if (child == 0) {
    int code = 1;
    try {
      code = RunProgram(file, first);
    } catch (...) {
      code = 2;
    }
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

TEST(UtPlacementRestart, AFormComesBackWhereTheLastRunLeftIt)
{
  std::string file = StoreFile();
  std::filesystem::remove(file);
  EXPECT_EQ(RunInChildProcess(file, true), 0);
  ASSERT_TRUE(std::filesystem::exists(file)) << "closing the form saves its placement";
  EXPECT_EQ(RunInChildProcess(file, false), 5) << "the form is back at the same place and state";
  std::filesystem::remove(file);
}

}  // namespace
