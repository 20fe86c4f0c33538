// Files through the clipboard and by drag-and-drop as a user moves them: pasting files another
// program copied or cut, pasting into their own folder, files dropped by another program, and a
// drag between the two panes with the mouse. Only the files on disk are looked at, so that the
// checks hold whichever way the transfer job does its work.
#include <shlobj.h>

#include <algorithm>

#include "commands/command_ids.h"
#include "tab_window_support.h"

namespace {

using namespace qmt;

const std::string kCopyName = "\x83\x52\x83\x73\x81\x5B";  // コピー

// Puts the files on the clipboard as the shell's cut (2) or copy (5) does.
bool PutFiles(const std::vector<std::string>& paths, DWORD effect) {
  std::string names;
  for (const std::string& p : paths) names.append(p).push_back('\0');
  names.push_back('\0');
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(drop);
  HGLOBAL word = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  *static_cast<DWORD*>(GlobalLock(word)) = effect;
  GlobalUnlock(word);
  bool opened = false;
  for (int i = 0; i < 20 && !(opened = OpenClipboard(nullptr)); ++i) Sleep(50);
  if (!opened) return false;
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_HDROP, drop) &&
                  SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), word);
  CloseClipboard();
  return ok;
}

bool ClipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP) != 0; }

bool ExistsSoon(const std::string& path) {
  return WaitUntil([&] { return Exists(path); }, kStepLimit * 2);
}
bool GoneSoon(const std::string& path) {
  return WaitUntil([&] { return !Exists(path); }, kStepLimit * 2);
}

// Makes the tab whose list shows `name` the current one (tabs in ring order).
bool ShowTabHolding(HWND main, const std::string& name) {
  const auto holds = [&] {
    HWND list = ShownList(main);
    if (!list) return false;
    const Names names = NamesOf(list);
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (int i = 0; i < 4; ++i) {
    if (WaitUntil(holds, 1500)) return true;
    PostCommand(main, CMD_TAB_NEXT);
  }
  return WaitUntil(holds, kStepLimit);
}

std::string FileText(const Sandbox& box, const std::string& path) {
  std::string bytes;
  box.ReadFile(path, &bytes);
  return bytes;
}

TEST(ClipboardPaste, CopiedFilesArriveCopiedAndCutFilesArriveMoved) {
  Sandbox box("clip_paste");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst");
  box.WriteFile(src + "\\a.txt", "alpha");
  box.WriteFile(src + "\\b.txt", "beta");
  box.WriteFile(src + "\\c.txt", "gamma");
  box.WriteFile(dst + "\\keep.txt", "k");
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"), "the target tab is current:" << DescribeRows(r.main));

  // Copied in another program (effect 5): a copy, even on the same drive.
  QM_STEP(box, PutFiles({src + "\\a.txt", src + "\\b.txt"}, 5), "files on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\a.txt") && ExistsSoon(dst + "\\b.txt"), "copies arrive");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  EXPECT_EQ(FileText(box, dst + "\\b.txt"), "beta");
  EXPECT_TRUE(Exists(src + "\\a.txt") && Exists(src + "\\b.txt")) << "copied sources stay";
  EXPECT_TRUE(ClipboardHasFiles()) << "a paste of copied files leaves them on the clipboard";

  // Cut (effect 2): moved, and the clipboard no longer offers them.
  QM_STEP(box, PutFiles({src + "\\c.txt"}, 2), "cut file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\c.txt"), "the cut file arrives");
  QM_STEP(box, GoneSoon(src + "\\c.txt"), "the cut file leaves its folder");
  EXPECT_EQ(FileText(box, dst + "\\c.txt"), "gamma");
  EXPECT_FALSE(ClipboardHasFiles()) << "a paste of cut files empties the clipboard";
  CloseDriveWindow(box, r.main);
}

