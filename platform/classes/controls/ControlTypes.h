// The enumerations, sets, cursors and event types of controls, described for
// the run-time type information.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Method.h"
#include "platform/base/Set.h"
#include "platform/base/Types.h"
#include "platform/classes/Forward.h"
#include "platform/classes/Messages.h"
#include "platform/classes/ShiftState.h"
#include "platform/classes/typinfo/TypInfoDeclare.h"
#include "platform/win/window/WindowTypes.h"

class TDragObject;
class TDragDockObject;

// CORVANE_ENUM and CORVANE_DESCRIBE_SET describe these types for the run-time type information.
// Only the set types passed to CORVANE_DESCRIBE_SET are described, so TAlignSet has no
// description.
CORVANE_ENUM(TAlign, "Controls", alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
using TAlignSet = Set<TAlign>;
CORVANE_ENUM(TAnchorKind, "Controls", akLeft, akTop, akRight, akBottom);
using TAnchors = Set<TAnchorKind>;
CORVANE_DESCRIBE_SET(TAnchors);

// Style flags describe what a kind of control is. For example, WinControl.cpp's CMInvalidate tests
// csOpaque and, for an opaque control, invalidates without erasing the background.
CORVANE_ENUM(TControlStyleFlag, "Controls", csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
             csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
             csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents);
using TControlStyle = Set<TControlStyleFlag>;
CORVANE_DESCRIBE_SET(TControlStyle);

// State flags record what a control is doing right now. For example, while csDestroyingHandle is
// set, TWinControl::WMWindowPosChanged stops reading bounds back from the window.
CORVANE_ENUM(TControlStateFlag, "Controls", csLButtonDown, csClicked, csPalette, csReadingState,
             csAlignmentNeeded, csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking);
using TControlState = Set<TControlStateFlag>;
CORVANE_DESCRIBE_SET(TControlState);

CORVANE_ENUM(TMouseButton, "Controls", mbLeft, mbRight, mbMiddle);
CORVANE_ENUM(TDragMode, "Controls", dmManual, dmAutomatic);
// With dkDock, DragInitControl asks the source for a TDragDockObject through DoStartDock, and
// makes one itself if none is given; with dkDrag it uses a TDragControlObject.
CORVANE_ENUM(TDragKind, "Controls", dkDrag, dkDock);
CORVANE_ENUM(TDragState, "Controls", dsDragEnter, dsDragLeave, dsDragMove);
// Each value travels as the WParam of CM_DRAG. For dmFindTarget the result is a control pointer;
// for the other values a nonzero result means the target accepts.
CORVANE_ENUM(TDragMessage, "Controls", dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel,
             dmFindTarget);
CORVANE_ENUM(TBevelCut, "Controls", bvNone, bvLowered, bvRaised, bvSpace);
CORVANE_ENUM(TBevelEdge, "Controls", beLeft, beTop, beRight, beBottom);
using TBevelEdges = Set<TBevelEdge>;
CORVANE_DESCRIBE_SET(TBevelEdges);
CORVANE_ENUM(TBevelKind, "Controls", bkNone, bkTile, bkSoft, bkFlat);
CORVANE_ENUM(TAlignment, "Classes", taLeftJustify, taRightJustify, taCenter);
CORVANE_ENUM(TBiDiMode, "Classes", bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly);
// Swaps left and right alignment (centred stays): the alignment a mirrored
// layout shows.
void ChangeBiDiModeAlignment(TAlignment& Alignment);
CORVANE_ENUM(TScrollStyle, "StdCtrls", ssNone, ssHorizontal, ssVertical, ssBoth);
CORVANE_ENUM(TScrollCode, "StdCtrls", scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop,
             scBottom, scEndScroll);
CORVANE_ENUM(TScrollBarKind, "Forms", sbHorizontal, sbVertical);

// Cursors: the screen's table of shapes (negative numbers are the standard ones).
using TCursor = std::int16_t;
// crDefault means the control makes no choice of its own: TWinControl::WMSetCursor then looks
// further and leaves it to the default handler if nothing better is found. crSize and crSizeAll
// share the same shape number.
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22;

using THelpContext = int;

// What CreateParams fills in before CreateWnd makes the window.
struct TCreateParams {
  const char* Caption = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  // The buffer holds up to 63 characters plus the terminating zero.
  char WinClassName[64] = {};
  // A class is registered once with the styles of its first window: windows
  // whose class styles differ take a class name of their own.
  void AddClassNameSuffix(char Suffix)
  {
    // Example: a 62-character name gets the suffix at index 62 and the zero at 63. A 63-character
    // name fails the room test and stays unchanged, with no error reported.
    const std::size_t length = std::strlen(WinClassName);
    if (length + 1 < sizeof(WinClassName)) {
      WinClassName[length] = Suffix;
      WinClassName[length + 1] = '\0';
    }
  }
};

using TMouseEvent = Method<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = Method<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    Method<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// The wheel turned one way (down: towards the user); Handled as above.
using TMouseWheelUpDownEvent = Method<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TKeyEvent = Method<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// Key is the character typed (a Unicode code point); setting it to 0 swallows the key.
using TKeyPressEvent = Method<void(TObject* Sender, char32_t& Key)>;
using TContextPopupEvent = Method<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragOverEvent = Method<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = Method<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = Method<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = Method<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDockEvent = Method<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TEndDockEvent = Method<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TDockOverEvent =
    Method<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = Method<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TCanResizeEvent = Method<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    Method<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
// Custom alignment (alCustom): where the control goes among the others, and its bounds.
using TAlignInsertBeforeEvent = Method<bool(TWinControl* Sender, TControl* Control1, TControl* Control2)>;
// Describes the control currently being placed: AlignList holds the controls being aligned, and
// ControlIndex is this control's position in that list.
struct TAlignInfo {
  std::vector<TControl*>* AlignList = nullptr;
  int ControlIndex = 0;
  // The alignment being applied to the control.
  TAlign Align = alNone;
  int Scratch = 0;
};
using TAlignPositionEvent = Method<void(TWinControl* Sender, TControl* Control, int& NewLeft, int& NewTop,
                                        int& NewWidth, int& NewHeight, TRect& AlignRect, TAlignInfo AlignInfo)>;
using TWndMethod = Method<void(TMessage& Message)>;
