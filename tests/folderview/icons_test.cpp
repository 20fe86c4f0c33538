/*
 * Loads the program's icons into an IconSet and compares what gets drawn with the icon data it was
 * made from. The fixture takes the shell's image lists first and the fixed icons next; archive
 * icons, sort arrows and file types are added by the tests that need them. Images are drawn on a
 * Canvas, and ExpectDrawnAsFile compares its pixels with the palette colours of the parsed icon
 * file. Settings, work and program files have a temp folder each, so a test can tell where files
 * were left. A shell without image lists is tested apart from the fixture, through replaced query
 * functions.
 */
#include "folderview/icons.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <set>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "folderview/portable/icon_file.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/folderview/temp_folder.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using qmtest::Sj;

// Distinct colours per set, so that a wrong set or slot shows.
const qm::ArcIconColour kColours[qm::kArcColourSets] = {
    {0x0000FF, 0x0050C0, 0x0080FF}, {0x99FFFF, 0x99CCFF, 0x66CCCC}, {0xF03232, 0xB12020, 0xFF5A46},
    {0x00FF00, 0x50A626, 0x0BFA71}, {0xFFFF00, 0xDC9414, 0xF1F3A4}, {0xDF3CDF, 0xC000C0, 0xF28ED7}};

// The 16x16 pixels (COLORREF) of a drawing on a magenta ground.
class Canvas {
 public:
  // The bitmap is a DIB section, whose pixels lie in memory that both GDI and this class can
  // reach, so no copy is needed to read a drawing back.
  Canvas() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = -16;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The bitmap the DC came with is kept, because it has to be selected again before this one can
    // be deleted.
    old_ = SelectObject(dc_, bitmap_);
    // Magenta has equal red and blue, so the value is the same in DIB order and in COLORREF order.
    // Pixels an icon leaves transparent keep it.
    for (int i = 0; i < 256; ++i) bits_[i] = 0xFF00FF;
  }
  ~Canvas() {
    // The order matters: GDI does not delete a bitmap that is still selected into a DC.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t At(int x, int y) const {
    // GDI may hold drawing calls back in a batch; without the flush the memory could still show
    // the state before them.
    GdiFlush();
    const uint32_t p = bits_[y * 16 + x];  // 0xAARRGGBB
    // Swaps red and blue and drops the alpha byte: 0x00F03232 in the bitmap becomes the COLORREF
    // 0x003232F0.
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Counts folders as well as files. Names that begin with a dot are left out, which removes the "."
// and ".." entries.
int FileCount(const std::string& folder) {
  WIN32_FIND_DATAA e;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
  int n = 0;
  if (h == INVALID_HANDLE_VALUE) return 0;
  do n += e.cFileName[0] != '.';
  while (FindNextFileA(h, &e));
  FindClose(h);
  return n;
}

// Checks that a drawn image shows every pixel of the icon file's 16x16 image that uses one of
// `slots` in that slot's palette colour.
void ExpectDrawnAsFile(const Canvas& canvas, const std::vector<uint8_t>& file,
                       const std::vector<int>& slots, const char* what) {
  // The views describe images inside the file's bytes, so the file is passed along with them to
  // the palette and pixel calls below.
  std::vector<qm::IconImageView> views;
  ASSERT_TRUE(qm::ParseIconFile(file.data(), file.size(), &views));
  const qm::IconImageView* small = nullptr;
  for (const auto& v : views)
    if (v.width == 16) small = &v;
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_NE(small, nullptr);
  int checked = 0;
  for (int slot : slots) {
    uint32_t colour = 0;
    ASSERT_TRUE(qm::PaletteColour(file, *small, slot, &colour));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (qm::PixelIndex(file, *small, x, y) == slot) {
          // Pixels of other slots are passed over, so a caller names just the slots whose colour
          // it can be sure of.
          ASSERT_EQ(canvas.At(x, y), colour) << what << " slot " << slot << " at " << x << "," << y;
          ++checked;
        }
  }
  // Counted over all slots together. Without this a drawing would pass if the file used none of
  // the slots at all.
  EXPECT_GT(checked, 10) << what;
}

// Windows associates .ico files with an icon of their own ("%1"); a fresh Wine prefix has no
// such association, and the shell would give every icon file the generic document icon.
void AssociateIconFilesAsWindowsDoes() {
  // Both values stay in the registry after the tests; writing them again for each test changes
  // nothing.
  RegSetValueA(HKEY_CLASSES_ROOT, ".ico", REG_SZ, "icofile", 7);
  RegSetValueA(HKEY_CLASSES_ROOT, "icofile\\DefaultIcon", REG_SZ, "%1", 2);
}

// Members are destroyed in reverse order, so the icons go first and the temp folders last.
class IconsTest : public ::testing::Test {
 protected:
  IconsTest() : settings_("icons_set"), work_("icons_work"), program_("icons_prog") {
    // Icon resources are looked up in the test program itself, which therefore has to be linked
    // with them.
    app_.instance = GetModuleHandleA(nullptr);
    app_.program_folder = program_.path();
    app_.settings.settings_folder = settings_.path();
    app_.work_folder = work_.path();
  }
  void SetUp() override {
    // Comes before the first load, so that the shell knows the association by the time it is asked
    // about an icon file.
    AssociateIconFilesAsWindowsDoes();
    ASSERT_TRUE(qm::LoadSystemImageLists(app_, icons_));
    // Needs the lists from the step before: the folder and placeholder images are kept as indices
    // and mean nothing without a list.
    qm::LoadFixedIcons(app_, icons_);
  }
  qmtest::TempFolder settings_, work_, program_;
  qm::AppContext app_;
  qm::IconSet icons_;
};

TEST_F(IconsTest, SystemListsAreTheShellsSharedLists) {
  ASSERT_NE(icons_.large, nullptr);
  ASSERT_NE(icons_.small, nullptr);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(icons_.small, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  ASSERT_TRUE(ImageList_GetIconSize(icons_.large, &cx, &cy));
  // The large size follows the system setting, so it is not compared with a fixed 32.
  EXPECT_EQ(cx, GetSystemMetrics(SM_CXICON));
  // The same lists the shell hands out for any other path.
  SHFILEINFOA info = {};
  // The handles themselves are compared, not the pictures: a copy of the list would look alike,
  // but indices the shell gives out later would not be valid in it.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(
                "C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)),
            icons_.small);
}

TEST_F(IconsTest, FixedIconsAndIndicesAreLoadedAndTheProbeIsGone) {
  const struct { const char* name; HICON icon; } handles[] = {
      {"program", icons_.program_large.get()},       {"program small", icons_.program_small.get()},
      {"computer", icons_.computer_small.get()},     {"recycle empty", icons_.recycle_empty_large.get()},
      {"recycle empty small", icons_.recycle_empty_small.get()},
      {"recycle full", icons_.recycle_full_large.get()},
      {"recycle full small", icons_.recycle_full_small.get()}, {"tray", icons_.tray.get()}};
  for (const auto& h : handles) EXPECT_NE(h.icon, nullptr) << h.name;
  EXPECT_GE(icons_.folder_index, 0);
  EXPECT_FALSE(icons_.folder_type_name.empty());
  EXPECT_GE(icons_.placeholder_index, 0);
  // Were the two equal, a file still waiting for its icon would look like a folder.
  EXPECT_NE(icons_.placeholder_index, icons_.folder_index);
  EXPECT_EQ(FileCount(settings_.path()), 0);  // the "~ext." probe vanished with its handle
  qm::FreeIcons(icons_);
  EXPECT_EQ(icons_.tray.get(), nullptr);
  // The cache of file types is emptied too, since its entries hold icon indices.
  EXPECT_EQ(icons_.types.size(), 0u);
}

TEST_F(IconsTest, TrayIconComesFromQmtrayIcoWhenPresent) {
  // Without the file the tray shows the program's small icon; with it, the file's picture.
  Canvas plain;
  // SetUp ran while the program folder was still empty, so this is the picture without the file.
  DrawIconEx(plain.dc(), 0, 0, icons_.tray.get(), 16, 16, 0, nullptr, DI_NORMAL);
  // The padlock serves as the content of qmtray.ico because its pixels are known and it does not
  // look like the program's icon.
  const std::vector<uint8_t> lock = qm::LockIconImage();
  const std::string path = program_.path() + "\\qmtray.ico";
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, lock.data(), static_cast<DWORD>(lock.size()), &n, nullptr);
  CloseHandle(h);
  // A second set is loaded from the start, since the first one has already chosen its tray icon.
  qm::IconSet again;
  ASSERT_TRUE(qm::LoadSystemImageLists(app_, again));
  qm::LoadFixedIcons(app_, again);
  Canvas tray;
  DrawIconEx(tray.dc(), 0, 0, again.tray.get(), 16, 16, 0, nullptr, DI_NORMAL);
  ExpectDrawnAsFile(tray, lock, {8, 9}, "qmtray.ico");  // the padlock's gold and dark gold
  // The check against the file covers two colours only; this one shows that the file really
  // changed the picture.
  bool differs = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) differs |= plain.At(x, y) != tray.At(x, y);
  EXPECT_TRUE(differs);
}

