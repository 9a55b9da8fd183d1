/*
 * Saves a form's window placement into a settings store under a path and restores it from there.
 * WriteFormPlacement takes the platform's window placement and writes the show command, the flags,
 * the screen's pixels per inch and two comma-separated groups of four numbers. Each group goes
 * under a key ending in ScreenSuffix() and under a plain key. ReadFormPlacement prefers the
 * suffixed keys and parses the groups with ParsePlacementNumbers. It applies the position only
 * when both groups parse, the normal rectangle passes OnScreen and the stored pixels per inch
 * match the current ones; it then turns the stored show command into a window state.
 */
#include "controls/utility/placement/UtPlacementValues.h"

#include <charconv>

#include "controls/utility/UtComponentUtils.h"
#include "controls/utility/UtUtilityWindow.h"
#include "controls/utility/UtUtils.h"
#include "controls/utility/storage/UtAppStorage.h"
#include "platform/base/Format.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Screen.h"
#include "platform/win/win.h"

namespace {

std::string Key(const std::string& Path, const std::string& Name)
{
  return TUtCustomAppStorage::JoinPaths({Path, Name});
}

std::string Numbers(int a, int b, int c, int d)
{
  // Example: (10, 20, 810, 620) gives "10,20,810,620", the text ParsePlacementNumbers reads back.
  return Format("%d,%d,%d,%d", a, b, c, d);
}

bool IsMainForm(TCustomForm* Form)
{
  return Application() && Application()->MainForm() == Form;
}

// The rectangle must meet the screen by at least a corner the user can grab.
bool OnScreen(const TRect& r)
{
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Measured against the primary screen: the rectangle needs a positive width and height, a left
  // edge more than 8 pixels short of the right side, a top more than 8 pixels short of the bottom,
  // a right edge beyond 8 and a top above -8; (-500, 100, 5, 400) fails because its right edge is
  // 5.
  return r.Right > r.Left && r.Bottom > r.Top && r.Left < w - 8 && r.Top < h - 8 && r.Right > 8 && r.Top > -8;
}

}  // namespace

// Fills all four numbers; a word NthWord gives back empty leaves 0, so an empty Text answers true
// with four zeros. Example: "10, 20" gives 10, 20, 0, 0, while "10,x" answers false.
bool ParsePlacementNumbers(const std::string& Text, int (&Numbers)[4])
{
  for (int i = 0; i < 4; ++i) {
    std::string word = NthWord(i + 1, Text, ",");
    Numbers[i] = 0;
    if (word.empty())
      continue;
    const char* first = word.data();
    const char* last = first + word.size();
    while (first < last && *first == ' ')
      ++first;
    // Leading spaces were skipped above, but trailing ones leave end short of last, so "10 " fails
    // just as "10x" does.
    auto [end, error] = std::from_chars(first, last, Numbers[i]);
    if (error != std::errc() || end != last)
      return false;
  }
  return true;
}

void WriteFormPlacement(TCustomForm* Form, TUtCustomAppStorage* Store, const std::string& Path, bool SaveState,
                        bool SavePosition)
{
  if (!SaveState && !SavePosition)
    return;
  WINDOWPLACEMENT placement;
  // GetWindowPlacement needs length set before the call.
  placement.length = sizeof placement;
  GetWindowPlacement(Form->Handle(), &placement);
  // The main form stays up when the application minimises: the application's
  // state is the one to keep.
  if (IsMainForm(Form) && ApplicationMinimized())
    placement.showCmd = SW_SHOWMINIMIZED;
  if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMinimized)
    placement.flags |= WPF_SETMINPOSITION;
  if (SaveState)
    Store->WriteInteger(Key(Path, "ShowCmd"), int(placement.showCmd));
  if (SavePosition) {
    Store->WriteInteger(Key(Path, "Flags"), int(placement.flags));
    Store->WriteInteger(Key(Path, "PixelsPerInch"), Screen()->PixelsPerInch());
    std::string minMax = Numbers(placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                                 placement.ptMaxPosition.y);
    const TRect& n = placement.rcNormalPosition;
    std::string norm = Numbers(n.Left, n.Top, n.Right, n.Bottom);
    // Both the suffixed and the plain keys are written, so a later read with another suffix still
    // falls back to the last place saved.
    std::string suffix = ScreenSuffix();
    Store->WriteString(Key(Path, "MinMaxPos" + suffix), minMax);
    Store->WriteString(Key(Path, "NormPos" + suffix), norm);
    Store->WriteString(Key(Path, "MinMaxPos"), minMax);
    Store->WriteString(Key(Path, "NormPos"), norm);
  }
}

