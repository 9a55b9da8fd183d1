// The clipboard side of the tree: the format registry, the five renderings
// (golden outputs), the data object's contract, copy, cut and paste between
// trees, and the references and blocks that come from outside.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "ClipboardTestSupport.h"
#include "TreeTestSupport.h"
#include "controls/vtree/LazyDrawTree.h"
#include "controls/vtree/LazyTreeClipboardFormats.h"
#include "controls/vtree/LazyTreeDataObject.h"
#include "controls/vtree/LazyTreeDragManager.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeExport.h"
#include "controls/vtree/LazyTreeRegistry.h"
#include "platform/base/FormatSettings.h"
#include "platform/base/ThreadId.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/ole/OleClipboard.h"
#include "platform/win/window/Clipboard.h"

namespace {

std::string ReadFile(const std::string& Path)
{
  // Binary mode keeps every byte of the golden as written, so the "\r\n" row ends and the UTF-16
  // bytes of the wide rendering compare exactly. If the file cannot be opened, nothing is read and
  // the result is empty, so the comparison in ExpectGolden fails unless the rendering is empty
  // too.
  std::ifstream in(Path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares with a golden file; VTREE_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& Name, const std::string& Actual)
{
  std::string path = std::string(VTREE_GOLDEN_DIR) + "/" + Name;
  // Only the variable's presence is checked, so any value, even 0, rewrites the golden with the
  // current rendering and returns without comparing anything.
  if (std::getenv("VTREE_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << Actual;
    return;
  }
  EXPECT_EQ(ReadFile(path), Actual) << Name;
}

// Copies all GlobalSize bytes of the block, so a terminating zero stays in the string; the tests
// compare against strings such as "own\0" and std::string(1, '\2') for that reason.
std::string BlockText(HGLOBAL Block)
{
  std::string s(static_cast<const char*>(GlobalLock(Block)), GlobalSize(Block));
  GlobalUnlock(Block);
  return s;
}

// Allocates a moveable block of exactly the given bytes. The caller owns it until it is handed to
// a medium whose receiver releases it (SetData with TRUE), or frees it itself.
HGLOBAL BlockOf(const std::vector<std::uint8_t>& Bytes)
{
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
  std::memcpy(GlobalLock(block), Bytes.data(), Bytes.size());
  GlobalUnlock(block);
  return block;
}

// A release object that counts how often it was let go.
struct TCountingUnknown : TInterfacedObject<IStream> {
  // Points at a counter owned by the test, which must outlive this object; the destructor raises
  // it, so the counter tells how many of these objects were destroyed.
  int* Released;
  explicit TCountingUnknown(int* Counter) : Released(Counter) {}
  ~TCountingUnknown() override { ++*Released; }
  // Every stream method answers E_NOTIMPL: only the object's lifetime is observed, through the
  // counter.
  HRESULT Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT Seek(Int64, DWORD, UInt64*) override { return E_NOTIMPL; }
  HRESULT SetSize(UInt64) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, UInt64, UInt64*, UInt64*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(UInt64, UInt64, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(UInt64, UInt64, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }
};

class ClipboardTest : public ::testing::Test {
protected:
  // Both trees are bound to the one Names helper, so they share its Cells table, keyed by id. An
  // id added to either tree shows the same two column texts, and the pastes can be checked by id.
  void SetUp() override
  {
    THeadlessDisplay::Use();
    Source = std::make_unique<TLazyStringTree>(nullptr);
    Target = std::make_unique<TLazyStringTree>(nullptr);
    Names.Bind(Source.get());
    Names.Bind(Target.get());
    Names.Cells = {{1, {u"Amis <proches>", u"en ligne"}},
                   {2, {u"Léa & \"Zoé\"", u"absente"}},
                   {3, {u"Marc, Paul", u"occupé"}},
                   {4, {u"Travail", u""}},
                   {5, {u"Ana", u"hors ligne"}}};
  }
  void TearDown() override
  {
    // Emptying the OLE clipboard comes before the trees are reset, so the clipboard no longer
    // holds a data object of a tree that is about to be destroyed.
    OleSetClipboard(nullptr);
    Source.reset();
    Target.reset();
  }
  // Two groups, with two and one contacts.
  void BuildSource()
  {
    // Builds the shape that TNamedNodes::Shape prints as "1 .2 .3 4 .5 ": ids 2 and 3 under 1, id
    // 5 under 4.
    PLazyNode friends = Names.Add(Source.get(), nullptr, 1);
    Names.Add(Source.get(), friends, 2);
    Names.Add(Source.get(), friends, 3);
    PLazyNode work = Names.Add(Source.get(), nullptr, 4);
    Names.Add(Source.get(), work, 5);
  }
  PLazyNode Node(TBaseLazyTree* Tree, int IdValue)
  {
    // Walks the whole tree in NextNode order and returns the first node with the id. A duplicated
    // id, such as the 1000 rows of id 7, finds only its first node; a missing id gives nullptr.
    for (PLazyNode n = Tree->FirstTopLevelNode(); n; n = Tree->NextNode(n))
      if (TNamedNodes::Id(Tree, n) == IdValue)
        return n;
    return nullptr;
  }

  TNamedNodes Names;
  std::unique_ptr<TLazyStringTree> Source, Target;
};

TEST_F(ClipboardTest, EveryRenderingOfATwoLevelTwoColumnTreeMatchesItsGolden)
{
  BuildSource();
  AddColumns(Source.get());
  ExpectGolden("export_text.txt", Source->ContentToText(tstAll, '\t'));
  ExpectGolden("export_csv.txt", Source->ContentToText(tstAll, ','));
  WideString wide = Source->ContentToUnicode(tstAll, u'\t');
  // The wide rendering is stored as its raw UTF-16 units, two bytes each in memory order, so the
  // golden holds exactly what ContentToUnicode returned.
  ExpectGolden("export_unicode.txt", std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  ExpectGolden("export_html.txt", Source->ContentToHTML(tstAll));
  ExpectGolden("export_rtf.txt", Source->ContentToRTF(tstAll));
}

// The clipboard blocks are written straight from the renderings' chunks:
// each equals its text rendering and a terminating zero, also when the text
// runs over many chunks.
TEST_F(ClipboardTest, EachClipboardBlockHoldsItsRenderingAndAZero)
{
  BuildSource();
  AddColumns(Source.get());
  // Each of these rows escapes or quotes something in every format: markup characters for HTML,
  // non-ASCII for RTF and the narrow text, and quotes for CSV. The 1000 rows push every rendering
  // past 300000 bytes.
  Names.Cells[7] = {std::u16string(300, u'\u00e9') + u" <&>", u"\"x\""};
  for (int i = 0; i < 1000; ++i)
    Names.Add(Source.get(), nullptr, 7);
  // Takes c_str() with one unit more than size(), so the expected bytes end in the terminating
  // zero that a clipboard block must carry. Each unit counts sizeof(Text[0]) bytes: one for narrow
  // text, two for wide.
  auto bytes = [](const auto& Text) {
    return std::string(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(Text[0]));
  };
  const struct {
    CLIPFORMAT Format;
    std::string Expected;
  } cases[] = {
      {CF_TEXT, bytes(Source->ContentToText(tstAll, '\t'))},
      {CF_UNICODETEXT, bytes(Source->ContentToUnicode(tstAll, u'\t'))},
      {CF_CSV, bytes(Source->ContentToText(tstAll, FormatSettings.ListSeparator))},
      {CF_HTML, bytes(WrapHtmlFragment(Source->ContentToHTML(tstAll)))},
      {CF_RTF, bytes(Source->ContentToRTF(tstAll))},
  };
  for (const auto& c : cases) {
    ASSERT_GT(c.Expected.size(), 300000u) << "more than one chunk";
    // Each block is freed right after it is read, so the 1000-row blocks of one format are gone
    // before the next format is rendered.
    HGLOBAL block = Source->ContentToClipboard(c.Format, tstAll);
    ASSERT_TRUE(block) << c.Format;
    std::string got(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_TRUE(got == c.Expected) << "format " << c.Format << ": " << got.size() << " bytes, " << c.Expected.size()
                                   << " expected";
  }
}

TEST_F(ClipboardTest, SeparatedTextIndentsTheMainColumnAndQuotesItsCells)
{
  BuildSource();
  AddColumns(Source.get());
  std::string text = Source->ContentToText(tstAll, ',');
  // The main column takes one field per tree level, so the header reads "Nom,,Statut". A top-level
  // row fills the first field and leaves the second empty; a child leaves the first empty, as in
  // ",\"Marc, Paul\",occupé".
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Nom,,Statut");
  EXPECT_NE(text.find("\r\nAmis <proches>,,en ligne\r\n"), std::string::npos);
  // The narrow rendering quotes a cell that holds a quote as well as one that holds the separator,
  // and doubles the quotes inside it: Léa & "Zoé" becomes "Léa & ""Zoé""".
  EXPECT_NE(text.find("\r\n,\"Léa & \"\"Zoé\"\"\",absente\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n,\"Marc, Paul\",occupé\r\n"), std::string::npos);
  // The wide rendering quotes only a cell that holds the separator; a quote
  // alone leaves the cell as it is.
  std::string wide = UTF8Encode(Source->ContentToUnicode(tstAll, u','));
  EXPECT_NE(wide.find("\r\n,Léa & \"Zoé\",absente\r\n"), std::string::npos) << wide;
  EXPECT_NE(wide.find("\r\n,\"Marc, Paul\",occupé\r\n"), std::string::npos) << wide;
  // Inside a quoted cell its own quotes are doubled, so that it reads back whole.
  Names.Cells[3].first = u"Marc, \"Paul\"";
  wide = UTF8Encode(Source->ContentToUnicode(tstAll, u','));
  EXPECT_NE(wide.find("\r\n,\"Marc, \"\"Paul\"\"\",occupé\r\n"), std::string::npos) << wide;
}

TEST_F(ClipboardTest, HtmlEscapesMarkupAndItsClipboardHeaderNamesTheRightOffsets)
{
  BuildSource();
  AddColumns(Source.get());
  // The caption goes through the same escaping as the cells, so its quotes become &quot; inside
  // the attribute value.
  std::string html = Source->ContentToHTML(tstAll, "a \"b\"");
  EXPECT_NE(html.find(">Amis &lt;proches&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find(">Léa &amp; &quot;Zoé&quot;</td>"), std::string::npos);
  EXPECT_NE(html.find("caption=\"a &quot;b&quot;\""), std::string::npos);
  EXPECT_EQ(html.find("<proches>"), std::string::npos);

  // Checks the header at three fragment lengths: empty, 1000 bytes, and the real HTML. The header
  // and prologue take a fixed 269 bytes and the closing part 32, so for n = 1000 EndFragment is
  // 1269 and EndHTML and the block size are both 1301.
  for (std::size_t n : {std::size_t(0), std::size_t(1000), html.size()}) {
    std::string fragment = n == html.size() ? html : std::string(n, 'x');
    std::string block = WrapHtmlFragment(fragment);
    // Reads the 8 characters after the key; std::stoul stops at the first non-digit, so padding or
    // a line end after the number does not matter.
    auto number = [&](const char* key) { return std::stoul(block.substr(block.find(key) + std::strlen(key), 8)); };
    EXPECT_EQ(number("StartHTML:"), 97u);
    EXPECT_EQ(number("StartFragment:"), 269u);
    EXPECT_EQ(number("EndFragment:"), 269u + n);
    EXPECT_EQ(number("EndHTML:"), 301u + n);
    EXPECT_EQ(block.size(), 301u + n);
    EXPECT_EQ(block.substr(269, n), fragment);
    EXPECT_EQ(block.substr(97, 9), "<!DOCTYPE");
  }
}

// The table frame follows the tree's border: one pixel wider than the
// class library's border width, written right after the caption.
TEST_F(ClipboardTest, TheHtmlTableFrameFollowsTheTreesBorder)
{
  const struct {
    TBorderStyle Style;
    int Width;
    const char* Caption;
    const char* Attributes;
  } cases[] = {
      {bsSingle, 0, "", " border=\"1\" frame=box cellspacing"},
      {bsSingle, 3, "", " border=\"4\" frame=box cellspacing"},
      {bsSingle, 2, "Amis", " caption=\"Amis\"border=\"3\" frame=box cellspacing"},
      {bsNone, 3, "", "  cellspacing"},
      {bsNone, 0, "Amis", " caption=\"Amis\" cellspacing"},
  };
  for (const auto& c : cases) {
    Source->SetBorderStyle(c.Style);
    Source->SetBorderWidth(c.Width);
    std::string html = Source->ContentToHTML(tstAll, c.Caption);
    EXPECT_NE(html.find("<table class=\"default\" bgcolor=#FFFFFF" + std::string(c.Attributes) + "=\"0\" cellpadding=4>"),
              std::string::npos)
        << html;
  }
}

TEST_F(ClipboardTest, RtfWritesEachUnitAsASigned16BitNumber)
{
  // U+20AC is 8364 and fits in a signed 16-bit number. U+FFFD is 65533, which is written as 65533
  // - 65536 = -3. Each unit is followed by the one-byte fallback \'3f.
  Names.Cells[9] = {u"\u20AC\uFFFD", u""};
  Names.Add(Source.get(), nullptr, 9);
  std::string rtf = Source->ContentToRTF(tstAll);
  EXPECT_NE(rtf.find("\\u8364\\'3f\\u-3\\'3f"), std::string::npos);
}

TEST_F(ClipboardTest, ClipboardBlocksEndInAZeroAndAnEmptyTextIsJustTheZero)
{
  // An empty tree still gives a block: just the one-byte terminator.
  HGLOBAL empty = Source->ContentToClipboard(CF_TEXT, tstAll);
  ASSERT_TRUE(empty);
  EXPECT_EQ(GlobalSize(empty), 1u);
  GlobalFree(empty);
  BuildSource();
  HGLOBAL wide = Source->ContentToClipboard(CF_UNICODETEXT, tstAll);
  // The wide block holds the units of the rendering plus a zero unit, two bytes each.
  EXPECT_EQ(GlobalSize(wide), (Source->ContentToUnicode(tstAll, u'\t').size() + 1) * 2);
  GlobalFree(wide);
  // A format the tree cannot render gives no block at all.
  EXPECT_EQ(Source->ContentToClipboard(CF_BITMAP, tstAll), nullptr);
}

// With nothing to export, the renderings still carry the column captions and their frames.
TEST_F(ClipboardTest, AnExportOfNoNodesKeepsTheHeaderAndTheFrame)
{
  AddColumns(Source.get());
  // With nothing selected, tstSelected still writes the caption line of the two columns.
  EXPECT_EQ(Source->ContentToText(tstSelected, '\t'), "Nom\tStatut\r\n");
  std::string html = Source->ContentToHTML(tstSelected);
  EXPECT_NE(html.find("<tr class=\"header\""), std::string::npos);
  EXPECT_NE(html.find(">Statut</th>"), std::string::npos);
  EXPECT_EQ(html.find("<tr class=\"default\">"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 8), "</table>");
  std::string rtf = Source->ContentToRTF(tstSelected);
  // find and rfind of "\\row" agree only when there is exactly one row marker, the header's.
  EXPECT_EQ(rtf.find("\\row"), rtf.rfind("\\row")) << "the header row only";
  EXPECT_EQ(rtf.substr(rtf.size() - 10), "\\pard\\par}");
}

TEST_F(ClipboardTest, TheRegistryOrdersFormatsAndEachTreeTakesOnlyItsClassesFormats)
{
  std::vector<std::string> names;
  for (const FORMATETC& f : Source->NativeClipboardFormats())
    names.push_back(TClipboardFormatList::FindFormat(f.cfFormat)->Description);
  // The order of NativeClipboardFormats is the registry's order for this tree's class; the test
  // maps each format back to its description to compare.
  EXPECT_EQ(names, (std::vector<std::string>{"Lazy Tree Data", "HTML Format", "Rich Text Format Without Objects",
                                             "Rich Text Format", "CSV", "Unicode text", "Plain text"}));
  TBaseLazyTree base(nullptr);
  base.ClipboardFormats()->Clear();
  EXPECT_GE(base.ClipboardFormats()->Add("Lazy Tree Data"), 0);
  // The base tree class was not given CSV in the registry, so adding it by name is refused with
  // -1, while the string tree accepts it.
  EXPECT_EQ(base.ClipboardFormats()->Add("CSV"), -1);
  Source->ClipboardFormats()->Clear();
  // The name lookup ignores case: "csv" finds the CSV entry, and later "carnet de CONTACTS" finds
  // the custom one.
  EXPECT_GE(Source->ClipboardFormats()->Add("csv"), 0);
  ASSERT_EQ(Source->NativeClipboardFormats().size(), 1u);
  EXPECT_EQ(Source->NativeClipboardFormats()[0].cfFormat, CF_CSV);
  EXPECT_EQ(StandardFormatName(13), "Unicode text");
  std::size_t before = TClipboardFormatList::Entries().size();
  // Format 0 is not registered, so the entry count stays as it was.
  TClipboardFormatList::RegisterKnownFormat(0, LazyTreeClassOf<TBaseLazyTree>("TBaseLazyTree"), 500);
  EXPECT_EQ(TClipboardFormatList::Entries().size(), before);
  // A registered format above 16 comes in under the platform's name for it
  // (for owner-drawn trees only, so that the other trees' lists stay as they are).
  CLIPFORMAT custom = CLIPFORMAT(RegisterClipboardFormat("Carnet de contacts"));
  TClipboardFormatList::RegisterKnownFormat(custom, LazyTreeClassOf<TCustomLazyDrawTree>("TCustomLazyDrawTree"), 500);
  const TClipboardFormatEntry* entry = TClipboardFormatList::FindFormat("carnet de CONTACTS");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Description, "Carnet de contacts");
  EXPECT_EQ(entry->FormatEtc.cfFormat, custom);
  // With priority 500 the new entry ends up last in the list.
  EXPECT_EQ(TClipboardFormatList::Entries().back().Priority, 500) << "kept in order of priority";
}

TEST_F(ClipboardTest, TheDataObjectAnswersQueriesEnumeratesAndKeepsSetDataAsTheContractSays)
{
  InterfacePtr<IDataObject> data(new TLTDataObject(Source.get(), false));
  FORMATETC f;
  f.cfFormat = CF_CSV;
  // Each following query fixes the field the previous one spoiled and spoils another. The error
  // codes show that aspect, storage medium, index and format are each checked on their own.
  EXPECT_EQ(data->QueryGetData(&f), S_OK);
  f.dwAspect = DVASPECT_ICON;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_DVASPECT);
  f.dwAspect = DVASPECT_CONTENT;
  f.tymed = TYMED_GDI;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_TYMED);
  f.tymed = TYMED_HGLOBAL;
  f.lindex = 3;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_LINDEX);
  f.cfFormat = CF_BITMAP;
  EXPECT_EQ(data->QueryGetData(&f), DV_E_FORMATETC);

  IEnumFORMATETC* raw = nullptr;
  // Only getting is enumerated: setting answers OLE_S_USEREG and leaves the out pointer null.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &raw), OLE_S_USEREG);
  EXPECT_EQ(raw, nullptr);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &raw), S_OK);
  auto e = InterfacePtr<IEnumFORMATETC>::Adopt(raw);
  FORMATETC records[10];
  ULONG fetched = 0;
  // The enumerator lists the seven native formats. Skipping 5 leaves 2; Skip(3) asks for more than
  // remain and fails without moving. Next(5) then returns those 2 with S_OK, and a further Next
  // returns S_FALSE with nothing fetched.
  EXPECT_EQ(e->Skip(5), S_OK);
  EXPECT_EQ(e->Skip(3), S_FALSE);  // more than are left: it stays where it is
  EXPECT_EQ(e->Next(5, records, &fetched), S_OK);  // fewer than asked for, but some
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(e->Next(1, records, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  e->Reset();
  IEnumFORMATETC* cloned = nullptr;
  // After Reset, skipping 6 of 7 leaves one format, and the clone hands out exactly that one.
  ASSERT_EQ(e->Skip(6), S_OK);
  ASSERT_EQ(e->Clone(&cloned), S_OK);
  auto copy = InterfacePtr<IEnumFORMATETC>::Adopt(cloned);
  EXPECT_EQ(copy->Next(5, records, &fetched), S_OK);  // the clone starts where its source stood
  EXPECT_EQ(fetched, 1u);

  // A custom format set twice: the first medium is let go once, the second served.
  UINT custom = RegisterClipboardFormat("Test custom");
  int released = 0;
  FORMATETC c;
  c.cfFormat = CLIPFORMAT(custom);
  for (int round = 0; round < 2; ++round) {
    STGMEDIUM m;
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = BlockOf({std::uint8_t(round + 1)});
    // Only round 0 carries a release object. Its one reference, added here, is given away with
    // fRelease TRUE, so replacing the stored medium in round 1 destroys it and the counter reads
    // 1.
    m.pUnkForRelease = round == 0 ? static_cast<IStream*>(new TCountingUnknown(&released)) : nullptr;
    if (m.pUnkForRelease)
      m.pUnkForRelease->AddRef();
    ASSERT_EQ(data->SetData(&c, &m, TRUE), S_OK);
  }
  EXPECT_EQ(released, 1);
  STGMEDIUM out;
  ASSERT_EQ(data->GetData(&c, &out), S_OK);
  EXPECT_EQ(BlockText(out.hGlobal), std::string(1, '\2'));
  ReleaseStgMedium(&out);

  // A medium given to copy: the copy is the data object's own, it holds
  // nothing of the giver's (its release object can go at once).
  {
    int givenReleased = 0;
    IUnknown* giver = static_cast<IStream*>(new TCountingUnknown(&givenReleased));
    giver->AddRef();
    STGMEDIUM lent;
    lent.tymed = TYMED_HGLOBAL;
    lent.hGlobal = BlockOf({'c'});
    lent.pUnkForRelease = giver;
    ASSERT_EQ(data->SetData(&c, &lent, FALSE), S_OK);
    giver->Release();
    EXPECT_EQ(givenReleased, 1) << "the data object keeps no reference to the giver's release object";
    // With fRelease FALSE the block stays the caller's, so the test frees it itself after the data
    // object has made its copy.
    GlobalFree(lent.hGlobal);
    ASSERT_EQ(data->GetData(&c, &out), S_OK);
    EXPECT_EQ(BlockText(out.hGlobal), "c");
    ReleaseStgMedium(&out);
  }

  // A copy that cannot be made leaves the stored medium as it was.
  STGMEDIUM picture;
  picture.tymed = TYMED_GDI;
  // A GDI medium cannot be copied; the call fails and the earlier "c" is still served.
  EXPECT_EQ(data->SetData(&c, &picture, FALSE), DV_E_TYMED);
  ASSERT_EQ(data->GetData(&c, &out), S_OK);
  EXPECT_EQ(BlockText(out.hGlobal), "c");
  ReleaseStgMedium(&out);
}

// The drop source goes on while one button is held, drops when none is and
// cancels on Escape or with both buttons down.
TEST_F(ClipboardTest, ADragGoesOnDropsOrIsCancelledByTheKeysAndButtons)
{
  // The manager is created with new and given one reference here, which the Release at the end of
  // the test gives back.
  auto* manager = new TLTDragManager(Source.get());
  manager->AddRef();
  const struct {
    BOOL Escape;
    DWORD Keys;
    HRESULT Answer;
  } cases[] = {
      {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},           {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
      {FALSE, 0, DRAGDROP_S_DROP},                     {FALSE, MK_CONTROL, DRAGDROP_S_DROP},
      {FALSE, MK_LBUTTON, S_OK},                       {FALSE, MK_RBUTTON | MK_SHIFT, S_OK},
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager->QueryContinueDrag(c.Escape, c.Keys), c.Answer) << c.Escape << " " << c.Keys;
  EXPECT_EQ(manager->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  // Without a drag over the tree it hands out a new drag data object of the tree.
  IDataObject* made = manager->GetDataObject();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(static_cast<TLTDataObject*>(made)->ForClipboard());
  made->Release();
  // An owner's data object comes first.
  struct TOwnObject {
    IDataObject* Given = nullptr;
    void Create(TBaseLazyTree* Sender, IDataObject*& Object) { Object = Given = new TLTDataObject(Sender, false); }
  } owner;
  // Once the owner's handler is set, GetDataObject returns the object the handler made rather than
  // one of its own.
  Source->OnCreateDataObject = TLTCreateDataObjectEvent(&owner, &TOwnObject::Create);
  made = manager->GetDataObject();
  EXPECT_EQ(made, owner.Given);
  made->Release();
  EXPECT_FALSE(manager->GetIsDropTarget());
  manager->Release();
}

TEST_F(ClipboardTest, AReferenceNamesOnlyALiveTreeOfThisProcess)
{
  InterfacePtr<IDataObject> data(new TLTDataObject(Source.get(), true));
  EXPECT_EQ(TBaseLazyTree::TreeFromDataObject(data.Get()), Source.get());
  std::uint8_t block[8];
  WriteTreeReference(block, Source->TreeToken());
  // The reference names the tree only when read with exactly 8 bytes; 7 or 16 bytes, an unknown
  // token, or a changed first byte each give nullptr.
  EXPECT_EQ(TreeOfReference(block, 8), Source.get());
  EXPECT_EQ(TreeOfReference(block, 7), nullptr);
  EXPECT_EQ(TreeOfReference(block, 16), nullptr);
  std::uint8_t unknown[8];
  WriteTreeReference(unknown, 0xFFFFFF00u);
  EXPECT_EQ(TreeOfReference(unknown, 8), nullptr);
  block[0] ^= 1;  // another process
  EXPECT_EQ(TreeOfReference(block, 8), nullptr);

  // The object outlives its tree: it renders nothing and names no tree.
  Source.reset();
  EXPECT_EQ(TBaseLazyTree::TreeFromDataObject(data.Get()), nullptr);
  FORMATETC f;
  f.cfFormat = CF_TEXT;
  STGMEDIUM m;
  EXPECT_EQ(data->GetData(&f, &m), E_FAIL);
  EXPECT_EQ(m.tymed, TYMED_NULL);
}

TEST_F(ClipboardTest, CopyThenPasteIntoAnotherTreeCopiesTheNodesWithTheirChildrenInOrder)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 1), true);
  Source->CopySelection();
  // Copying only marks the nodes and sets the pending state. The source keeps its nodes, as the
  // second shape check shows.
  EXPECT_TRUE(Source->TreeStates().Contains(tsCopyPending));
  EXPECT_TRUE(Node(Source.get(), 1)->Has(nfClipMarked));
  EXPECT_TRUE(Target->PasteClipboard());
  EXPECT_EQ(TNamedNodes::Shape(Target.get()), "1 .2 .3 ");
  EXPECT_EQ(TNamedNodes::Shape(Source.get()), "1 .2 .3 4 .5 ");
  // Other programs read the text renderings of the same copy.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The text is read through the plain clipboard API, as another program would, and compared with
  // the rendering of the nodes marked by the copy.
  std::string text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  CloseClipboard();
  EXPECT_EQ(text, Source->ContentToText(tstCutCopySet, '\t'));
}

TEST_F(ClipboardTest, CutThenPasteMovesTheNodesAndTheSourceLetsThemGo)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 4), true);
  Source->CutSelection();
  // With no focused node in the target, the cut nodes arrive at its top level.
  Target->SetFocusedNode(nullptr);
  EXPECT_TRUE(Target->PasteClipboard());
  EXPECT_EQ(TNamedNodes::Shape(Target.get()), "4 .5 ");
  EXPECT_EQ(TNamedNodes::Shape(Source.get()), "1 .2 .3 ");
  // Pasting a cut ends it: the pending cut state is cleared once the source has let its nodes go.
  EXPECT_FALSE(Source->TreeStates().Contains(tsCutPending));
}

