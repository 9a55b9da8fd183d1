// A test on the host-like form (menu bar and a toolbar too long for its row)
// on the headless display with the virtual clock; the script plays the user
// whenever a menu loop waits.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "platform/display/headless/HeadlessDisplay.h"
#include "TBScriptedUser.h"
#include "TBToolbarHostForm.h"

class THostFormTest : public ::testing::Test {
public:
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    // The built-in font: the same pixels wherever the tests run.
    SetBuiltinFontOnly(true);
    Host = std::make_unique<THostLikeForm>(Log);
    THeadlessDisplay::PumpMessages();
    Script.Attach(Display);
  }

  void TearDown() override
  {
    EXPECT_TRUE(Steps.empty()) << "the menu ended before the script did";
    Display->SetIdleScript(nullptr);
    Host.reset();
    THeadlessDisplay::PumpMessages();
    SetBuiltinFontOnly(false);
  }

  THeadlessDisplay* Display = nullptr;
  TItemClickLog Log;
  std::unique_ptr<THostLikeForm> Host;
  TScriptedUser Script;
  std::deque<std::function<void()>>& Steps = Script.Steps;
  bool& RanOut = Script.RanOut;
};
