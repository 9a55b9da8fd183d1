/*
 * Keeps registered theme classes in a file-scope vector in registration order, matched by their
 * kept name without regard to case. AcquireTheme creates an entry's instance on first use, sends
 * it a system-change message carrying the application's activation state, and counts uses;
 * ReleaseTheme counts down and deletes the instance when the count reaches zero. An index from
 * FindThemeIndex stays good only until a registration grows the vector.
 */
#include "controls/themes/TBWThemeRegistry.h"

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWTheme.h"
#include "platform/base/Exception.h"
#include "platform/base/ShortString.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/forms/Application.h"
#include "platform/base/Strings.h"

namespace {

// One registered theme: its kept name, the function that makes it, the shared instance and its use
// count. Instance is null until the first acquire and again after the last release, and a null
// Instance always goes with a count of 0.
struct TThemeEntry {
  std::string Name;
  TTBWThemeClass ThemeClass = nullptr;
  TTBWTheme* Instance = nullptr;
  int UseCount = 0;
};
std::vector<TThemeEntry> Entries;

bool ApplicationActive()
{
  TApplication* app = ApplicationIfAny();
  return app && app->Active();
}

}  // namespace

std::string ThemeNameOf(const std::string& Name) { return ShortString(Name).str(); }

void RegisterTheme(const std::string& Name, TTBWThemeClass ThemeClass)
{
  if (Name.empty() || !ThemeClass)
    throw Exception("Cannot register theme");
  // The name is kept to 255 characters; uniqueness is checked on what is
  // kept, so two long names sharing their first 255 characters cannot both
  // be registered.
  const std::string kept = ThemeNameOf(Name);
  if (FindThemeIndex(kept) >= 0)
    throw Exception("Theme " + Name + " is already registered");
  Entries.push_back({kept, ThemeClass, nullptr, 0});
}

int FindThemeIndex(const std::string& Name)
{
  const std::string kept = ThemeNameOf(Name);
  for (std::size_t i = 0; i < Entries.size(); ++i)
    if (CompareText(Entries[i].Name, kept) == 0)
      return int(i);
  return -1;
}

bool ThemeExists(const std::string& Name) { return FindThemeIndex(Name) >= 0; }

void GetThemeNames(TStrings* List)
{
  if (!List)
    throw EAssertionFailed("GetThemeNames: no list");
  for (const TThemeEntry& entry : Entries)
    List->Add(entry.Name);
}

std::vector<std::string> ThemeNames()
{
  std::vector<std::string> names;
  for (const TThemeEntry& entry : Entries)
    names.push_back(entry.Name);
  return names;
}

TTBWTheme* AcquireTheme(const std::string& Name)
{
  const int index = FindThemeIndex(Name);
  if (index < 0)
    throw Exception("Unknown theme " + Name);
  TThemeEntry* entry = &Entries[index];
  if (!entry->Instance) {
    if (entry->UseCount != 0)
      throw EAssertionFailed("AcquireTheme: a counted theme without an instance");
    TTBWTheme* theme = entry->ThemeClass(entry->Name);
    // The constructor may have registered more themes: find the entry again.
    entry = &Entries[index];
    entry->Instance = theme;
    TMessage message;
    message.Msg = TBWM_SYSCHANGE;
    // WParam is 1 only when an application object exists and is active, so the new theme starts
    // with the right activation state before anyone paints with it.
    message.WParam = ApplicationActive() ? 1 : 0;
    theme->Dispatch(message);
  }
  ++entry->UseCount;
  return entry->Instance;
}

void ReleaseTheme(TTBWTheme*& Theme)
{
  for (TThemeEntry& entry : Entries) {
    // A null Theme matches no entry, so it runs through the whole loop and ends in the "Cannot
    // release theme" exception below.
    if (!Theme || entry.Instance != Theme)
      continue;
    if (entry.UseCount < 1)
      throw Exception("Cannot release theme " + entry.Name);
    // While other uses remain, Theme keeps pointing at the shared instance; only the last release
    // nulls it. Instance is cleared before the delete, so the entry never holds a freed pointer.
    if (--entry.UseCount == 0) {
      TTBWTheme* instance = entry.Instance;
      entry.Instance = nullptr;
      delete instance;
      Theme = nullptr;
    }
    return;
  }
  throw Exception("Cannot release theme");
}

int ThemeUseCount(const std::string& Name)
{
  const int index = FindThemeIndex(Name);
  return index < 0 ? 0 : Entries[index].UseCount;
}

void ClearThemeRegistry()
{
  // Deletes every instance whatever its use count, so no pointer handed out by AcquireTheme may be
  // used after this call.
  for (TThemeEntry& entry : Entries)
    delete entry.Instance;
  Entries.clear();
}
