/*
 * Reads one box length from an element's own style into a TObjectLength: a numeric value, "auto",
 * a percentage or a length with units. Anything it cannot read leaves Given false.
 */
#include "controls/html/document/ObjectStyle.h"

#include <string>

#include "controls/html/styles/Properties.h"
#include "controls/html/styles/StyleNumbers.h"
#include "platform/base/StringRoutines.h"

TObjectLength ObjectLength(const TProperties& Props, int Index)
{
  TObjectLength L;
  if (Index < FirstBoxProp || Index > LastBoxProp)
    return L;
  const TPropValue& V = Props.Props[std::size_t(Index)];
  if (V.IsNumber()) {
    const int N = V.AsInteger();
    if (N == Auto) {
      L.Given = L.IsAuto = true;
    } else if (IsGivenValue(N)) {
      L.Given = true;
      L.Value = N;
    }
    return L;
  }
  if (!V.IsString())
    return L;
  const std::string S = LowerCase(Trim(V.AsString()));
  if (S.empty())
    return L;
  if (S == "auto") {
    L.Given = L.IsAuto = true;
    return L;
  }
  // Any '%' makes a percentage of the leading number, so "50%" gives Value 50.
  if (S.find('%') != std::string::npos) {
    std::size_t Length = 0;
    const double P = NumberPrefix(S, Length);
    if (Length == 0)
      return L;
    L.Given = L.Percent = true;
    L.Value = RoundToInt(P);
    return L;
  }
  const int N = LengthConv(S, false, 0, Props.EmSize(), Props.ExSize(), Props.Fonts().PixelsPerInch(), IntNull);
  // IntNull, passed as the fallback, means LengthConv could not read the length.
  if (N != IntNull) {
    L.Given = true;
    L.Value = N;
  }
  return L;
}
