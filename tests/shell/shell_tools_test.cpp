// The outside tools as this system provides them: the command prompt of each system kind, and
// the Control Panel shortcut the program carries, read back by the shell's own link reader.
#include "shell/shell_tools.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>

#include "core/app_context.h"
#include "tests/folderview/temp_folder.h"

namespace qm {
namespace {

// Checks the command prompt paths, the Control Panel shortcut and the shell item probe against
// what Windows itself answers. The shortcut travels from memory to disk, through the shell's link
// object to the folder it binds to, and is recognised there by class id and display name. The
// probe test swaps two callbacks of SystemProbeCalls and keeps the rest. Tests using shell objects
// create a ComScope first, so that it is destroyed after the interfaces are released.
std::string SystemText(UINT(WINAPI* call)(LPSTR, UINT)) {
  char buffer[MAX_PATH] = {};
  call(buffer, MAX_PATH);
  return buffer;
}

TEST(ShellTools, TheCommandPromptIsCmdOnNtAndCommandComElsewhere) {
  // The comparison is case-sensitive, so a system directory of C:\Windows\system32 must give
  // exactly C:\Windows\system32\CMD.EXE.
  EXPECT_EQ(CommandPromptProgram(true), SystemText(GetSystemDirectoryA) + "\\CMD.EXE");
  EXPECT_EQ(CommandPromptProgram(false), SystemText(GetWindowsDirectoryA) + "\\COMMAND.COM");
  // The NT program is really there (the test runs on an NT-family system).
  EXPECT_NE(GetFileAttributesA(CommandPromptProgram(true).c_str()), INVALID_FILE_ATTRIBUTES);
}

struct ComScope {
  ComScope() { CoInitialize(nullptr); }
  ~ComScope() { CoUninitialize(); }
};

// {21EC2020-3AEA-1069-A2DD-08002B30309D}
constexpr CLSID kControlPanelClass = {
    0x21EC2020, 0x3AEA, 0x1069, {0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};

// Dumps an item list for a failure message. Each entry starts with a 16-bit size that counts its
// own two bytes, and a zero size ends the list: bytes 04 00 aa bb 00 00 give "0400aabb ".
std::string Hex(LPCITEMIDLIST item) {
  std::string out;
  const BYTE* b = reinterpret_cast<const BYTE*>(item);
  for (;;) {
    const USHORT n = *reinterpret_cast<const USHORT*>(b);
    if (!n) break;
    for (USHORT i = 0; i < n; ++i) {
      char h[4];
      wsprintfA(h, "%02x", b[i]);
      out += h;
    }
    out += ' ';
    b += n;
  }
  return out;
}

std::string DisplayName(LPCITEMIDLIST item) {
  SHFILEINFOA info{};
  // SHGFI_PIDL makes the shell read the first argument as an item list, hence the cast. If the
  // call fails, the zeroed info yields an empty name.
  SHGetFileInfoA(reinterpret_cast<LPCSTR>(item), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_DISPLAYNAME);
  return info.szDisplayName;
}

TEST(ShellTools, TheControlPanelLinkIsAShortcutToTheControlPanel) {
  ComScope com;
  const std::string image = ControlPanelLinkImage();
  ASSERT_EQ(image.size(), 124u);
  qmtest::TempFolder folder("ctl_link");
  const std::string path = folder.path() + "\\ctl.lnk";
  ASSERT_TRUE(WriteControlPanelLink(path));

  IShellLinkA* link = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkA, reinterpret_cast<void**>(&link))));
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
  std::wstring wide(path.begin(), path.end());  // the temporary folder's path is ASCII here
  ASSERT_TRUE(SUCCEEDED(file->Load(wide.c_str(), STGM_READ)));
  LPITEMIDLIST target = nullptr;
  ASSERT_TRUE(SUCCEEDED(link->GetIDList(&target)));
  // SUCCEEDED also accepts S_FALSE, so the pointer is checked on its own.
  ASSERT_NE(target, nullptr);
  int show = 0;
  link->GetShowCmd(&show);
  EXPECT_EQ(show, SW_SHOWNORMAL);
  // A virtual folder: no file system path behind it.
  char fs_path[MAX_PATH] = {};
  EXPECT_FALSE(SHGetPathFromIDListA(target, fs_path)) << fs_path;

