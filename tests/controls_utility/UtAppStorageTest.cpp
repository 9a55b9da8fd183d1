/*
 * Tests the settings store through TUtMemoryAppStorage, which keeps each value as text in a map
 * from full path to text, reachable through Values(). The tests cover path joining and
 * normalising, routing paths to sub-storages by their root, the checks on unique roots and
 * circular references, the option object, and how booleans, enumerations, sets, floats, dates,
 * binary blocks and encrypted strings are turned into stored text and back. Values are written
 * with the typed Write* calls, checked as raw text with Stored, and read back with Read*.
 * TCountingStorage overrides ReadStringRaw to show whether the raw layer is asked at all, and with
 * which default.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleTypes.h"
#include "controls/utility/RtMime.h"
#include "controls/utility/UtExceptions.h"
#include "controls/utility/storage/UtMemoryAppStorage.h"

namespace {

// An in-memory store that counts the string reads and keeps the defaults it
// was asked with.
class TCountingStorage : public TUtMemoryAppStorage {
public:
  // The read is counted and its default kept before delegating, so the result is what the base
  // class returns.
  std::string ReadStringRaw(const std::string& Path, const std::string& Default) override
  {
    ++StringReads;
    LastDefault = Default;
    return TUtMemoryAppStorage::ReadStringRaw(Path, Default);
  }
  int StringReads = 0;
  std::string LastDefault;
};

std::string Stored(const TUtMemoryAppStorage& store, const std::string& fullPath)
{
  auto found = store.Values().find(fullPath);
  return found == store.Values().end() ? "<none>" : found->second;
}

}  // namespace

// ".." goes up one level but never above the root, and each extra dot goes one level further:
// "..." from a\b\c leaves "a", and "...." from a\b leaves the root. A leading backslash in a later
// part starts again at the root. "." parts, doubled separators and separators at either end are
// dropped, and case is kept.
TEST(UtAppStorage, JoinPathsNormalises)
{
  struct Case {
    std::vector<std::string> paths;
    const char* joined;
  } cases[] = {
      {{}, ""},
      {{"\\"}, ""},
      {{"..", "a"}, "a"},
      {{"Forms\\Main", "..\\Other", "Size"}, "Forms\\Other\\Size"},
      {{"Forms", "\\Abs\\x"}, "Abs\\x"},
      {{"\\Abs", "x"}, "Abs\\x"},
      {{"a\\b\\c", "..."}, "a"},
      {{"a\\b", "....", "c"}, "c"},
      {{"a\\\\b\\", "\\\\"}, ""},
      {{"a\\.\\b"}, "a\\b"},
      {{"Forms\\Main", "Width"}, "Forms\\Main\\Width"},
      {{"MiXed\\Case"}, "MiXed\\Case"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& p : c.paths)
      shown += "[" + p + "]";
    EXPECT_EQ(TUtCustomAppStorage::JoinPaths(c.paths), c.joined) << shown;
  }
}

TEST(UtAppStorage, SubStoragesTakeThePathsBelowTheLongestRoot)
{
  TUtMemoryAppStorage main, a, ab;
  // A root below an existing one is refused, so the deeper one comes first.
  main.SubStorages()->Add("A\\B", &ab);
  main.SubStorages()->Add("A", &a);
  struct Case {
    const char* path;
    TUtMemoryAppStorage* store;
    const char* key;
  } cases[] = {
      {"A\\B\\C", &ab, "C"},      {"A\\B", &a, "B"},       {"A", &main, "A"},       {"a\\x", &a, "x"},
      {"\\A\\b\\c\\d", &ab, "c\\d"}, {"Other\\y", &main, "Other\\y"}, {"AB\\z", &main, "AB\\z"},
  };
  int value = 0;
  for (const Case& c : cases) {
    main.WriteInteger(c.path, ++value);
    EXPECT_EQ(Stored(*c.store, c.key), std::to_string(value)) << c.path;
    EXPECT_EQ(main.ReadInteger(c.path, -1), value) << c.path;
    std::string target;
    TUtCustomAppStorage* store = nullptr;
    main.ResolveStoragePath(c.path, target, store);
    EXPECT_EQ(store, c.store) << c.path;
    // The target path is returned with a leading backslash.
    EXPECT_EQ(target, std::string("\\") + c.key) << c.path;
  }
  // The display name is the root with a leading backslash, then "=", then the store's name, which
  // is empty until SetName. An item without a store shows its class name.
  EXPECT_EQ(main.SubStorages()->Items(0)->DisplayName(), "\\A\\B=");
  ab.SetName("Inner");
  EXPECT_EQ(main.SubStorages()->Items(0)->DisplayName(), "\\A\\B=Inner");
  EXPECT_EQ(main.SubStorages()->Add()->DisplayName(), "TUtAppSubStorage");
}

TEST(UtAppStorage, RootsMustBeUnique)
{
  TUtMemoryAppStorage main, other;
  main.SubStorages()->Add("A", &other);
  main.SubStorages()->Add("X\\Y", &other);
  struct Case {
    const char* root;
    const char* error;  // null when accepted
  } cases[] = {
      {"a", "'a' is not a unique root path"},
      {"A\\B\\C", "'A\\B\\C' is not a unique root path"},
      {"\\x\\y\\", "'x\\y' is not a unique root path"},
      {"X", nullptr},  // above another root
      {"B", nullptr},
  };
  for (const Case& c : cases) {
    TUtAppSubStorage* item = main.SubStorages()->Add();
    try {
      item->SetRootPath(c.root);
      EXPECT_EQ(c.error, nullptr) << c.root;
      // The root kept is the normalised form of the text given.
      EXPECT_EQ(item->RootPath(), TUtCustomAppStorage::JoinPaths({c.root}));
    } catch (const EAppStorageError& e) {
      ASSERT_NE(c.error, nullptr) << c.root;
      EXPECT_EQ(e.Message(), c.error);
    }
    // Each probe item is deleted again, so the cases do not affect one another.
    main.SubStorages()->Delete(item->Index());
  }
  // Setting the root an item already has changes nothing.
  EXPECT_NO_THROW(main.SubStorages()->Items(0)->SetRootPath("A"));
}

// Adding a store that already holds the adding store (directly or further down), or adding a store
// to itself, is refused.
TEST(UtAppStorage, CircularStoragesAreRefused)
{
  TUtMemoryAppStorage top, middle, bottom;
  top.SubStorages()->Add("M", &middle);
  middle.SubStorages()->Add("B", &bottom);
  for (TUtMemoryAppStorage* store : {&top, &middle}) {
    try {
      bottom.SubStorages()->Add("Loop", store);
      ADD_FAILURE();
    } catch (const EAppStorageError& e) {
      EXPECT_EQ(e.Message(), "Circular reference of storages");
    }
  }
  EXPECT_THROW(top.SubStorages()->Add("Self", &top), EAppStorageError);
  // The failed adds leave no item behind in either store.
  EXPECT_EQ(bottom.SubStorages()->Count(), 0);
  EXPECT_EQ(top.SubStorages()->Count(), 1);
}

TEST(UtAppStorage, AStoreThatGoesAwayLeavesNoItemBehind)
{
  TUtMemoryAppStorage main, kept;
  auto doomed = std::make_unique<TUtMemoryAppStorage>();
  main.SubStorages()->Add("A", doomed.get());
  main.SubStorages()->Add("B", &kept);
  main.SubStorages()->Add("C", doomed.get());
  // Dropping one of the two items that use the store keeps the other watched.
  main.SubStorages()->Delete(0);
  // Destroying the store also removes the second item that used it, leaving only "B". A later
  // "C\x" then lands in main itself.
  doomed.reset();
  ASSERT_EQ(main.SubStorages()->Count(), 1);
  EXPECT_EQ(main.SubStorages()->Items(0)->RootPath(), "B");
  main.WriteString("C\\x", "here");
  EXPECT_EQ(Stored(main, "C\\x"), "here");

  // The owner going first leaves the other store with nothing to call back.
  auto owner = std::make_unique<TUtMemoryAppStorage>();
  owner->SubStorages()->Add("K", &kept);
  owner.reset();
  TUtMemoryAppStorage other;
  // Adding the same store to a new owner must work once the first owner is gone.
  other.SubStorages()->Add("K", &kept);
}

TEST(UtAppStorage, BooleanStringOptions)
{
  TUtMemoryAppStorage store;
  TUtCustomAppStorageOptions* o = store.StorageOptions();
  EXPECT_EQ(o->FirstTrueString(), "TRUE");
  EXPECT_EQ(o->FirstFalseString(), "FALSE");
  EXPECT_TRUE(o->BooleanAsString());
  // The list is split at commas and trimmed. Its blank first entry turns BooleanAsString off and
  // keeps it off.
  o->SetBooleanStringTrueValues(" , OUI");
  EXPECT_FALSE(o->BooleanAsString());
  o->SetBooleanAsString(true);  // refused while the first true string is empty
  EXPECT_FALSE(o->BooleanAsString());
  o->SetBooleanStringTrueValues(" Oui , O");
  o->SetBooleanAsString(true);
  EXPECT_TRUE(o->BooleanAsString());
  EXPECT_EQ(o->FirstTrueString(), "Oui");
  // True strings match ignoring case.
  EXPECT_TRUE(o->IsTrueString("oUI"));
  // Value lists are split at commas and matched ignoring case; a quoted entry may contain spaces.
  EXPECT_TRUE(o->IsInValueList("a b", "\"A B\", c"));
  EXPECT_FALSE(o->IsInValueList("a", "\"A B\", c"));

  TUtAppStorageOptions copy;
  copy.SetFloatAsString(true);
  // The options are copied from a default options object, so the custom true strings set above are
  // gone.
  store.SetStorageOptions(&copy);
  EXPECT_TRUE(store.StorageOptions()->FloatAsString());
  EXPECT_EQ(store.StorageOptions()->FirstTrueString(), "TRUE");  // all ten values copied
}

TEST(UtAppStorage, MissingValuesGiveTheDefaultWithoutAsking)
{
  TCountingStorage store;
  // With DefaultIfValueNotExists on, which is the starting state, a missing value gives the
  // default without calling ReadStringRaw.
  EXPECT_EQ(store.ReadString("Nothing\\Here", "dflt"), "dflt");
  EXPECT_EQ(store.StringReads, 0);
  store.StorageOptions()->SetDefaultIfValueNotExists(false);
  store.EnablePropertyValueCrypt();
  // The + turns the capture-less lambda into a plain function pointer for the event type.
  store.OnEncryptPropertyValue = TUtAppStorageCryptEvent(+[](std::string& v) { v = "<" + v + ">"; });
  // Without a decrypt event the encrypted default comes back as it was stored.
  EXPECT_EQ(store.ReadString("Nothing\\Here", "dflt"), Base64Encode("<dflt>"));
  EXPECT_EQ(store.StringReads, 1);
  EXPECT_EQ(store.LastDefault, Base64Encode("<dflt>"));
}

TEST(UtAppStorage, BooleansReadFromEitherForm)
{
  struct Case {
    const char* stored;
    bool expected;
  } cases[] = {
      {"yes", true}, {"YES", true}, {"Y", true}, {"true", true}, {"n", false},
      {"False", false}, {"7", true}, {"0", false}, {"-1", true},
  };
  TUtMemoryAppStorage store;
  for (const Case& c : cases) {
    store.WriteString("Flag", c.stored);
    // Yes, y and true match in any case, and any non-zero number reads as true.
    EXPECT_EQ(store.ReadBooleanValue("Flag", !c.expected), c.expected) << c.stored;
  }
  store.WriteString("Flag", "peut-être");
  // Text that is neither form raises EConvertError, unless DefaultIfReadConvertError makes the
  // read return the default.
  EXPECT_THROW(store.ReadBooleanValue("Flag", true), EConvertError);
  store.StorageOptions()->SetDefaultIfReadConvertError(true);
  EXPECT_TRUE(store.ReadBooleanValue("Flag", true));
  EXPECT_FALSE(store.ReadBooleanValue("Flag", false));

  store.WriteBooleanValue("Written", true);
  EXPECT_EQ(Stored(store, "Written"), "TRUE");
  store.StorageOptions()->SetBooleanAsString(false);
  store.WriteBooleanValue("Written", false);
  // With BooleanAsString off, false is written as "0".
  EXPECT_EQ(Stored(store, "Written"), "0");
}

TEST(UtAppStorage, EnumerationsByNameNumberAndRange)
{
  TUtMemoryAppStorage store;
  store.WriteEnum("State", cbGrayed);
  EXPECT_EQ(Stored(store, "State"), "cbGrayed");
  store.StorageOptions()->SetEnumerationAsString(false);
  store.WriteEnum("State", cbChecked);
  // With EnumerationAsString off, the ordinal is written; reading accepts either a name in any
  // case or an ordinal.
  EXPECT_EQ(Stored(store, "State"), "1");

  struct Case {
    const char* stored;
    TCheckBoxState expected;
  } cases[] = {
      {"CBCHECKED", cbChecked}, {"cbgrayed", cbGrayed}, {"2", cbGrayed}, {"0", cbUnchecked},
  };
  for (const Case& c : cases) {
    store.WriteString("State", c.stored);
    EXPECT_EQ(store.ReadEnum("State", cbUnchecked), c.expected) << c.stored;
  }
  EXPECT_EQ(store.ReadEnum("Missing", cbGrayed), cbGrayed);

  // Numbers outside the type and unknown names are conversion errors, never a
  // value the enumeration cannot hold.
  for (const char* bad : {"3", "-1", "255", "cbMaybe"}) {
    store.StorageOptions()->SetDefaultIfReadConvertError(false);
    store.WriteString("State", bad);
    EXPECT_THROW(store.ReadEnum("State", cbChecked), EConvertError) << bad;
    store.StorageOptions()->SetDefaultIfReadConvertError(true);
    EXPECT_EQ(store.ReadEnum("State", cbChecked), cbChecked) << bad;
  }
  // Writing an ordinal outside the type raises ERangeError.
  EXPECT_THROW(store.WriteEnum("State", TCheckBoxState(5)), ERangeError);

  // The Boolean type goes through the boolean forms.
  store.WriteEnum("Visible", true);
  EXPECT_EQ(Stored(store, "Visible"), "TRUE");
  EXPECT_TRUE(store.ReadEnum("Visible", false));
}

TEST(UtAppStorage, ByteBooleanTypesAndIntegerIdentifiers)
{
  TUtMemoryAppStorage store;
  auto byteBool = NewEnumType("ByteBool", "", {"False", "True"}, otUByte);
  auto byteBoolRange = NewSubrangeType("ByteBool", byteBool.get(), 0, 1);
  byteBool->Data.MinValue = -128;  // a boolean type's base starts below zero
  std::uint8_t value = 0xFF, def = 0;
  store.WriteEnumerationValue("B", byteBoolRange.get(), &value);
  // The byte 0xFF reads as true, so it is stored as "TRUE" and read back as 1.
  EXPECT_EQ(Stored(store, "B"), "TRUE");
  value = 0;
  store.ReadEnumerationValue("B", byteBoolRange.get(), &def, &value);
  EXPECT_EQ(value, 1);

  auto colour = NewOrdinalType(tkInteger, "TColour", otSLong, -2147483647 - 1, 2147483647);
  // The first function turns an ordinal into an identifier and returns whether one applies; the
  // second does the reverse. Only 0xFF has one, so 0x00FF00 is stored in decimal as 65280.
  RegisterIntegerIdents(
      colour.get(),
      [](std::int32_t v, std::string& ident) {
        ident = "clRed";
        return v == 0xFF;
      },
      [](const std::string& ident, std::int32_t& v) {
        v = 0xFF;
        return ident == "clRed";
      });
  std::int32_t c = 0xFF, cdef = 0x123;
  store.WriteEnumerationValue("Colour", colour.get(), &c);
  EXPECT_EQ(Stored(store, "Colour"), "clRed");
  c = 0x00FF00;
  store.WriteEnumerationValue("Green", colour.get(), &c);
  EXPECT_EQ(Stored(store, "Green"), "65280");
  c = 0;
  store.ReadEnumerationValue("Colour", colour.get(), &cdef, &c);
  EXPECT_EQ(c, 0xFF);
  store.ReadEnumerationValue("Green", colour.get(), &cdef, &c);
  EXPECT_EQ(c, 0x00FF00);
  EXPECT_FALSE(store.StorageOptions()->DefaultIfReadConvertError());  // restored after the lookup

  // A float is no ordinal: the store refuses it.
  double d = 1;
  try {
    // A float type is no ordinal, so writing it fails with "Invalid type".
    store.WriteEnumerationValue("F", TypeInfo<double>(), &d);
    ADD_FAILURE();
  } catch (const EAppStorageError& e) {
    EXPECT_EQ(e.Message(), "Invalid type");
  }
}

TEST(UtAppStorage, SetsElementByElementOrAsText)
{
  TUtMemoryAppStorage store;
  // By default, each element of the type is a separate value under a folder named after the set,
  // holding "TRUE" or "FALSE".
  store.WriteSet("Opts", TLetters{ltA, ltC});
  EXPECT_EQ(Stored(store, "Opts\\ltA"), "TRUE");
  EXPECT_EQ(Stored(store, "Opts\\ltB"), "FALSE");
  EXPECT_EQ(Stored(store, "Opts\\ltE"), "FALSE");
  EXPECT_TRUE(store.ReadSet("Opts", TLetters{ltE}) == (TLetters{ltA, ltC}));

  store.StorageOptions()->SetSetAsString(true);
  store.WriteSet("Text", TLetters{ltB, ltC, ltD});
  // As a string, the set is written without collapsing runs into ranges.
  EXPECT_EQ(Stored(store, "Text"), "[ltB, ltC, ltD]");
  EXPECT_TRUE(store.ReadSet("Text", TLetters{}) == (TLetters{ltB, ltC, ltD}));
  EXPECT_TRUE(store.ReadSet("Absent", TLetters{ltE}) == TLetters{ltE});
  // The folder form is read whatever the option says.
  EXPECT_TRUE(store.ReadSet("Opts", TLetters{}) == (TLetters{ltA, ltC}));

  store.WriteString("Text", "[ltA, ltZ]");
  // An unknown element name raises ERtRTTI, as does the out-of-range 300 below.
  EXPECT_THROW(store.ReadSet("Text", TLetters{}), ERtRTTI);

  auto small = NewOrdinalType(tkInteger, "TSmall", otUByte, 0, 15);
  auto smallSet = NewSetType("TSmallSet", small.get());
  std::uint8_t value[2] = {}, def[2] = {};
  store.WriteString("Small", "[3, 300]");
  EXPECT_THROW(store.ReadSetValue("Small", smallSet.get(), def, value), ERtRTTI);
  store.StorageOptions()->SetSetAsString(false);
  value[0] = 0x09;  // 0 and 3
  store.WriteSetValue("Ints", smallSet.get(), value);
  // Integer elements are named "Int_" plus the number, and every element of 0 to 15 gets a value.
  EXPECT_EQ(Stored(store, "Ints\\Int_3"), "TRUE");
  EXPECT_EQ(Stored(store, "Ints\\Int_15"), "FALSE");
  value[0] = 0;
  store.ReadSetValue("Ints", smallSet.get(), def, value);
  EXPECT_EQ(value[0], 0x09);
}

TEST(UtAppStorage, CharacterSetElementNames)
{
  TUtMemoryAppStorage store;
  store.WriteSet("Chars", TCharSet{'a', '\\', '~'});
  std::vector<std::string> names;
  store.EnumValuesRaw("Chars", names);
  // A character set stores one value for each of the 256 codes.
  EXPECT_EQ(names.size(), 256u);
  // The backslash's element "Char_\" ends in a separator, so its value is
  // stored under "Char_".
  EXPECT_EQ(store.CharElementName('\\'), "Char_\\");
  // Codes 0, 32, 123, 126 and 255 take the "Char#n" form, while '!', 'z' and '[' take "Char_" plus
  // the character.
  for (const char* name : {"Char#0", "Char#32", "Char_!", "Char_z", "Char#123", "Char#255", "Char_", "Char_["})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(std::find(names.begin(), names.end(), "Char#92"), names.end());
  EXPECT_EQ(Stored(store, "Chars\\Char_a"), "TRUE");
  EXPECT_EQ(Stored(store, "Chars\\Char_"), "TRUE");
  EXPECT_EQ(Stored(store, "Chars\\Char#126"), "TRUE");
  EXPECT_EQ(Stored(store, "Chars\\Char_b"), "FALSE");
  EXPECT_TRUE(store.ReadSet("Chars", TCharSet{}) == (TCharSet{'a', '\\', '~'}));
}

TEST(UtAppStorage, FloatsDatesAndBinaryBlocks)
{
  TUtMemoryAppStorage store;
  store.WriteFloatValue("Native", 0.1);
  // Floats are written with a point, and reading also accepts a comma, as with "1,5".
  EXPECT_EQ(Stored(store, "Native"), "0.1");
  EXPECT_DOUBLE_EQ(store.ReadFloatValue("Native", 0), 0.1);
  store.WriteString("Comma", "1,5");
  EXPECT_DOUBLE_EQ(store.ReadFloatValue("Comma", 0), 1.5);
  store.WriteString("Bad", "abc");
  EXPECT_THROW(store.ReadFloatValue("Bad", 2), EConvertError);
  store.StorageOptions()->SetDefaultIfReadConvertError(true);
  EXPECT_DOUBLE_EQ(store.ReadFloatValue("Bad", 2), 2);

  TDateTime when = 46365.4375;  // 9 December 2026, 10:30
  store.WriteDateTimeValue("When", when);
  // The text form is year-month-day, hours to milliseconds.
  EXPECT_EQ(Stored(store, "When"), "2026-12-09 10:30:00.000");
  EXPECT_NEAR(store.ReadDateTimeValue("When", 0), when, 1e-9);
  store.StorageOptions()->SetDateTimeAsString(false);
  // With DateTimeAsString off, the number itself is stored.
  store.WriteDateTimeValue("Raw", when);
  EXPECT_NEAR(store.ReadDateTimeValue("Raw", 0), when, 1e-12);
  EXPECT_NEAR(store.ReadDateTimeValue("When", 0), when, 1e-9);  // the text form as a fallback

  // Settings written in the French locale's forms before still read.
  store.StorageOptions()->SetDateTimeAsString(true);
  struct TFrench {
    const char* Text;
    double Value;
  } french[] = {{"09/12/2026 10:30:00", when}, {"9/12/2026 10:30", when}, {"09/12/2026", 46365.0}};
  for (const TFrench& f : french) {
    store.WriteString("Fr", f.Text);
    EXPECT_NEAR(store.ReadDateTimeValue("Fr", 0), f.Value, 1e-9) << f.Text;
  }
  store.WriteString("Fr", "-2,5E-5");
  EXPECT_DOUBLE_EQ(store.ReadFloatValue("Fr", 0), -2.5e-5);
  store.StorageOptions()->SetDefaultIfReadConvertError(false);
  // Each of these is refused: a day beyond the month, a two-digit year, hour 25, an hour without
  // minutes, and trailing text.
  for (const char* bad : {"31/02/2026", "09/12/26", "09/12/2026 25:00", "2026-12-09 10", "09/12/2026x"}) {
    store.WriteString("Fr", bad);
    EXPECT_THROW(store.ReadDateTimeValue("Fr", 0), EConvertError) << bad;
  }

  const std::uint8_t bytes[] = {0x00, 0xFF, 0x10};
  store.WriteBinaryValue("Blob", bytes, 3);
  // Each byte is written as two upper-case hex digits.
  EXPECT_EQ(Stored(store, "Blob"), "00FF10");
  std::uint8_t back[8] = {};
  // Only the requested two bytes are read, and their count is returned; back[2] keeps its 0.
  EXPECT_EQ(store.ReadBinaryValue("Blob", back, 2), 2);
  EXPECT_EQ(back[1], 0xFF);
  EXPECT_EQ(back[2], 0);
}

TEST(UtAppStorage, CryptedValuesTravelAsBase64)
{
  TUtMemoryAppStorage store;
  auto reverse = +[](std::string& v) { std::reverse(v.begin(), v.end()); };
  store.OnEncryptPropertyValue = TUtAppStorageCryptEvent(reverse);
  store.OnDecryptPropertyValue = TUtAppStorageCryptEvent(reverse);
  store.WriteString("Plain", "secret");
  EXPECT_EQ(Stored(store, "Plain"), "secret");  // the level is 0
  store.EnablePropertyValueCrypt();
  store.WriteString("Hidden", "secret");
  // When crypting is enabled, the encrypt event's result is stored as Base64, and reading decodes
  // it and runs the decrypt event.
  EXPECT_EQ(Stored(store, "Hidden"), Base64Encode("terces"));
  EXPECT_EQ(store.ReadString("Hidden", ""), "secret");
  store.DisablePropertyValueCrypt();
  // With crypting disabled, the stored Base64 text comes back as it is.
  EXPECT_EQ(store.ReadString("Hidden", ""), Base64Encode("terces"));
}

TEST(UtAppStorage, FoldersValuesAndTrees)
{
  TUtMemoryAppStorage store;
  // Every key is stored under the root path, as the first Stored check shows.
  store.SetRootPath("Corvane");
  store.WriteInteger("Forms\\Main\\Left", 10);
  store.WriteInteger("Forms\\Main\\Top", 20);
  store.WriteInteger("Forms\\Chat\\Left", 30);
  store.WriteInteger("Version", 2);
  EXPECT_EQ(Stored(store, "Corvane\\Forms\\Main\\Left"), "10");
  EXPECT_TRUE(store.IsFolder("Forms"));
  EXPECT_FALSE(store.IsFolder("forms\\MAIN"));  // values keep their case
  EXPECT_FALSE(store.IsFolder("Forms\\Main\\Left"));
  EXPECT_TRUE(store.ValueExists("Forms\\Main\\Left"));
  // A folder is not a value.
  EXPECT_FALSE(store.ValueExists("Forms\\Main"));
  std::vector<std::string> names;
  store.EnumFoldersRaw("Forms", names);
  // Only the direct subfolders are listed, sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"Chat", "Main"}));
  store.EnumValuesRaw("", names);
  // The list is replaced, not appended to, and holds only the values directly at the root.
  EXPECT_EQ(names, (std::vector<std::string>{"Version"}));
  store.DeleteTree("Forms\\Main");
  EXPECT_FALSE(store.IsFolder("Forms\\Main"));
  EXPECT_TRUE(store.ValueExists("Forms\\Chat\\Left"));
  // DeleteTree removes the folder's two values, leaving Chat's Left and Version.
  EXPECT_EQ(store.Values().size(), 2u);
}
