// Hints: the animation loop on the virtual clock, the tooltip for cut-off
// text, the final picture of every animation kind, and the desktop clamp.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeHintWindow.h"
#include "controls/vtree/LazyStringTree.h"
#include "platform/base/Utf.h"
#include "platform/base/Clock.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

// A tree whose nodes all show the same text of a fixed width.
class THintTree : public TBaseLazyTree {
public:
  using TBaseLazyTree::TBaseLazyTree;
  std::string Text = "Jean-Baptiste";
  int TextWidth = 60;
  std::string QueryNodeText(PLazyNode) override { return Text; }
  int DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*) override { return TextWidth; }
};

class HintTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(0, 0, 300, 200);
    Tree = new THintTree(nullptr);
    Tree->SetParent(Form);
    Tree->SetBounds(0, 0, 300, 200);
    Tree->SetShowHint(true);
    Tree->SetRootNodeCount(3);
    Form->Show();
    Application()->ProcessMessages();
    Tree->SetFocus();
    Application()->ProcessMessages();
  }
  void TearDown() override
  {
    if (Tree) {
      Tree->SetParent(nullptr);
      delete Tree;
    }
    Form->Free();
    Application()->ProcessMessages();
  }
  PLazyNode First() { return Tree->HiddenRoot()->FirstChildNode; }
  // The tree's answer to the hint request at a client point (0 shows).
  LRESULT RequestHint(TPoint P, THintInfo& Info)
  {
    Info.CursorPos = P;
    return Tree->Perform(CM_HINTSHOW, 0, LPARAM(&Info));
  }

  TCustomForm* Form = nullptr;
  THintTree* Tree = nullptr;
};

TEST_F(HintTest, AnimationSpreadsTheStepsOverTheDurationAndEndsWithAFinalCall)
{
  std::vector<std::pair<int, int>> calls;
  ULONGLONG start = GetTickCount64();
  Tree->Animate(255, 400, [&](int step, int size) {
    calls.emplace_back(step, size);
    return true;
  });
  ASSERT_GE(calls.size(), 200u);
  EXPECT_EQ(calls.front(), std::make_pair(0, 1));
  EXPECT_EQ(calls.back(), std::make_pair(0, 0));
  for (std::size_t i = 1; i + 1 < calls.size(); ++i)
    EXPECT_GT(calls[i].first, calls[i - 1].first);
  EXPECT_LE(GetTickCount64() - start, 401u);
  EXPECT_GE(GetTickCount64() - start, 390u);
  EXPECT_FALSE(Tree->TreeStates().Contains(tsInAnimation));
}

TEST_F(HintTest, NoAnimationForZeroDurationOrWhileOneRuns)
{
  int calls = 0;
  Tree->Animate(10, 0, [&](int, int) { return ++calls, true; });
  EXPECT_EQ(calls, 0);
  Tree->Animate(10, 100, [&](int, int) {
    Tree->Animate(10, 100, [&](int, int) { return ++calls, true; });
    return false;
  });
  EXPECT_EQ(calls, 0);
}

TEST_F(HintTest, AnimationStateIsLeftWhenTheStepThrows)
{
  Tree->ChangeStates({tsCancelHintAnimation}, {});
  EXPECT_THROW(Tree->Animate(10, 100, [](int, int) -> bool { throw std::runtime_error("step"); }),
               std::runtime_error);
  EXPECT_FALSE(Tree->TreeStates().Contains(tsInAnimation));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsCancelHintAnimation));
}

TEST_F(HintTest, ATreeDestroyedDuringAnimationIsNotTouchedAgain)
{
  int calls = 0;
  THintTree* tree = Tree;
  tree->Animate(20, 100, [&](int, int) {
    ++calls;
    Tree->SetParent(nullptr);
    delete Tree;
    Tree = nullptr;
    return true;
  });
  EXPECT_EQ(calls, 1);  // no further step and no final call on the freed tree
}

