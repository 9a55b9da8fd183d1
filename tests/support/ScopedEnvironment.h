// An environment variable set (or removed) for the life of one object, and
// put back as it was afterwards: for tests of where the program looks for
// the user's folders.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class TScopedEnvironment {
public:
  // Value null removes the variable.
  TScopedEnvironment(std::string Name, const char* Value) : FName(std::move(Name))
  {
    if (const char* before = std::getenv(FName.c_str()))
      FBefore = before;
    Set(Value);
  }
  ~TScopedEnvironment() { Set(FBefore ? FBefore->c_str() : nullptr); }
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

  void Set(const char* Value)
  {
    if (Value)
      ::setenv(FName.c_str(), Value, 1);
    else
      ::unsetenv(FName.c_str());
  }

private:
  std::string FName;
  std::optional<std::string> FBefore;
};
