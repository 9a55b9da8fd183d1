// ModuleKept: an object this library keeps for its whole life (a pool, a
// table shared by every document, the viewer's own pictures).
//
// It is made on first use in the library's static storage and never
// destroyed, so that an object freed late while the process ends still finds
// it. The library is loaded with the chat library that uses it and unloaded
// with it: when that happens, or when the process ends, Release gives back
// what the object holds of the heap while it is not in use, since nothing
// would reach that memory once the library's storage is gone. The object stays
// usable after Release.
#pragma once

#include <new>
#include <utility>

// One object of type T per Tag. Args are used by the first call only.
template <class T, void (*Release)(T&), class Tag = T, class... TArgs>
T& ModuleKept(TArgs&&... Args)
{
  alignas(T) static unsigned char Storage[sizeof(T)];
  static T* const Object = new (Storage) T(std::forward<TArgs>(Args)...);
  // Made once the object is whole: what its making first used (the drawing
  // layer's tables, say) is destroyed after it runs.
  static const struct TAtModuleEnd {
    ~TAtModuleEnd() { Release(*Object); }
  } AtModuleEnd;
  (void)AtModuleEnd;
  return *Object;
}