TEST_F(ClipboardTest, ACutPastedIntoItsOwnTreeMovesWithoutCopies)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 5), true);
  Source->CutSelection();
  Source->SetFocusedNode(Node(Source.get(), 1));
  EXPECT_TRUE(Source->PasteClipboard());
  // Node 5 is moved under the focused node 1 as its last child, and its old parent 4 keeps no
  // child, so no copy of it is left anywhere.
  EXPECT_EQ(TNamedNodes::Shape(Source.get()), "1 .2 .3 .5 4 ");
  EXPECT_FALSE(Source->TreeStates().Contains(tsCutPending));
}

TEST_F(ClipboardTest, ClearingTheTreeEmptiesTheClipboardOnlyWhileItHoldsTheTreesNodes)
{
  BuildSource();
  Source->SelectAllNodes(false);
  Source->CopySelection();
  // Someone else copies afterwards: clearing the tree leaves that alone.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Another owner's data now replaces the tree's, and ClearTree must leave it in place.
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(text), "abc", 4);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  Source->ClearTree();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  BuildSource();
  Source->SelectAllNodes(false);
  Source->CopySelection();
  // Here the clipboard still holds the tree's own copy, so clearing the tree empties it.
  Source->ClearTree();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_LAZYTREE));
}

// Tree data from outside: a length larger than its block, a length that cuts
// a chunk, and a block too small for a length.
TEST_F(ClipboardTest, TreeDataBlocksFromOutsideAreCheckedAgainstTheirSize)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 4), true);
  InterfacePtr<IDataObject> good(new TLTDataObject(Source.get(), false));
  FORMATETC f;
  f.cfFormat = CF_LAZYTREE;
  STGMEDIUM m;
  ASSERT_EQ(good->GetData(&f, &m), S_OK);
  std::string bytes = BlockText(m.hGlobal);
  ReleaseStgMedium(&m);
  // The first four bytes of the block are a length that counts the rest of the block, so a
  // well-formed block has length = size - 4.
  std::uint32_t length = std::uint32_t(bytes.size() - 4);
  if (std::getenv("VTREE_UPDATE_GOLDEN"))  // a seed of the tree data fuzz target
    std::ofstream(std::string(VTREE_DATA_CORPUS_DIR) + "/valid_block", std::ios::binary) << '\0' << bytes;

  struct TCase {
    const char* Name;
    std::uint32_t Length;
    std::size_t Keep;
    bool Inserted;
  } cases[] = {{"whole", length, bytes.size(), true},
               {"length past the block", length + 100, bytes.size(), false},
               {"length past the block end by one", length + 1, bytes.size(), false},
               {"block shorter than the length field", 0, 3, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Target->ClearTree();
    std::vector<std::uint8_t> block(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.Keep));
    // The length is written least significant byte first into the first four bytes. A block of 3
    // bytes has no room for it and is left unchanged.
    if (block.size() >= 4)
      for (int i = 0; i < 4; ++i)
        block[std::size_t(i)] = std::uint8_t(c.Length >> (8 * i));
    InterfacePtr<IDataObject> hostile(new TLTDataObject(Source.get(), false));
    STGMEDIUM given;
    given.tymed = TYMED_HGLOBAL;
    given.hGlobal = BlockOf(block);
    // With fRelease TRUE the data object takes the block, so the test frees nothing itself.
    ASSERT_EQ(hostile->SetData(&f, &given, TRUE), S_OK);
    // Only the whole, well-formed block inserts nodes. Every other case must return false and
    // leave the target empty, not insert part of the data.
    EXPECT_EQ(Target->ProcessTreeData(nullptr, hostile.Get(), false, amAddChildLast, nullptr), c.Inserted);
    EXPECT_EQ(TNamedNodes::Shape(Target.get()), c.Inserted ? "4 .5 " : "");
  }
}

