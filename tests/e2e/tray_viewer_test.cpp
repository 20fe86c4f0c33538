// The tray icon of the lead instance with three drive windows, and the viewer mode with two
// recorder copies standing in for the viewer programs.
#include "e2e_windows.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "core/messages.h"

namespace {

using namespace qmt;

constexpr unsigned kTrayOption = 1u << 22;  // Flag4: minimised windows live in the tray
constexpr UINT kTrayId = 104;
constexpr unsigned kMinimiseAll = 32900;
constexpr unsigned kViewer = 32877;

// The shell answers a change of an icon only while that icon is there: asking it to change
// nothing tells whether window `w` has its icon 104 in the tray.
bool HasTrayIcon(HWND w) {
  NOTIFYICONDATAA data{};
  data.cbSize = 88;
  data.hWnd = w;
  data.uID = kTrayId;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool DeleteTrayIcon(HWND w) {
  NOTIFYICONDATAA data{};
  data.cbSize = 88;
  data.hWnd = w;
  data.uID = kTrayId;
  return Shell_NotifyIconA(NIM_DELETE, &data) != FALSE;
}

bool InTray(HWND w) {
  return !IsWindowVisible(w) && IsIconic(w);
}
bool Shown(HWND w) {
  return IsWindowVisible(w) && !IsIconic(w);
}

std::string Describe(const char* name, HWND w) {
  char text[200];
  std::snprintf(text, sizeof text, " %s: visible %d iconic %d icon %d", name,
                IsWindowVisible(w) ? 1 : 0, IsIconic(w) ? 1 : 0, HasTrayIcon(w) ? 1 : 0);
  return text;
}

HWND StartDriveWindow(Sandbox& box, const std::string& folder, const std::string& cls) {
  box.Start(Quoted(folder));
  HWND w = WaitWindow(cls, "", kStartLimit);
  if (w) WaitUntil([&] { return IsWindowVisible(w) != 0; }, kStartLimit);
  return w;
}

TEST(TrayViewer, ThreeInstancesShareOneIconThatRestoresThemAll) {
  Sandbox box("tray_three");
  PrepareDriveWindow(box, "Flag4=" + std::to_string(kTrayOption) + "\r\n");
  const std::string c_folder = "C:\\qm_e2e_tray";
  const std::string p_folder = "P:\\qm_e2e_tray";
  for (const std::string& f : {c_folder, p_folder}) {
    RemoveTree(f);
    CreateDirectoryA(f.c_str(), nullptr);
  }
  // The first window becomes the lead: it is alone when it starts.
  HWND z = StartShowing(box, Quoted(box.MakeDir("on z")));
  QM_STEP(box, z != nullptr, "drive Z window shows");
  HWND c = StartDriveWindow(box, c_folder, "QMClassWindowC");
  QM_STEP(box, c != nullptr, "drive C window shows");
  HWND p = StartDriveWindow(box, p_folder, "QMClassWindowP");
  QM_STEP(box, p != nullptr, "drive P window shows");

  // With the option on, the lead shows its icon from its start; the others never do.
  QM_STEP(box, WaitUntil([&] { return HasTrayIcon(z); }, kStepLimit), "the lead has its icon");
  EXPECT_FALSE(HasTrayIcon(c) || HasTrayIcon(p)) << Describe("C", c) << Describe("P", p);

  // "すべて最小化" from a window that is not the lead hides all three into the tray.
  PostCommand(c, kMinimiseAll);
  QM_STEP(box, WaitUntil([&] { return InTray(z) && InTray(c) && InTray(p); }, kStepLimit),
          "all three minimised into the tray:" + Describe("Z", z) + Describe("C", c) +
              Describe("P", p));
  EXPECT_TRUE(HasTrayIcon(z));
  EXPECT_FALSE(HasTrayIcon(c) || HasTrayIcon(p)) << "exactly one icon";

  // A left button press on the icon brings every window back.
  PostMessageA(z, qm::UM_TRAY, kTrayId, WM_LBUTTONDOWN);
  QM_STEP(box, WaitUntil([&] { return Shown(z) && Shown(c) && Shown(p); }, kStepLimit),
          "a click restores all:" + Describe("Z", z) + Describe("C", c) + Describe("P", p));
  EXPECT_TRUE(HasTrayIcon(z)) << "the icon stays while the lead runs";

  // An icon the shell lost comes back with the next minimising.
  ASSERT_TRUE(DeleteTrayIcon(z));
  PostCommand(p, kMinimiseAll);
  QM_STEP(box, WaitUntil([&] { return InTray(z) && InTray(c) && InTray(p); }, kStepLimit),
          "minimised again");
  EXPECT_TRUE(HasTrayIcon(z)) << "minimising adds the lost icon again";
  // The middle button restores all too.
  PostMessageA(z, qm::UM_TRAY, kTrayId, WM_MBUTTONUP);
  QM_STEP(box, WaitUntil([&] { return Shown(z) && Shown(c) && Shown(p); }, kStepLimit),
          "the middle button restores all");

  // The lead's role passes to the next instance when it closes, and the icon with it.
  CloseDriveWindow(box, z);
  QM_STEP(box, WaitUntil([&] { return HasTrayIcon(c) || HasTrayIcon(p); }, kStepLimit),
          "the new lead shows the icon");
  HWND lead = HasTrayIcon(c) ? c : p;
  HWND other = lead == c ? p : c;
  EXPECT_FALSE(HasTrayIcon(other));
  EXPECT_FALSE(HasTrayIcon(z)) << "the closed lead's icon is gone";

  // Switching the option off (as the options dialog broadcasts it) removes the icon at once, and
  // a later minimise keeps the windows on the taskbar.
  SendMessageA(lead, qm::UM_SET_FLAG4, 0, 0);
  SendMessageA(other, qm::UM_SET_FLAG4, 0, 0);
  EXPECT_FALSE(HasTrayIcon(lead)) << "the icon goes when the option is switched off";
  PostCommand(lead, kMinimiseAll);
  QM_STEP(box, WaitUntil([&] { return IsIconic(lead) && IsIconic(other); }, kStepLimit),
          "minimised without the tray");
  EXPECT_TRUE(IsWindowVisible(lead) && IsWindowVisible(other)) << "still on the taskbar";
  EXPECT_FALSE(HasTrayIcon(lead) || HasTrayIcon(other));

  CloseDriveWindow(box, c);
  CloseDriveWindow(box, p);
  RemoveTree(c_folder);
  RemoveTree(p_folder);
}

// The lines of a recorder's log that begin with `kind` ("start" or "drop").
std::vector<std::string> LogLines(Sandbox& box, const std::string& exe, const std::string& kind) {
  std::string text;
  box.ReadFile(exe + ".log", &text);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.compare(0, kind.size() + 1, kind + "\t") == 0)
      lines.push_back(line.substr(kind.size() + 1));
    at = end + 2;
  }
  return lines;
}