  // The shell binds it to the Control Panel folder itself, under My Computer.
  IShellFolder* desktop = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetDesktopFolder(&desktop)));
  IShellFolder* bound = nullptr;
  // The link's list is absolute, which means relative to the desktop, so the desktop folder can
  // bind it in one step.
  ASSERT_TRUE(SUCCEEDED(desktop->BindToObject(target, nullptr, IID_IShellFolder,
                                              reinterpret_cast<void**>(&bound))));
  IPersist* persist = nullptr;
  ASSERT_TRUE(SUCCEEDED(bound->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist))));
  CLSID clsid{};
  EXPECT_TRUE(SUCCEEDED(persist->GetClassID(&clsid)));
  EXPECT_TRUE(IsEqualCLSID(clsid, kControlPanelClass)) << Hex(target);
  persist->Release();
  bound->Release();
  desktop->Release();
  // ILRemoveLastID cuts the list in place, so the parent is taken from a clone; target is still
  // needed whole for the comparison with CSIDL_CONTROLS.
  LPITEMIDLIST first = ILClone(target);
  ASSERT_TRUE(ILRemoveLastID(first));
  LPITEMIDLIST drives = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)));
  EXPECT_EQ(DisplayName(first), DisplayName(drives));
  CoTaskMemFree(drives);
  CoTaskMemFree(first);
  LPITEMIDLIST controls = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &controls)));
  EXPECT_EQ(DisplayName(target), DisplayName(controls));
  // Two failed lookups would both give "" and pass the comparison above.
  EXPECT_FALSE(DisplayName(target).empty());

  CoTaskMemFree(controls);
  CoTaskMemFree(target);
  file->Release();
  link->Release();
}

TEST(ShellTools, AnExistingCtlLnkIsKept) {
  qmtest::TempFolder folder("ctl_kept");
  const std::string path = folder.path() + "\\ctl.lnk";
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(h, "mine", 4, &written, nullptr);
  // The handle was opened with no sharing, so it must be closed before other code can open the
  // file.
  CloseHandle(h);
  EXPECT_TRUE(WriteControlPanelLink(path));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
  // Still the four bytes of "mine"; a rewritten shortcut would have 124.
  EXPECT_EQ(data.nFileSizeLow, 4u);
  EXPECT_FALSE(WriteControlPanelLink(folder.path() + "\\missing\\ctl.lnk"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The shell's name of a special folder, asked the desktop folder's way.
std::string ShellName(int csidl) {
  LPITEMIDLIST item = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &item))) return "";
  IShellFolder* desktop = nullptr;
  std::string name;
  STRRET text{};
  if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
      SUCCEEDED(desktop->GetDisplayNameOf(item, SHGDN_NORMAL, &text))) {
    char buffer[MAX_PATH] = {};
    // A STRRET may refer to text inside the item list, so item has to stay allocated until this
    // conversion is done.
    if (SUCCEEDED(StrRetToBufA(&text, item, buffer, sizeof buffer))) name = buffer;
  }
  if (desktop) desktop->Release();
  CoTaskMemFree(item);
  return name;
}

// Waits up to about half a second (50 rounds of 10 ms) for a posted WM_CLOSE. Taking it off the
// queue keeps it from DefWindowProcA, which would destroy the window, so the caller can still use
// the handle.
bool CloseArrived(HWND w) {
  MSG m;
  for (int i = 0; i < 50; ++i) {
    if (PeekMessageA(&m, w, WM_CLOSE, WM_CLOSE, PM_REMOVE)) return true;
    Sleep(10);
  }
  return false;
}

// The probe over the real window search, folder names, title reads, close and show; only
// Explorer's start is the test's: it makes a hidden "CabinetWClass" window with a title.
TEST(ShellTools, TheProbeFindsTheNewExplorerWindowAndJudgesItsTitle) {
  struct ComScope {
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
  } com;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CabinetWClass";
  RegisterClassA(&wc);
  // The expected titles come from the shell, so the cases hold in whatever language the system
  // runs.
  const std::string computer = ShellName(CSIDL_DRIVES), network = ShellName(CSIDL_NETWORK);
  ASSERT_FALSE(computer.empty());
  ASSERT_FALSE(network.empty());
  struct Case {
    const char* what;
    std::string title;
    ProbeResult result;
  };
  const Case cases[] = {
      {"the computer", computer, kProbeComputer},
      {"the network neighbourhood", network, kProbeNetwork},
      {"a folder", "C:\\windows", kProbeOther},
  };
  AppContext app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeCalls calls = SystemProbeCalls(app);
    HWND explorer = nullptr;
    std::string parameters;
    // The window does not exist until the probe asks for it, and it is created without WS_VISIBLE,
    // so being visible afterwards is the probe's doing.
    calls.run_explorer = [&](const std::string& p) -> uintptr_t {
      parameters = p;
      explorer = CreateWindowExA(0, "CabinetWClass", c.title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                                 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
      return 42;
    };
    calls.open_network_connections = [] { ADD_FAILURE() << "the window was not found"; };
    EXPECT_EQ(ProbeShellItem(":77:88", calls), c.result);
    EXPECT_EQ(parameters, "/idlist,:77:88");
    ASSERT_NE(explorer, nullptr);
    const bool kept = c.result == kProbeOther;
    EXPECT_EQ(IsWindowVisible(explorer) != FALSE, kept) << "a kept item is shown";
    EXPECT_EQ(CloseArrived(explorer), !kept) << "a known folder's window is closed";
    // The WM_CLOSE was removed undelivered, so the window still exists here; left alone, it would
    // be a second CabinetWClass window in the next case.
    DestroyWindow(explorer);
  }
}

}  // namespace
}  // namespace qm