TEST_F(IconsTest, ArchiveIconsShowTheirKindsColoursAndLeaveNoFiles) {
  ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, 0x800, kColours));
  // A set drops repeated values, so its size tells how many different indices were given out.
  std::set<int> indices;
  for (int kind = 1; kind <= qm::kArchiveKinds; ++kind) {
    const int index = icons_.arc.Get(kind);
    ASSERT_GE(index, 0) << kind;
    indices.insert(index);
    Canvas canvas;
    ASSERT_TRUE(ImageList_Draw(icons_.small, index, canvas.dc(), 0, 0, ILD_NORMAL));
    // The expected file is made again from the same template and the colour set of this kind, so a
    // kind drawn with another set's colours fails.
    const auto file = qm::ColourArchiveIcon(qm::ArchiveIconTemplate(), kColours[qm::ArcColourSet(kind)]);
    ExpectDrawnAsFile(canvas, file,
                      {qm::kArcSlotBase, qm::kArcSlotShadow, qm::kArcSlotLight, qm::kArcSlotDark},
                      ("kind " + std::to_string(kind)).c_str());
    // A status icon is kept for some kinds only, and the others must have none.
    EXPECT_EQ(icons_.arc_status[kind].get() != nullptr, qm::KeepsStatusIcon(kind)) << kind;
  }
  // Each of the seven kinds has an image of its own, even if two of them should use the same
  // colour set.
  EXPECT_EQ(indices.size(), 7u);
  // The icon files are needed only until the shell has read them, and none may stay behind in
  // either folder.
  EXPECT_EQ(FileCount(work_.path()), 0);
  EXPECT_EQ(FileCount(settings_.path()), 0);
  // The program's own list: the folder, the seven kinds, the lock last.
  ASSERT_NE(icons_.own_small, nullptr);
  // 1 + 7 + 1 = 9: the folder has index 0, the kinds 1 to 7 and the lock 8.
  EXPECT_EQ(ImageList_GetImageCount(icons_.own_small), 9);
  Canvas lock;
  ASSERT_TRUE(ImageList_Draw(icons_.own_small, qm::OwnListLockImage(true), lock.dc(), 0, 0, ILD_NORMAL));
  ExpectDrawnAsFile(lock, qm::LockIconImage(), {8, 9}, "lock");
  Canvas zip;
  // As the folder takes index 0, a kind's number is also its index in this list.
  ASSERT_TRUE(ImageList_Draw(icons_.own_small, 2, zip.dc(), 0, 0, ILD_NORMAL));
  ExpectDrawnAsFile(zip, qm::ColourArchiveIcon(qm::ArchiveIconTemplate(), kColours[1]),
                    {qm::kArcSlotBase}, "own list kind 2");
}