TEST_F(HintTest, TooltipOnlyForCutTextCoveringItWithAFrame)
{
  Tree->SetHintMode(hmTooltip);
  TRect text = Tree->NodeDisplayRect(First(), NoColumn, true);
  TPoint inside((text.Left + text.Right) / 2, (text.Top + text.Bottom) / 2);
  THintInfo info;
  EXPECT_EQ(RequestHint(inside, info), 1);  // the text fits
  EXPECT_FALSE(Tree->TreeStates().Contains(tsHint));

  Tree->TextWidth = 400;
  text = Tree->NodeDisplayRect(First(), NoColumn, true, true);
  ASSERT_GT(text.Right, Tree->ClientWidth());
  THintInfo cut;
  ASSERT_EQ(RequestHint(inside, cut), 0);
  EXPECT_TRUE(Tree->TreeStates().Contains(tsHint));
  EXPECT_EQ(cut.CursorRect, text);
  EXPECT_EQ(cut.HintPos, Tree->ClientToScreen(TPoint(text.Left, text.Top)));
  ASSERT_NE(cut.HintData, nullptr);
  EXPECT_EQ(Tree->HintValidRect(), text);
  // Within the valid rectangle no new hint is asked for.
  THintInfo again;
  EXPECT_EQ(RequestHint(TPoint(inside.x + 1, inside.y), again), 1);

  int pause = 500;
  Tree->Perform(CM_HINTSHOWPAUSE, 0, LPARAM(&pause));
  EXPECT_EQ(pause, 0);

  TLazyTreeHintWindow window(nullptr);
  TRect r = window.CalcHintRect(300, " ", cut.HintData);
  EXPECT_EQ(r, TRect(-1, -1, text.Width() + 1, text.Height() + 1));
  EXPECT_EQ(window.HintData().HintText, "Jean-Baptiste");
}

// With columns the text is cut by its column: a narrow column shows the
// tooltip, a wide one does not.
TEST_F(HintTest, ATextCutByItsColumnGetsItsTooltip)
{
  Tree->SetHintMode(hmTooltip);
  for (int width : {120, 120})
    Tree->Header().Columns().Add()->SetWidth(width);
  TRect text = Tree->NodeDisplayRect(First(), 1, true);
  TPoint inside(text.Left + 5, (text.Top + text.Bottom) / 2);
  THintInfo wide;
  EXPECT_EQ(RequestHint(inside, wide), 1) << "the text fits its column";
  Tree->Header().Columns().Item(1)->SetWidth(40);
  Tree->ForgetHint();
  THintInfo narrow;
  ASSERT_EQ(RequestHint(inside, narrow), 0);
  EXPECT_EQ(narrow.CursorRect, Tree->NodeDisplayRect(First(), 1, true, true));
  // The window reads the column's direction; right-to-left mirrors its alignment.
  Tree->Header().Columns().Item(1)->SetBiDiMode(bdRightToLeft);
  TLazyTreeHintWindow window(nullptr);
  window.CalcHintRect(300, " ", narrow.HintData);
  EXPECT_EQ(window.HintData().BidiMode, bdRightToLeft);
  EXPECT_EQ(window.HintData().Alignment, taRightJustify);
}

// Every animation kind leaves the whole hint on the window: a fade ends
// fully opaque, not at 254/255 or blank.
TEST_F(HintTest, EveryAnimationEndsWithTheWholeHint)
{
  for (THintAnimationType kind : {hatNone, hatFade, hatSlide}) {
    SCOPED_TRACE(kind);
    Tree->SetHintAnimation(kind);
    Tree->SetHintMode(hmHint);
    Tree->HintData().Tree = Tree;
    Tree->HintData().Node = nullptr;
    Tree->HintData().DefaultHint = "Absent";
    TLazyTreeHintWindow window(nullptr);
    TRect r = window.CalcHintRect(200, " ", &Tree->HintData());
    ASSERT_FALSE(IsRectEmpty(&r));
    OffsetRect(&r, 50, 50);
    window.ActivateHint(r, " ");
    Application()->ProcessMessages();
    HDC dc = GetDC(window.Handle());
    EXPECT_EQ(GetPixel(dc, 1, 1), ColorToRGB(clInfoBk));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));  // the frame
    EXPECT_EQ(GetPixel(dc, r.Width() - 2, r.Height() - 2), ColorToRGB(clInfoBk));
    ReleaseDC(window.Handle(), dc);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsInAnimation));
  }
}

