// Saving the settings file and the window state file at exit survives what can go wrong in the
// middle of it: the process killed at any moment of its exit, and a drive without free space.
// Either leaves the files as the previous save wrote them, never truncated, emptied or short of
// keys, and a save that could not be made is reported rather than passed over.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "e2e_support.h"
#include "e2e_windows.h"
#include "fault_drives.h"
#include "tab_window_support.h"
#include "tests/folder_files.h"

namespace {

using namespace qmt;
using qmtest::FilesIn;

// Every section of an ini file with its lines, as the profile calls read them.
using IniContents = std::map<std::string, std::string>;

IniContents ReadIni(const std::string& file) {
  IniContents out;
  std::vector<char> names(65536);
  const DWORD n = GetPrivateProfileSectionNamesA(names.data(), names.size(), file.c_str());
  for (size_t i = 0; i < n && names[i];) {
    const std::string section(names.data() + i);
    std::vector<char> lines(65536);
    const DWORD m = GetPrivateProfileSectionA(section.c_str(), lines.data(), lines.size(),
                                              file.c_str());
    std::string text;
    for (size_t j = 0; j < m && lines[j];) {
      const std::string line(lines.data() + j);
      text += line + "\n";
      j += line.size() + 1;
    }
    out[section] = text;
    i += section.size() + 1;
  }
  return out;
}

std::string Show(const IniContents& ini) {
  std::string out;
  for (const auto& [section, lines] : ini) out += "[" + section + "]\n" + lines;
  return out.empty() ? "(no sections)" : out;
}

// A settings file of realistic size for a save that takes a while: many associations.
std::string ManyAssociations() {
  std::string text = "[ExApplication]\r\n";
  for (int i = 0; i < 60; ++i)
    text += "ext" + std::to_string(i) + "=Open with tool " + std::to_string(i) +
            "/C:\\Program Files\\Tools\\tool" + std::to_string(i) + ".exe/-open \"%1\"\r\n";
  return text;
}

std::string QuotedAll(const std::vector<std::string>& folders) {
  std::string args;
  for (const std::string& f : folders) args += (args.empty() ? "" : " ") + Quoted(f);
  return args;
}

// The names of every section and key of an ini file, and the values of [Tab] Path0, Path1, ...
struct SavedState {
  std::map<std::string, std::vector<std::string>> keys;  // section: key names in file order
  std::vector<std::string> paths;
};

SavedState ReadState(const std::string& file) {
  SavedState state;
  for (const auto& [section, lines] : ReadIni(file)) {
    std::vector<std::string>& names = state.keys[section];
    for (size_t at = 0; at < lines.size();) {
      const size_t end = lines.find('\n', at);
      const std::string line = lines.substr(at, end - at);
      names.push_back(line.substr(0, line.find('=')));
      at = end + 1;
    }
  }
  for (size_t i = 0;; ++i) {
    const std::string path = IniValue(file, "Tab", ("Path" + std::to_string(i)).c_str());
    if (path == kMissing) break;
    state.paths.push_back(path);
  }
  return state;
}

// The folders starting at `first`, wrapping around.
std::vector<std::string> Rotated(const std::vector<std::string>& folders, size_t first) {
  std::vector<std::string> out;
  for (size_t i = 0; i < folders.size(); ++i) out.push_back(folders[(first + i) % folders.size()]);
  return out;
}

// The drive list as the test leaves it before a run (an extra entry of the program's own drive,
// which the exit save removes) and as the exit save writes it.
constexpr char kDrivesBefore[] = "DriveCount=2\nDrive0=Z:\\\nDrive1=Z:\\\n";
constexpr char kDrivesAfter[] = "DriveCount=1\nDrive0=Z:\\\n";

// Killing the program at many moments of its exit, while it rewrites the drive list of qm.ini
// and the tabs of the window state file, leaves each file as one whole save wrote it: the one
// before the run or the run's own. Each run opens the folders in another order and finds an
// extra drive entry, so every exit really rewrites both files. The copies of killed saves are
// not taken for settings and are gone after the next clean exit.
TEST(SettingsSave, AKillAtAnyMomentOfTheExitSaveLeavesBothFilesWhole) {
  Sandbox box("settings_save_kill");
  std::vector<std::string> folders;
  for (int i = 0; i < 60; ++i)
    folders.push_back(box.MakeDir("work\\folder number " + std::to_string(i) +
                                  " with a long name for a long window state"));
  // Flag 8: the tabs keep the order in which they were opened.
  const std::string data = PrepareDriveWindow(box, "Flag=8\r\n" + ManyAssociations());
  const std::string settings = data + "\\qm.ini", state = data + "\\qmZ.ini";
  auto prepare_drives = [&] {
    WritePrivateProfileStringA("Drives", "DriveCount", "2", settings.c_str());
    WritePrivateProfileStringA("Drives", "Drive0", "Z:\\", settings.c_str());
    WritePrivateProfileStringA("Drives", "Drive1", "Z:\\", settings.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, settings.c_str());
  };
  // Runs the program with the folders from `first` on; kills it `kill_after` ms after the close
  // request, or lets it end when that is negative.
  auto run = [&](size_t first, int kill_after) -> bool {
    prepare_drives();
    Process& qm = box.Start(QuotedAll(Rotated(folders, first)));
    HWND main = WaitWindow(kClassZ, "", kStartLimit);
    if (!main || !WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit)) return false;
    HWND row = TabRowOf(main);
    if (!WaitUntil([&] { return TabItems(row).items.size() == folders.size(); }, kStartLimit))
      return false;
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (kill_after >= 0) {
      Sleep(static_cast<DWORD>(kill_after));
      qm.Kill();
      return !qm.Running();
    }
    DWORD code = 1234;
    return WaitExit(qm, kStepLimit, &code) && code == 0;
  };

