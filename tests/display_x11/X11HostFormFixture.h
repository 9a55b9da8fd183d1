// A test on the host-like form (menu bar and a toolbar too long for its
// row) in a real window, skipped without a display.
#pragma once

#include <memory>

#include "X11TestSupport.h"
#include "tests/controls_toolbar/TBToolbarHostForm.h"

class X11HostFormFixture : public X11Fixture {
protected:
  void SetUp() override
  {
    X11Fixture::SetUp();
    if (IsSkipped())
      return;
    Application()->Initialize();
    SetBuiltinFontOnly(true);
    Host = std::make_unique<THostLikeForm>(Log);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(XOf(Host->Form->Handle())); }));
  }
  void TearDown() override
  {
    Host.reset();
    SetBuiltinFontOnly(false);
    X11Fixture::TearDown();
  }

  TItemClickLog Log;
  std::unique_ptr<THostLikeForm> Host;
};