// The tooltip of a contact's cut-off name, as the screen shows it: the whole
// text on the info colour inside a black frame, over the cut text.
TEST_F(HintTest, TheTooltipOfACutTextLooksLikeItsGolden)
{
  SetBuiltinFontOnly(true);
  Tree->Text = "Jean-Baptiste Poquelin (en ligne depuis le matin)";
  HDC dc = CreateCompatibleDC(nullptr);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Font()->Assign(Tree->Font());
  Tree->TextWidth = canvas.TextWidth(Tree->Text) + 2 * Tree->TextMargin();  // a node's width holds its margins
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
  Tree->SetHintMode(hmTooltip);
  Tree->SetHintAnimation(hatNone);
  TRect text = Tree->NodeDisplayRect(First(), NoColumn, true, true);
  ASSERT_GT(text.Right, Tree->ClientWidth());
  THintInfo cut;
  ASSERT_EQ(RequestHint(TPoint(text.Left + 10, (text.Top + text.Bottom) / 2), cut), 0);
  TLazyTreeHintWindow window(nullptr);
  TRect r = window.CalcHintRect(Screen()->Width(), " ", cut.HintData);
  OffsetRect(&r, cut.HintPos.x, cut.HintPos.y);
  window.ActivateHint(r, " ");
  Application()->ProcessMessages();
  TRect shown;
  GetWindowRect(window.Handle(), &shown);
  EXPECT_EQ(shown, r);
  TPixelImage picture{shown.Width(), shown.Height(), THeadlessDisplay::Current()->ScreenImage(shown)};
  std::string message;
  EXPECT_TRUE(MatchesGolden(picture, std::string(VTREE_GOLDEN_DIR) + "/hint-tooltip.png", &message)) << message;
  SetBuiltinFontOnly(false);
}

// The owner of a text tree: every node is the same long name; OnGetHint
// records what it was asked and answers a hint of its own.
struct TNameAndHintOwner {
  std::vector<std::string> HintRequests;
  void GetText(TBaseLazyTree*, PLazyNode, TColumnIndex, TLSTTextType, WideString& Text)
  {
    Text = u"Jean-Baptiste Poquelin";
  }
  void GetHint(TBaseLazyTree*, PLazyNode, TColumnIndex Column, TLSTTextType Type, WideString& Text)
  {
    HintRequests.push_back(std::to_string(Column) + (Type == ttNormal ? " normal '" : " static '") +
                           UTF8Encode(Text) + "'");
    Text = u"Dernier message : hier";
  }
};

