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

// The centre of a row's name (or of another part) in screen coordinates.
bool RowCentre(HWND list, int row, POINT* p, int part = LVIR_LABEL) {
  RECT r{};
  if (!ListRowRect(list, row, &r, part)) return false;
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

namespace {

using namespace qmt;

// The shown tab lists, the left one first.
std::vector<HWND> ShownListsLeftFirst(HWND main) {
  std::vector<HWND> shown;
  for (HWND w : TabLists(main))
    if (IsWindowVisible(w)) shown.push_back(w);
  std::sort(shown.begin(), shown.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  return shown;
}

// A point in the list's empty area below its rows, in screen coordinates.
POINT EmptySpot(HWND list) {
  RECT r{};
  GetClientRect(list, &r);
  POINT p{r.right / 2, r.bottom - 30};
  ClientToScreen(list, &p);
  return p;
}

struct TwoPanes {
  HWND main = nullptr;
  HWND from = nullptr, to = nullptr;  // the lists showing the source and the target folder
};

// Two tabs side by side: the source folder's list and the target folder's.
TwoPanes SplitWith(Sandbox& box, const std::string& src, const std::string& dst,
                   const std::string& src_name, const std::string& dst_name) {
  TwoPanes t;
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  if (!r.row) return t;
  t.main = r.main;
  PostCommand(r.main, CMD_SPLIT_LEFT_RIGHT);
  WaitUntil([&] {
    const std::vector<HWND> lists = ShownListsLeftFirst(r.main);
    if (lists.size() != 2) return false;
    for (int i = 0; i < 2; ++i) {
      if (RowOf(lists[i], src_name) >= 0 && RowOf(lists[1 - i], dst_name) >= 0) {
        t.from = lists[i];
        t.to = lists[1 - i];
        return true;
      }
    }
    return false;
  }, kStepLimit);
  return t;
}

// Selects the row and drags it with the left button to the point.
bool DragRow(HWND list, const std::string& name, POINT to) {
  POINT p{};
  if (!RowCentre(list, RowOf(list, name), &p)) return false;
  MouseClick(p, false);
  if (!WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{RowOf(list, name)}; },
                 kStepLimit))
    return false;
  Sleep(800);  // past the double-click time, so that the drag's press is a press of its own
  return MouseDrag(p, to);
}

TEST(DragDrop, ADragToTheOtherPaneMovesOnTheSameDrive) {
  Sandbox box("drag_panes");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst");
  box.MakeDir("dst\\sub");
  box.WriteFile(src + "\\a.txt", "alpha");
  box.WriteFile(src + "\\b.txt", "beta");
  box.WriteFile(dst + "\\keep.txt", "k");
  TwoPanes t = SplitWith(box, src, dst, "a.txt", "keep.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  // Onto the empty area of the other pane: into its folder; one drive, so moved.
  QM_STEP(box, DragRow(t.from, "a.txt", EmptySpot(t.to)), "dragged");
  QM_STEP(box, ExistsSoon(dst + "\\a.txt"), "a.txt arrives in the other pane's folder");
  QM_STEP(box, GoneSoon(src + "\\a.txt"), "and leaves its own (a move on one drive)");
  EXPECT_EQ(FileText(box, dst + "\\a.txt"), "alpha");
  EXPECT_FALSE(Exists(dst + "\\sub\\a.txt"));
  EXPECT_TRUE(Exists(src + "\\b.txt")) << "only the selection moves";
  CloseDriveWindow(box, t.main);
}

TEST(DragDrop, ADropOnAFolderRowGoesIntoThatFolder) {
  Sandbox box("drag_row");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst");
  box.MakeDir("dst\\sub");
  box.WriteFile(src + "\\b.txt", "beta");
  box.WriteFile(dst + "\\keep.txt", "k");
  TwoPanes t = SplitWith(box, src, dst, "b.txt", "sub");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  POINT sub{};
  // A row takes the drop where its selection bounds are.
  QM_STEP(box, RowCentre(t.to, RowOf(t.to, "sub"), &sub, LVIR_SELECTBOUNDS), "row of sub");
  QM_STEP(box, DragRow(t.from, "b.txt", sub), "dragged");
  QM_STEP(box, ExistsSoon(dst + "\\sub\\b.txt"), "b.txt arrives in the folder row under the pointer");
  QM_STEP(box, GoneSoon(src + "\\b.txt"), "and leaves its own");
  EXPECT_EQ(FileText(box, dst + "\\sub\\b.txt"), "beta");
  EXPECT_FALSE(Exists(dst + "\\b.txt"));
  CloseDriveWindow(box, t.main);
}

// Sends files the way Explorer's older drops do: WM_DROPFILES with a DROPFILES block whose point
// lies in the main window's client area.
bool SendDropFiles(HWND main, POINT screen, const std::vector<std::string>& paths) {
  POINT client = screen;
  ScreenToClient(main, &client);
  std::string names;
  for (const std::string& p : paths) names.append(p).push_back('\0');
  names.push_back('\0');
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
  header->pFiles = sizeof(DROPFILES);
  header->pt = client;
  memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
  GlobalUnlock(drop);
  return PostMessageA(main, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0) != 0;
}

TEST(DragDrop, FilesDroppedByAnotherProgramArriveInThePaneUnderThePointer) {
  Sandbox box("drop_foreign");
  PrepareDriveWindow(box, "");
  const std::string src = box.MakeDir("src"), dst = box.MakeDir("dst"), out = box.MakeDir("out");
  box.WriteFile(src + "\\keep.txt", "k");
  box.WriteFile(dst + "\\other.txt", "o");
  box.WriteFile(out + "\\x.txt", "xray");
  box.WriteFile(out + "\\y.txt", "yankee");
  TwoPanes t = SplitWith(box, src, dst, "keep.txt", "other.txt");
  QM_STEP(box, t.from && t.to, "two panes:" << DescribeRows(t.main));
  // Whichever pane is active, the one under the drop point takes the files.
  for (HWND target : {t.to, t.from}) {
    const std::string folder = target == t.to ? dst : src;
    const std::string name = target == t.to ? "x.txt" : "y.txt";
    SCOPED_TRACE(folder);
    QM_STEP(box, SendDropFiles(t.main, EmptySpot(target), {out + "\\" + name}), "sent");
    QM_STEP(box, ExistsSoon(folder + "\\" + name), name << " arrives in the pane under the point");
    EXPECT_EQ(FileText(box, folder + "\\" + name), name == "x.txt" ? "xray" : "yankee");
    EXPECT_FALSE(Exists((target == t.to ? src : dst) + "\\" + name));
  }
  CloseDriveWindow(box, t.main);
}

}  // namespace
