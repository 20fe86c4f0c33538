/*
 * Starts programs and works their windows from another process: it waits for windows, reads what
 * their controls show, feeds mouse and keyboard input and answers dialogs. Control messages that
 * carry pointers go through RemoteBlock: a structure is written into memory of the target process,
 * the message is sent with Send, and the answer is read back. Send gives up on a hung window and
 * answers 0, so failures mostly show as empty or zero results. The waits for windows and dialogs
 * poll through WaitUntil. Narrow window texts are in the ANSI code page; Ansi and Utf8 convert
 * them.
 */
#include "driver/driver.h"

#include <commctrl.h>

#include <algorithm>

namespace qmt {

// "/tmp/a.txt" becomes "Z:\tmp\a.txt", as Wine maps Z: to the root of the Unix file system. Empty
// paths and paths without a leading '/' come back unchanged.
std::string WinPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// The handle has one owner: the old one is closed first and the source is emptied, so its
// destructor does not close the handle taken over. Without the self check an object assigned to
// itself would close its own handle.
Process& Process::operator=(Process&& o) noexcept {
  if (this != &o) {
    if (handle) CloseHandle(handle);
    handle = o.handle; pid = o.pid;
    o.handle = nullptr; o.pid = 0;
  }
  return *this;
}

// Closing the handle does not end the process; only Kill does that.
Process::~Process() {
  if (handle) CloseHandle(handle);
}

// A wait of 0 ms merely asks: a process handle is signalled once the process has ended, so a
// timeout means it still runs.
bool Process::Running() const {
  return handle && WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
}

void Process::Kill() {
  if (Running()) {
    TerminateProcess(handle, 99);
    // TerminateProcess returns before the process is gone, so its end is waited for, at most 5 s.
    WaitForSingleObject(handle, 5000);
  }
}

// Without a cwd the program starts in its own folder: "/opt/qm/a.exe" runs in "Z:\opt\qm". On
// failure *out stays as it was; on success it owns the new process handle.
bool StartProcess(const std::string& exe, const std::string& args, const std::string& cwd,
                  Process* out) {
  // The quotes keep a path with blanks together as the first argument.
  std::string line = "\"" + WinPath(exe) + "\"";
  if (!args.empty()) line += " " + args;
  std::string dir = cwd.empty() ? WinPath(exe).substr(0, WinPath(exe).find_last_of('\\'))
                                : WinPath(cwd);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                      &pi))
    return false;
  // Nothing here uses the main thread's handle; closing it does not touch the thread.
  CloseHandle(pi.hThread);
  *out = Process();
  out->handle = pi.hProcess;
  out->pid = pi.dwProcessId;
  return true;
}

// False for a missing handle and for a timeout; *exit_code is then left alone. The caller may pass
// null when the code does not matter.
bool WaitExit(Process& p, DWORD timeout_ms, DWORD* exit_code) {
  if (!p.handle || WaitForSingleObject(p.handle, timeout_ms) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(p.handle, &code);
  if (exit_code) *exit_code = code;
  return true;
}

// The condition is asked at least once, even with a limit of 0. The limit is checked only between
// calls, so a slow condition can overrun it.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, that is 32 ms.
    if (GetTickCount() - start >= timeout_ms) return false;
    Sleep(20);
  }
}

// An empty class or title matches any. The window found may still be hidden, so callers that need
// it visible must check that themselves.
HWND WaitWindow(const std::string& cls, const std::string& title, DWORD timeout_ms) {
  HWND found = nullptr;
  WaitUntil([&] {
    found = FindWindowA(cls.empty() ? nullptr : cls.c_str(), title.empty() ? nullptr : title.c_str());
    return found != nullptr;
  }, timeout_ms);
  return found;
}

// Gone means destroyed; a window that is only hidden keeps this waiting until the limit.
bool WaitGone(HWND hwnd, DWORD timeout_ms) {
  return WaitUntil([&] { return !IsWindow(hwnd); }, timeout_ms);
}

std::string WindowTitle(HWND hwnd) {
  char buf[1024] = {};
  // WM_GETTEXT crosses processes with marshalling, unlike GetWindowText for foreign windows.
  DWORD_PTR got = 0;
  // The buffer starts zeroed, so a window that does not answer within 3 s gives an empty title.
  // Longer texts are cut at 1023 bytes.
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                      3000, &got);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[256] = {};
  GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