// The text tree answers the hint window with its cell text for a tooltip and
// with OnGetHint for a node hint; without OnGetHint a node hint has nothing to show.
TEST_F(HintTest, TheTextTreeGivesTooltipsItsCellTextAndNodeHintsOnGetHint)
{
  Tree->SetParent(nullptr);
  TNameAndHintOwner owner;
  auto* strings = new TLazyStringTree(Form);
  strings->SetParent(Form);
  strings->SetBounds(0, 0, 70, 120);
  strings->SetShowHint(true);
  strings->SetHintAnimation(hatNone);
  strings->OnGetText = TLSTGetTextEvent(&owner, &TNameAndHintOwner::GetText);
  strings->SetRootNodeCount(2);
  strings->SetFocus();
  Application()->ProcessMessages();
  PLazyNode node = strings->HiddenRoot()->FirstChildNode;
  TRect text = strings->NodeDisplayRect(node, NoColumn, true);
  THintInfo tip;
  tip.CursorPos = TPoint(text.Left + 5, (text.Top + text.Bottom) / 2);

  strings->SetHintMode(hmTooltip);
  ASSERT_EQ(strings->Perform(CM_HINTSHOW, 0, LPARAM(&tip)), 0) << "the name is cut off in a narrow tree";
  TLazyTreeHintWindow tooltip(nullptr);
  TRect r = tooltip.CalcHintRect(300, " ", tip.HintData);
  EXPECT_EQ(tooltip.HintData().HintText, "Jean-Baptiste Poquelin");
  EXPECT_EQ(r.Width(), strings->NodeDisplayRect(node, NoColumn, true, true).Width() + 2);

  strings->SetHintMode(hmHint);
  strings->ForgetHint();
  THintInfo hint;
  hint.CursorPos = tip.CursorPos;
  ASSERT_EQ(strings->Perform(CM_HINTSHOW, 0, LPARAM(&hint)), 0);
  TLazyTreeHintWindow none(nullptr);
  EXPECT_TRUE(none.CalcHintRect(300, " ", hint.HintData).IsEmpty()) << "no OnGetHint, no node hint";
  strings->OnGetHint = TLSTGetTextEvent(&owner, &TNameAndHintOwner::GetHint);
  TLazyTreeHintWindow window(nullptr);
  EXPECT_FALSE(window.CalcHintRect(300, " ", hint.HintData).IsEmpty());
  EXPECT_EQ(window.HintData().HintText, "Dernier message : hier");
  EXPECT_EQ(owner.HintRequests, std::vector<std::string>{"-1 normal ''"});
}

TEST_F(HintTest, AHintNearTheDesktopEdgesIsMovedInside)
{
  Tree->SetHintAnimation(hatNone);
  Tree->HintData().Tree = Tree;
  Tree->HintData().Node = nullptr;
  TLazyTreeHintWindow window(nullptr);
  TRect desktop = Screen()->DesktopRect();
  window.ActivateHint(TRect(desktop.Right - 20, desktop.Bottom - 5, desktop.Right + 60, desktop.Bottom + 15), " ");
  TRect placed;
  GetWindowRect(window.Handle(), &placed);
  EXPECT_EQ(placed, TRect(desktop.Right - 80, desktop.Bottom - 20, desktop.Right, desktop.Bottom));
}

}  // namespace

// Over the header with hoShowHint, a column's own hint shows below the
// header; a column without a hint, or hoShowHint off, shows none.
TEST_F(HintTest, AColumnHintShowsOverTheHeader)
{
  TLTHeader& header = Tree->Header();
  header.Columns().Add()->SetHint(UTF8Decode("Le nom du contact"));
  header.Columns().Add();
  header.SetOptions(header.Options() + hoVisible);
  Application()->ProcessMessages();
  const TPoint overFirst(20, -header.Height() / 2), overSecond(70, -header.Height() / 2);
  THintInfo off;
  off.HintStr = "x";
  RequestHint(overFirst, off);
  EXPECT_EQ(off.HintData, nullptr) << "no column hint without hoShowHint";

  header.SetOptions(header.Options() + hoShowHint);
  THintInfo info;
  ASSERT_EQ(RequestHint(overFirst, info), 0);
  ASSERT_NE(info.HintData, nullptr);
  const TLTHintData& data = *static_cast<TLTHintData*>(info.HintData);
  EXPECT_EQ(data.Node, nullptr);
  EXPECT_EQ(data.Column, 0);
  EXPECT_EQ(data.DefaultHint, "Le nom du contact");
  EXPECT_EQ(info.CursorRect, TRect(0, -header.Height(), Tree->ClientWidth(), 0));
  EXPECT_GE(info.HintPos.y, Tree->ClientToScreen(TPoint(0, 0)).y);
  TLazyTreeHintWindow window(nullptr);
  EXPECT_FALSE(window.CalcHintRect(300, " ", info.HintData).IsEmpty());

  Tree->ForgetHint();
  THintInfo empty;
  EXPECT_EQ(RequestHint(overSecond, empty), 1);
}

