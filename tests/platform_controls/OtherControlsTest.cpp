/*
 * Checks several standard controls: a scroll bar control's stored values and its notices to the
 * parent, how static controls handle clicks, how a drop-down list combo box chooses items and
 * which notices it sends, where that combo's list scroll bar goes, and the pixels a few classic
 * controls draw. Controls are made with the fixture's Make and driven by simulated clicks and
 * keys. Some of that input comes from an idle script that acts while a drop-down list is open and
 * is cleared right after.
 */
#include "ControlTestSupport.h"
#include "tests/support/GoldenImage.h"

namespace {

class OtherControlsTest : public TControlFixture {};

TEST_F(OtherControlsTest, AScrollBarControlKeepsItsValuesAndTellsItsParentWithItsHandle)
{
  std::vector<std::pair<WORD, HWND>> heard;
  On(WM_VSCROLL, [&](UINT, WPARAM w, LPARAM l, LRESULT& r) {
    heard.push_back({LOWORD(w), reinterpret_cast<HWND>(l)});
    r = 0;
    return true;
  });
  HWND bar = Make("ScrollBar", SBS_VERT, 10, 10, 16, 100);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 50;
  si.nPos = 80;
  // Position 80 is clamped to nMax - nPage + 1 = 99 - 50 + 1 = 50 so the page still fits, and
  // SetScrollInfo returns that new position.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 50);  // the page must still fit
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPage, 50u);
  EXPECT_EQ(out.nPos, 50);
  // SetScrollPos returns the previous position, 50.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 10, TRUE), 50);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  ClickAt(bar, 8, 95);  // the down arrow
  // One click on the arrow gives a line-down and then an end-scroll, each carrying the bar's own
  // handle in lParam.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(WORD(SB_LINEDOWN), bar));
  EXPECT_EQ(heard[1], std::make_pair(WORD(SB_ENDSCROLL), bar));
  // With both arrows disabled the same click sends nothing. The clock advance keeps it from
  // counting as a double click.
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  heard.clear();
  THeadlessDisplay::Advance(1000);
  ClickAt(bar, 8, 95);
  EXPECT_TRUE(heard.empty());
}

TEST_F(OtherControlsTest, StaticsNotifyOnlyWithSsNotifyAndOtherwiseLetClicksThrough)
{
  HWND quiet = Make("Static", SS_LEFT, 10, 10, 100, 20, "Texte", 1);
  HWND notify = Make("Static", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, "Lien", 2);
  // Clearing the record of messages seen by the parent isolates the click below.
  Seen.clear();
  // Without SS_NOTIFY the static lets the click through, so the parent receives the button-down
  // itself.
  ClickAt(quiet, 5, 5);
  EXPECT_EQ(std::count(Seen.begin(), Seen.end(), WM_LBUTTONDOWN), 1);  // reached the parent
  // With SS_NOTIFY the parent gets a single STN_CLICKED notice instead.
  ClickAt(notify, 5, 5);
  EXPECT_EQ(Codes(), (std::vector<WORD>{STN_CLICKED}));
  SetWindowText(quiet, "Autre");
  EXPECT_EQ(Text(quiet), "Autre");
}

TEST_F(OtherControlsTest, ADropDownListChoosesByMouseAndKeys)
{
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 10, 10, 120, 150);
  for (const char* s : {"rouge", "bleu", "vert"})
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  TRect r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r.Height(), 13 + 8);  // the field's height, whatever was asked
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
  // Nothing is selected before this call. The sorted order is bleu, rouge, vert, so index 2 is
  // "vert", which also becomes the field's text.
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Text(c), "vert");
  // Exact search ignores case, so "BLEU" is found at 0.
  EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("BLEU")), 0);
  // Dropped by a click, an item chosen by a click in the list.
  Display->SetIdleScript([&] {
    // Runs whenever the display is idle. Until the list is dropped it returns false and does
    // nothing; after that it clicks row 1 ("rouge") at 1 + 13 + 5 below the list's top.
    if (!SendMessage(c, CB_GETDROPPEDSTATE, 0, 0))
      return false;
    TRect list;
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    Display->Click(list.Left + 10, list.Top + 1 + 1 * 13 + 5);
    return true;
  });
  // Cleared so the sequence check below covers only this click and its choice.
  Notices.clear();
  ClickAt(c, 10, 10);
  // Clearing the script stops it from firing during later pumps.
  Display->SetIdleScript(nullptr);
  EXPECT_EQ(Text(c), "rouge");
  // The full sequence of notices for one dropping click and one choice, in order.
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  // Up from "rouge" (1) selects "bleu" (0). Typing "v" then jumps to "vert"; each of these changes
  // sends one CBN_SELCHANGE.
  Key(VK_UP);
  EXPECT_EQ(Text(c), "bleu");
  Display->TypeText("v");
  Pump();
  EXPECT_EQ(Text(c), "vert");
  EXPECT_EQ(Count(CBN_SELCHANGE, c), 2);
  // Editable and always-open combo boxes are not offered.
  EXPECT_EQ(CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 10, 10, Parent, nullptr, nullptr, nullptr),
            nullptr);
}

