// qmdrive: the end-to-end driver as a console command, for scripts and for looking at a running
// Quillmark by hand. Output is in the system code page. Exit code 0 on success, 1 on failure.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/file_clipboard.h"
#include "driver/resources.h"

namespace {

using namespace qmt;

// In milliseconds; used when a command line gives no time and for each lookup by `Find`.
constexpr DWORD kDefaultWait = 10000;

// Returns 2, so a script can tell a wrong command line from a command that ran and failed with 1.
int Usage() {
  std::puts(
      "usage: qmdrive COMMAND ...\n"
      "  start EXE [ARGS]            start a program, wait for its end, print its exit code\n"
      "  wait CLASS|- [TITLE] [MS]   wait for a top-level window, print its handle\n"
      "  gone CLASS [MS]             wait until no window of the class exists\n"
      "  title CLASS                 print the window title\n"
      "  list CLASS [N]              rows of the N-th list view (tab-separated columns)\n"
      "  tabs CLASS                  items of the tab row, '*' marks the selected one\n"
      "  status CLASS                texts of the status bar parts\n"
      "  post CLASS COMMAND          post WM_COMMAND with the command number\n"
      "  send CLASS MESSAGE TEXT     send TEXT with message WM_APP+MESSAGE by title carrier\n"
      "  dialog TITLE [MS]           print the static texts of a dialog\n"
      "  press TITLE CAPTION [MS]    press a dialog button by caption\n"
      "  clip cut|copy PATH...       put files on the clipboard as the shell's cut or copy does\n"
      "  resources CLASS             memory, GDI objects, windows, handles, threads of its process\n"
      "  shot FILE.png               screenshot of the display");
  return 2;
}

// The message goes to stderr, which keeps stdout for the results a script reads.
HWND Find(const std::string& cls) {
  HWND h = WaitWindow(cls, "", kDefaultWait);
  if (!h) std::fprintf(stderr, "no window of class %s\n", cls.c_str());
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  // An argument past the end reads as an empty string, so a title left out of `wait` matches every
  // title.
  auto arg = [&](int i) { return i < argc ? std::string(argv[i]) : std::string(); };
  // Only a missing argument gives the default; text that is no number becomes 0 through `atoi`.
  auto ms = [&](int i) { return i < argc ? static_cast<DWORD>(std::atoi(argv[i])) : kDefaultWait; };

  if (cmd == "start" && argc >= 3) {
    std::string args;
    // Everything after the exe is joined with single spaces: the arguments `a` and `b` become "a
    // b".
    for (int i = 3; i < argc; ++i) args += (i > 3 ? " " : "") + std::string(argv[i]);
    Process p;
    if (!StartProcess(arg(2), args, "", &p)) return 1;
    DWORD code = 0;
    // The limit is ten minutes. The program's exit code is printed, not passed on: qmdrive itself
    // returns 0 even when the program ended with another code.
    if (!WaitExit(p, 600000, &code)) return 1;
    std::printf("%lu\n", code);
    return 0;
  }
  if (cmd == "wait" && argc >= 3) {
    // "-" becomes the empty class, which `WaitWindow` takes as any class, so a window can be found
    // by title alone.
    std::string cls = arg(2) == "-" ? "" : arg(2);
    HWND h = WaitWindow(cls, arg(3), ms(4));
    if (!h) return 1;
    std::printf("%p\n", static_cast<void*>(h));
    return 0;
  }
  if (cmd == "gone" && argc >= 3) {
    return WaitUntil([&] { return FindWindowA(arg(2).c_str(), nullptr) == nullptr; }, ms(3)) ? 0 : 1;
  }
  if (cmd == "shot" && argc >= 3) return Screenshot(arg(2)) ? 0 : 1;
  if (cmd == "clip" && argc >= 4) {
    std::vector<std::string> paths;
    for (int i = 3; i < argc; ++i) paths.push_back(arg(i));
    // Any word other than "cut" counts as a copy.
    return PutFilesOnClipboard(paths, arg(2) == "cut" ? kEffectCut : kEffectCopied) ? 0 : 1;
  }
  if (cmd == "dialog" && argc >= 3) {
    HWND d = WaitDialog(arg(2), ms(3));
    if (!d) return 1;
    for (const auto& t : DialogTexts(d)) std::printf("%s\n", t.c_str());
    return 0;
  }
  if (cmd == "press" && argc >= 4) {
    HWND d = WaitDialog(arg(2), ms(4));
    return d && PressButton(d, arg(3)) ? 0 : 1;
  }
  // The commands from here on name a window class as their first argument, so the window is looked
  // up once for all of them. Those above need no such window or do their own waiting.
  if (argc < 3) return Usage();
  HWND main = Find(arg(2));
  if (!main) return 1;
  if (cmd == "title") {
    std::printf("%s\n", WindowTitle(main).c_str());
  } else if (cmd == "list") {
    auto lists = ChildrenByClass(main, "SysListView32");
    // N counts from 0, and without it the first list is read. A negative N turns into a huge
    // `size_t` and is caught by the range test below.
    size_t n = argc > 3 ? std::atoi(argv[3]) : 0;
    if (n >= lists.size()) return 1;
    for (const auto& row : ListViewRows(lists[n])) {
      for (size_t c = 0; c < row.size(); ++c) std::printf("%s%s", c ? "\t" : "", row[c].c_str());
      std::printf("\n");
    }
  } else if (cmd == "tabs") {
    auto tabs = ChildrenByClass(main, "SysTabControl32");
    if (tabs.empty()) return 1;
    TabRow row = TabItems(tabs[0]);
    // When no item is selected, `selected` is -1 and equals no index, so every line starts with a
    // space.
    for (size_t i = 0; i < row.items.size(); ++i)
      std::printf("%s%s\n", static_cast<int>(i) == row.selected ? "*" : " ", row.items[i].c_str());
  } else if (cmd == "status") {
    auto bars = ChildrenByClass(main, "msctls_statusbar32");
    if (bars.empty()) return 1;
    for (const auto& t : StatusTexts(bars[0])) std::printf("%s\n", t.c_str());
  } else if (cmd == "resources") {
    ResourceFigures f;
    // The class only serves to find the process; the figures cover all of it, not just this
    // window.
    if (!ReadResources(ProcessOf(main), &f)) return 1;
    std::printf("%s\n", DescribeResources(f).c_str());
  } else if (cmd == "post" && argc >= 4) {
    return PostCommand(main, std::atoi(argv[3])) ? 0 : 1;
  } else if (cmd == "send" && argc >= 5) {
    // The number is an offset from WM_APP: 3 sends WM_APP+3.
    return SendCarriedText(main, WM_APP + std::atoi(argv[3]), arg(4)) ? 0 : 1;
  } else {
    // Also reached by `post` and `send` with too few arguments, since their tests include the
    // argument count.
    return Usage();
  }
  return 0;
}