TEST(ClipboardPaste, PasteIntoTheSameFolderMakesNumberedCopyNames) {
  Sandbox box("clip_same");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src");
  box.WriteFile(src + "\\a.txt", "alpha");
  Running r = StartWith(box, Quoted(src), 1);
  QM_STEP(box, r.row != nullptr, "one tab");
  QM_STEP(box, NamesBecome(r.main, {"a.txt"}), "listed:" << DescribeRows(r.main));
  const std::string first = src + "\\" + kCopyName + "a.txt";
  const std::string second = src + "\\" + kCopyName + "a1.txt";
  QM_STEP(box, PutFiles({src + "\\a.txt"}, 5), "copied file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(first), "first paste gives the copy name");
  EXPECT_EQ(FileText(box, first), "alpha");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(second), "second paste gives the numbered copy name");
  EXPECT_EQ(FileText(box, second), "alpha");
  EXPECT_EQ(FileText(box, src + "\\a.txt"), "alpha");
  // A cut file pasted into its own folder stays where it is, as it is.
  QM_STEP(box, PutFiles({src + "\\a.txt"}, 2), "cut file on the clipboard");
  PostCommand(r.main, CMD_PASTE);
  Sleep(1500);
  EXPECT_EQ(FileText(box, src + "\\a.txt"), "alpha");
  EXPECT_FALSE(Exists(src + "\\" + kCopyName + "a2.txt"));
  CloseDriveWindow(box, r.main);
}

}  // namespace

namespace {

using namespace qmt;

// The centre of a row's name in screen coordinates.
bool RowCentre(HWND list, int row, POINT* p) {
  RECT r{};
  if (!ListRowRect(list, row, &r, LVIR_LABEL)) return false;
  p->x = (r.left + r.right) / 2;
  p->y = (r.top + r.bottom) / 2;
  ClientToScreen(list, p);
  return true;
}

int RowOf(HWND list, const std::string& name) {
  const Names names = NamesOf(list);
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

TEST(ClipboardPaste, TheProgramsCopyAndCutCommandsThenPasteInAnotherTab) {
  Sandbox box("clip_own_copy");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst");
  box.WriteFile(src + "\\a.txt", "alpha");
  box.WriteFile(src + "\\b.txt", "beta");
  box.WriteFile(dst + "\\keep.txt", "k");
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  QM_STEP(box, r.row != nullptr, "two tabs");
  QM_STEP(box, ShowTabHolding(r.main, "a.txt"), "source tab current:" << DescribeRows(r.main));
  HWND list = ShownList(r.main);
  POINT p{};
  QM_STEP(box, RowCentre(list, RowOf(list, "b.txt"), &p), "row of b.txt");
  MouseClick(p, false);
  QM_STEP(box, WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{RowOf(list, "b.txt")}; },
                         kStepLimit), "b.txt selected");
  PostCommand(r.main, CMD_COPY);
  QM_STEP(box, WaitUntil(ClipboardHasFiles, kStepLimit), "the copy command puts a file list on the clipboard");
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"), "target tab current");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\b.txt"), "the copied file arrives");
  EXPECT_EQ(FileText(box, dst + "\\b.txt"), "beta");
  EXPECT_TRUE(Exists(src + "\\b.txt"));
  EXPECT_FALSE(Exists(dst + "\\a.txt")) << "only the selection is copied";

  // The program's cut, then paste: moved.
  QM_STEP(box, ShowTabHolding(r.main, "a.txt"), "source tab current again");
  list = ShownList(r.main);
  QM_STEP(box, RowCentre(list, RowOf(list, "a.txt"), &p), "row of a.txt");
  MouseClick(p, false);
  QM_STEP(box, WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{RowOf(list, "a.txt")}; },
                         kStepLimit), "a.txt selected");
  PostCommand(r.main, CMD_CUT);
  Sleep(500);
  QM_STEP(box, ShowTabHolding(r.main, "keep.txt"), "target tab current again");
  PostCommand(r.main, CMD_PASTE);
  QM_STEP(box, ExistsSoon(dst + "\\a.txt"), "the cut file arrives");
  QM_STEP(box, GoneSoon(src + "\\a.txt"), "the cut file leaves");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  CloseDriveWindow(box, r.main);
}

}  // namespace
