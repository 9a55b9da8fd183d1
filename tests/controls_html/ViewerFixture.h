// A viewer set up as the chat window has it, on a shown form of the
// headless display (virtual clock, built-in font), for the tests that drive
// the viewer with synthetic input.
#pragma once

#include "../platform_classes/ClassesTestSupport.h"
#include "RenderSupport.h"
#include "controls/html/viewer/HtmlView.h"

class ViewerFixture : public ClassesFixture {
protected:
  void SetUp() override
  {
    ClassesFixture::SetUp();
    Viewer = MakeChatViewerOnForm(Form);
    Form->Show();
    Pump();
  }
  void TearDown() override
  {
    if (Form)
      Form->Free();
    ClassesFixture::TearDown();
  }

  TCustomForm* Form = nullptr;
  THtmlView* Viewer = nullptr;
};