// Hovered with the real mouse: a tooltip for a cut text shows in the tree's
// hint window; afterwards the tree in the default mode shows its own hint in
// the application's plain hint window again (the tree's window, made for
// the tooltip, has no hint data for it and would show nothing).
TEST_F(HintTest, AfterATooltipThePlainHintShowsAgain)
{
  THeadlessDisplay* display = THeadlessDisplay::Current();
  auto hover = [&](TPoint client) {
    TPoint s = Tree->ClientToScreen(client);
    display->MoveMouse(s.x, s.y);
    Application()->ProcessMessages();
    THeadlessDisplay::Advance(600);  // past the pause before a hint
    Application()->ProcessMessages();
  };
  auto shownHint = [&]() -> THintWindow* {
    THintWindow* window = Application()->HintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->Handle()) ? window : nullptr;
  };
  Tree->SetHintAnimation(hatNone);
  Tree->SetHintMode(hmTooltip);
  Tree->TextWidth = 400;
  TRect text = Tree->NodeDisplayRect(First(), NoColumn, true, true);
  hover(TPoint(text.Left + 10, (text.Top + text.Bottom) / 2));
  ASSERT_NE(dynamic_cast<TLazyTreeHintWindow*>(shownHint()), nullptr);

  Tree->SetHintMode(hmDefault);
  Tree->SetHint("Contacts|La liste des contacts");
  hover(TPoint(150, 150));
  THintWindow* plain = shownHint();
  ASSERT_NE(plain, nullptr) << "the control's own hint shows";
  EXPECT_EQ(dynamic_cast<TLazyTreeHintWindow*>(plain), nullptr);
  EXPECT_EQ(plain->Caption(), "Contacts");
}

// The owner of a text tree of multi-line nodes 40 pixels high.
struct TMultiLineOwner {
  WideString Text;
  void GetText(TBaseLazyTree*, PLazyNode, TColumnIndex, TLSTTextType, WideString& Out) { Out = Text; }
  void InitNode(TBaseLazyTree*, PLazyNode, PLazyNode, TLazyNodeInitStates& States) { States += ivsMultiline; }
};

// A multi-line node whose whole text shows in its row needs no tooltip; one
// whose text runs past its row gets a tooltip as high as the text.
TEST_F(HintTest, AMultiLineNodeShowsATooltipOnlyWhenItsTextIsCut)
{
  Tree->SetParent(nullptr);
  TMultiLineOwner owner;
  auto* strings = new TLazyStringTree(Form);
  strings->SetParent(Form);
  strings->SetBounds(0, 0, 150, 150);
  strings->SetShowHint(true);
  strings->SetHintMode(hmTooltip);
  strings->OnGetText = TLSTGetTextEvent(&owner, &TMultiLineOwner::GetText);
  strings->OnInitNode = TLTInitNodeEvent(&owner, &TMultiLineOwner::InitNode);
  strings->SetDefaultNodeHeight(40);
  strings->SetRootNodeCount(2);
  strings->SetFocus();
  Application()->ProcessMessages();
  PLazyNode node = strings->HiddenRoot()->FirstChildNode;
  ASSERT_TRUE(node->Has(nfMultiline));
  TRect row = strings->NodeDisplayRect(node, NoColumn, false);
  struct TCase {
    const char* Text;
    bool Shows;
  } cases[] = {{"Parti déjeuner", false},
               {"Parti déjeuner avec toute l'équipe, de retour vers quinze heures, joignable sur le portable "
                "en cas d'urgence seulement",
                true}};
  for (const TCase& c : cases) {
    owner.Text = UTF8Decode(c.Text);
    strings->ForgetHint();
    THintInfo info;
    info.CursorPos = TPoint(row.Left + 30, row.Top + 5);
    ASSERT_EQ(strings->Perform(CM_HINTSHOW, 0, LPARAM(&info)), 0) << "a multi-line node always qualifies";
    TLazyTreeHintWindow window(nullptr);
    TRect r = window.CalcHintRect(300, " ", info.HintData);
    EXPECT_EQ(!r.IsEmpty(), c.Shows) << c.Text;
    if (c.Shows) {
      EXPECT_GT(r.Height(), row.Height() + 2) << "as high as the whole text";
    }
  }
}


