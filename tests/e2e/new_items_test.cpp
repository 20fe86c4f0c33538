// New items in the running program with real keys: new folders (Ctrl+K) once, twice and as a
// series, a reserved name refused, a name kept for the next time, a template copied in from the
// menu "新規作成(&W)", shortcuts pasted from the clipboard (Alt+S) and one of them opened with
// Enter, a shortcut of the folder (Ctrl+H), the dialog "ショートカットの作成" (Ctrl+S), and
// shortcuts whose target is gone or is themselves listed.
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/file_clipboard.h"
#include "e2e_windows.h"
#include "menu_keys.h"
#include "resources/ids_newitems.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qmt;

// Ctrl, Alt and Shift bits of PressKeyCode.
constexpr unsigned kAlt = 0x100, kCtrl = 0x400;

// The link's target and working folder as the shell link object reads them.
struct LinkRead {
  std::string path, working;
};
LinkRead ReadLink(const std::string& link) {
  LinkRead r;
  IShellLinkA* sl = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&sl))))
    return r;
  IPersistFile* pf = nullptr;
  if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    if (SUCCEEDED(pf->Load(wide, STGM_READ))) {
      char text[MAX_PATH] = {};
      if (sl->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK) r.path = text;
      text[0] = 0;
      if (SUCCEEDED(sl->GetWorkingDirectory(text, MAX_PATH))) r.working = text;
    }
    pf->Release();
  }
  sl->Release();
  return r;
}

