// A stand-in for the outside programs the file manager starts (editors, viewers, browsers,
// programs that files are dropped on). Each start appends one line to "<its own path>.log":
//   start<TAB><working folder><TAB><command line as received>
// A copy whose file name contains "win" (any case) stays running with a visible top-level window
// titled by its file name that accepts dropped files and appends "drop<TAB><path>" per file; it
// ends on WM_CLOSE. Other copies end at once. Copies under other names keep separate logs.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string g_log;

void Append(const std::string& line) {
  HANDLE file = CreateFileA(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\r\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wp);
      const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH * 2] = {};
        DragQueryFileA(drop, i, path, sizeof(path));
        Append(std::string("drop\t") + path);
      }
      DragFinish(drop);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  char self[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, self, sizeof(self));
  g_log = std::string(self) + ".log";
  char folder[MAX_PATH * 2] = {};
  GetCurrentDirectoryA(sizeof(folder), folder);
  Append(std::string("start\t") + folder + "\t" + GetCommandLineA());

  std::string name = self;
  name = name.substr(name.find_last_of('\\') + 1);
  std::string lower = name;
  CharLowerA(lower.data());
  if (lower.find("win") == std::string::npos) return 0;

  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "QmRecorderWindow";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, wc.lpszClassName, name.c_str(),
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 240, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
