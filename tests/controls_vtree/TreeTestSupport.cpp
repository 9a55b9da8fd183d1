/*
 * Implements the event owner that tree tests read back, the fixture that makes trees bound to it,
 * lookup of nodes by sibling-index path, off-screen painting into a captured bitmap, and a form
 * stage for input tests. Bind routes each tree event to a TTreeOwner method, which appends a text
 * line to Journal or bumps a counter. InitNode and InitChildren answer from the InitStates and
 * ChildCounts maps. Name builds a path such as "1.0.2" by walking up, and At finds a node by
 * walking that path down from the hidden root. Every tree made by NewTree shares the one Owner, so
 * its Journal mixes their events.
 */
#include "TreeTestSupport.h"

#include <sstream>

#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

void TTreeOwner::Bind(TBaseLazyTree* Tree)
{
  Tree->OnInitNode = TLTInitNodeEvent(this, &TTreeOwner::InitNode);
  Tree->OnInitChildren = TLTInitChildrenEvent(this, &TTreeOwner::InitChildren);
  Tree->OnFreeNode = TLTFreeNodeEvent(this, &TTreeOwner::FreeNode);
  Tree->OnChange = TLTChangeEvent(this, &TTreeOwner::Change);
  Tree->OnStructureChange = TLTStructureChangeEvent(this, &TTreeOwner::StructureChange);
  Tree->OnUpdating = TLTUpdatingEvent(this, &TTreeOwner::Updating);
  Tree->OnExpanded = TLTChangeEvent(this, &TTreeOwner::Expanded);
  Tree->OnCollapsed = TLTChangeEvent(this, &TTreeOwner::Collapsed);
  Tree->OnNodeMoved = TLTNodeMovedEvent(this, &TTreeOwner::NodeMoved);
}

std::string TTreeOwner::Name(PLazyNode Node)
{
  if (!Node)
    return "-";
  std::vector<std::uint32_t> path;
  // The walk ends at a node whose FollowingSibling is itself, and that node adds no index; for a
  // top-level node with SiblingIndex 1 the path is just {1}.
  for (PLazyNode n = Node; n->FollowingSibling != n; n = n->ParentNode)
    path.insert(path.begin(), n->SiblingIndex);
  std::ostringstream out;
  // Example: path {1, 0, 2} gives "1.0.2"; an empty path gives "".
  for (std::size_t i = 0; i < path.size(); ++i)
    out << (i ? "." : "") << path[i];
  return out.str();
}

int TTreeOwner::Count(const std::string& Prefix) const
{
  int n = 0;
  for (const std::string& line : Journal)
    if (line.rfind(Prefix, 0) == 0)
      ++n;
  return n;
}

void TTreeOwner::InitNode(TBaseLazyTree*, PLazyNode, PLazyNode Node, TLazyNodeInitStates& States)
{
  ++InitCount;
  auto it = InitStates.find(Node);
  // A node missing from the map keeps the States the tree passed in.
  if (it != InitStates.end())
    States = it->second;
  if (OnInit)
    OnInit(Node);
}

void TTreeOwner::InitChildren(TBaseLazyTree*, PLazyNode Node, Cardinal& Count)
{
  ++InitChildrenCount;
  Journal.push_back("children " + Name(Node));
  auto it = ChildCounts.find(Node);
  // A node missing from the map leaves Count as the tree passed it.
  if (it != ChildCounts.end())
    Count = it->second;
}

void TTreeOwner::FreeNode(TBaseLazyTree*, PLazyNode Node)
{
  ++FreeCount;
  // The pointer is kept only to be compared by address in StructureChange.
  Freed.push_back(Node);
  FreedNames.push_back(Name(Node));
}

void TTreeOwner::Change(TBaseLazyTree*, PLazyNode Node)
{
  Journal.push_back("change " + Name(Node));
}

void TTreeOwner::StructureChange(TBaseLazyTree*, PLazyNode Node, TChangeReason Reason)
{
  // With CheckFreed off, nothing is checked and the notice is only logged.
  for (PLazyNode f : Freed)
    if (CheckFreed && f == Node)
      ADD_FAILURE() << "a freed node was reported";
  Journal.push_back("structure " + Name(Node) + " " + std::to_string(int(Reason)));
}