TEST_F(IconsTest, NewColoursGiveNewPictures) {
  // The settings dialog changes the colours while the program runs; the icons made again must
  // show them, not what the shell remembers of the file of the same name.
  ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, 0x800, kColours));
  qm::ArcIconColour changed[qm::kArcColourSets];
  // Moves each set on by one place, and the last takes the first set's colours, so every kind has
  // to change while the colours remain easy to tell apart.
  for (int i = 0; i < qm::kArcColourSets; ++i) changed[i] = kColours[(i + 1) % qm::kArcColourSets];
  // The same icon set and work folder are used again, so the files get the same names as in the
  // first load.
  ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, 0x800, changed));
  Canvas canvas;
  ASSERT_TRUE(ImageList_Draw(icons_.small, icons_.arc.Get(1), canvas.dc(), 0, 0, ILD_NORMAL));
  // Kind 1 uses set 0, which now holds the colours that were in set 1.
  ExpectDrawnAsFile(canvas, qm::ColourArchiveIcon(qm::ArchiveIconTemplate(), changed[0]),
                    {qm::kArcSlotBase, qm::kArcSlotShadow}, "kind 1 recoloured");
}

TEST_F(IconsTest, ArchiveIconsFollowTheArchiverSwitches) {
  // With no archiver switched on the program's own list shrinks to the folder and the lock, 2
  // images; otherwise it has all 9.
  const struct { uint32_t flag2; bool kinds; int images; } cases[] = {
      {0, false, 2}, {0x10000, true, 9}, {0x10000 | qm::kFlag2KeepShellArcIcons, true, 9}};
  for (const auto& c : cases) {
    // The same set is loaded again for each case, so the load has to replace the earlier result
    // and not add to it.
    ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, c.flag2, kColours)) << c.flag2;
    EXPECT_EQ(icons_.arc.Any(), c.kinds) << std::hex << c.flag2;
    EXPECT_EQ(ImageList_GetImageCount(icons_.own_small), c.images) << std::hex << c.flag2;
    EXPECT_EQ(icons_.arc_status[1].get() != nullptr, c.kinds) << std::hex << c.flag2;
    EXPECT_EQ(FileCount(work_.path()), 0) << std::hex << c.flag2;
  }
  // With the shell's icons, a kind shows what the shell gives its extension.
  qmtest::TempFolder other("icons_other");
  const std::string zip = other.path() + "\\some.zip";
  // An empty file will do, because the shell goes by the extension here. The handle is closed at
  // once.
  CloseHandle(CreateFileA(zip.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  // The set still holds the result of the last case in the table, the one with the shell's icons,
  // so that case must stay last.
  EXPECT_EQ(icons_.arc.Get(2), qm::ShellIconIndex(zip));
}

TEST_F(IconsTest, IconFilesThatCannotBeWrittenGiveNoIndex) {
  // Two levels of the path are missing, so no file can be created there.
  app_.work_folder = work_.path() + "\\missing\\deeper";
  // Loading still succeeds: icons that could not be made are marked with -1 and do not stop the
  // program.
  ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, 0x800, kColours));
  for (int kind = 1; kind <= qm::kArchiveKinds; ++kind) EXPECT_EQ(icons_.arc.Get(kind), -1) << kind;
  EXPECT_EQ(icons_.arc_status[1].get(), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(icons_.own_small), 9);  // positions kept
  // The arrows are written to the same work folder and end up as -1 in the same way.
  qm::LoadSortArrows(app_, icons_);
  EXPECT_EQ(icons_.sort_up, -1);
  EXPECT_EQ(icons_.sort_down, -1);
}

