// Colours of the theme layer known by name: each entry points at a colour
// variable the layer keeps up to date. The layer names "clHotLight" (the
// hot-tracking colour the theme manager settles at start) while a nexus
// exists.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win.h"

struct TThemeColorName {
  const TColor* Variable;
  std::string Name;
};

void AddThemeColorName(const TColor* Variable, const std::string& Name);
void ClearThemeColorNames();
const std::vector<TThemeColorName>& ThemeColorNames();
