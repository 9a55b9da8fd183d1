/*
 * Test helpers that build the chat window's document, lay it out, paint it on white into a 32-bit
 * offscreen picture, probe its pixels and compare them with golden PNGs. Render runs DoLogic and
 * then PaintOnWhite; LaidOutPage only builds, so its callers lay out with DoLogic or Render before
 * reading lines or positions. AllOf walks every section depth first through blocks and table
 * cells, and FirstText, TableRows and the tests build on it. TPictureFolder writes solid-colour
 * PNGs into a folder of this process, points a document's name lookup there and deletes the folder
 * when destroyed.
 */
#include "RenderSupport.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ChatDocument.h"
#include "ChatViewer.h"
#include "TestFonts.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/HorzLine.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/tables/TableBlock.h"
#include "controls/html/tables/TableLayout.h"
#include "controls/html/tables/TableCell.h"
#include "controls/html/viewer/HtmlView.h"
#include "platform/classes/classes.h"
#include "platform/win/gdi/gdi.h"
#include "tests/support/GoldenImage.h"

const std::string SmileyDir = std::string(CORVANE_IMAGE_CORPUS_DIR) + "/smileys";

std::unique_ptr<TSectionList> MakeDocument()
{
  return MakeChatDocument(SmileyDir);
}

TPixelImage PaintOnWhite(TSectionList& Doc, int Width, int Height, const TRect& Clip, int X)
{
  // A 32-bit bitmap: one made compatible with a fresh memory DC would be
  // monochrome, like the one-pixel bitmap such a DC starts with.
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateBitmap(Width, Height, 1, 32, nullptr);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  const TRect All{0, 0, Width, Height};
  HBRUSH White = CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &All, White);
  DeleteObject(White);
  // Draw uses the layout and YOff the document already has; nothing here lays it out.
  Doc.Draw(DC, Clip, X);
  TPixelImage Picture = CaptureDC(DC);
  // The first bitmap goes back into the DC before ours is deleted, because GDI will not delete a
  // bitmap that is still selected.
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return Picture;
}

TRendered Render(TSectionList& Doc, int Width, int Height)
{
  TRendered R;
  // The returned layout height becomes R.Height and sets the painted height when none is given.
  R.Height = Doc.DoLogic(Width, 400);
  // Height 0 paints the whole laid-out height, and at least one row, so an empty document still
  // gets a Width x 1 picture.
  const int H = Height > 0 ? Height : std::max(1, R.Height);
  R.Picture = PaintOnWhite(Doc, Width, H, TRect{0, 0, Width, H});
  return R;
}

std::uint32_t At(const TPixelImage& P, int X, int Y)
{
  // Pixels are row-major: in a picture 10 wide, (3, 2) is index 23.
  return P.Pixels[std::size_t(Y * P.Width + X)];
}

void ExpectGoldenPicture(const TPixelImage& Picture, const std::string& Name)
{
  const std::string Path = std::string(CORVANE_HTML_GOLDEN_DIR) + "/" + Name;
  // With the variable set the golden is rewritten first, so the comparison below then matches it.
  if (std::getenv("CORVANE_UPDATE_GOLDENS"))
    WritePng(Path, Picture);
  std::string Message;
  EXPECT_TRUE(MatchesGolden(Picture, Path, &Message)) << Message;
}

std::vector<TBlock*> BodyBlocks(TSectionList& Doc)
{
  std::vector<TBlock*> Result;
  auto* Body = dynamic_cast<TBlock*>(Doc.Sections.front().get());
  for (auto& S : Body->MyCell->Sections)
    if (auto* B = dynamic_cast<TBlock*>(S.get()))
      Result.push_back(B);
  return Result;
}

TPictureFolder::TPictureFolder(const std::string& Name, std::initializer_list<TPicture> Pictures)
    // A folder of this process alone: test cases run in parallel processes.
    : Root(std::filesystem::temp_directory_path() / (Name + "-" + std::to_string(getpid())))
{
  std::filesystem::create_directories(Root);
  for (const TPicture& P : Pictures) {
    TPixelImage Image;
    Image.Width = P.Width;
    Image.Height = P.Height;
    // Every pixel gets the one colour: a 10 x 40 picture holds 400 of them.
    Image.Pixels.assign(std::size_t(P.Width * P.Height), P.Colour);
    WritePng((Root / P.Name).string(), Image);
  }
}