// The owner may render any format itself, the text ones too; the tree's own
// text renderings only serve what the owner leaves.
TEST_F(ClipboardTest, TheOwnerRendersBeforeTheTextFormats)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 1), true);
  struct TOwnRendering {
    std::vector<CLIPFORMAT> Asked;
    void Render(TBaseLazyTree*, const FORMATETC& Format, STGMEDIUM& Medium, bool, HRESULT& Result)
    {
      Asked.push_back(Format.cfFormat);
      // The owner answers only CF_TEXT and leaves the medium and result untouched for any other
      // format, which sends that request on to the tree's own rendering.
      if (Format.cfFormat != CF_TEXT)
        return;
      Medium.tymed = TYMED_HGLOBAL;
      Medium.hGlobal = BlockOf({'o', 'w', 'n', 0});
      Result = S_OK;
    }
  } owner;
  Source->OnRenderOLEData = TLTRenderOLEDataEvent(&owner, &TOwnRendering::Render);
  InterfacePtr<IDataObject> data(new TLTDataObject(Source.get(), false));
  FORMATETC f;
  f.cfFormat = CF_TEXT;
  STGMEDIUM m;
  ASSERT_EQ(data->GetData(&f, &m), S_OK);
  EXPECT_EQ(BlockText(m.hGlobal), std::string("own\0", 4));
  ReleaseStgMedium(&m);
  f.cfFormat = CF_UNICODETEXT;
  ASSERT_EQ(data->GetData(&f, &m), S_OK);
  EXPECT_NE(BlockText(m.hGlobal).find('A'), std::string::npos) << "the tree's own rendering of the selection";
  ReleaseStgMedium(&m);
  // The owner was asked first for both formats, even the one the tree then rendered itself.
  EXPECT_EQ(owner.Asked, (std::vector<CLIPFORMAT>{CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_UNICODETEXT)}));
}

