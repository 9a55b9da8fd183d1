// The lengths an inline object (a picture, a form control) takes from its
// element's style: margins become its spaces, width and height its size.
// Only what the element's own style gives counts: box values are not
// inherited, and a value not given stays out of the answer.
#pragma once

class TProperties;

struct TObjectLength {
  bool Given = false;    // the style gives a value
  bool IsAuto = false;   // "auto"
  bool Percent = false;  // Value is a percentage
  int Value = 0;         // pixels, or the percentage
};

// The length at property Index (a margin, width or height) of Props, in
// pixels unless it is a percentage; lengths relative to the font use the
// element's em and ex.
TObjectLength ObjectLength(const TProperties& Props, int Index);
