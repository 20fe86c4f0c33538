// The outside tools as a user starts them with their keys: help without a help file opens the
// topic's page in the browser the system associates with it, and Alt+G starts the command
// prompt in the folder the current tab shows.
#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <string>
#include <vector>

#include "registry_swap.h"
#include "tab_window_support.h"

namespace {

using namespace qmt;

constexpr unsigned kAlt = 0x100;

std::string EnvText(const char* name) {
  char value[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n && n < sizeof value ? value : "";
}

// A copy of the recorder program under `name` in the sandbox's program folder.
std::string Recorder(Sandbox& box, const std::string& name) {
  std::string built = WinPath(EnvText("QM_EXE"));
  built = built.substr(0, built.find_last_of('\\') + 1) + "qmrec.exe";
  const std::string copy = box.program_dir() + "\\" + name;
  CopyFileA(built.c_str(), copy.c_str(), FALSE);
  return copy;
}

std::string LogOf(Sandbox& box, const std::string& program) {
  std::string log;
  box.ReadFile(program + ".log", &log);
  return log;
}

struct Child {
  DWORD pid = 0;
  std::string exe;
};

std::vector<Child> ChildrenOf(DWORD parent) {
  std::vector<Child> found;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
    if (e.th32ParentProcessID == parent) found.push_back({e.th32ProcessID, e.szExeFile});
  CloseHandle(snap);
  return found;
}

// The current folder of another process, read from its process parameters the way a process
// viewer does (32-bit layout: PEB+0x10 the parameters, +0x24 the current folder's text).
std::string CurrentFolderOf(DWORD pid) {
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<Query>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess"));
  HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!p || !query) return "";
  struct { LONG status; void* peb; ULONG_PTR rest[4]; } basic{};
  std::string folder;
  uint32_t parameters = 0;
  struct { USHORT length, maximum; uint32_t buffer; } text{};
  if (query(p, 0, &basic, sizeof basic, nullptr) >= 0 &&
      ReadProcessMemory(p, static_cast<char*>(basic.peb) + 0x10, &parameters, 4, nullptr) &&
      ReadProcessMemory(p, reinterpret_cast<void*>(static_cast<uintptr_t>(parameters) + 0x24),
                        &text, sizeof text, nullptr) &&
      text.length) {
    std::wstring wide(text.length / 2, L'\0');
    if (ReadProcessMemory(p, reinterpret_cast<void*>(static_cast<uintptr_t>(text.buffer)),
                          wide.data(), text.length, nullptr)) {
      char ansi[MAX_PATH * 2] = {};
      WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), ansi,
                          sizeof ansi - 1, nullptr, nullptr);
      folder = ansi;
    }
  }
  CloseHandle(p);
  return folder;
}

// Ends a process the program started, and what that one started (the console host of a
// console program), so that nothing of the test stays behind.
void EndProcess(DWORD pid) {
  for (const Child& c : ChildrenOf(pid)) EndProcess(c.pid);
  if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
    TerminateProcess(p, 0);
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
  }
}

TEST(ShellTools, HelpWithoutAHelpFileOpensTheTopicsPageInTheAssociatedBrowser) {
  Sandbox box("shell_tools_help");
  PrepareDriveWindow(box, "");
  const std::string browser = Recorder(box, "browser.exe");
  // The page is a web address: the shell starts the program of its protocol.
  ClassesValue https("https\\shell\\open\\command", "\"" + browser + "\" \"%1\"");
  QM_STEP(box, https.set(), "the test's browser is registered");
  HWND main = StartShowing(box, Quoted(box.MakeDir("folder")));
  QM_STEP(box, main, "the program shows its window");
  QM_STEP(box, !Exists(box.program_dir() + "\\QM.hlp"), "no help file");
  FocusList(main);
  QM_STEP(box, PressKey(VK_F1), "F1 pressed");
  QM_STEP(box, WaitUntil([&] { return !LogOf(box, browser).empty(); }, kStepLimit),
          "the browser starts");
  Sleep(300);  // a second start would have logged by now
  const std::string log = LogOf(box, browser);
  // The page of topic 22 under the home page, quoted, as the protocol's command line has it.
  const std::string page = "\"" + browser + "\" \"https://quillmark.example.org/help/22.html\"";
  EXPECT_NE(log.find("\t" + page + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("start", 1), std::string::npos) << "one start only: " << log;
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "the window closes");
}

TEST(ShellTools, AltGStartsTheCommandPromptInTheCurrentFolder) {
  Sandbox box("shell_tools_prompt");
  PrepareDriveWindow(box, "");
  const std::string folder = box.MakeDir("prompt here");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main, "the program shows its window");
  const DWORD qm = ProcessOf(main);
  QM_STEP(box, ChildrenOf(qm).empty(), "nothing started yet");
  FocusList(main);
  QM_STEP(box, PressKeyCode(kAlt | 'G'), "Alt+G pressed");
  std::vector<Child> started;
  QM_STEP(box, WaitUntil([&] { return !(started = ChildrenOf(qm)).empty(); }, kStepLimit),
          "a program starts");
  for (const Child& c : started) {
    SCOPED_TRACE(c.exe);
    EXPECT_EQ(lstrcmpiA(c.exe.c_str(), "cmd.exe"), 0);
    std::string cwd;
    WaitUntil([&] { return !(cwd = CurrentFolderOf(c.pid)).empty(); }, kStepLimit);
    while (cwd.size() > 3 && cwd.back() == '\\') cwd.pop_back();
    EXPECT_EQ(lstrcmpiA(cwd.c_str(), folder.c_str()), 0) << Utf8(cwd);
    EndProcess(c.pid);
  }
  EXPECT_EQ(started.size(), 1u);
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "the window closes");
}

// Wine's Explorer opens no "CabinetWClass" window for a shell item (its folder windows are
// "ExplorerWClass", and "/idlist," opens nothing at all): the probe looks for its window for two
// rounds of 50 tries 100 ms apart, gives up, opens Network Connections and the start ends, as it
// does when Explorer keeps the item.
TEST(ShellTools, AShellItemArgumentThatExplorerKeepsEndsTheStart) {
  Sandbox box("shell_tools_item");
  PrepareDriveWindow(box, "");
  std::set<HWND> before;
  for (HWND w : TopWindowsOfClass("ExplorerWClass")) before.insert(w);
  const DWORD start = GetTickCount();
  Process& qm = box.Start(":1234:5678");
  DWORD code = 0;
  QM_STEP(box, WaitExit(qm, 30000, &code), "the start ends");
  const DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 10000u) << "it ended before the window search gave up";
  EXPECT_EQ(FindWindowA(kClassZ, nullptr), nullptr);
  // Network Connections, opened on giving up: Wine shows it as an Explorer window.
  std::vector<HWND> opened;
  WaitUntil([&] {
    opened.clear();
    for (HWND w : TopWindowsOfClass("ExplorerWClass"))
      if (!before.count(w)) opened.push_back(w);
    return !opened.empty();
  }, kStepLimit);
  EXPECT_EQ(opened.size(), 1u);
  for (HWND w : opened) PostMessageA(w, WM_CLOSE, 0, 0);
}

}  // namespace