TEST_F(ClipboardTest, RenderingTreeDataWithNothingSelectedFails)
{
  BuildSource();
  InterfacePtr<IDataObject> data(new TLTDataObject(Source.get(), false));
  FORMATETC f;
  f.cfFormat = CF_LAZYTREE;
  STGMEDIUM m;
  // Tree data is built from the selection, and with none selected the request fails instead of
  // giving an empty block.
  EXPECT_EQ(data->GetData(&f, &m), E_FAIL);
}

}  // namespace

// A copy marks the selected nodes that are enabled; a copy the target
// refuses is deleted again, and a read-only tree takes no paste.
TEST_F(ClipboardTest, ACopyMarksEnabledNodesAndARefusedCopyIsDeletedAgain)
{
  BuildSource();
  Source->TreeOptions()->SetSelectionOptions(Source->TreeOptions()->SelectionOptions() + toMultiSelect);
  Source->SetNodeSelected(Node(Source.get(), 1), true);
  Source->SetNodeSelected(Node(Source.get(), 4), true);
  // Node 4 is selected but disabled, so the copy leaves it unmarked and only node 1, with its
  // children, goes to the clipboard.
  Node(Source.get(), 4)->StateBits |= nfDisabled;
  Source->CopySelection();
  EXPECT_TRUE(Node(Source.get(), 1)->Has(nfClipMarked));
  EXPECT_FALSE(Node(Source.get(), 4)->Has(nfClipMarked));
  struct TRefuse {
    int Copying = 0, Copied = 0;
    void Copy(TBaseLazyTree*, PLazyNode, PLazyNode, bool& Allowed)
    {
      ++Copying;
      Allowed = false;
    }
    void Done(TBaseLazyTree*, PLazyNode) { ++Copied; }
  } refuse;
  Target->OnNodeCopying = TLTNodeCopyingEvent(&refuse, &TRefuse::Copy);
  Target->OnNodeCopied = TLTNodeCopiedEvent(&refuse, &TRefuse::Done);
  // The handler is asked once, for the top node, and refuses it. OnNodeCopied never fires, and the
  // target's root stays without children.
  Target->PasteClipboard();
  EXPECT_EQ(refuse.Copying, 1);
  EXPECT_EQ(refuse.Copied, 0);
  EXPECT_EQ(Target->HiddenRoot()->ChildCount, 0u);
  Target->OnNodeCopying = {};
  // A read-only target refuses the paste outright and returns false.
  Target->TreeOptions()->SetMiscOptions(Target->TreeOptions()->MiscOptions() + toReadOnly);
  EXPECT_FALSE(Target->PasteClipboard());
  EXPECT_EQ(Target->HiddenRoot()->ChildCount, 0u);
}