TPictureFolder::~TPictureFolder()
{
  std::filesystem::remove_all(Root);
}

void TPictureFolder::AllowIn(TSectionList& Doc) const
{
  Doc.AllowedFolders.push_back(Root.string());
  // Relative sources resolve under Root ("tall.png" becomes Root/tall.png), and the lambda keeps
  // its own copy of the path.
  Doc.OnExpandName = [Root = Root](const std::string& S) { return (Root / S).string(); };
}

std::unique_ptr<TSectionList> LaidOutPage(const std::string& Body, const TPictureFolder* Pictures)
{
  auto Doc = MakeDocument();
  // With no margins the content starts at 0, 0, which the tests' pixel and line positions rely on.
  Doc->MarginWidth = Doc->MarginHeight = 0;
  if (Pictures)
    Pictures->AllowIn(*Doc);
  ParseHtmlIntoSections("<BODY>" + Body, *Doc);
  return Doc;
}

TSection* FirstText(TSectionList& Doc)
{
  for (TSection* S : AllOf<TSection>(Doc))
    if (S->CharCount > 0)
      return S;
  return nullptr;
}

namespace {

template <class T>
void Collect(TCellBasic& Cell, std::vector<T*>& Out)
{
  for (auto& S : Cell.Sections) {
    // A section is recorded before anything inside it, which gives document order; a matching
    // block is listed ahead of its own contents.
    if (auto* Hit = dynamic_cast<T*>(S.get()))
      Out.push_back(Hit);
    if (auto* B = dynamic_cast<TBlock*>(S.get()))
      Collect(*B->MyCell, Out);
    if (auto* Table = dynamic_cast<ThtmlTable*>(S.get()))
      for (auto& Row : Table->Rows)
        for (auto& Slot : Row->Slots)
          if (Slot.Cell)
            Collect(*Slot.Cell->Cell, Out);
  }
}

}  // namespace

template <class T>
std::vector<T*> AllOf(TSectionList& Doc)
{
  std::vector<T*> Out;
  Collect(Doc, Out);
  return Out;
}

// The template is defined only in this file, so only these types can be asked for elsewhere;
// another type needs its own line here.
template std::vector<TBlock*> AllOf<TBlock>(TSectionList&);
template std::vector<TSection*> AllOf<TSection>(TSectionList&);
template std::vector<THorzLine*> AllOf<THorzLine>(TSectionList&);
template std::vector<TPage*> AllOf<TPage>(TSectionList&);
template std::vector<ThtmlTable*> AllOf<ThtmlTable>(TSectionList&);
template std::vector<TBlockLI*> AllOf<TBlockLI>(TSectionList&);
template std::vector<TTableBlock*> AllOf<TTableBlock>(TSectionList&);
template std::vector<TTableAndCaptionBlock*> AllOf<TTableAndCaptionBlock>(TSectionList&);

std::vector<TRowSpan> TableRows(TSectionList& Doc)
{
  std::vector<TRowSpan> Rows;
  for (ThtmlTable* T : AllOf<ThtmlTable>(Doc)) {
    // Rows stack from the table's top: PaintTop 10 with heights 20 and 30 gives [10, 30) and [30,
    // 60).
    int Y = T->PaintTop;
    for (auto& Row : T->Rows) {
      Rows.push_back({Y, Y + Row->RowHeight, T->Spacing});
      Y += Row->RowHeight;
    }
  }
  return Rows;
}

THtmlView* MakeChatViewerOnForm(TCustomForm*& Form)
{
  // The form has no owner; it returns through Form because only the viewer is the result.
  Form = TCustomForm::Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 420, 320);
  auto* viewer = new THtmlView(Form, TestFonts());
  viewer->SetParent(Form);
  viewer->SetBounds(10, 10, 300, 200);
  ApplyChatViewerSettings(*viewer, SmileyDir);
  return viewer;
}