// Finds children at every depth, not just direct ones. Case is ignored, so "Static" also finds
// "STATIC", and an empty class matches each child.
std::vector<HWND> ChildrenByClass(HWND parent, const std::string& cls) {
  struct Ctx { std::string cls; std::vector<HWND> out; } ctx{cls, {}};
  EnumChildWindows(parent, [](HWND h, LPARAM lp) __attribute__((stdcall)) -> BOOL {
    auto* c = reinterpret_cast<Ctx*>(lp);
    if (c->cls.empty() || _stricmp(ClassOf(h).c_str(), c->cls.c_str()) == 0) c->out.push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&ctx));
  return ctx.out;
}

namespace {

// A block of memory in the process that owns a window, for messages that carry pointers.
class RemoteBlock {
 public:
  // When the process cannot be opened or the memory not allocated, base_ stays null; callers check
  // ok() before they use at(). Structures are copied byte for byte, so both processes need the
  // same pointer size.
  RemoteBlock(HWND owner, size_t size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                           ProcessOf(owner));
    if (process_)
      base_ = static_cast<char*>(
          VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  }
  ~RemoteBlock() {
    // The memory goes first, because freeing it needs the process handle. MEM_RELEASE requires a
    // size of 0 and frees the whole block.
    if (base_) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  bool ok() const { return base_ != nullptr; }
  // An address in the other process: it may go into messages and structures but must not be
  // dereferenced here.
  char* at(size_t offset) const { return base_ + offset; }
  bool Write(size_t offset, const void* data, size_t n) {
    SIZE_T done = 0;
    // A range that reaches past the block is refused before anything is copied.
    return offset + n <= size_ && WriteProcessMemory(process_, base_ + offset, data, n, &done);
  }
  bool Read(size_t offset, void* data, size_t n) {
    SIZE_T done = 0;
    return offset + n <= size_ && ReadProcessMemory(process_, base_ + offset, data, n, &done);
  }

 private:
  HANDLE process_ = nullptr;
  char* base_ = nullptr;
  size_t size_;
};

// The structure lies at offset 0 and its text buffer at 512, well past the end of any item
// structure used here; the whole block takes 2560 bytes.
constexpr size_t kTextAt = 512;
constexpr size_t kTextSize = 2048;

// A timeout or a hung window answers 0, which callers cannot tell from a real 0. Loops that wait
// for another value must guard against it, as ListSelectedRows does.
LRESULT Send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(h, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

}  // namespace

// Gives one string for each column of each row. An empty result can also mean that the remote
// memory was not to be had.
std::vector<std::vector<std::string>> ListViewRows(HWND list) {
  std::vector<std::vector<std::string>> rows;
  RemoteBlock mem(list, kTextAt + kTextSize);
  if (!mem.ok()) return rows;
  const int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  int columns = header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  // A list without a header still has its item text, so at least one column is read.
  columns = std::max(columns, 1);
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) {
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.iSubItem = c;
      item.pszText = mem.at(kTextAt);
      item.cchTextMax = kTextSize - 1;
      char text[kTextSize] = {};
      // A terminator at the start of the remote text keeps an unanswered request from repeating
      // the text of the previous cell.
      mem.Write(kTextAt, text, 1);
      mem.Write(0, &item, sizeof item);
      Send(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(mem.at(0)));
      // One byte less than the buffer is read, so the last byte of text stays 0 and ends the
      // string.
      mem.Read(kTextAt, text, kTextSize - 1);
      row.emplace_back(text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Works as ListViewRows does but in UTF-16, so names with characters outside the ANSI code page
// survive.
std::vector<std::vector<std::wstring>> ListViewRowsWide(HWND list) {
  std::vector<std::vector<std::wstring>> rows;
  RemoteBlock mem(list, kTextAt + kTextSize);
  if (!mem.ok()) return rows;
  // The buffer size is in bytes, the limits of the message in characters: 2048 bytes hold 1024
  // two-byte characters, the last kept for the terminator.
  constexpr int kChars = kTextSize / sizeof(wchar_t);
  const int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  int columns = header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  columns = std::max(columns, 1);
  for (int i = 0; i < count; ++i) {
    std::vector<std::wstring> row;
    for (int c = 0; c < columns; ++c) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.iSubItem = c;
      item.pszText = reinterpret_cast<wchar_t*>(mem.at(kTextAt));
      item.cchTextMax = kChars - 1;
      wchar_t text[kChars] = {};
      mem.Write(kTextAt, text, sizeof(wchar_t));
      mem.Write(0, &item, sizeof item);
      Send(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(mem.at(0)));
      mem.Read(kTextAt, text, (kChars - 1) * sizeof(wchar_t));
      row.emplace_back(text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TabRow TabItems(HWND tab) {
  TabRow out;
  RemoteBlock mem(tab, kTextAt + kTextSize);
  if (!mem.ok()) return out;
  const int count = static_cast<int>(Send(tab, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    // The control returns only the state bits named in this mask; without it the highlight would
    // never show.
    item.dwStateMask = TCIS_HIGHLIGHTED;
    item.pszText = mem.at(kTextAt);
    item.cchTextMax = kTextSize - 1;
    char text[kTextSize] = {};
    mem.Write(kTextAt, text, 1);
    mem.Write(0, &item, sizeof item);
    Send(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(mem.at(0)));
    mem.Read(kTextAt, text, kTextSize - 1);
    // The image and the state come back in the structure itself, so it is read again besides the
    // text.
    mem.Read(0, &item, sizeof item);
    out.items.emplace_back(text);
    out.images.push_back(item.iImage);
    out.highlighted.push_back((item.dwState & TCIS_HIGHLIGHTED) != 0);
  }
  out.selected = static_cast<int>(Send(tab, TCM_GETCURSEL, 0, 0));
  return out;
}

int TabItemCount(HWND tab) { return static_cast<int>(Send(tab, TCM_GETITEMCOUNT, 0, 0)); }

std::vector<int> ListSelectedRows(HWND list) {
  std::vector<int> rows;
  int row = -1;
  // Starting from -1 finds the first selected row, and each answer is the start of the next
  // search, so the rows come in ascending order until -1 ends them.
  while ((row = static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                      LVNI_SELECTED))) >= 0) {
    if (!rows.empty() && row <= rows.back()) break;  // a failed send answers 0 for ever
    rows.push_back(row);
  }
  return rows;
}

// The rows must be ascending and without duplicates, since the result is compared with
// ListSelectedRows: {2, 0} selects both but returns false. An empty list just clears the
// selection.
bool ListSelectRows(HWND list, const std::vector<int>& rows) {
  RemoteBlock mem(list, sizeof(LVITEMA));
  if (!mem.ok()) return false;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  if (!mem.Write(0, &item, sizeof item)) return false;
  // Index -1 addresses all rows: selection and focus are taken away first, so only the wanted rows
  // end up selected.
  Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(mem.at(0)));
  for (int row : rows) {
    // Only the first row gets the focus, as a list has one focused row at most.
    item.state = LVIS_SELECTED | (row == rows.front() ? LVIS_FOCUSED : 0);
    if (!mem.Write(0, &item, sizeof item)) return false;
    Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(mem.at(0)));
  }
  return ListSelectedRows(list) == rows;
}

int ListFocusedRow(HWND list) {
  return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

std::vector<int> ListRowImages(HWND list) {
  std::vector<int> images;
  RemoteBlock mem(list, sizeof(LVITEMA));
  if (!mem.ok()) return images;
  const int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    item.iImage = -1;
    mem.Write(0, &item, sizeof item);
    // A row that cannot be read gets -1 instead of being left out, so index i in the result stays
    // row i of the list.
    if (!Send(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(mem.at(0)))) item.iImage = -1;
    else mem.Read(0, &item, sizeof item);
    images.push_back(item.iImage);
  }
  return images;
}

bool ListRowRect(HWND list, int row, RECT* client, int part) {
  RemoteBlock mem(list, sizeof(RECT));
  if (!mem.ok()) return false;
  RECT r{};
  // LVM_GETITEMRECT takes the wanted part, such as LVIR_ICON, in the left field and then
  // overwrites the structure with the rectangle in client coordinates.
  r.left = part;
  mem.Write(0, &r, sizeof r);
  if (!Send(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(mem.at(0)))) return false;
  return mem.Read(0, client, sizeof *client);
}

bool TabItemCentre(HWND tab, int index, POINT* screen) {
  RemoteBlock mem(tab, sizeof(RECT));
  if (!mem.ok()) return false;
  if (!Send(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(mem.at(0)))) return false;
  RECT r{};
  if (!mem.Read(0, &r, sizeof r)) return false;
  // A tab from 10 to 70 across and 2 to 22 down gives (40, 12), in client coordinates until the
  // call below turns it into a screen point.
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (!ClientToScreen(tab, &p)) return false;
  *screen = p;
  return true;
}

namespace {

INPUT MouseInput(POINT at, DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Half the width is added to round: on a screen 1920 wide, x = 960 gives (960 * 65536 + 960) /
  // 1920 = 32768.
  in.mi.dx = static_cast<LONG>((at.x * 65536 + w / 2) / w);
  in.mi.dy = static_cast<LONG>((at.y * 65536 + h / 2) / h);
  // Each event carries its position, so a button goes down or up at the given point wherever the
  // pointer was before.
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}

bool Feed(POINT at, DWORD flags) {
  INPUT in = MouseInput(at, flags);
  // True means that the event entered the input queue, not that a window has acted on it.
  const bool ok = SendInput(1, &in, sizeof in) == 1;
  Sleep(60);  // one event at a time, the way a hand gives them
  return ok;
}

}  // namespace

bool MouseClick(POINT screen, bool right) {
  return Feed(screen, 0) && Feed(screen, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN) &&
         Feed(screen, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

bool MouseDrag(POINT from, POINT to) {
  if (!Feed(from, 0) || !Feed(from, MOUSEEVENTF_LEFTDOWN)) return false;
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i) {
    // Steps in between make the windows see a moving pointer, not a jump. From 0 to 100 they are
    // 16, 33, 50, 66, 83 and 100; multiplying before dividing makes the last one hit the target
    // exactly.
    const POINT p{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
    if (!Feed(p, 0)) return false;
  }
  return Feed(to, MOUSEEVENTF_LEFTUP);
}

namespace {

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

}  // namespace

// Characters go in as UTF-16 units without a virtual key, so the keyboard layout does not matter.
// A character outside the basic plane is sent as its two surrogates.
bool TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT keys[2] = {KeyInput(0, c, KEYEVENTF_UNICODE),
                     KeyInput(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
    if (SendInput(2, keys, sizeof keys[0]) != 2) return false;
    Sleep(5);
  }
  Sleep(60);
  return true;
}

bool PressKey(WORD vk) {
  const WORD scan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  INPUT keys[2] = {KeyInput(vk, scan, 0), KeyInput(vk, scan, KEYEVENTF_KEYUP)};
  const bool ok = SendInput(2, keys, sizeof keys[0]) == 2;
  Sleep(60);
  return ok;
}

// The low byte is the virtual key, the bits above it the modifiers: 0x100 Alt, 0x200 Shift, 0x400
// Ctrl, 0x800 Windows. 0x441 is Ctrl+A: Ctrl down, A down, A up, Ctrl up.
bool PressKeyCode(unsigned code) {
  std::vector<WORD> held;
  if (code & 0x800) held.push_back(VK_LWIN);
  if (code & 0x400) held.push_back(VK_CONTROL);
  if (code & 0x200) held.push_back(VK_SHIFT);
  if (code & 0x100) held.push_back(VK_MENU);
  const WORD vk = static_cast<WORD>(code & 0xFF);
  std::vector<INPUT> keys;
  for (WORD m : held) keys.push_back(KeyInput(m, static_cast<WORD>(MapVirtualKeyA(m, 0)), 0));
  const WORD scan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  keys.push_back(KeyInput(vk, scan, 0));
  keys.push_back(KeyInput(vk, scan, KEYEVENTF_KEYUP));
  // The modifiers are released in reverse order after the key, so none stays held for later input.
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    keys.push_back(KeyInput(*it, static_cast<WORD>(MapVirtualKeyA(*it, 0)), KEYEVENTF_KEYUP));
  // One call for the whole sequence keeps other input from getting in between its keys.
  const bool ok = SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof keys[0]) ==
                  keys.size();
  Sleep(60);
  return ok;
}

// GetFocus would see only the calling thread, so the thread that owns the window is asked. Null
// when it has no focus window.
HWND FocusOfThread(HWND hwnd) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// WM_NULL does nothing, so an answer shows just that the window's thread handles messages. The
// call's own result is used, as the reply to WM_NULL says nothing.
bool Answers(HWND hwnd, DWORD timeout_ms) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeout_ms, &result) != 0;
}

std::vector<HWND> TopWindowsOfClass(const std::string& cls) {
  struct Ctx { std::string cls; std::vector<HWND> out; } ctx{cls, {}};
  EnumWindows([](HWND h, LPARAM lp) __attribute__((stdcall)) -> BOOL {
    auto* c = reinterpret_cast<Ctx*>(lp);
    if (ClassOf(h) == c->cls) c->out.push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&ctx));
  return ctx.out;
}

// Run starts as soon as thread_ is initialised and uses the other members, so these have to be
// declared before it.
AnswerProbe::AnswerProbe(HWND hwnd, DWORD limit_ms)
    : hwnd_(hwnd), limit_ms_(limit_ms), thread_([this] { Run(); }) {}

AnswerProbe::~AnswerProbe() { Stop(); }

// The thread is joined before longest_ is read, so the value is final; this can take as long as
// one probe's limit. A further call returns the same value.
DWORD AnswerProbe::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  return longest_;
}

void AnswerProbe::Run() {
  while (running_ && IsWindow(hwnd_)) {
    const DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    // SMTO_NORMAL: a busy thread is waited for, not given up on as hung after 5 s.
    const bool answered =
        SendMessageTimeoutA(hwnd_, WM_NULL, 0, 0, SMTO_NORMAL, limit_ms_, &result) != 0;
    if (!answered && !IsWindow(hwnd_)) break;  // it went away, it did not stall
    // An unanswered probe counts with the full limit, so a result equal to the limit can mean a
    // longer stall.
    const DWORD waited = answered ? GetTickCount() - start : limit_ms_;
    if (waited > longest_) longest_ = waited;
    Sleep(10);
  }
}

std::vector<std::string> StatusTexts(HWND status) {
  std::vector<std::string> out;
  RemoteBlock mem(status, kTextSize);
  if (!mem.ok()) return out;
  const int parts = static_cast<int>(Send(status, SB_GETPARTS, 0, 0));
  for (int i = 0; i < parts; ++i) {
    char text[kTextSize] = {};
    mem.Write(0, text, 1);
    const LRESULT r = Send(status, SB_GETTEXTLENGTHA, i, 0);
    // SB_GETTEXTA has no size parameter, so the length, in the low word, is checked first. A text
    // that would not fit the remote block is not fetched and comes out empty.
    if (LOWORD(r) < kTextSize) Send(status, SB_GETTEXTA, i, reinterpret_cast<LPARAM>(mem.at(0)));
    mem.Read(0, text, kTextSize - 1);
    out.emplace_back(text);
  }
  return out;
}

// Returns the column's HDF_ flags, or -1 without a header or when a step fails.
int HeaderItemFormat(HWND list, int column) {
  HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  if (!header) return -1;
  RemoteBlock mem(header, sizeof(HDITEMA));
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  if (!mem.ok() || !mem.Write(0, &item, sizeof item) ||
      !Send(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(mem.at(0))) ||
      !mem.Read(0, &item, sizeof item))
    return -1;
  return item.fmt;
}

// *rect is written only after every step has succeeded, so on failure the caller's value stays.
bool ListItemRect(HWND list, int row, int part, RECT* rect) {
  RemoteBlock mem(list, sizeof(RECT));
  RECT r{part, 0, 0, 0};
  if (!mem.ok() || !mem.Write(0, &r, sizeof r) ||
      !Send(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(mem.at(0))) ||
      !mem.Read(0, &r, sizeof r))
    return false;
  *rect = r;
  return true;
}

int ListItemImage(HWND list, int row) {
  RemoteBlock mem(list, sizeof(LVITEMA));
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = -1;
  if (!mem.ok() || !mem.Write(0, &item, sizeof item) ||
      !Send(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(mem.at(0))) ||
      !mem.Read(0, &item, sizeof item))
    return -1;
  return item.iImage;
}

// Posting returns before the command has run, so a command that opens a modal dialog does not
// block the test; callers wait for its effect. True only means that it was queued.
bool PostCommand(HWND hwnd, unsigned command) {
  return PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0) != 0;
}

// The text travels as the title of an invisible child window of the target, and the message
// carries that window's handle in lParam. The result tells whether the text was set, not whether
// the target answered.
bool SendCarriedText(HWND target, UINT msg, const std::string& text) {
  HWND carrier = nullptr;
  // The next id is tried only while creation fails: 105, 109 and so on up to 16485.
  for (int id = 105; id <= 16488 && !carrier; id += 4)
    carrier = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, target,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (!carrier) return false;
  bool ok = SetWindowTextA(carrier, text.c_str()) != 0;
  // Send waits for the target, so the carrier still exists while the message is handled; it is
  // destroyed only afterwards.
  if (ok) Send(target, msg, 0, reinterpret_cast<LPARAM>(carrier));
  DestroyWindow(carrier);
  return ok;
}

// #32770 is the system's window class for dialogs. A pid of 0 takes the visible dialogs of every
// process.
std::vector<HWND> DialogsOf(DWORD pid) {
  struct Ctx { DWORD pid; std::vector<HWND> out; } ctx{pid, {}};
  EnumWindows([](HWND h, LPARAM lp) __attribute__((stdcall)) -> BOOL {
    auto* c = reinterpret_cast<Ctx*>(lp);
    if (IsWindowVisible(h) && ClassOf(h) == "#32770" && (c->pid == 0 || ProcessOf(h) == c->pid))
      c->out.push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&ctx));
  return ctx.out;
}

HWND WaitDialog(const std::string& title, DWORD timeout_ms) {
  HWND found = nullptr;
  WaitUntil([&] {
    found = FindWindowA("#32770", title.c_str());
    return found && IsWindowVisible(found);
  }, timeout_ms);
  // Checked again because the wait may have run out with a dialog found but still hidden.
  return found && IsWindowVisible(found) ? found : nullptr;
}

std::vector<std::string> DialogTexts(HWND dialog) {
  std::vector<std::string> out;
  for (HWND h : ChildrenByClass(dialog, "Static")) {
    std::string t = WindowTitle(h);
    // Statics without text, such as a message box's icon, are left out, so the result holds just
    // the words shown.
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

namespace {

std::string CaptionKey(std::string s) {
  // The '&' has to go first: "はい(&Y)" becomes "はい(Y)", whose last three characters are then the
  // shortcut that is cut off.
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  // "はい(Y)" and "はい" name the same button.
  if (s.size() >= 3 && s.back() == ')' && s[s.size() - 3] == '(') s.resize(s.size() - 3);
  return s;
}

}  // namespace

bool PressButton(HWND dialog, const std::string& caption) {
  const std::string want = CaptionKey(caption);
  for (HWND h : ChildrenByClass(dialog, "Button")) {
    if (CaptionKey(WindowTitle(h)) != want) continue;
    const int id = GetDlgCtrlID(h);
    // The low four bits of the style hold the button type.
    const LONG style = GetWindowLongA(h, GWL_STYLE) & 0x0F;
    if (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX || style == BS_RADIOBUTTON ||
        style == BS_AUTORADIOBUTTON) {
      // Sent, not posted, so a check box or radio button has normally changed by the time this
      // returns.
      Send(h, BM_CLICK, 0, 0);
      return true;
    }
    // This is the notification a click sends to the dialog. It is posted, since the handler may
    // open another dialog and would hold a sender until that closes.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
    return true;
  }
  return false;
}

// Goes through UTF-16, asking for the size before each conversion. Lengths are passed explicitly,
// so no terminator is counted, and an empty string stays empty. Characters missing from the ANSI
// code page are replaced, so the way back may differ.
std::string Ansi(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  int m = WideCharToMultiByte(CP_ACP, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(m, '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}

// The reverse way, for comparing window texts with UTF-8 literals in the tests.
std::string Utf8(const std::string& ansi) {
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(m, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}

}  // namespace qmt
