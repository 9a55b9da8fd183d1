/*
 * Tests the text forms of the runtime type information: sets to and from text, ordinal and GUID
 * text, and the two listings that the object from RtTypeInfoFor writes into a TRtTextOutput.
 * WriteInfo gives a line per field, with nested types indented, and WriteDeclaration gives a
 * Pascal-style declaration. Descriptors come from TypeInfo<T>() for the sample types or from
 * New*Type builders that return owning pointers; these must stay alive while a listing or a set
 * built on them is in use. The Info and Declaration helpers capture the output as a string, and
 * Info masks the descriptor address so that listings compare exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <regex>

#include "SampleTypes.h"
#include "controls/utility/UtExceptions.h"
#include "controls/utility/rtti/RtRTTI.h"
#include "controls/utility/rtti/RtTextOutput.h"
#include "controls/utility/rtti/RtTypeText.h"

namespace {

// The listing of a type, with the descriptor's address masked.
std::string Info(PTypeInfo type)
{
  // The output object gathers everything written to it, and Text() returns the gathered text.
  InterfacePtr<TRtTextOutput> out(new TRtTextOutput);
  RtTypeInfoFor(type)->WriteInfo(out.Get());
  // Addresses are printed as 2 * sizeof(void*) hex digits (16 on a 64-bit build), so the
  // quantifier matches exactly that width. In the replacement, "$$" writes a single "$", because
  // "$" starts a group reference in regex_replace format strings.
  const std::string digits = "{" + std::to_string(2 * sizeof(void*)) + "}";
  // regex_replace replaces every match, so nested listings such as "Based on" and "Element type"
  // get masked as well.
  return std::regex_replace(out->Text(), std::regex("Type info: [0-9A-F]" + digits), "Type info: $$ADDR");
}

std::string Declaration(PTypeInfo type)
{
  InterfacePtr<TRtTextOutput> out(new TRtTextOutput);
  RtTypeInfoFor(type)->WriteDeclaration(out.Get());
  return out->Text();
}

}  // namespace

// With ranges set, any run of two or more consecutive elements becomes "first .. last": {ltD, ltE}
// collapses, but {ltB, ltD} does not. Without brackets the [] are dropped, even for the empty set.
TEST(RtTypeText, SetsToTextWithAndWithoutRanges)
{
  struct Case {
    TLetters set;
    bool brackets, ranges;
    const char* text;
  } cases[] = {
      {{ltA, ltB, ltC, ltE}, true, false, "[ltA, ltB, ltC, ltE]"},
      {{ltA, ltB, ltC, ltE}, true, true, "[ltA .. ltC, ltE]"},
      {{ltA, ltB, ltC, ltE}, false, true, "ltA .. ltC, ltE"},
      {{ltB, ltD}, true, true, "[ltB, ltD]"},
      {{ltD, ltE}, true, true, "[ltD .. ltE]"},
      {{}, true, true, "[]"},
      {{}, false, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetToText(c.set, c.brackets, c.ranges), c.text);
}

// The cases show that parsing ignores case ("ltb") and the spaces around items, and that brackets
// are optional. A reversed range such as ltD..ltB adds nothing, and empty items between commas are
// skipped.
TEST(RtTypeText, TextToSetTrimsSplitsAndExpandsRanges)
{
  struct Case {
    const char* text;
    TLetters set;
  } cases[] = {
      {"[ ltb , ltD ]", {ltB, ltD}}, {"", {}}, {"[]", {}}, {"[ltA .. ltC, ltE]", {ltA, ltB, ltC, ltE}},
      {"ltD..ltB", {}},               {"ltA,", {ltA}}, {"ltA,,ltC", {ltA, ltC}}, {"[ltE]", {ltE}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(TextToSet<TLetter>(c.text) == c.set) << c.text << " gives " << SetToText(TextToSet<TLetter>(c.text));
}

TEST(RtTypeText, BadElementsAreRefusedAndLeaveTheSetAlone)
{
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[x]", "Unknown identifier 'x'."},
      {"[ltA, lt9 .. ltB]", "Unknown identifier 'lt9'."},
      {"[ltA .. nope]", "Unknown identifier 'nope'."},
  };
  for (const Case& c : cases) {
    TLetters set{ltE};
    try {
      // This form writes into the set's raw bytes through a span. The check after the catch shows
      // the set still holds only ltE, so a bad element is found before any byte changes.
      TextToSet(TypeInfo<TLetters>(), std::span<std::uint8_t>(set.Bytes(), TLetters::Size), c.text);
      ADD_FAILURE() << c.text;
    } catch (const ERtRTTI& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(set == TLetters{ltE}) << c.text;
  }

  // Numbers of an integer element type: outside the range the bits would lie
  // outside the set's bytes.
  auto range = NewOrdinalType(tkInteger, "TSmall", otUByte, 0, 15);
  auto setType = NewSetType("TSmallSet", range.get());
  std::uint8_t bytes[4] = {0, 0, 0xAB, 0xCD};
  // Elements 0 to 15 need 16 bits, which is 2 bytes. The extra bytes 0xAB and 0xCD in the array
  // reveal any write past the set.
  ASSERT_EQ(SetTypeSize(setType.get()), 2u);
  std::span<std::uint8_t> value(bytes, 2);
  // 300 and 16 lie above 15 and -1 below 0, so each gives an out-of-range message rather than an
  // unknown identifier.
  for (const char* text : {"[300]", "[3 .. 16]", "[-1]"}) {
    try {
      TextToSet(setType.get(), value, text);
      ADD_FAILURE() << text;
    } catch (const ERtRTTI& e) {
      EXPECT_NE(e.Message().find("Value out of range (ordinal="), std::string::npos) << e.Message();
    }
  }
  // Text that is no number, in a set of integers, raises EConvertError rather than ERtRTTI.
  EXPECT_THROW(TextToSet(setType.get(), value, "[3, x]"), EConvertError);
  // 0 sets bit 0 of byte 0, giving 0x01. In byte 1, 9 and 10 set bits 1 and 2 (0x06) and 15 sets
  // bit 7 (0x80), together 0x86.
  TextToSet(setType.get(), value, "[0, 9 .. 10, 15]");
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[1], 0x86);
  EXPECT_EQ(bytes[2], 0xAB);  // nothing past the set's bytes
  // A buffer smaller than the set is refused.
  EXPECT_THROW(TextToSet(setType.get(), std::span<std::uint8_t>(bytes, 1), "[1]"), ERangeError);
}

TEST(RtTypeText, FillingASetClearsOnlyItsOwnBytes)
{
  // Elements 6 to 9 sit at bits 6 to 9: both bytes are the set's.
  auto range = NewOrdinalType(tkInteger, "TSixToNine", otUByte, 6, 9);
  auto setType = NewSetType("TSixToNineSet", range.get());
  std::uint8_t bytes[3] = {0xFF, 0xFF, 0x5A};
  // The span covers three bytes, but only the set's two are cleared and refilled: element 7 makes
  // byte 0 0x80, byte 1 becomes 0x00, and byte 2 keeps 0x5A.
  SetListToElements(setType.get(), std::span<std::uint8_t>(bytes, 3), {"7"});
  EXPECT_EQ(bytes[0], 0x80);
  EXPECT_EQ(bytes[1], 0x00);
  EXPECT_EQ(bytes[2], 0x5A);
  std::vector<std::string> list{"keep"};
  // Element names are appended, so "keep" stays at the front.
  SetElementsToList(setType.get(), std::span<const std::uint8_t>(bytes, 2), true, list);
  EXPECT_EQ(list, (std::vector<std::string>{"keep", "7"}));
}

TEST(RtTypeText, AFullByteRangeSetListsItsLastElementOnce)
{
  // A set over the whole uint8_t range takes 32 bytes, one bit per value 0 to 255.
  auto setType = NewSetType("TByteSet", TypeInfo<std::uint8_t>());
  std::vector<std::uint8_t> bytes(32, 0);
  bytes[31] = 0x80;
  EXPECT_EQ(SetToText(setType.get(), bytes, true, true), "[255]");
  bytes[0] = 0x01;
  // 0xC0 in the last byte sets bits 254 and 255, which form one range ending in 255 with that
  // element listed once.
  bytes[31] = 0xC0;
  EXPECT_EQ(SetToText(setType.get(), bytes, true, true), "[0, 254 .. 255]");
  // Characters are listed as numbers.
  TCharSet chars{'A', 'B'};
  EXPECT_EQ(SetToText(chars, true, true), "[65 .. 66]");
}

TEST(RtTypeText, OrdinalAndGuidTexts)
{
  std::uint8_t value = 1;
  // Ordinal 1 picks the second name.
  EXPECT_EQ(OrdinalToText(TypeInfo<TCheckBoxState>(), &value), "cbChecked");
  value = 7;
  // An ordinal outside the type gives this message as the result text; no exception is thrown.
  EXPECT_EQ(OrdinalToText(TypeInfo<TCheckBoxState>(), &value), "Value out of range (ordinal=7).");
  // The GUID text comes back in braces with lower-case hex digits.
  EXPECT_EQ(GuidToText(MakeGUID("{7DAD5220-46EA-11D5-B0C0-4854E825F345}")),
            "{7dad5220-46ea-11d5-b0c0-4854e825f345}");
}

// The address is printed whole, as a pointer is: a descriptor above 4 GiB
// shows its high digits too.
TEST(RtTypeText, TheListingShowsTheDescriptorsWholeAddress)
{
  auto type = std::make_unique<TTypeInfo>(tkRecord, "TPoint");
  const auto address = reinterpret_cast<std::uintptr_t>(type.get());
  // The check depends on where the allocator puts the descriptor, so the test stops here if it
  // lies below 4 GiB.
  ASSERT_GT(std::uint64_t(address), 0xFFFFFFFFull) << "the descriptor must lie above 4 GiB to show the high digits";
  char expected[64];
  // "%0*llX" zero-pads the address to 2 * sizeof(void*) upper-case hex digits, the same width the
  // listing uses.
  std::snprintf(expected, sizeof expected, "Type info: %0*llX\n", int(2 * sizeof(void*)),
                static_cast<unsigned long long>(address));
  InterfacePtr<TRtTextOutput> out(new TRtTextOutput);
  RtTypeInfoFor(type.get())->WriteInfo(out.Get());
  // A record listing has only the name, kind and address lines.
  EXPECT_EQ(out->Text(), std::string("Name: TPoint\nType kind: tkRecord\n") + expected);
}

TEST(RtTypeText, EnumerationAndSetListings)
{
  EXPECT_EQ(Info(TypeInfo<TCheckBoxState>()),
            "Name: TCheckBoxState\n"
            "Type kind: tkEnumeration\n"
            "Type info: $ADDR\n"
            "Ordinal type: otUByte\n"
            "Min value: 0\n"
            "Max value: 2\n"
            "Unit name: StdCtrls\n"
            "Names: (cbUnchecked, cbChecked, cbGrayed)\n");
  EXPECT_EQ(Declaration(TypeInfo<TCheckBoxState>()),
            "TCheckBoxState = (cbUnchecked, cbChecked, cbGrayed); // otUByte\n");

  // A set listing nests its element type's full listing under "Based on:", indented by two spaces.
  EXPECT_EQ(Info(TypeInfo<TLetters>()),
            "Name: TLetters\n"
            "Type kind: tkSet\n"
            "Type info: $ADDR\n"
            "Ordinal type: otUByte\n"
            "Based on: \n"
            "  Name: TLetter\n"
            "  Type kind: tkEnumeration\n"
            "  Type info: $ADDR\n"
            "  Ordinal type: otUByte\n"
            "  Min value: 0\n"
            "  Max value: 4\n"
            "  Unit name: Letters\n"
            "  Names: (ltA, ltB, ltC, ltD, ltE)\n");
  EXPECT_EQ(Declaration(TypeInfo<TLetters>()), "TLetters = set of TLetter; // otUByte\n");

  // Anonymous element types are declared in place.
  auto anonymous = NewEnumType(".1", "Samples", {"red", "green"});
  // The element type, named ".1", shows up as its list of names inside the set declaration.
  auto colours = NewSetType("TColours", anonymous.get());
  EXPECT_EQ(Declaration(colours.get()), "TColours = set of (red, green); // otUByte\n");
  // A subrange of TLetter from 1 to 2 is declared with the element names ltB and ltC instead of
  // numbers.
  auto sub = NewSubrangeType("TLetterBC", TypeInfo<TLetter>(), 1, 2);
  EXPECT_EQ(Declaration(sub.get()), "TLetterBC = ltB .. ltC; // otUByte\n");
}

TEST(RtTypeText, OrdinalRangeFloatStringAndInt64Declarations)
{
  auto range = NewOrdinalType(tkInteger, "TRange", otUByte, 1, 10);
  auto letters = NewOrdinalType(tkChar, "TUpper", otUByte, 'A', 'Z');
  auto controls = NewOrdinalType(tkChar, "TLow", otUByte, 0, 31);
  auto shortString = std::make_unique<TTypeInfo>(tkString, "TName");
  shortString->Data.MaxLength = 40;
  auto unknown = std::make_unique<TTypeInfo>(tkRecord, "TPoint");
  EXPECT_EQ(Declaration(range.get()), "TRange = 1 .. 10; // otUByte\n");
  // Character bounds are quoted when printable ('A') and written as #n for control codes, as in
  // the next case.
  EXPECT_EQ(Declaration(letters.get()), "TUpper = 'A' .. 'Z'; // otUByte\n");
  EXPECT_EQ(Declaration(controls.get()), "TLow = #0 .. #31; // otUByte\n");
  // A float is declared as "type Double", a string with a MaxLength as string[40], and Int64 with
  // its full range. For a record, only a comment is written, with no trailing newline.
  EXPECT_EQ(Declaration(TypeInfo<double>()), "Double = type Double;\n");
  EXPECT_EQ(Declaration(shortString.get()), "TName = string[40];\n");
  EXPECT_EQ(Declaration(TypeInfo<std::int64_t>()), "Int64 = -9223372036854775808 .. 9223372036854775807;\n");
  EXPECT_EQ(Declaration(unknown.get()), "// Declaration for 'TPoint' not supported.");
  EXPECT_EQ(Info(shortString.get()),
            "Name: TName\nType kind: tkString\nType info: $ADDR\nMax length: 40\n");
  EXPECT_EQ(Info(TypeInfo<float>()), "Name: Single\nType kind: tkFloat\nType info: $ADDR\nFloat type: ftSingle\n");
}

TEST(RtTypeText, ClassListingAndDeclaration)
{
  std::string info = Info(TypeInfo<TSampleItem>());
  // Only the head, up to the first property line, is compared exactly, because the later lines
  // carry accessor numbers and offsets.
  EXPECT_EQ(info.substr(0, info.find("  Count")),
            "Name: TSampleItem\n"
            "Type kind: tkClass\n"
            "Type info: $ADDR\n"
            "Class name: TSampleItem\n"
            "Parent: TPersistent\n"
            "Unit name: Samples\n"
            "Property count: 3 (3)\n");
  // Accessor numbers and the field offset depend on the declaration: match their shape.
  EXPECT_TRUE(std::regex_search(info, std::regex("  Count: Integer\n"
                                                 "    \\[default 3\\]\n"
                                                 "    \\[read static method \\$0000000[0-9A-F]\\]\n"
                                                 "    \\[write static method \\$0000000[0-9A-F]\\]\n"
                                                 "    \\[stored=True\\]\n"
                                                 "  State: TCheckBoxState\n")))
      << info;
  // State, stored False, comes right before Caption, which is read through a field whose offset
  // takes two hex digits.
  EXPECT_TRUE(std::regex_search(info, std::regex("    \\[stored=False\\]\n  Caption: string\n"
                                                 "    \\[read field \\$000000[0-9A-F]{2}\\]\n")))
      << info;

  std::string declaration = Declaration(TypeInfo<TSampleItem>());
  // regex_match needs the whole declaration to match, so this also fixes the property order
  // (Count, State, Caption) and the closing "end;".
  EXPECT_TRUE(std::regex_match(declaration,
                               std::regex("TSampleItem = class\\(TPersistent\\) // unit Samples\n"
                                          "published\n"
                                          "  property Count: Integer read \\[static method \\$[0-9A-F]{8}\\] "
                                          "write \\[static method \\$[0-9A-F]{8}\\] stored = True default 3;\n"
                                          "  property State: TCheckBoxState read .* stored = False;\n"
                                          "  property Caption: string read \\[field \\$[0-9A-F]{8}\\] "
                                          "write \\[field \\$[0-9A-F]{8}\\] stored = True;\n"
                                          "end;\n")))
      << declaration;

  // A class whose parent is TObject declares no parent list.
  EXPECT_EQ(Declaration(TypeInfo<TPersistent>()), "TPersistent = class // unit Persistent\nend;\n");
}

TEST(RtTypeText, MethodListingAndDeclaration)
{
  // Each parameter gives its flags, name and type name. pfConst with pfArray on TVarRec is
  // declared as "array of const", and an empty type name leaves Sender untyped.
  auto method = NewMethodType("TSampleEvent", mkFunction,
                              {{TParamFlags{pfVar}, "Value", "Integer"},
                               {TParamFlags{pfConst, pfArray}, "Args", "TVarRec"},
                               {TParamFlags{pfOut}, "Text", "string"},
                               {TParamFlags{}, "Sender", ""}},
                              "Boolean");
  EXPECT_EQ(Declaration(method.get()),
            "TSampleEvent = function(var Value: Integer; const Args: array of const; out Text: string; Sender)"
            ": Boolean of object;\n");
  EXPECT_EQ(Info(method.get()),
            "Name: TSampleEvent\n"
            "Type kind: tkMethod\n"
            "Type info: $ADDR\n"
            "Method kind: mkFunction\n"
            "Parameter count: 4\n"
            "  Name: Value\n  Type: Integer\n  Flags: [pfVar]\n"
            "\n"
            "  Name: Args\n  Type: TVarRec\n  Flags: [pfConst, pfArray]\n"
            "\n"
            "  Name: Text\n  Type: string\n  Flags: [pfOut]\n"
            "\n"
            "  Name: Sender\n  Type: \n  Flags: []\n"
            "Return type: Boolean\n");
  // A procedure's declaration has no return type.
  auto notify = NewMethodType("TNotifyEvent", mkProcedure, {{{}, "Sender", "TObject"}});
  EXPECT_EQ(Declaration(notify.get()), "TNotifyEvent = procedure(Sender: TObject) of object;\n");
}

TEST(RtTypeText, InterfaceListingAndDeclaration)
{
  EXPECT_EQ(Info(TypeInfo<IDerivedSample>()),
            "Name: IDerivedSample\n"
            "Type kind: tkInterface\n"
            "Type info: $ADDR\n"
            "GUID: {11111111-2222-3333-4444-555555555555}\n"
            "Flags: [ifHasGuid]\n"
            "Unit name: Samples\n"
            "Parent: ISample\n"
            "Property count: 0\n");
  EXPECT_EQ(Declaration(TypeInfo<IDerivedSample>()),
            "IDerivedSample = interface(ISample) // unit Samples\n"
            "  ['{11111111-2222-3333-4444-555555555555}']\n"
            "end;\n");
  // ISample's declaration has no parent list, while IDerivedSample names ISample as its parent.
  EXPECT_EQ(Declaration(TypeInfo<ISample>()),
            "ISample = interface // unit Samples\n"
            "  ['{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}']\n"
            "end;\n");
}

TEST(RtTypeText, DynamicArrayListingAndDeclaration)
{
  auto anonymous = NewEnumType(".2", "Samples", {"one", "two"});
  // The listing below shows the arguments in order: element size 1, the element type, no clean-up
  // needed, variant type 17.
  auto array = NewDynArrayType("TTwoArray", "Samples", 1, anonymous.get(), false, 17);
  auto none = NewDynArrayType("TNoneArray", "Samples", 4, nullptr, false, 0);
  EXPECT_EQ(Declaration(array.get()), "TTwoArray = array of (one, two); // Unit Samples\n");
  EXPECT_EQ(Declaration(none.get()), "TNoneArray = array of ???; // Unit Samples\n");
  EXPECT_EQ(Info(array.get()),
            "Name: TTwoArray\n"
            "Type kind: tkDynArray\n"
            "Type info: $ADDR\n"
            "Element size: 1\n"
            "Element type: \n"
            "  Name: .2\n"
            "  Type kind: tkEnumeration\n"
            "  Type info: $ADDR\n"
            "  Ordinal type: otUByte\n"
            "  Min value: 0\n"
            "  Max value: 1\n"
            "  Unit name: Samples\n"
            "  Names: (one, two)\n"
            "Elements need clean up: False\n"
            "Variant type: 17\n"
            "Unit name: Samples\n");
}
