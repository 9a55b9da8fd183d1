// Small parts that several toolbar tests put on their toolbars: a plain
// window control of a chosen size, a button that aligns to the end of its
// line, and a split button (a button part and an arrow part).
#pragma once

#include "controls/toolbar/TBCustomItem.h"
#include "platform/classes/controls/CustomControl.h"

class TBoxControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

class TAlignEndItem : public TTBItem {
public:
  TAlignEndItem() : TTBItem(nullptr) { SetItemStyle(ItemStyle() | tbsfAlignEnd); }
};

class TSplitButtonItem : public TTBSubmenuItem {
public:
  TSplitButtonItem() : TTBSubmenuItem(nullptr) { SetItemStyle(TTBItemFlags(ItemStyle() | tbsfSplitButton)); }
};