// A plain hint is as wide as its text in the hint font plus the margins and
// as high as a line plus 6; a tooltip over horizontal grid lines leaves the
// line under the text free. Both get the 1-pixel frame.
TEST_F(HintTest, APlainHintFitsItsTextAndATooltipLeavesTheGridLineFree)
{
  Tree->SetHintMode(hmHint);
  Tree->HintData().Tree = Tree;
  Tree->HintData().Node = nullptr;
  Tree->HintData().Column = NoColumn;
  Tree->HintData().DefaultHint = "Absent du bureau";
  TLazyTreeHintWindow window(nullptr);
  TRect r = window.CalcHintRect(400, " ", &Tree->HintData());
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Screen()->HintFont()->Handle());
  SIZE text{};
  GetTextExtentPoint32(dc, "Absent du bureau", 16, &text);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(r, TRect(-1, -1, text.cx + 2 * Tree->TextMargin() + 2 + 1, metrics.tmHeight + 6 + 1));

  Tree->SetHintMode(hmTooltip);
  Tree->TextWidth = 400;
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + toShowHorzGridLines);
  TRect cut = Tree->NodeDisplayRect(First(), NoColumn, true, true);
  THintInfo info;
  ASSERT_EQ(RequestHint(TPoint(cut.Left + 10, (cut.Top + cut.Bottom) / 2), info), 0);
  EXPECT_EQ(window.CalcHintRect(400, " ", info.HintData), TRect(-1, -1, cut.Width() + 1, cut.Height()));
}

// No hint while the mouse is captured or the tree scrolls, nor over the node
// being edited; over another node while editing, the hint shows.
TEST_F(HintTest, NoHintWhileCapturedScrollingOrOverTheEditedNode)
{
  Tree->SetHintMode(hmTooltip);
  Tree->TextWidth = 400;
  PLazyNode second = First()->FollowingSibling;
  TRect text = Tree->NodeDisplayRect(second, NoColumn, true, true);
  TPoint over(text.Left + 10, (text.Top + text.Bottom) / 2);
  THintInfo info;
  SetCapture(Tree->Handle());
  EXPECT_EQ(RequestHint(over, info), 1) << "captured";
  ReleaseCapture();
  Tree->ChangeStates({tsScrolling}, {});
  EXPECT_EQ(RequestHint(over, info), 1) << "scrolling";
  Tree->ChangeStates({tsEditing}, {tsScrolling});
  Tree->SetFocusedNode(second);
  EXPECT_EQ(RequestHint(over, info), 1) << "editing the node under the mouse";
  Tree->SetFocusedNode(First());
  EXPECT_EQ(RequestHint(over, info), 0) << "editing another node";
  Tree->ChangeStates({}, {tsEditing});
}

// A key pressed while a tooltip shows leaves it; a mouse press hides it.
TEST_F(HintTest, AKeyKeepsATooltipAndAPressHidesIt)
{
  THeadlessDisplay* display = THeadlessDisplay::Current();
  Tree->SetHintAnimation(hatNone);
  Tree->SetHintMode(hmTooltip);
  Tree->TextWidth = 400;
  TRect text = Tree->NodeDisplayRect(First(), NoColumn, true, true);
  TPoint s = Tree->ClientToScreen(TPoint(text.Left + 10, (text.Top + text.Bottom) / 2));
  display->MoveMouse(s.x, s.y);
  Application()->ProcessMessages();
  THeadlessDisplay::Advance(100);
  Application()->ProcessMessages();
  THintWindow* window = Application()->HintWindow();
  ASSERT_TRUE(window && window->HandleAllocated() && IsWindowVisible(window->Handle()));
  display->PressKey(VK_SHIFT);
  Application()->ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(window->Handle())) << "after a key";
  display->Press();
  Application()->ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(window->Handle())) << "after a press";
  display->Release();
  Application()->ProcessMessages();
}

