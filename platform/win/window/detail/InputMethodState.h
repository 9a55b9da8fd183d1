// What the message queue tells the input method's side of key input.
#pragma once

#include "platform/win/window/WindowTypes.h"

namespace wincore {

// A VK_PROCESSKEY press was turned into a message for the target (null: it
// was dropped): it takes the oldest key the input method reported.
void NoteProcessedKeyCooked(HWND target, DWORD time);
// A key message left the queue to be handled on the calling thread.
void NoteKeyRetrieved(const MSG& msg);

}  // namespace wincore