// The top-level window of a recorder copy, found by its title (its file name).
HWND RecorderWindow(const std::string& name) {
  return FindWindowA("QmRecorderWindow", name.c_str());
}

bool TitleHasViewerMark(HWND main) {
  return WindowTitle(main).find("[V]") != std::string::npos;
}

RECT RectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Viewers left running by an earlier try would hold their files.
void CloseLeftoverViewers() {
  for (const char* name : {"viewwin_t.exe", "viewwin_g.exe"})
    while (HWND w = RecorderWindow(name)) {
      PostMessageA(w, WM_CLOSE, 0, 0);
      WaitGone(w, kStepLimit);
    }
  Sleep(300);
}

TEST(TrayViewer, ViewerProgramsStartOnceAndTakeEachFileOnce) {
  CloseLeftoverViewers();
  Sandbox box("viewer_mode");
  const std::string built = WinPath(std::getenv("QM_EXE"));
  const std::string recorder = built.substr(0, built.find_last_of('\\')) + "\\qmrec.exe";
  const std::string text_viewer = box.root() + "\\viewwin_t.exe";
  const std::string image_viewer = box.root() + "\\viewwin_g.exe";
  ASSERT_TRUE(CopyFileA(recorder.c_str(), text_viewer.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(recorder.c_str(), image_viewer.c_str(), FALSE));
  // Main window on the left, each viewer's saved place to its right.
  const std::string data = PrepareDriveWindow(
      box,
      "\r\n[Viewer]\r\nTView=" + text_viewer + "\r\nTVMask=TXT|INI\r\nGView=" + image_viewer +
          "\r\nGVMask=BMP|PNG\r\n",
      "Left=0\r\nTop=0\r\nWidth=600\r\nHeight=500\r\nWinMode=1\r\n"
      "[TView]\r\nLeft=620\r\nTop=0\r\nWidth=320\r\nHeight=240\r\n"
      "[GView]\r\nLeft=620\r\nTop=300\r\nWidth=320\r\nHeight=240\r\n");
  const std::string files = box.MakeDir("files");
  MakeFile(files + "\\a.txt", 10);
  MakeFile(files + "\\b.bmp", 10);
  MakeFile(files + "\\c.dat", 10);
  HWND main = StartShowing(box, Quoted(files));
  QM_STEP(box, main != nullptr, "window shows");
  QM_STEP(box, NamesBecome(main, {"a.txt", "b.bmp", "c.dat"}), "rows listed:" + DescribeRows(main));
  HWND list = ShownList(main);

  PostCommand(main, kViewer);
  QM_STEP(box, WaitUntil([&] { return TitleHasViewerMark(main); }, kStepLimit),
          "the title shows the viewer mark: " + Utf8(WindowTitle(main)));

  // A click on the list's empty space gives it the focus without selecting; Home then selects
  // the text file.
  RECT client{};
  GetClientRect(list, &client);
  POINT empty{client.right / 2, client.bottom - 20};
  ClientToScreen(list, &empty);
  MouseClick(empty, false);
  QM_STEP(box, WaitUntil([&] { return GetForegroundWindow() == main; }, kStepLimit),
          "main window in front");
  PressKey(VK_HOME);
  HWND t = nullptr;
  QM_STEP(box,
          WaitUntil([&] { return (t = RecorderWindow("viewwin_t.exe")) != nullptr; }, kStartLimit),
          "the text viewer starts");
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, text_viewer, "drop").size() == 1; }, kStepLimit),
          "the text viewer gets the file");
  const RECT t_place = RectOf(t);
  EXPECT_EQ(t_place.left, 620);
  EXPECT_EQ(t_place.top, 0);
  EXPECT_EQ(t_place.right - t_place.left, 320) << "placed at its saved rectangle";

  // The user looks at the viewer (a click brings it to the front), then moves the pointer back
  // over the main window, which the viewer does not overlap: the main window comes back in front
  // by itself.
  POINT on_viewer{(t_place.left + t_place.right) / 2, (t_place.top + t_place.bottom) / 2};
  MouseClick(on_viewer, false);
  QM_STEP(box, WaitUntil([&] { return GetForegroundWindow() == t; }, kStepLimit),
          "the viewer in front after a click on it");
  SetCursorPos(empty.x, empty.y);
  QM_STEP(box, WaitUntil([&] { return GetForegroundWindow() == main; }, kStepLimit),
          "the main window comes back in front of the viewer; in front: " +
              Utf8(WindowTitle(GetForegroundWindow())) + ", viewer " +
              std::to_string(reinterpret_cast<uintptr_t>(t)) + " front " +
              std::to_string(reinterpret_cast<uintptr_t>(GetForegroundWindow())));
  // Without a window manager the keyboard stays with the window clicked last: the image is
  // selected with a click on its row.
  RECT row{};
  ASSERT_TRUE(ListRowRect(list, 1, &row, LVIR_LABEL));
  POINT image_row{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  ClientToScreen(list, &image_row);
  MouseClick(image_row, false);
  HWND g = nullptr;
  QM_STEP(box,
          WaitUntil([&] { return (g = RecorderWindow("viewwin_g.exe")) != nullptr; }, kStartLimit),
          "the image viewer starts");
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, image_viewer, "drop").size() == 1; }, kStepLimit),
          "the image viewer gets the file");
  EXPECT_EQ(RectOf(g).top, 300);
  Sleep(400);
  Screenshot("Z:\\work\\briefs\\i14_viewer.png");

  // Each viewer got its own file once; choosing the shown file again hands nothing over, and a
  // file of no viewer's extension changes nothing.
  ListSelectRows(list, {});
  ListSelectRows(list, {1});
  ListSelectRows(list, {2});
  Sleep(600);
  const auto t_drops = LogLines(box, text_viewer, "drop");
  const auto g_drops = LogLines(box, image_viewer, "drop");
  ASSERT_EQ(t_drops.size(), 1u);
  ASSERT_EQ(g_drops.size(), 1u);
  EXPECT_EQ(t_drops[0], files + "\\a.txt");
  EXPECT_EQ(g_drops[0], files + "\\b.bmp");
  EXPECT_EQ(LogLines(box, text_viewer, "start").size(), 1u);
  EXPECT_EQ(LogLines(box, image_viewer, "start").size(), 1u);

  // A viewer that ends by itself frees its slot: the mode goes on while the other one lives, and
  // the next text file starts the text viewer again.
  PostMessageA(t, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(t, kStepLimit), "the text viewer ends");
  Sleep(400);
  EXPECT_TRUE(TitleHasViewerMark(main)) << "the mode stays on while a viewer lives";
  ListSelectRows(list, {0});
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, text_viewer, "start").size() == 2; }, kStartLimit),
          "the text viewer starts again");
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, text_viewer, "drop").size() == 2; }, kStepLimit),
          "and gets the file");
  t = nullptr;
  QM_STEP(box,
          WaitUntil([&] { return (t = RecorderWindow("viewwin_t.exe")) != nullptr; }, kStepLimit),
          "its window");

  // The user moves the image viewer; ending the mode closes both viewers and keeps that place.
  SetWindowPos(g, nullptr, 700, 420, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  PostCommand(main, kViewer);
  QM_STEP(box, WaitGone(t, kStepLimit) && WaitGone(g, kStepLimit), "both viewers close");
  QM_STEP(box, WaitUntil([&] { return !TitleHasViewerMark(main); }, kStepLimit),
          "the mark goes with the mode");
  const std::string state = data + "\\qmZ.ini";
  EXPECT_EQ(IniValue(state, "GView", "Left"), "700");
  EXPECT_EQ(IniValue(state, "GView", "Top"), "420");
  EXPECT_EQ(IniValue(state, "GView", "Width"), "300");
  EXPECT_EQ(IniValue(state, "GView", "Height"), "200");

  // The mode turned on with one file selected shows it at once; its viewer, the last one, ending
  // by itself ends the mode.
  PostCommand(main, kViewer);
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, text_viewer, "start").size() == 3; }, kStartLimit),
          "the selected text file is shown at once");
  QM_STEP(box,
          WaitUntil([&] { return LogLines(box, text_viewer, "drop").size() == 3; }, kStartLimit),
          "and handed over");
  QM_STEP(box,
          WaitUntil([&] { return (t = RecorderWindow("viewwin_t.exe")) != nullptr; }, kStepLimit),
          "its window");
  EXPECT_TRUE(TitleHasViewerMark(main));
  PostMessageA(t, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitUntil([&] { return !TitleHasViewerMark(main); }, kStepLimit),
          "the last viewer ending ends the mode: " + Utf8(WindowTitle(main)));
  EXPECT_EQ(LogLines(box, image_viewer, "start").size(), 1u);
  CloseDriveWindow(box, main);
}

}  // namespace