// What each hint mode answers over a node and below the last node: the
// control's own hint in the plain window, a node hint under its row, the
// control's hint in the tree's window, or nothing.
TEST_F(HintTest, EachHintModeAnswersOverANodeAndBelowTheNodes)
{
  Tree->SetHint("Contacts|La liste des contacts");
  TRect row = Tree->NodeDisplayRect(First(), NoColumn, false);
  const TPoint overNode(20, (row.Top + row.Bottom) / 2), belowNodes(20, 150);
  struct TCase {
    TLTHintMode Mode;
    bool OverNode;
    LRESULT Answer;
    const char* Text;  // the plain window's text, or the tree's DefaultHint
    bool OwnWindow;
  } cases[] = {
      {hmDefault, true, 0, "Contacts", false},      {hmHint, true, 0, "", true},
      {hmHintAndDefault, true, 0, "", true},        {hmHintAndDefault, false, 0, "Contacts", true},
      {hmHint, false, 1, "", false},                {hmTooltip, false, 1, "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    Tree->SetHintMode(c.Mode);
    Tree->ForgetHint();
    Tree->HintData().DefaultHint = "stale";
    THintInfo info;
    info.HintPos = Tree->ClientToScreen(c.OverNode ? overNode : belowNodes);
    ASSERT_EQ(RequestHint(c.OverNode ? overNode : belowNodes, info), c.Answer);
    if (c.Answer != 0)
      continue;
    EXPECT_EQ(info.HintWindowClass != nullptr, c.OwnWindow);
    if (!c.OwnWindow) {
      EXPECT_EQ(info.HintStr, c.Text);
      EXPECT_TRUE(Tree->HintValidRect().IsEmpty());
      continue;
    }
    EXPECT_EQ(Tree->HintData().DefaultHint, c.Text);
    EXPECT_EQ(Tree->HintValidRect(), info.CursorRect);
    if (c.OverNode) {
      // The whole row is the hint's area; the hint shows below it.
      EXPECT_EQ(info.CursorRect, TRect(0, row.Top, Tree->ClientWidth(), row.Bottom));
      EXPECT_EQ(info.HintPos.y, Tree->ClientToScreen(TPoint(0, row.Bottom)).y + 2);
    }
  }
}

// The pause before a hint: none for a tooltip; over the header none only
// while the hint window is gone (the next column hint follows at once),
// the usual pause otherwise.
TEST_F(HintTest, APauseOfNoneForATooltipAndForTheNextColumnHint)
{
  TLTHeader& header = Tree->Header();
  header.Columns().Add()->SetHint(UTF8Decode("Le nom du contact"));
  header.SetOptions(header.Options() + hoVisible + hoShowHint);
  Application()->ProcessMessages();
  TPoint overHeader = Tree->ClientToScreen(TPoint(20, -header.Height() / 2));
  SetCursorPos(overHeader.x, overHeader.y);
  struct TCase {
    TLTHintMode Mode;
    bool Gone;
    int Pause;
  } cases[] = {{hmTooltip, false, 0}, {hmDefault, false, 500}, {hmDefault, true, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    Tree->SetHintMode(c.Mode);
    SetHintWindowGone(c.Gone);
    int pause = 500;
    Tree->Perform(CM_HINTSHOWPAUSE, 0, LPARAM(&pause));
    EXPECT_EQ(pause, c.Pause);
  }
  SetHintWindowGone(false);
}