  QM_STEP(box, run(0, -1), "a clean first run");
  const IniContents settings_saved = ReadIni(settings);
  const SavedState state_saved = ReadState(state);
  ASSERT_EQ(state_saved.paths, Rotated(folders, 0));
  ASSERT_EQ(settings_saved.at("Drives"), kDrivesAfter);
  ASSERT_NE(settings_saved.count("ExApplication"), 0u);

  constexpr int kKills = 40;
  size_t last_saved = 0;  // the order of the last save that came through
  int whole = 0, new_saves = 0;
  for (int i = 1; i <= kKills; ++i) {
    const int delay = (i - 1) * 4;  // 0 to 156 ms after the close request
    QM_STEP(box, run(static_cast<size_t>(i), delay), "run " << i << " started and killed");
    IniContents settings_now = ReadIni(settings);
    const SavedState state_now = ReadState(state);
    // The drive list is the one the test left or the one the exit writes, never a mix.
    const std::string drives = settings_now["Drives"];
    EXPECT_TRUE(drives == kDrivesBefore || drives == kDrivesAfter)
        << "run " << i << ", killed " << delay << " ms into the exit: [Drives]\n" << drives;
    settings_now["Drives"] = kDrivesAfter;
    EXPECT_EQ(Show(settings_now), Show(settings_saved))
        << "run " << i << ", killed " << delay << " ms into the exit";
    // The window state holds every key of a save and the tabs of one run, in that run's order.
    EXPECT_EQ(state_now.keys, state_saved.keys)
        << "run " << i << ", killed " << delay << " ms into the exit: " << Show(ReadIni(state));
    const bool old_save = state_now.paths == Rotated(folders, last_saved);
    const bool new_save = state_now.paths == Rotated(folders, static_cast<size_t>(i));
    EXPECT_TRUE(old_save || new_save)
        << "run " << i << ", killed " << delay << " ms into the exit: the tabs are neither the "
        << "previous save's nor this run's: " << Show(ReadIni(state));
    if (::testing::Test::HasFailure()) break;
    if (new_save) {
      last_saved = static_cast<size_t>(i);
      ++new_saves;
    }
    ++whole;
  }
  EXPECT_EQ(whole, kKills);
  // Kills late enough come after the save; that some runs saved shows the kills spanned it.
  EXPECT_GT(new_saves, 0) << "no killed run got its save through";
  EXPECT_LT(new_saves, kKills) << "no kill came before the end of the save";

  QM_STEP(box, run(0, -1), "a clean run after the kills");
  EXPECT_EQ(ReadState(state).paths, Rotated(folders, 0));
  EXPECT_EQ(FilesIn(data), (std::vector<std::string>{"qm.ini", "qmZ.ini"}))
      << "nothing but the settings is left in the settings folder";
}