TEST_F(ClipboardTest, RemovingASelectedParentWithASelectedChildRemovesItOnce)
{
  BuildSource();
  Source->TreeOptions()->SetSelectionOptions(Source->TreeOptions()->SelectionOptions() + toMultiSelect);
  Source->SetNodeSelected(Node(Source.get(), 4), true);
  Source->SetNodeSelected(Node(Source.get(), 5), true);
  Source->SetNodeSelected(Node(Source.get(), 3), true);
  // Node 5 goes with its selected parent 4, so it is removed once. Node 3 is removed on its own,
  // leaving "1 .2 ".
  Source->RemoveSelectedNodes();
  EXPECT_EQ(TNamedNodes::Shape(Source.get()), "1 .2 ");
  EXPECT_EQ(Source->SelectedCount(), 0u);
}

// A cut replaces the copy before it: only the nodes it marked move, and
// clearing the marks ends the pending cut.
TEST_F(ClipboardTest, ACutReplacesTheCopyBeforeIt)
{
  BuildSource();
  Source->SetNodeSelected(Node(Source.get(), 1), true);
  Source->CopySelection();
  Source->ClearSelection();
  Source->SetNodeSelected(Node(Source.get(), 4), true);
  // The cut takes the clipboard over: node 1's copy mark is cleared and the copy is no longer
  // pending.
  Source->CutSelection();
  EXPECT_FALSE(Node(Source.get(), 1)->Has(nfClipMarked));
  EXPECT_TRUE(Source->TreeStates().Contains(tsCutPending));
  EXPECT_FALSE(Source->TreeStates().Contains(tsCopyPending));
  Source->ClearClipboardMarks();
  EXPECT_FALSE(Node(Source.get(), 4)->Has(nfClipMarked));
  EXPECT_FALSE(Source->TreeStates().Contains(tsCutPending));
  // Node 4 is still selected, so a second cut marks it again and the paste into the target moves
  // it with its child.
  Source->CutSelection();
  EXPECT_TRUE(Target->PasteClipboard());
  EXPECT_EQ(TNamedNodes::Shape(Target.get()), "4 .5 ");
  EXPECT_EQ(TNamedNodes::Shape(Source.get()), "1 .2 .3 ");
}
