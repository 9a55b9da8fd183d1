/*
 * Collects name and colour-variable pairs in one list that is created on first use and kept until
 * ClearThemeColorNames.
 */
#include "controls/themes/TBWColorNames.h"

namespace {

std::vector<TThemeColorName>& Names()
{
  static std::vector<TThemeColorName> names;
  return names;
}

}  // namespace

void AddThemeColorName(const TColor* Variable, const std::string& Name) { Names().push_back({Variable, Name}); }

void ClearThemeColorNames() { Names().clear(); }

const std::vector<TThemeColorName>& ThemeColorNames() { return Names(); }