// A save at exit onto a drive that runs out of space fails: the settings file and the window
// state file stay exactly as the previous save wrote them, the program says that it could not
// save, and no copy is left behind. With no space at all the copy cannot be made; with one
// block left it can, but the rewritten window state outgrows it, and the profile write reports
// success for the cut file.
class SettingsSaveFullDrive : public ::testing::TestWithParam<DWORD> {};

TEST_P(SettingsSaveFullDrive, KeepsThePreviousFilesWholeAndReportsTheFailedSave) {
  const std::string drive = SmallDrive();
  ASSERT_FALSE(drive.empty()) << "QM_SMALL_DRIVE is not set: tools/test.sh mounts a small drive "
                                 "for this test and names it there";
  if (drive == "unavailable: not root") GTEST_SKIP() << "mounting the small drive needs root";
  ASSERT_EQ(drive.find("unavailable"), std::string::npos) << drive;
  const DWORD space_left = GetParam();

  Sandbox box("settings_full_drive", drive);
  // Folders with long names make the window state of the second run outgrow the first one's.
  std::vector<std::string> folders;
  for (int i = 0; i < 45; ++i)
    folders.push_back(box.MakeDir("work\\a folder with a long name that makes the window state "
                                  "grow " + std::to_string(i)));
  const std::string data = PrepareDriveWindow(box, "");
  const std::string settings = data + "\\qm.ini", state = data + "\\qmZ.ini";
  {
    Process& qm = box.Start(Quoted(folders[0]));
    HWND main = WaitWindow(kClassZ, "", kStartLimit);
    QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
            "first run shown");
    CloseAndExpectCleanEnd(box, qm, main);
  }
  std::string settings_before, state_before;
  ASSERT_TRUE(box.ReadFile(settings, &settings_before));
  ASSERT_TRUE(box.ReadFile(state, &state_before));
  ASSERT_EQ(IniValue(state, "Tab", "PathCount"), "1");

  Process& qm = box.Start(QuotedAll(folders));
  HWND main = WaitWindow(kClassZ, "", kStartLimit);
  QM_STEP(box, main && WaitUntil([&] { return IsWindowVisible(main) != 0; }, kStartLimit),
          "second run shown");
  HWND row = TabRowOf(main);
  QM_STEP(box, WaitUntil([&] { return TabItems(row).items.size() == folders.size(); },
                         kStartLimit),
          "all tabs open: " + Describe(row));
  ASSERT_TRUE(FillDrive(box.root(), space_left)) << "the small drive runs full";

  PostMessageA(main, WM_CLOSE, 0, 0);
  std::vector<std::string> reports;
  const bool ended = WaitUntil([&] {
    for (HWND d : DialogsOf(qm.pid)) {
      std::string text = WindowTitle(d);
      for (const std::string& t : DialogTexts(d)) text += "\n" + t;
      reports.push_back(text);
      PressButton(d, "OK");
    }
    return !qm.Running();
  }, 4 * kStepLimit);
  DWORD code = 1234;
  QM_STEP(box, ended && WaitExit(qm, kStepLimit, &code), "the program ends");
  EXPECT_EQ(code, 0u);
  DeleteFileA((box.root() + "\\filler").c_str());

  std::string settings_after, state_after;
  ASSERT_TRUE(box.ReadFile(settings, &settings_after));
  ASSERT_TRUE(box.ReadFile(state, &state_after));
  EXPECT_EQ(state_after, state_before) << "the window state file stays as the first run left it";
  EXPECT_EQ(settings_after, settings_before) << "the settings file stays as the first run left it";
  EXPECT_EQ(FilesIn(data), (std::vector<std::string>{"qm.ini", "qmZ.ini"}))
      << "no copy is left on the full drive";
  bool state_reported = false;
  std::string all;
  for (const std::string& r : reports) {
    all += "{" + Utf8(r) + "} ";
    if (r.rfind(Ansi("エラー:"), 0) == 0 && r.find(state) != std::string::npos)
      state_reported = true;
  }
  EXPECT_TRUE(state_reported) << "an error report names the window state file; seen: " << all;
}

INSTANTIATE_TEST_SUITE_P(SpaceLeft, SettingsSaveFullDrive, ::testing::Values(0, 4096));

}  // namespace