namespace {

// With "one viewer at a time" (Flag3 bit 2) the text viewer closes, keeping its place, when the
// image viewer is needed.
TEST(TrayViewer, OneViewerAtATimeClosesTheOtherFirst) {
  CloseLeftoverViewers();
  Sandbox box("viewer_one");
  const std::string built = WinPath(std::getenv("QM_EXE"));
  const std::string recorder = built.substr(0, built.find_last_of('\\')) + "\\qmrec.exe";
  const std::string text_viewer = box.root() + "\\viewwin_t.exe";
  const std::string image_viewer = box.root() + "\\viewwin_g.exe";
  ASSERT_TRUE(CopyFileA(recorder.c_str(), text_viewer.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(recorder.c_str(), image_viewer.c_str(), FALSE));
  const std::string data = PrepareDriveWindow(
      box,
      "Flag3=" + std::to_string(0x2000000 | 0x4) + "\r\n[Viewer]\r\nTView=" + text_viewer +
          "\r\nTVMask=TXT\r\nGView=" + image_viewer + "\r\nGVMask=BMP\r\n",
      "Left=0\r\nTop=0\r\nWidth=600\r\nHeight=500\r\nWinMode=1\r\n");
  const std::string files = box.MakeDir("files");
  MakeFile(files + "\\a.txt", 10);
  MakeFile(files + "\\b.bmp", 10);
  HWND main = StartShowing(box, Quoted(files));
  QM_STEP(box, main && NamesBecome(main, {"a.txt", "b.bmp"}), "rows listed");
  HWND list = ShownList(main);
  PostCommand(main, kViewer);
  QM_STEP(box, WaitUntil([&] { return TitleHasViewerMark(main); }, kStepLimit), "mode on");
  ListSelectRows(list, {0});
  HWND t = nullptr;
  QM_STEP(box, WaitUntil([&] { return LogLines(box, text_viewer, "drop").size() == 1; },
                         kStartLimit),
          "the text viewer shows the text file");
  QM_STEP(box, (t = RecorderWindow("viewwin_t.exe")) != nullptr, "its window");
  // Without a saved place it opened centred over the main window.
  const RECT centred = RectOf(t);
  RECT m = RectOf(main);
  EXPECT_NEAR((centred.left + centred.right) / 2, (m.left + m.right) / 2, 2);
  EXPECT_NEAR((centred.top + centred.bottom) / 2, (m.top + m.bottom) / 2, 2);
  SetWindowPos(t, nullptr, 640, 30, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  ListSelectRows(list, {1});
  QM_STEP(box, WaitGone(t, kStepLimit), "the text viewer closes first");
  QM_STEP(box, WaitUntil([&] { return LogLines(box, image_viewer, "drop").size() == 1; },
                         kStartLimit),
          "the image viewer shows the image");
  const std::string state = data + "\\qmZ.ini";
  EXPECT_EQ(IniValue(state, "TView", "Left"), "640");
  EXPECT_EQ(IniValue(state, "TView", "Top"), "30");
  Sleep(300);
  EXPECT_TRUE(TitleHasViewerMark(main)) << "the image viewer keeps the mode on";
  PostCommand(main, kViewer);
  HWND g = RecorderWindow("viewwin_g.exe");
  QM_STEP(box, !g || WaitGone(g, kStepLimit), "the image viewer closes with the mode");
  CloseDriveWindow(box, main);
}

}  // namespace
