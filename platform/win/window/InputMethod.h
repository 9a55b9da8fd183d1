// The input method's side of key input. A key press the input method takes
// (to compose text) reaches the focus window as WM_KEYDOWN with
// VK_PROCESSKEY; while that message is handled, ImmGetVirtualKey tells which
// key it was. Kept out of the window system's umbrella header: only code that
// reads such keys includes it.
#pragma once

#include "platform/win/window/WindowTypes.h"

// The key behind the VK_PROCESSKEY message the calling thread is handling for
// the window; VK_PROCESSKEY when the key message in hand is no such message
// of that window.
UINT ImmGetVirtualKey(HWND hwnd);

// Display entry point: a key press that the input method took. Its release
// comes through InputKey as usual.
void InputKeyToInputMethod(BYTE vk, WORD scanCode = 0, bool extended = false);