void ReadFormPlacement(TCustomForm* Form, TUtCustomAppStorage* Store, const std::string& Path, bool RestoreState,
                       bool RestorePosition)
{
  if (!RestoreState && !RestorePosition)
    return;
  if (RestorePosition) {
    WINDOWPLACEMENT placement;
    placement.length = sizeof placement;
    GetWindowPlacement(Form->Handle(), &placement);
    // With no stored flags the form's current flags stay.
    placement.flags = UINT(Store->ReadInteger(Key(Path, "Flags"), int(placement.flags)));
    std::string suffix = ScreenSuffix();
    auto read = [&](const std::string& name) {
      std::string withSuffix = Key(Path, name + suffix);
      // The suffixed key if it exists, else the plain one; empty text when neither exists.
      return Store->ReadString(Store->ValueExists(withSuffix) ? withSuffix : Key(Path, name), "");
    };
    std::string minMax = read("MinMaxPos"), norm = read("NormPos");
    int m[4] = {}, n[4] = {};
    // A malformed value, or a window off every screen, keeps the current place.
    bool valid = ParsePlacementNumbers(minMax, m) && ParsePlacementNumbers(norm, n);
    TRect normal(n[0], n[1], n[2], n[3]);
    // An empty NormPos leaves the rectangle at zeros and skips the screen test; its zero width
    // then stops it at the width test below.
    if (valid && !norm.empty() && !OnScreen(normal))
      valid = false;
    // Positions stored at another pixels per inch, or with none stored (read as 0), are not
    // applied.
    if (valid && (!minMax.empty() || !norm.empty()) &&
        Store->ReadInteger(Key(Path, "PixelsPerInch"), 0) == Screen()->PixelsPerInch()) {
      placement.ptMinPosition = TPoint(m[0], m[1]);
      placement.ptMaxPosition = TPoint(m[2], m[3]);
      // A form without a sizeable border keeps its own size, and only the stored top-left is used:
      // stored 100,100,900,700 on a 400 by 300 dialog gives 100,100,500,400.
      if (Form->BorderStyle() != bsSizeable && Form->BorderStyle() != bsSizeToolWin)
        normal = TRect(normal.Left, normal.Top, normal.Left + Form->Width(), normal.Top + Form->Height());
      placement.rcNormalPosition = normal;
      if (normal.Width() > 0) {
        // Setting the position only records it, so the form does not move.
        if (Form->Position() == poScreenCenter || Form->Position() == poDesktopCenter)
          Form->SetPosition(poDesigned);
        // A hidden form gets SW_HIDE, so placing it does not show it.
        placement.showCmd = IsWindowVisible(Form->Handle()) ? placement.showCmd : SW_HIDE;
        SetWindowPlacement(Form->Handle(), &placement);
      }
    }
  }
  if (RestoreState) {
    bool mainOrNone = !Application() || !Application()->MainForm() || IsMainForm(Form);
    TWindowState state = wsNormal;
    // With no usable stored show command, the main form (or any form when there is no main form)
    // starts maximised if it is an MDI parent or a normal form at the default position.
    if (mainOrNone &&
        (Form->FormStyle() == fsMDIForm || (Form->FormStyle() == fsNormal && Form->Position() == poDefault)))
      state = wsMaximized;
    // Stored show commands fall into the three states; any other value, including the 0 read when
    // none is stored, keeps the state chosen above.
    switch (Store->ReadInteger(Key(Path, "ShowCmd"), 0)) {
    case 1:
    case 5:
    case 9: state = wsNormal; break;
    case 2:
    case 6:
    case 7: state = wsMinimized; break;
    case 3: state = wsMaximized; break;
    default: break;
    }
    if (state == wsMinimized && mainOrNone) {
      // The application minimises, not the form alone: the form's own state
      // is only recorded, so its window is not moved on the way.
      Form->StoreWindowState(wsNormal);
      if (Application())
        PostMessage(Application()->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return;
    }
    // MDI parents and children only record the state; other forms apply it at once.
    if (Form->FormStyle() == fsMDIChild || Form->FormStyle() == fsMDIForm)
      Form->StoreWindowState(state);
    else
      Form->SetWindowState(state);
  }
  Form->Update();
}