bool Same(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

std::string SystemFolder() {
  char dir[MAX_PATH] = {};
  GetSystemDirectoryA(dir, sizeof dir);
  return dir;
}

// The keyboard goes to the list, as a click of the user's gives it.
void FocusList(HWND main) {
  HWND list = ShownList(main);
  if (!list) return;
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(main);
  if (FocusOfThread(main) == list && GetForegroundWindow() == main) return;
  RECT r{};
  GetWindowRect(list, &r);
  MouseClick({r.right - 24, r.bottom - 24}, false);
  WaitUntil([&] { return FocusOfThread(main) == list; }, 2000);
}

bool Has(const Names& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

// The list shows every one of these names (others may be there too).
bool RowsInclude(HWND main, const Names& wanted) {
  return WaitUntil([&] {
    HWND list = ShownList(main);
    if (!list) return false;
    const Names rows = NamesOf(list);
    for (const std::string& w : wanted)
      if (!Has(rows, w)) return false;
    return true;
  }, kStepLimit);
}

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Waits for the modal new-item dialog and presses `keys` in it.
bool InNewItemDialog(Sandbox& box, const std::string& title, const std::vector<unsigned>& keys) {
  HWND dialog = WaitDialog(Ansi(title), kStepLimit);
  if (!dialog) return false;
  WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
  Sleep(300);
  for (unsigned k : keys) PressKeyCode(k);
  (void)box;
  return WaitGone(dialog, kStepLimit);
}

TEST(NewItems, FoldersSeriesTemplatesAndShortcutsWithRealKeys) {
  qmtest::Ole ole;
  Sandbox box("new_items");
  const std::string data = PrepareDriveWindow(box, "MakeNewNum=3\r\n");
  const std::string work = box.MakeDir("work");
  // The Templates folder holds one plain template with old times.
  const std::string templates = data + "\\Templates";
  CreateDirectoryA(templates.c_str(), nullptr);
  box.WriteFile(templates + "\\memo.txt", "template body");
  {
    HANDLE h = CreateFileA((templates + "\\memo.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    SYSTEMTIME st{2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME old;
    SystemTimeToFileTime(&st, &old);
    SetFileTime(h, &old, &old, &old);
    CloseHandle(h);
  }
  // Shortcuts that lead nowhere: to a file that is gone, and to themselves.
  ASSERT_TRUE(qmtest::MakeShortcut(work + "\\broken.lnk", work + "\\gone.exe"));
  ASSERT_TRUE(qmtest::MakeShortcut(work + "\\self.lnk", work + "\\self.lnk"));

  HWND main = StartShowing(box, Quoted(work));
  QM_STEP(box, main, "the program shows its window");
  QM_STEP(box, RowsInclude(main, {"broken.lnk", "self.lnk"}) ||
                   RowsInclude(main, {"broken", "self"}),
          "shortcuts to nothing are listed" << DescribeRows(main));
  FocusList(main);

  // Ctrl+K twice with the proposed name: 新しいフォルダ, then 新しいフォルダ01.
  const std::string folder_title = "新規作成(新しいフォルダ)";
  PressKeyCode(kCtrl | 'K');
  QM_STEP(box, InNewItemDialog(box, folder_title, {VK_RETURN}), "the first new folder");
  QM_STEP(box, IsFolder(work + "\\" + Ansi("新しいフォルダ")), "新しいフォルダ is made");
  FocusList(main);
  PressKeyCode(kCtrl | 'K');
  QM_STEP(box, InNewItemDialog(box, folder_title, {VK_RETURN}), "the second new folder");
  QM_STEP(box, IsFolder(work + "\\" + Ansi("新しいフォルダ01")), "新しいフォルダ01 is made");

  // A series of 3 with the name cleared: "連番作成(&K)" (Alt+K) makes 01, 02, 03.
  FocusList(main);
  PressKeyCode(kCtrl | 'K');
  QM_STEP(box, InNewItemDialog(box, folder_title, {VK_DELETE, kAlt | 'K'}), "the series");
  for (const char* n : {"01", "02", "03"})
    QM_STEP(box, IsFolder(work + "\\" + n), "the series made " << n);
  QM_STEP(box, RowsInclude(main, {"01", "02", "03", Ansi("新しいフォルダ"), Ansi("新しいフォルダ01")}),
          "the list shows the new folders" << DescribeRows(main));

  // A reserved device name is refused with the failure message; the dialog stays for another
  // try and Esc leaves it.
  FocusList(main);
  PressKeyCode(kCtrl | 'K');
  HWND dialog = WaitDialog(Ansi(folder_title), kStepLimit);
  QM_STEP(box, dialog, "the dialog for the reserved name");
  WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
  Sleep(300);
  box.KeepScreenshot("new_item_dialog");
  TypeText(L"CON");
  PressKey(VK_RETURN);
  HWND error = WaitDialog(Ansi("エラー:123：12"), kStepLimit);
  QM_STEP(box, error, "the failure is reported");
  bool said = false;
  for (const std::string& t : DialogTexts(error))
    said |= t.find(Ansi("新規作成に失敗しました。")) != std::string::npos;
  QM_STEP(box, said, "with the new-item message");
  PressKey(VK_RETURN);
  QM_STEP(box, WaitGone(error, kStepLimit), "the report closes");
  QM_STEP(box, IsWindowVisible(dialog), "the dialog stays open");
  SetForegroundWindow(dialog);
  Sleep(300);
  PressKey(VK_ESCAPE);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "Esc leaves the dialog");
  Sleep(500);
  QM_STEP(box, !Has(NamesOf(ShownList(main)), "CON"), "no CON in the list" << DescribeRows(main));

  // The template from the menu: ファイル(&F) > 新規作成(&W) > " &0 memo"; the dialog proposes its
  // name and Enter copies it in, as a new file of now.
  QM_STEP(box, ChooseFromMenuBar(main, 'F', {'W', '0'}), "the template item");
  QM_STEP(box, InNewItemDialog(box, "新規作成", {VK_RETURN}), "the template's dialog");
  std::string copied;
  QM_STEP(box, box.ReadFile(work + "\\memo.txt", &copied) && copied == "template body",
          "the template is copied in");
  {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    GetFileAttributesExA((work + "\\memo.txt").c_str(), GetFileExInfoStandard, &a);
    SYSTEMTIME st{};
    FileTimeToSystemTime(&a.ftLastWriteTime, &st);
    EXPECT_GE(st.wYear, 2024) << "the copy's time is now";
    FileTimeToSystemTime(&a.ftCreationTime, &st);
    EXPECT_GE(st.wYear, 2024) << "its creation time too";
  }

  // Alt+S with notepad.exe on the clipboard, twice: notepad.lnk, then notepad(1).lnk.
  const std::string notepad = SystemFolder() + "\\notepad.exe";
  QM_STEP(box, PutFilesOnClipboard({notepad}, kEffectCopied), "notepad on the clipboard");
  FocusList(main);
  PressKeyCode(kAlt | 'S');
  QM_STEP(box, WaitUntil([&] { return Exists(work + "\\notepad.lnk"); }, kStepLimit),
          "notepad.lnk is made");
  FocusList(main);
  PressKeyCode(kAlt | 'S');
  QM_STEP(box, WaitUntil([&] { return Exists(work + "\\notepad(1).lnk"); }, kStepLimit),
          "notepad(1).lnk is made");
  for (const char* link : {"\\notepad.lnk", "\\notepad(1).lnk"}) {
    const LinkRead r = ReadLink(work + link);
    EXPECT_TRUE(Same(r.path, notepad)) << link << " points at " << r.path;
    EXPECT_TRUE(Same(r.working, SystemFolder())) << link << " works in " << r.working;
  }

  // Enter on notepad.lnk starts what it points at.
  FocusList(main);
  HWND list = ShownList(main);
  int row = -1;
  QM_STEP(box, WaitUntil([&] {
            const Names rows = NamesOf(list);
            for (size_t i = 0; i < rows.size(); ++i)
              if (rows[i] == "notepad.lnk") row = static_cast<int>(i);
            return row >= 0;
          }, kStepLimit), "the row of notepad.lnk" << DescribeRows(main));
  const std::vector<HWND> before = TopWindowsOfClass("Notepad");
  QM_STEP(box, ListSelectRows(list, {row}), "notepad.lnk selected");
  PressKey(VK_RETURN);
  HWND started = nullptr;
  QM_STEP(box, WaitUntil([&] {
            for (HWND w : TopWindowsOfClass("Notepad"))
              if (std::find(before.begin(), before.end(), w) == before.end()) started = w;
            return started != nullptr;
          }, kStartLimit), "Enter starts notepad through its shortcut");
  PostMessageA(started, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(started, kStepLimit), "notepad closes");

  // Esc clears the selection; Ctrl+H with nothing selected links the folder itself.
  FocusList(main);
  PressKey(VK_ESCAPE);
  Sleep(300);
  PressKeyCode(kCtrl | 'H');
  QM_STEP(box, WaitUntil([&] { return Exists(work + "\\work.lnk"); }, kStepLimit),
          "work.lnk is made");
  EXPECT_TRUE(Same(ReadLink(work + "\\work.lnk").path, work));

  // Ctrl+S: the shortcut dialog. A name, the target typed and left (the working folder follows
  // it), Enter makes it.
  FocusList(main);
  PressKeyCode(kCtrl | 'S');
  HWND sc = WaitDialog(Ansi("ショートカットの作成"), kStepLimit);
  QM_STEP(box, sc, "the shortcut dialog opens");
  WaitUntil([&] { return GetForegroundWindow() == sc; }, 2000);
  Sleep(300);
  box.KeepScreenshot("shortcut_dialog");
  TypeText(L"np");
  PressKey(VK_TAB);
  TypeText(std::wstring(notepad.begin(), notepad.end()));
  PressKey(VK_TAB);  // past "参照(&B)..." to the options field: Enter there is "作成(&C)"
  PressKey(VK_TAB);
  Sleep(200);
  PressKey(VK_RETURN);
  QM_STEP(box, WaitGone(sc, kStepLimit), "作成 closes the dialog");
  const LinkRead np = ReadLink(work + "\\np.lnk");
  EXPECT_TRUE(Same(np.path, notepad)) << np.path;
  EXPECT_TRUE(Same(np.working, SystemFolder())) << np.working;
  QM_STEP(box, RowsInclude(main, {"memo.txt"}), "the list shows the copy" << DescribeRows(main));

  // "ファイル名を保存(&V)" keeps the typed name: saved as NewFolder with the bit in Flag3, and
  // proposed by the next new folder.
  FocusList(main);
  PressKeyCode(kCtrl | 'K');
  dialog = WaitDialog(Ansi(folder_title), kStepLimit);
  QM_STEP(box, dialog, "the dialog for a kept name");
  WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
  Sleep(300);
  TypeText(L"kept");
  PressKeyCode(kAlt | 'V');
  PressKey(VK_RETURN);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the kept name is made");
  QM_STEP(box, IsFolder(work + "\\kept"), "the folder kept");
  const std::string ini = data + "\\qm.ini";
  EXPECT_EQ(IniValue(ini, "Config", "NewFolder"), "kept");
  EXPECT_TRUE(std::stoul(IniValue(ini, "Config", "Flag3")) & 0x10000) << IniValue(ini, "Config", "Flag3");
  FocusList(main);
  PressKeyCode(kCtrl | 'K');
  dialog = WaitDialog(Ansi(folder_title), kStepLimit);
  QM_STEP(box, dialog, "the next dialog");
  char proposed[64] = {};
  GetDlgItemTextA(dialog, IDC_NI_NAME, proposed, sizeof proposed);
  EXPECT_STREQ(proposed, "kept");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
  CloseDriveWindow(box, main);
}

}  // namespace