TEST_F(IconsTest, SortArrowsAreIndexedInTheButtonFaceColourAndDeleted) {
  app_.work_folder.clear();  // then the settings folder takes the files
  qm::LoadSortArrows(app_, icons_);
  ASSERT_GE(icons_.sort_up, 0);
  ASSERT_GE(icons_.sort_down, 0);
  // Both arrows are made in turn, and the shell must not take the second for the first.
  EXPECT_NE(icons_.sort_up, icons_.sort_down);
  EXPECT_FALSE(Exists(settings_.path() + "\\sup.ico"));
  EXPECT_FALSE(Exists(settings_.path() + "\\sdw.ico"));
  // The expected colour is read from the system at run time, because it depends on the user's
  // colour scheme.
  const uint32_t face = GetSysColor(COLOR_BTNFACE);
  const struct { int index; bool up; } arrows[] = {{icons_.sort_up, true}, {icons_.sort_down, false}};
  for (const auto& a : arrows) {
    Canvas canvas;
    ASSERT_TRUE(ImageList_Draw(icons_.small, a.index, canvas.dc(), 0, 0, ILD_NORMAL));
    ExpectDrawnAsFile(canvas, qm::ColourSortArrow(qm::SortArrowTemplate(a.up), face),
                      {qm::kArrowSlotDark}, a.up ? "sup.ico" : "sdw.ico");
  }
}

