// Status-icon packs chosen from the pack menu, seen in the contact tree.
#include <filesystem>
#include <sys/stat.h>

#include "HostControls.h"
#include "host/IconPacks.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/graphics/Icon.h"
#include "platform/win/ole/StreamAdapter.h"

namespace {

// All ten images share one colour, so whichever pixel is sampled shows which pack is in use.
const std::vector<COLORREF> BlueColors(10, RGB(0, 0, 255));
const std::vector<COLORREF> YellowColors(10, RGB(255, 255, 0));

// COLORREF keeps red in its low byte. This reorders it to 0xRRGGBB, the layout of the tree
// picture's pixels; for example, RGB(255, 255, 0) becomes 0xFFFF00.
std::uint32_t Rgb(COLORREF c)
{
  return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Before the menu is built, the fixture lays out folder packs (Bleu with all ten icons, Partiel
// with five), image-list file packs, and entries the menu must not list.
class IconPacks : public THostControls {
public:
  IconPacks()
  {
    PutChatLibrary();
    Put("testnet.net");
    Net()->SetModel(TwoGroups());
    BoundStarted();
    ExpandAll();
    // The dot-named ".cache" folder and ".cachee.gpk" file are expected to stay out of the menu.
    std::filesystem::create_directories(Folder + "glyphs/.cache");
    PutIcons("Bleu", BlueColors, 10);
    PutIcons("Partiel", BlueColors, 5);
    PutPackFile("abc.gpk", YellowColors);
    PutPackFile(".cachee.gpk", YellowColors);
    // File names keep their case here: the loader opens "<pack>.gpk" only.
    PutPackFile("MAJ.GPK", YellowColors);
    // casse.gpk is listed as a pack but is not an image list. notes.txt is not listed at all.
    PutFile("glyphs/casse.gpk", "CVIL pas une liste d'images");
    PutFile("glyphs/notes.txt", "rien");
    // The caption is the name of the current pack, and it must stay "Classique" whenever a load
    // fails.
    PacksMenu = new TXTBSubmenuItem(Form);
    PacksMenu->SetCaption(u"Classique");
    Packs = std::make_unique<TIconPacks>(Status.get(), PacksMenu, &Window);
    Packs->OnPackChanged = TNotifyEvent(this, &IconPacks::PackChanged);
    // The menu is built once here, so packs removed later still have items.
    Packs->BuildPackMenu();
  }
  // Writes icons 0.ico up to Count-1.ico, taken from a status list of the given colours.
  void PutIcons(const std::string& Pack, const std::vector<COLORREF>& Colors, int Count)
  {
    std::filesystem::create_directories(Folder + "glyphs/" + Pack);
    std::unique_ptr<TCustomImageList> list = NewStatusList(Colors);
    for (int i = 0; i < Count; ++i) {
      TIcon icon;
      icon.SetHandle(ImageList_GetIcon(list->Handle(), i, ILD_NORMAL));
      icon.SaveToFile(Folder + "glyphs/" + Pack + "/" + std::to_string(i) + ".ico");
    }
  }
  void PutPackFile(const std::string& Name, const std::vector<COLORREF>& Colors)
  {
    std::unique_ptr<TCustomImageList> list = NewStatusList(Colors);
    TMemoryStream memory;
    {
      // The adapter is released at the end of this block, before the memory is saved to the file.
      InterfacePtr<IStream> out(new TStreamAdapter(&memory));
      ASSERT_TRUE(ImageList_Write(list->Handle(), out.Get()));
    }
    memory.SaveToFile(Folder + "glyphs/" + Name);
  }
  void PackChanged(TObject*) { ++Changes; }
  // Finds a menu item by caption and returns null when no item has it, so callers must name a
  // listed pack.
  TMyItem* PackItem(const std::string& Caption)
  {
    for (int i = 0; i < PacksMenu->Count(); ++i)
      if (PacksMenu->Items(i)->Caption() == Caption)
        return dynamic_cast<TMyItem*>(PacksMenu->Items(i));
    return nullptr;
  }
  std::uint32_t ImagePixelOf(const std::string& Path)
  {
    TPixelImage picture = TreePicture();
    TPoint p = ImagePoint(Node(Path));
    // Pixels are stored row by row. For example, the point (3, 2) in a picture 100 wide is index
    // 203.
    return picture.Pixels[std::size_t(p.y * picture.Width + p.x)];
  }

  TXTBSubmenuItem* PacksMenu = nullptr;
  std::unique_ptr<TIconPacks> Packs;
  int Changes = 0;
};

}  // namespace

// Each item offered is a pack the loader opens.
TEST_F(IconPacks, TheMenuListsFoldersAndImageListFilesOnly)
{
  std::vector<std::pair<std::string, bool>> listed;
  for (int i = 0; i < PacksMenu->Count(); ++i) {
    auto* item = dynamic_cast<TMyItem*>(PacksMenu->Items(i));
    ASSERT_NE(item, nullptr);
    listed.push_back({WideToSystemText(item->Caption()), item->IsFile});
  }
  // Files and folders come mixed, in case-insensitive order. MAJ.GPK is left out.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{
                        {"abc", true}, {"Bleu", false}, {"casse", true}, {"Partiel", false}}));
}

