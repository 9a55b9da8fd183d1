// The tip of a notification-area icon: a small topmost window of the layer,
// in the look of its other tip windows (InfoWindowLook.h), that shows the
// icon's tip text near the pointer once the pointer has rested on the icon
// for the mouse-hover time. It goes when the pointer leaves the icon, on a
// press on it (and stays away until the pointer leaves), when the tip
// becomes empty, when a balloon notice shows and with the icon; while it
// shows it follows a change of the tip. The mouse passes through it and it
// never takes the focus.
//
// Each icon has its tip window, made hidden on the thread that adds the
// icon; the calls below that tell it of the pointer may come from any
// thread (a display's reader) and are handled in that thread's loop.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/win/window/WindowTypes.h"

// The tip window of (owner, id), hidden; null when it cannot be made.
HWND MakeNotifyIconTip(HWND owner, UINT id);
// Closes it (from any thread).
void DestroyNotifyIconTip(HWND tip);

// The pointer on the icon, at a screen point: the hover time starts, and
// starts again when the pointer moves off the hover rectangle before it
// ends.
void NotifyIconTipPointerAt(HWND tip, TPoint at);
void NotifyIconTipPointerLeft(HWND tip);
// A button pressed on the icon.
void NotifyIconTipPressed(HWND tip);
// The icon's tip text changed: a shown tip shows the new text, or goes
// when it is empty.
void NotifyIconTipTextChanged(HWND tip);
// A balloon notice showed: no tip beside it.
void NotifyIconTipHide(HWND tip);

// The tip window on show (null when none).
HWND ShownNotifyIconTip();