void TTreeOwner::Updating(TBaseLazyTree*, TLTUpdateState State)
{
  Journal.push_back("updating " + std::to_string(int(State)));
}

void TTreeOwner::Expanded(TBaseLazyTree*, PLazyNode Node)
{
  Journal.push_back("expanded " + Name(Node));
}

void TTreeOwner::Collapsed(TBaseLazyTree*, PLazyNode Node)
{
  Journal.push_back("collapsed " + Name(Node));
}

void TTreeOwner::NodeMoved(TBaseLazyTree*, PLazyNode Node)
{
  Journal.push_back("moved " + Name(Node));
}

void TreeFixture::SetUp()
{
  THeadlessDisplay::Use();
  SetBuiltinFontOnly(true);
  Tree = NewTree();
}

void TreeFixture::TearDown()
{
  // The trees are destroyed here, while Owner is still intact, so their free events are recorded
  // in it.
  Trees.clear();
  Tree = nullptr;
  // The fixed-metric font is this fixture's choice only: tests after it in
  // the same process draw with the fonts they expect.
  SetBuiltinFontOnly(false);
}

TBaseLazyTree* TreeFixture::NewTree()
{
  // With a null owner the tree has no parent and no window; each new tree is bound to the same
  // Owner.
  Trees.push_back(std::make_unique<TBaseLazyTree>(nullptr));
  Owner.Bind(Trees.back().get());
  return Trees.back().get();
}

PLazyNode TreeFixture::At(const std::string& Path, TBaseLazyTree* T)
{
  if (!T)
    T = Tree;
  // Each dot-separated part goes one level down from the hidden root. For "1.0", index 1 is
  // searched among the root's children, then index 0 among that node's children. An empty Path
  // returns the hidden root, and an index with no match returns nullptr.
  PLazyNode n = T->HiddenRoot();
  std::istringstream in(Path);
  std::string part;
  while (std::getline(in, part, '.')) {
    unsigned index = unsigned(std::stoul(part));
    n = n->FirstChildNode;
    while (n && n->SiblingIndex != index)
      n = n->FollowingSibling;
    if (!n)
      return nullptr;
  }
  return n;
}

PLazyNode TopLevelNode(TBaseLazyTree* Tree, unsigned Index)
{
  PLazyNode n = Tree->HiddenRoot()->FirstChildNode;
  while (n && n->SiblingIndex != Index)
    n = n->FollowingSibling;
  return n;
}

TPixelImage PaintToPicture(TBaseLazyTree* Tree, int Width, int Height, std::uint8_t Options)
{
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = Width;
  // A negative height makes a top-down DIB, so row 0 of the bits is the top row.
  info.bmiHeader.biHeight = -Height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The bitmap is selected into the DC so the canvas below draws into it.
  HGDIOBJ old = SelectObject(dc, bm);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.SetFont(Tree->Font());
  Tree->PaintTreeArea(&canvas, TRect(0, 0, Width, Height), TPoint(0, 0), Options);
  // The canvas is detached before the old object is restored. Deselecting the bitmap lets it be
  // captured and then deleted.
  canvas.SetHandle(nullptr);
  SelectObject(dc, old);
  TPixelImage picture = CaptureBitmap(bm);
  DeleteObject(bm);
  DeleteDC(dc);
  return picture;
}

void TInputStage::Open(const TRect& Bounds, TControl* Control, const TRect& ControlBounds)
{
  // The form is created but not shown; callers call Show when the test needs it.
  Display = THeadlessDisplay::Use();
  THeadlessDisplay::UseVirtualClock();
  Application()->Initialize();
  Form = TCustomForm::Create<TForm>(Application());
  Form->SetBoundsRect(Bounds);
  Control->SetParent(Form);
  Control->SetBoundsRect(ControlBounds);
}

void TInputStage::Close(TControl* Control)
{
  // Control is taken off the form before the form is freed, so the control stays with its caller.
  // ProcessMessages then handles whatever the teardown posted.
  Control->SetParent(nullptr);
  Form->Free();
  Application()->ProcessMessages();
}
