/*
 * Checks the theme registry and what hangs on it: registration rules and their error texts, names
 * cut at 255 characters, shared acquire and release, the TBWM_THEMECHANGE broadcast to clients on
 * a switch or a system message, the visual-style option and library binding, the switcher
 * component and the derived system state. TRecordingTheme and TListener write into the shared
 * Journal, which the fixture points at its own vector in SetUp and nulls in TearDown, so the tests
 * compare the exact order of frees and messages. Registering both names to the recording class
 * makes every theme free visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/themes/TBWColorNames.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/TBWVisualStyles.h"
#include "platform/base/Exception.h"
#include "platform/display/headless/HeadlessDisplay.h"

namespace {

// Null outside a ThemeRegistry test, so recording themes and listeners then write nothing.
std::vector<std::string>* Journal = nullptr;

// Logs "freed <name>" when destroyed and counts colour recomputations, so tests see when a theme
// instance goes and how often system changes reach it.
class TRecordingTheme : public TTBWTheme {
public:
  using TTBWTheme::TTBWTheme;
  ~TRecordingTheme() override
  {
    if (Journal)
      Journal->push_back("freed " + Name());
  }
  int Recomputed = 0;

protected:
  void RecomputeColors() override { ++Recomputed; }
};

// A themed control stand-in: records what it hears.
class TListener : public TObject, public TMessageDispatcher {
public:
  explicit TListener(std::string Name) : FName(std::move(Name)) {}
  // Each message is logged as "<name> <Msg>:<WParam>,<LParam>" before OnHear runs, so a client
  // that removes another during a broadcast still has its own line.
  void Dispatch(TMessage& Message) override
  {
    if (Journal)
      Journal->push_back(FName + " " + std::to_string(Message.Msg) + ":" + std::to_string(Message.WParam) + "," +
                         std::to_string(Message.LParam));
    if (OnHear)
      OnHear();
  }
  std::function<void()> OnHear;

private:
  std::string FName;
};

// Gives the message number as decimal text, the same form Dispatch writes.
std::string Hex(UINT msg) { return std::to_string(msg); }

class ThemeRegistry : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    Journal = &FJournal;
    RegisterTheme("Default", ThemeClassOf<TRecordingTheme>);
    RegisterTheme("OfficeXP", ThemeClassOf<TRecordingTheme>);
    CreateThemeNexus("Default");
  }
  void TearDown() override
  {
    FreeThemeNexus();
    ClearThemeRegistry();
    FreeThemeManager();
    Journal = nullptr;
  }
  std::vector<std::string> FJournal;
};

// Runs the call and returns the text of the Exception it throws, or "(none)" when nothing is
// thrown.
std::string MessageText(std::function<void()> call)
{
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(none)";
}

TEST_F(ThemeRegistry, ErrorTexts)
{
  // Names compare without case, so "default" clashes with the registered "Default".
  EXPECT_EQ(MessageText([] { RegisterTheme("default", ThemeClassOf<TRecordingTheme>); }),
            "Theme default is already registered");
  // An empty name and a null class both give the same plain text.
  EXPECT_EQ(MessageText([] { RegisterTheme("", ThemeClassOf<TRecordingTheme>); }), "Cannot register theme");
  EXPECT_EQ(MessageText([] { RegisterTheme("X", nullptr); }), "Cannot register theme");
  EXPECT_EQ(MessageText([] { AcquireTheme("Nope"); }), "Unknown theme Nope");
  // A theme built directly, never acquired: releasing it is refused. Its destructor still logs
  // "freed Stranger" when the test ends.
  TRecordingTheme stranger("Stranger");
  TTBWTheme* p = &stranger;
  EXPECT_EQ(MessageText([&] { ReleaseTheme(p); }), "Cannot release theme");
  // Failed registrations add nothing; names come back in registration order.
  EXPECT_EQ(ThemeNames(), (std::vector<std::string>{"Default", "OfficeXP"}));
}

TEST_F(ThemeRegistry, TheNexusNamesTheHotLightColourWhileItLives)
{
  ASSERT_EQ(ThemeColorNames().size(), 1u);
  EXPECT_EQ(ThemeColorNames()[0].Name, "clHotLight");
  EXPECT_EQ(ThemeColorNames()[0].Variable, &ThemeSystemState().HotLightColor);
  EXPECT_EQ(*ThemeColorNames()[0].Variable, TColor(0x8000001A)) << "the system has a hot-light brush";
  FreeThemeNexus();
  EXPECT_TRUE(ThemeColorNames().empty());
  // Restores the nexus SetUp made, so TearDown frees the same state as in every other test.
  CreateThemeNexus("Default");
}

TEST_F(ThemeRegistry, NamesLongerThan255AreCutAndStayUnique)
{
  // A 258-character name is stored cut to its first 255 characters; lookups match the cut name
  // without case and also the full name.
  const std::string longName = std::string(255, 'a') + "-un";
  RegisterTheme(longName, ThemeClassOf<TRecordingTheme>);
  EXPECT_EQ(ThemeNames().back(), std::string(255, 'a'));
  EXPECT_TRUE(ThemeExists(std::string(255, 'A')));
  EXPECT_TRUE(ThemeExists(longName)) << "looked up by its first 255 characters too";
  // Another long name with the same first 255 characters would make two
  // entries of one name.
  const std::string other = std::string(255, 'a') + "-deux";
  // The error quotes the full, uncut name, and no third entry appears.
  EXPECT_EQ(MessageText([&] { RegisterTheme(other, ThemeClassOf<TRecordingTheme>); }),
            "Theme " + other + " is already registered");
  EXPECT_EQ(ThemeNames().size(), 3u);
  // A multi-byte character is never cut in half.
  const std::string accented = std::string(254, 'b') + "\xC3\xA9";
  RegisterTheme(accented, ThemeClassOf<TRecordingTheme>);
  EXPECT_EQ(ThemeNames().back(), std::string(254, 'b'));
}

TEST_F(ThemeRegistry, AcquireSharesAndTheLastReleaseFrees)
{
  // Lookup ignores case and both calls get the one shared instance with two uses counted.
  TTBWTheme* a = AcquireTheme("officexp");
  TTBWTheme* b = AcquireTheme("OFFICEXP");
  EXPECT_EQ(a, b);
  EXPECT_EQ(ThemeUseCount("OfficeXP"), 2);
  // A release that leaves uses behind keeps the theme and the caller's pointer; the last release
  // frees it and sets the pointer passed in to null.
  ReleaseTheme(a);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(FJournal.empty());
  ReleaseTheme(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"freed OfficeXP"}));
}

TEST_F(ThemeRegistry, SwitchFreesTheOldThemeThenNotifiesInOrder)
{
  TListener first("first"), second("second");
  AddThemeClient(&first);
  // Adding returns the client's index; adding one already present returns its old index and adds
  // no second entry, so "first" appears once per round below.
  EXPECT_EQ(AddThemeClient(&second), 1);
  EXPECT_EQ(AddThemeClient(&first), 0);
  // An unknown name fails before anything is freed or sent.
  EXPECT_FALSE(SetCurrentThemeName("Office"));
  EXPECT_TRUE(FJournal.empty());
  // The old theme is freed before any message; then three rounds follow with sub-codes 1, 2 and 3
  // and LParam 1, each round reaching clients in the order they were added.
  EXPECT_TRUE(SetCurrentThemeName("officexp"));
  EXPECT_EQ(CurrentThemeName(), "OfficeXP");
  const std::string m = Hex(TBWM_THEMECHANGE);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"freed Default", "first " + m + ":1,1", "second " + m + ":1,1",
                                                "first " + m + ":2,1", "second " + m + ":2,1",
                                                "first " + m + ":3,1", "second " + m + ":3,1"}));
  // The same name again gives a fresh instance.
  TTBWTheme* before = CurrentTheme();
  FJournal.clear();
  SetCurrentThemeName("OfficeXP");
  EXPECT_EQ(FJournal.front(), "freed OfficeXP");
  EXPECT_NE(CurrentTheme(), nullptr);
  (void)before;
  // The listeners live on the stack, so they are taken off the client list before the test
  // returns.
  RemoveThemeClient(&first);
  RemoveThemeClient(&second);
}

TEST_F(ThemeRegistry, AClientRemovedDuringABroadcastIsSkipped)
{
  TListener first("first"), second("second"), third("third");
  AddThemeClient(&first);
  AddThemeClient(&second);
  AddThemeClient(&third);
  // The first client takes the second with it when it hears sub-code 1.
  first.OnHear = [&] { RemoveThemeClient(&second); };
  SetCurrentThemeName("OfficeXP");
  const std::string m = Hex(TBWM_THEMECHANGE);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"freed Default", "first " + m + ":1,1", "third " + m + ":1,1",
                                                "first " + m + ":2,1", "third " + m + ":2,1",
                                                "first " + m + ":3,1", "third " + m + ":3,1"}));
  RemoveThemeClient(&first);
  RemoveThemeClient(&third);
}

TEST_F(ThemeRegistry, SystemChangesReachThemesAndClients)
{
  TListener client("client");
  AddThemeClient(&client);
  auto* theme = static_cast<TRecordingTheme*>(CurrentTheme());
  const int before = theme->Recomputed;
  // A system colour change makes the current theme recompute once and sends sub-codes 1 to 3 with
  // LParam 0; an activation change adds sub-code 5, as the journal below expects.
  SendMessage(ThemeManagerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(theme->Recomputed, before + 1);
  SendMessage(ThemeManagerWindow(), WM_ACTIVATEAPP, 0, 0);
  const std::string m = Hex(TBWM_THEMECHANGE);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"client " + m + ":1,0", "client " + m + ":2,0",
                                                "client " + m + ":3,0", "client " + m + ":5,0"}));
  RemoveThemeClient(&client);
}

TEST_F(ThemeRegistry, VisualStylesOffClosesEveryHandle)
{
  // Turning styles off reads back as 2 and leaves every theme handle in the system state null.
  SetThemeOption(2, 1);
  EXPECT_EQ(GetThemeOption(2), 2);
  EXPECT_FALSE(ThemeSystemState().VisualStylesActive);
  for (HTHEME handle : ThemeSystemState().Handles)
    EXPECT_EQ(handle, nullptr);
  SetThemeOption(2, 0);
  EXPECT_EQ(GetThemeOption(2), 0);
  // An option number with no meaning here reads -1.
  EXPECT_EQ(GetThemeOption(7), -1);
}

TEST(VisualStyleBinding, BindsOnceAndAnswersFalseWithoutTheLibrary)
{
  // Unbinding first gives a known starting state; the second bind reuses the loaded library, so
  // the load count rises by exactly one.
  UnbindVisualStyles();
  const int loads = VisualStyleLibraryLoads();
  ASSERT_TRUE(BindVisualStyles());
  EXPECT_TRUE(BindVisualStyles());
  EXPECT_EQ(VisualStyleLibraryLoads(), loads + 1);
  EXPECT_NE(VisualStyles().OpenThemeData, nullptr);
  EXPECT_EQ(VisualStyles().GetThemeBackgroundExtent, VisualStyles().GetThemeBackgroundContentRect);
  EXPECT_EQ(VisualStyles().EnableTheming, nullptr);  // the module has no such export
  UnbindVisualStyles();
  EXPECT_EQ(VisualStyles().OpenThemeData, nullptr);
  // A library name that cannot load makes binding fail and themes unusable; the usual name is
  // restored for later tests.
  SetVisualStyleLibraryName("no-such-style-library.dll");
  EXPECT_FALSE(BindVisualStyles());
  EXPECT_FALSE(ThemesUsable());
  SetVisualStyleLibraryName("uxtheme.dll");
}

}  // namespace

#include "controls/themes/TBWSwitcher.h"

namespace {

// Counts OnThemeChange calls; reset after the switcher is built so only SetTheme calls count.
int SwitcherEvents = 0;
void CountEvent(TObject*) { ++SwitcherEvents; }

TEST_F(ThemeRegistry, SwitcherFiresThreeEventsASwitchAndMapsOptions)
{
  TTBWSwitcher switcher(nullptr);
  switcher.OnThemeChange = TNotifyEvent(&CountEvent);
  SwitcherEvents = 0;
  // An unknown name leaves the theme at Default and fires no event; each real switch fires three.
  switcher.SetTheme("Nope");
  EXPECT_EQ(switcher.Theme(), "Default");
  EXPECT_EQ(SwitcherEvents, 0);
  switcher.SetTheme("OfficeXP");
  EXPECT_EQ(switcher.Theme(), "OfficeXP");
  EXPECT_EQ(SwitcherEvents, 3);
  switcher.SetTheme("Default");
  EXPECT_EQ(SwitcherEvents, 6) << "three events for every switch";
  switcher.SetTheme("OfficeXP");
  EXPECT_EQ(SwitcherEvents, 9);
  EXPECT_EQ(switcher.ThemeCount(), 2);
  EXPECT_EQ(switcher.ThemeNameAt(1), "OfficeXP");
  // The menu style and XP-style settings map onto options 1 and 2 and are put back at the end so
  // later tests start from the defaults.
  switcher.SetFlatMenuStyle(fmsDisable);
  EXPECT_EQ(switcher.FlatMenuStyle(), fmsDisable);
  EXPECT_EQ(GetThemeOption(1), 1);
  switcher.SetEnableXPStyles(false);
  EXPECT_EQ(GetThemeOption(2), 2);
  switcher.SetEnableXPStyles(true);
  switcher.SetFlatMenuStyle(fmsAuto);
}

// Each design-time switcher holds the theme; only deleting the last one puts Default back.
TEST_F(ThemeRegistry, OnlyTheLastSwitcherAtDesignTimeGoesBackToDefault)
{
  auto* first = new TTBWSwitcher(nullptr);
  auto* second = new TTBWSwitcher(nullptr);
  first->SetDesigning(true);
  second->SetDesigning(true);
  first->SetTheme("OfficeXP");
  delete first;
  EXPECT_EQ(CurrentThemeName(), "OfficeXP") << "another switcher still holds the theme";
  delete second;
  EXPECT_EQ(CurrentThemeName(), "Default");
}

// The state the themes read, recomputed from the options and the system
// colours: the layer's system never asks for flat menus itself, so the
// flat-menu option alone decides them.
TEST_F(ThemeRegistry, SystemStateFollowsTheOptionsAndTheSystemColours)
{
  struct {
    int FlatOption;  // 0 automatic, 1 off, 2 on
    bool Styles;
    COLORREF Face;
    bool Flat;
    TColor Menu, MenuText;
    bool StyledToolbar, White;
  } rows[] = {
      {0, false, RGB(212, 208, 200), false, clMenu, clMenuText, false, false},
      {1, false, RGB(212, 208, 200), false, clMenu, clMenuText, false, false},
      {2, false, RGB(212, 208, 200), true, clWindow, clWindowText, false, false},
      {2, true, RGB(212, 208, 200), true, clWindow, clWindowText, true, false},
      {0, true, RGB(255, 255, 255), false, clMenu, clMenuText, true, true},
      {1, false, RGB(255, 255, 255), false, clMenu, clMenuText, false, true},
  };
  // The button-face colour is saved to be restored, with both options, after the table.
  const COLORREF oldFace = GetSysColor(COLOR_BTNFACE);
  const int face = COLOR_BTNFACE;
  for (const auto& row : rows) {
    SetSysColors(1, &face, &row.Face);
    SetThemeOption(1, row.FlatOption);
    SetThemeOption(2, row.Styles ? 0 : 1);
    const TThemeSystemState& s = ThemeSystemState();
    const std::string at = "flat option " + std::to_string(row.FlatOption) + (row.Styles ? ", styled" : ", plain") +
                           (row.White ? ", white face" : "");
    EXPECT_EQ(s.FlatMenus, row.Flat) << at;
    EXPECT_EQ(s.MenuColor, row.Menu) << at;
    EXPECT_EQ(s.MenuTextColor, row.MenuText) << at;
    EXPECT_EQ(s.VisualStylesActive, row.Styles) << at;
    // A toolbar theme handle exists exactly when visual styles are on.
    EXPECT_EQ(s.ToolbarTheme() != nullptr, row.Styles) << at;
    // Styled, the toolbar colours are the visual style's, not the system's.
    EXPECT_EQ(s.ToolbarColor != TColor(clBtnFace), row.StyledToolbar) << at;
    // Only the rows with a pure white button face report a white face, whatever the options.
    EXPECT_EQ(s.WhiteButtonFace, row.White) << at;
    EXPECT_FALSE(s.LowColorDisplay) << at;
  }
  SetSysColors(1, &face, &oldFace);
  SetThemeOption(1, 0);
  SetThemeOption(2, 0);
}

}  // namespace
