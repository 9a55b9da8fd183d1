/*
 * Checks three utilities on a headless display: the default section derived for a component from
 * its name, class, owner and parent; the application window's minimised state as the main form
 * minimises and restores; and drag cursors installed as handles of their own.
 */
#include <gtest/gtest.h>

#include "controls/utility/UtComponentUtils.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/forms/Screen.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/window/window.h"

namespace {

class TFoo : public TForm {
public:
  using TForm::TForm;
};

class TPlainControl : public TWinControl {
public:
  using TWinControl::TWinControl;
};

class UtComponentUtilsTest : public ::testing::Test {
protected:
  void SetUp() override { THeadlessDisplay::Use(); }
};

}  // namespace

TEST_F(UtComponentUtilsTest, DefaultSectionsOfFormsControlsAndOtherComponents)
{
  // The form has no name, so its class name is expected; a control parented on it appends its name
  // directly, a merely owned component after a dot.
  TFoo form(nullptr);
  auto* button = new TPlainControl(&form);
  button->SetName("Btn");
  button->SetParent(&form);
  auto* tray = new TComponent(&form);
  tray->SetName("Tray");

  // A named parent that is no form prefixes its name without a dot; with no form or parent behind
  // it, only the component's own name remains.
  TPlainControl panel(nullptr);
  panel.SetName("Panel1");
  auto* inner = new TPlainControl(&panel);
  inner->SetName("Edit1");
  inner->SetParent(&panel);
  TPlainControl lone(nullptr);
  lone.SetName("Lone");
  TComponent owner(nullptr);
  auto* plain = new TComponent(&owner);
  plain->SetName("Plain");

  struct Case {
    TComponent* component;
    const char* section;
  } cases[] = {
      {nullptr, ""},          {&form, "TFoo"},         {button, "TFooBtn"},  {tray, "TFoo.Tray"},
      {inner, "Panel1Edit1"}, {&lone, "Lone"},         {plain, "Plain"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultSectionOf(c.component), c.section);
}

TEST_F(UtComponentUtilsTest, TheApplicationWindow)
{
  HWND window = ApplicationWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  // The application minimises through its main form.
  TCustomForm* main = Application()->MainForm();
  // A main form is made only when the application has none, and own marks it so that only a form
  // made here is freed.
  TFoo* own = nullptr;
  if (!main)
    Application()->CreateForm(own), main = own;
  main->Show();
  EXPECT_FALSE(ApplicationMinimized());
  Application()->Minimize();
  EXPECT_TRUE(ApplicationMinimized());
  Application()->Restore();
  EXPECT_FALSE(ApplicationMinimized());
  if (own)
    own->Free();
}

TEST_F(UtComponentUtilsTest, DragCursorsAreCopiesOfTheDragShapes)
{
  // Slot 100 is read before installing, so each installed number must differ from what that slot
  // held.
  HCURSOR before = Screen()->Cursors(100);
  InstallDragCursors();
  for (int number : UtDragCursors) {
    EXPECT_NE(Screen()->Cursors(number), nullptr) << number;
    EXPECT_NE(Screen()->Cursors(number), before) << number;
  }
  // Copies, not the shared standard handles.
  EXPECT_NE(Screen()->Cursors(100), Screen()->Cursors(crMultiDrag));
  EXPECT_NE(Screen()->Cursors(101), Screen()->Cursors(crDrag));
}
