#pragma once
// The end-to-end driver: starts qm.exe, finds its windows and reads or drives them from another
// process, the way an automation tool does. Every wait has a time limit.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qmt {

// "/tmp/x" -> "Z:\tmp\x"; Windows paths are returned unchanged.
std::string WinPath(const std::string& path);

struct Process {
  HANDLE handle = nullptr;
  DWORD pid = 0;
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process(Process&& o) noexcept : handle(o.handle), pid(o.pid) { o.handle = nullptr; o.pid = 0; }
  Process& operator=(Process&& o) noexcept;
  ~Process();
  bool Running() const;
  void Kill();
};

// Starts `exe` with the argument text in folder `cwd` (empty: the exe's folder).
bool StartProcess(const std::string& exe, const std::string& args, const std::string& cwd,
                  Process* out);
// Waits for the end of the process; false on time-out.
bool WaitExit(Process& p, DWORD timeout_ms, DWORD* exit_code);

// Polls `done` every 20 ms until it is true or the time is up.
bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms);

// A top-level window by class and/or title (either may be empty). Null on time-out.
HWND WaitWindow(const std::string& cls, const std::string& title, DWORD timeout_ms);
bool WaitGone(HWND hwnd, DWORD timeout_ms);
std::string WindowTitle(HWND hwnd);
std::string ClassOf(HWND hwnd);
DWORD ProcessOf(HWND hwnd);

// Descendants of a window by class, in Z order of a depth-first walk.
std::vector<HWND> ChildrenByClass(HWND parent, const std::string& cls);

// Contents of controls in another process.
std::vector<std::vector<std::string>> ListViewRows(HWND list);
// The same through LVM_GETITEMTEXTW: the texts as a UTF-16 list holds them.
std::vector<std::vector<std::wstring>> ListViewRowsWide(HWND list);
struct TabRow {
  std::vector<std::string> items;
  std::vector<int> images;         // each item's image (-1: none)
  std::vector<bool> highlighted;   // TCIS_HIGHLIGHTED
  int selected = -1;
};
TabRow TabItems(HWND tab);
// Only the number of items: one message, where reading the items costs several per item.
int TabItemCount(HWND tab);
// The rows a list view has selected, in row order, and its focused row (-1: none).
std::vector<int> ListSelectedRows(HWND list);
int ListFocusedRow(HWND list);
// Selects exactly these rows (the others deselected), as a user's clicks would leave them.
bool ListSelectRows(HWND list, const std::vector<int>& rows);
// Each row's image index (-1: none), and a part of a row (LVIR_BOUNDS, LVIR_ICON, ...) in the
// list's client coordinates.
std::vector<int> ListRowImages(HWND list);
bool ListRowRect(HWND list, int row, RECT* client, int part = 0);  // 0: LVIR_BOUNDS
// The centre of a tab row item in screen coordinates; false when there is no such item.
bool TabItemCentre(HWND tab, int index, POINT* screen);

// Real mouse input (SendInput), as a user's hand would give it, at screen coordinates.
bool MouseClick(POINT screen, bool right);
// Presses the left button at `from`, moves to `to` in a few steps and releases there.
bool MouseDrag(POINT from, POINT to);
// Real keyboard input (SendInput) to the foreground window: `text` as typed characters
// (KEYEVENTF_UNICODE, as an input method hands them over), and one key pressed and released.
bool TypeText(const std::wstring& text);
bool PressKey(WORD vk);
// A key combination pressed and released: `code` holds the virtual key in bits 0-7 and the keys
// held around it, 0x100 Alt, 0x200 Shift, 0x400 Ctrl, 0x800 the left Windows key (pressed in the
// order Win, Ctrl, Shift, Alt and released the other way round).
bool PressKeyCode(unsigned code);
// The window that has the keyboard focus in the thread owning `hwnd`.
HWND FocusOfThread(HWND hwnd);
// True when the window's thread answers a message within `timeout_ms`.
bool Answers(HWND hwnd, DWORD timeout_ms);
// Every top-level window of a class, in Z order (FindWindow names only one of them).
std::vector<HWND> TopWindowsOfClass(const std::string& cls);

// Asks a window for an answer every few milliseconds on a thread of its own while it lives, and
// keeps the longest wait: the longest time the window's thread did not answer meanwhile. A
// window that never answers within `limit_ms` counts as `limit_ms`.
class AnswerProbe {
 public:
  explicit AnswerProbe(HWND hwnd, DWORD limit_ms = 60000);
  ~AnswerProbe();
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;
  // Ends the probe; the longest wait in ms.
  DWORD Stop();

 private:
  void Run();
  HWND hwnd_;
  DWORD limit_ms_;
  std::atomic<bool> running_{true};
  std::atomic<DWORD> longest_{0};
  std::thread thread_;
};
std::vector<std::string> StatusTexts(HWND status);

// The format bits (HDF_*) of a list's header item; -1 when they cannot be read.
int HeaderItemFormat(HWND list, int column);
// A row's rectangle in the list's client coordinates (`part`: LVIR_BOUNDS, LVIR_ICON...).
bool ListItemRect(HWND list, int row, int part, RECT* rect);

// The image (system image list index) a list shows for a row; -1 when it cannot be read.
int ListItemImage(HWND list, int row);

bool PostCommand(HWND hwnd, unsigned command);
// Sends `text` with message `msg` through a hidden child window whose title carries it.
bool SendCarriedText(HWND target, UINT msg, const std::string& text);

// Visible dialogs (#32770) of a process (pid 0: of any process).
std::vector<HWND> DialogsOf(DWORD pid);
HWND WaitDialog(const std::string& title, DWORD timeout_ms);
std::vector<std::string> DialogTexts(HWND dialog);
// Presses the button whose caption, with '&' and a trailing "(&X)" ignored, is `caption`.
bool PressButton(HWND dialog, const std::string& caption);

// The whole virtual screen as a PNG file.
bool Screenshot(const std::string& path);
// One pixel of the screen, as a screenshot would show it.
COLORREF ScreenPixel(int x, int y);
// The pixels of a screen rectangle, top row first, each as a COLORREF.
std::vector<COLORREF> ScreenPixels(const RECT& r);

// UTF-8 text (test sources) to the system code page, and back.
std::string Ansi(const std::string& utf8);
std::string Utf8(const std::string& ansi);

}  // namespace qmt