TEST_F(IconsTest, FileTypesAreProbedOncePerExtension) {
  // The cache may already have entries from SetUp, so the growth is measured and not the total.
  const size_t before = icons_.types.size();
  const qm::FileTypeEntry& txt = qm::LookupFileType(icons_, settings_.path(), "a.txt", 0, false);
  EXPECT_EQ(txt.extension, "TXT");
  EXPECT_GE(txt.icon, 0);
  EXPECT_FALSE(txt.type_name.empty());
  // Comparing addresses shows that the stored entry itself came back. The extension is compared
  // without regard to case: "B.TXT" finds the entry made for "a.txt".
  EXPECT_EQ(&qm::LookupFileType(icons_, settings_.path(), "B.TXT", 0, false), &txt);
  EXPECT_EQ(icons_.types.size(), before + 1);
  // An extension the shell knows nothing of gets a name that carries it.
  const qm::FileTypeEntry& odd = qm::LookupFileType(icons_, settings_.path(), "x.qmzz", 0, false);
  EXPECT_NE(odd.type_name.find("QMZZ"), std::string::npos) << odd.type_name;
  // The lookups may create a probe file for the shell to look at, and it has to be gone again.
  EXPECT_EQ(FileCount(settings_.path()), 0);
}

TEST_F(IconsTest, ArchiveTypesAndProbesThatCannotBeMade) {
  const struct { const char* name; int kind; bool ext_as_type; const char* want; } cases[] = {
      {"a.lzh", 1, false, "圧縮フォルダ(LHA)"},
      {"a.tbz", 6, false, "圧縮フォルダ(TAR)"},
  };
  // The name depends on the kind that is passed in: ".tbz" with kind 6 is shown as TAR.
  for (const auto& c : cases)
    EXPECT_EQ(qm::LookupFileType(icons_, settings_.path(), c.name, c.kind, c.ext_as_type).type_name,
              Sj(c.want)) << c.name;
  // With extension as type the shell's own name is stored.
  EXPECT_EQ(qm::LookupFileType(icons_, settings_.path(), "a.cab", 3, true).type_name.find(Sj("圧縮")),
            std::string::npos);
  // The probe file cannot be created in a folder that is missing, so the entry has neither an icon
  // nor a name. The extension is new on purpose, since a cached one would need no probe.
  const qm::FileTypeEntry& lost =
      qm::LookupFileType(icons_, settings_.path() + "\\missing", "a.qmyy", 0, false);
  EXPECT_EQ(lost.icon, -1);
  EXPECT_TRUE(lost.type_name.empty());
  // The row icon of a compressed folder is its kind's unless the shell's icons are wanted.
  ASSERT_TRUE(qm::LoadArchiveIcons(app_, icons_, 0x800, kColours));
  const qm::FileTypeEntry& lzh = qm::LookupFileType(icons_, settings_.path(), "b.lzh", 1, false);
  // If the two icons were the same, the cases below could not tell which one was chosen.
  ASSERT_NE(icons_.arc.Get(1), lzh.icon);
  // Kind 0 is no archive and keeps the icon of its type. Kind 1 takes the icon of its kind, and
  // the flag for the shell's icons brings the type's icon back.
  const struct { int kind; uint32_t flag2; int want; } icons[] = {
      {0, 0x800, lzh.icon}, {1, 0x800, icons_.arc.Get(1)},
      {1, 0x800 | qm::kFlag2KeepShellArcIcons, lzh.icon}};
  for (const auto& i : icons)
    EXPECT_EQ(qm::CachedFileIcon(icons_, lzh, i.kind, i.flag2), i.want) << i.kind << " " << i.flag2;
}

}  // namespace