TEST_F(IconPacks, APackChosenFromTheMenuChangesTheTreesImages)
{
  ASSERT_EQ(ImagePixelOf("0.0.0"), Rgb(ClassicColors[psOnline]));
  PackItem("Bleu")->Click();
  EXPECT_EQ(ImagePixelOf("0.0.0"), Rgb(RGB(0, 0, 255)));
  EXPECT_EQ(ImagePixelOf("0.1"), Rgb(RGB(0, 0, 255)));
  EXPECT_EQ(PacksMenu->Caption(), u"Bleu");
  PackItem("abc")->Click();
  EXPECT_EQ(ImagePixelOf("0.0.0"), Rgb(RGB(255, 255, 0)));
  EXPECT_EQ(PacksMenu->Caption(), u"abc");
  // One notification comes for each pack that loaded, and two loaded.
  EXPECT_EQ(Changes, 2);
  ASSERT_TRUE(WritePng(BuiltFolder() + "host-contact-tree-pack.png", TreePicture()));
}

TEST_F(IconPacks, APackThatCannotBeReadKeepsTheIconsAndSaysWhy)
{
  // Partiel has only five of its ten icons, and casse is not an image list. Both must leave the
  // classic icons in place.
  for (const char* pack : {"Partiel", "casse"}) {
    Window.Warnings.clear();
    PackItem(pack)->Click();
    EXPECT_EQ(ImagePixelOf("0.0.0"), Rgb(ClassicColors[psOnline])) << pack;
    EXPECT_EQ(ImagePixelOf("0.0.2"), Rgb(ClassicColors[psOffline])) << pack;
    EXPECT_EQ(PacksMenu->Caption(), u"Classique") << pack;
    ASSERT_EQ(Window.Warnings.size(), 1u) << pack;
  }
  // Warnings is cleared on each pass of the loop, so this is casse's warning.
  EXPECT_EQ(Window.Warnings[0], "Echec de la lecture des données ImageList depuis le flux");
  EXPECT_EQ(Changes, 0);
}