// The vertical scroll bar a drop-down list is made with is its list's: the
// field shows no bar beside its button (nor after a style change), the
// dropped list of many items scrolls by its bar, and without the style
// the list has none.
TEST_F(OtherControlsTest, TheScrollBarOfADropDownListIsOnItsListNotOnTheField)
{
  struct TCase {
    DWORD Style;
    bool ListBar;
  };
  for (const TCase& k : {TCase{WS_VSCROLL, true}, TCase{0, false}}) {
    SCOPED_TRACE(k.ListBar);
    // Twenty items in an 80-pixel combo are enough for the dropped list to need scrolling.
    HWND c = Make("ComboBox", CBS_DROPDOWNLIST | k.Style, 10, 10, 120, 80);
    for (int i = 0; i < 20; ++i)
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("choix " + std::to_string(i)).c_str()));
    // Both bar styles added afterwards are stripped, so the field keeps neither.
    SetWindowLongPtr(c, GWL_STYLE, GetWindowLongPtr(c, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
    EXPECT_EQ(GetWindowLongPtr(c, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    TRect window, client;
    GetWindowRect(c, &window);
    GetClientRect(c, &client);
    EXPECT_EQ(client.Width(), window.Width()) << "the field's frame keeps no room for a bar";
    int listClient = -1, listWidth = -1;
    // The script measures the dropped list only once (listClient starts at -1) and then presses
    // Escape to close it.
    Display->SetIdleScript([&] {
      if (listClient >= 0 || !SendMessage(c, CB_GETDROPPEDSTATE, 0, 0))
        return false;
      TRect list;
      SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
      // The dropped list window is found from a point 5 pixels inside its reported rectangle.
      HWND dropped = WindowFromPoint(TPoint(list.Left + 5, list.Top + 5));
      TRect r;
      GetClientRect(dropped, &r);
      listClient = r.Width();
      listWidth = list.Width();
      Display->PressKey(VK_ESCAPE);
      return true;
    });
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    Display->SetIdleScript(nullptr);
    Pump();
    // The list's client width is its full width less 2 and, only when WS_VSCROLL was given at
    // creation, less the width of a vertical scroll bar.
    EXPECT_EQ(listClient, listWidth - 2 - (k.ListBar ? GetSystemMetrics(SM_CXVSCROLL) : 0));
    DestroyWindow(c);
  }
}

TEST_F(OtherControlsTest, ClassicLookOfAFewControls)
{
  HWND button = Make("Button", BS_DEFPUSHBUTTON, 10, 10, 75, 23, "&Valider", 1);
  HWND check = Make("Button", BS_AUTOCHECKBOX, 95, 14, 80, 16, "Case", 2);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND edit = Make("Edit", ES_AUTOHSCROLL, 10, 40, 120, 21, "Texte é€", 3, WS_EX_CLIENTEDGE);
  HWND list = Make("ListBox", LBS_NOINTEGRALHEIGHT, 140, 40, 80, 45, "", 4, WS_EX_CLIENTEDGE);
  for (const char* s : {"un", "deux", "trois"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // Makes every child, together with its frame, paint before the capture.
  RedrawWindow(Parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  Pump();
  HDC dc = GetDC(Parent);
  TPixelImage picture = CaptureDC(dc);
  ReleaseDC(Parent, dc);
  // Pixels are stored row by row, with picture.Width as the stride.
  auto at = [&](int x, int y) { return picture.Pixels[std::size_t(y * picture.Width + x)]; };
  // The default button: a black frame, then the raised edge (3D light, highlight) around the face.
  EXPECT_EQ(at(10, 10), 0x000000u);
  EXPECT_EQ(at(11, 11), 0xD4D0C8u);
  EXPECT_EQ(at(12, 12), 0xFFFFFFu);
  // The button's opposite corner, (10 + 75 - 1, 10 + 23 - 1) = (84, 32), is also part of the black
  // frame.
  EXPECT_EQ(at(84, 32), 0x000000u);
  EXPECT_EQ(at(83, 31), 0x404040u);  // dark shadow inside the frame
  // Copies the top-left 230 x 95 area, which holds all four controls (the list ends at x 220, y
  // 85), into an image of its own for the golden comparison.
  TPixelImage part;
  part.Width = 230;
  part.Height = 95;
  for (int y = 0; y < part.Height; ++y)
    for (int x = 0; x < part.Width; ++x)
      part.Pixels.push_back(picture.Pixels[std::size_t(y * picture.Width + x)]);
  std::string message;
  // On a mismatch, message describes the difference and is printed with the failure.
  EXPECT_TRUE(MatchesGolden(part, std::string(CONTROLS_GOLDEN_DIR) + "/classic-controls.png", &message)) << message;
  (void)button;
  (void)edit;
  (void)list;
}

}  // namespace