namespace {

// The shell never refuses its image lists here; these stand in for a shell that does.
HIMAGELIST NoLargeList(const std::string& folder, UINT size) {
  // Refuses the large list only and passes the small one on, so the failure can come from one
  // place alone. The error code is set by hand because the title of the error box is made from it.
  if (size == SHGFI_LARGEICON) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return qm::ShellSystemImageList(folder, size);
}
// The counterpart for the small list: the large one is fetched normally first, so the load gets as
// far as its second step.
HIMAGELIST NoSmallList(const std::string& folder, UINT size) {
  if (size == SHGFI_SMALLICON) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return qm::ShellSystemImageList(folder, size);
}

TEST(Icons, AMissingSystemImageListIsReportedWithItsLocationAndFails) {
  // The location number goes into the title, so the report tells which of the two lists failed.
  const struct {
    const char* what;
    qm::SystemImageListQuery query;
    int location;
  } cases[] = {{"large icons", NoLargeList, 26}, {"small icons", NoSmallList, 27}};
  qmtest::TempFolder program("icons_fail");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qm::AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    app.program_folder = program.path();
    qm::IconSet icons;
    // Uses the same error code the replaced query sets. If the code were lost before the report,
    // the title would differ and the box would go unanswered.
    const std::string title = qm::ErrorTitle(ERROR_INVALID_PARAMETER, c.location);
    qmtest::DialogAnswerer answers({{title, {IDOK}, nullptr}});
    EXPECT_FALSE(qm::LoadSystemImageLists(app, icons, c.query));
    ASSERT_TRUE(answers.Done());
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, title);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the message.
    EXPECT_EQ(answers.seen[0].texts.rfind(Sj("イメージリストの取得に失敗しました。"), 0), 0u)
        << answers.seen[0].texts;
  }
}

// Loaded without LR_SHARED, so each caller owns the icon and has to destroy it.
HICON ResourceIcon(int id, int size) {
  return static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

TEST(Icons, TheWindowFrameAndPadlockIconsAreResourcesOfTheProgram) {
  const struct { int id; int size; } icons[] = {
      {IDI_ALL_DRIVES, 32}, {IDI_ALL_DRIVES, 16}, {IDI_ALL_DRIVES_SMALL, 16},
      {IDI_ALL_DRIVES_SMALL, 32}, {IDI_LOCK, 16}};
  for (const auto& i : icons) {
    HICON icon = ResourceIcon(i.id, i.size);
    EXPECT_NE(icon, nullptr) << i.id << " at " << i.size;
    if (icon) DestroyIcon(icon);
  }
  // The padlock is the program's drawing of it, and what locked tabs show.
  HICON lock = ResourceIcon(IDI_LOCK, 16);
  ASSERT_NE(lock, nullptr);
  Canvas drawn;
  DrawIconEx(drawn.dc(), 0, 0, lock, 16, 16, 0, nullptr, DI_NORMAL);
  // The pixels are already on the canvas, so the icon can go before the check, which may leave the
  // test early.
  DestroyIcon(lock);
  ExpectDrawnAsFile(drawn, qm::LockIconImage(), {8, 9}, "resource 242");
  // The window for all drives is told apart from the program's own icon.
  Canvas own, all_drives;
  HICON a = ResourceIcon(IDI_PROGRAM_SMALL, 16), b = ResourceIcon(IDI_ALL_DRIVES_SMALL, 16);
  ASSERT_TRUE(a && b);
  DrawIconEx(own.dc(), 0, 0, a, 16, 16, 0, nullptr, DI_NORMAL);
  DrawIconEx(all_drives.dc(), 0, 0, b, 16, 16, 0, nullptr, DI_NORMAL);
  DestroyIcon(a);
  DestroyIcon(b);
  // Both canvases start with the same magenta ground, so pixels that are transparent in both icons
  // count as equal. More than 20 of the 256 must differ, so that the two are easy to tell apart
  // and not just a few pixels off.
  int differing = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) differing += own.At(x, y) != all_drives.At(x, y);
  EXPECT_GT(differing, 20);
}

}  // namespace