// Hostile packs get the warning of a bad pack too, at once: images of
// another size (they would resize the toolbar and the tree's rows), a named
// pipe in place of the list file or of an icon.
TEST_F(IconPacks, AHostilePackIsRefusedAtOnceWithTheWarningOfABadPack)
{
  {
    // The images are 256 pixels square, against the status list's width of 16.
    HIMAGELIST big = ImageList_Create(256, 256, ILC_COLOR32 | ILC_MASK, 10, 0);
    ASSERT_TRUE(ImageList_SetImageCount(big, 10));
    TMemoryStream memory;
    {
      InterfacePtr<IStream> out(new TStreamAdapter(&memory));
      ASSERT_TRUE(ImageList_Write(big, out.Get()));
    }
    ImageList_Destroy(big);
    memory.SaveToFile(Folder + "glyphs/Géant.gpk");
  }
  ASSERT_EQ(::mkfifo((Folder + "glyphs/Tuyau.gpk").c_str(), 0600), 0);
  PutIcons("Tuyaux", BlueColors, 10);
  // Icon 3 of a complete folder pack is replaced by a named pipe.
  std::filesystem::remove(Folder + "glyphs/Tuyaux/3.ico");
  ASSERT_EQ(::mkfifo((Folder + "glyphs/Tuyaux/3.ico").c_str(), 0600), 0);
  const std::string denied = "Accès refusé.";
  struct {
    const char* Pack;
    bool IsFile;
    std::string Warning;
  } cases[] = {
      {"Géant", true, "Echec de la lecture des données ImageList depuis le flux"},
      {"Tuyau", true, "Impossible d'ouvrir le fichier " + Folder + "glyphs\\Tuyau.gpk.\n" + denied},
      {"Tuyaux", false, "Impossible d'ouvrir le fichier " + Folder + "glyphs\\Tuyaux\\3.ico.\n" + denied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pack);
    Window.Warnings.clear();
    // The item is made outside the menu, since these packs were put after the menu was built.
    TMyItem item(nullptr);
    item.SetCaption(SystemTextToWide(c.Pack));
    item.IsFile = c.IsFile;
    Packs->PackClick(&item);
    EXPECT_EQ(Window.Warnings, std::vector<std::string>{c.Warning});
    EXPECT_EQ(Status->Width(), 16);
    EXPECT_EQ(ImagePixelOf("0.0.0"), Rgb(ClassicColors[psOnline]));
    EXPECT_EQ(PacksMenu->Caption(), u"Classique");
  }
  EXPECT_EQ(Changes, 0);
}

TEST_F(IconPacks, APackGoneSinceTheMenuWasBuiltChangesNothing)
{
  std::filesystem::remove_all(Folder + "glyphs/Bleu");
  // The failure text starts as "?" so the check can see that LoadPack clears it. A pack that is
  // gone gives no reason and no warning.
  std::string failure = "?";
  EXPECT_FALSE(Packs->LoadPack("Bleu", false, failure));
  EXPECT_EQ(failure, "");
  PackItem("Bleu")->Click();
  EXPECT_TRUE(Window.Warnings.empty());
  EXPECT_EQ(PacksMenu->Caption(), u"Classique");
}

// The pack that scripts/run lays out, in both forms, is read whole: its ten
// images replace the status list's, online shows green in the tree and the
// group folder yellow.
TEST_F(IconPacks, TheTryOutPacksLoadWithTheirTenImages)
{
  std::filesystem::copy(CORVANE_TRYOUT_FOLDER "/glyphs", Folder + "glyphs",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const char* pack : {"Ronds", "Carrés"}) {
    SCOPED_TRACE(pack);
    // Carrés is the image-list file form of the pack, and Ronds the folder form.
    const bool file = std::string(pack) == "Carrés";
    std::string failure;
    ASSERT_TRUE(Packs->LoadPack(pack, file, failure)) << failure;
    ASSERT_EQ(Status->Count(), 10);
    const std::uint32_t online = ImagePixelOf("0.0.0");
    // Green above red shows the online image came through as green.
    EXPECT_GT((online >> 8) & 0xFF, (online >> 16) & 0xFF);
    // The group folder (image 9) is yellow: the last image came too.
    const std::uint32_t folder = ImagePixelOf("0.1");
    // Red above blue shows yellow.
    EXPECT_GT((folder >> 16) & 0xFF, folder & 0xFF);
  }
}
