// Damaged settings files: the settings file, a window state file or the locator beside the
// program is replaced by random bytes, cut short, blown up to 10 MB, or carries NUL bytes, lone
// lead bytes or a UTF-16 byte order mark. Each start must bring up the window with what is still
// readable (or the defaults), close normally, leave files that read back as sound values, and
// give the same state on the next start.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <random>

#include "e2e_windows.h"

namespace {

using namespace qmt;

enum class Target { kSettings, kWindowState, kLocator };
enum class Damage {
  kRandomBytes,       // 4 KB from a fixed seed instead of the file
  kEmpty,             // cut to nothing
  kCutMidLine,        // the good file ends inside the name of its last key
  kCutMidCharacter,   // ... or right after the lead byte of a double-byte character
  kHugeGoodBuried,    // the good lines among 10 MB of junk lines and sections
  kHugeJunk,          // 10 MB of random bytes and nothing else
  kHugeCountsBlownUp, // the good keys buried in 10 MB, each stored count followed by junk digits
  kNulBytes,          // NUL after values, inside a key name and in junk lines
  kLoneLeadBytes,     // lead bytes without their trail byte at line ends and at the very end
  kUtf16,             // the good file as UTF-16 with a byte order mark
  kUtf8,              // the good file as UTF-8 with a byte order mark
  kGarbledValues,     // every value replaced by random bytes (no line ends, no NUL)
};

struct Case {
  Target target;
  Damage damage;
  bool readable;  // the good keys of the damaged file can still be read
  const char* what;
};

const Case kCases[] = {
    {Target::kSettings, Damage::kRandomBytes, false, "settings: random bytes"},
    {Target::kSettings, Damage::kEmpty, false, "settings: empty"},
    {Target::kSettings, Damage::kCutMidLine, true, "settings: cut mid-line"},
    {Target::kSettings, Damage::kCutMidCharacter, true, "settings: cut mid-character"},
    {Target::kSettings, Damage::kHugeGoodBuried, true, "settings: 10 MB, good keys buried"},
    {Target::kSettings, Damage::kHugeJunk, false, "settings: 10 MB of junk"},
    {Target::kSettings, Damage::kHugeCountsBlownUp, true, "settings: 10 MB, counts blown up"},
    {Target::kSettings, Damage::kNulBytes, true, "settings: NUL bytes"},
    {Target::kSettings, Damage::kLoneLeadBytes, true, "settings: lone lead bytes"},
    {Target::kSettings, Damage::kUtf16, true, "settings: UTF-16"},
    {Target::kSettings, Damage::kUtf8, true, "settings: UTF-8"},
    {Target::kWindowState, Damage::kRandomBytes, false, "window state: random bytes"},
    {Target::kWindowState, Damage::kEmpty, false, "window state: empty"},
    {Target::kWindowState, Damage::kCutMidLine, true, "window state: cut mid-line"},
    {Target::kWindowState, Damage::kCutMidCharacter, true, "window state: cut mid-character"},
    {Target::kWindowState, Damage::kHugeGoodBuried, true, "window state: 10 MB, good keys buried"},
    {Target::kWindowState, Damage::kHugeJunk, false, "window state: 10 MB of junk"},
    {Target::kWindowState, Damage::kHugeCountsBlownUp, true, "window state: 10 MB, counts blown up"},
    {Target::kWindowState, Damage::kNulBytes, true, "window state: NUL bytes"},
    {Target::kWindowState, Damage::kLoneLeadBytes, true, "window state: lone lead bytes"},
    {Target::kWindowState, Damage::kUtf16, true, "window state: UTF-16"},
    {Target::kWindowState, Damage::kUtf8, true, "window state: UTF-8"},
    {Target::kWindowState, Damage::kGarbledValues, false, "window state: garbled values"},
    {Target::kLocator, Damage::kRandomBytes, false, "locator: random bytes"},
    {Target::kLocator, Damage::kEmpty, false, "locator: empty"},
    {Target::kLocator, Damage::kCutMidLine, true, "locator: cut mid-line"},
    {Target::kLocator, Damage::kCutMidCharacter, true, "locator: cut mid-character"},
    {Target::kLocator, Damage::kHugeGoodBuried, true, "locator: 10 MB, good keys buried"},
    {Target::kLocator, Damage::kHugeJunk, false, "locator: 10 MB of junk"},
    {Target::kLocator, Damage::kNulBytes, true, "locator: NUL bytes"},
    {Target::kLocator, Damage::kLoneLeadBytes, true, "locator: lone lead bytes"},
    {Target::kLocator, Damage::kUtf16, true, "locator: UTF-16"},
    {Target::kLocator, Damage::kUtf8, true, "locator: UTF-8"},
};

constexpr size_t kHugeSize = 10u << 20;
constexpr const char* kTitle = "DamageKept";
constexpr const char* kListStyle = "LV_LIST010120080120120080";
constexpr RECT kStoredRect = {120, 90, 120 + 720, 90 + 540};
// A 10 MB file may make start and exit slow; that is measured and reported, and only a hang
// fails.
constexpr DWORD kHugeLimit = 180000;

bool IsHuge(Damage d) {
  return d == Damage::kHugeGoodBuried || d == Damage::kHugeJunk || d == Damage::kHugeCountsBlownUp;
}

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Lines of junk, in sections of their own, up to about `size` bytes.
std::string JunkSections(size_t size, int first) {
  std::string out;
  for (int s = first; out.size() < size; ++s) {
    out += "[Junk" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 2000 && out.size() < size; ++k)
      out += "junk" + std::to_string(k) + "=" + std::string(40, static_cast<char>('a' + k % 26)) +
             "\r\n";
  }
  return out;
}

std::wstring Wide(const std::string& ansi) {
  const int n = MultiByteToWideChar(932, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(932, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return wide;
}

std::string Utf16(const std::string& ansi) {
  const std::wstring wide = Wide(ansi);
  std::string out = "\xFF\xFE";
  out.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  return out;
}

std::string Utf8WithMark(const std::string& ansi) {
  const std::wstring wide = Wide(ansi);
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return "\xEF\xBB\xBF" + out;
}

// The good file's bytes with the damage applied. The last line of each good file holds a
// double-byte text whose key the test does not look at, so that the cuts land there.
std::string Damaged(const std::vector<std::string>& good, Damage damage) {
  const std::string text = Joined(good);
  switch (damage) {
    case Damage::kRandomBytes: return RandomBytes(4096, 20261218);
    case Damage::kCutMidLine: {
      const std::string& last = good.back();
      return text.substr(0, text.size() - 2 - last.size() + last.find('=') / 2);
    }
    case Damage::kCutMidCharacter: {
      // The last line ends in a double-byte character: keep its lead byte only.
      return text.substr(0, text.size() - 3);
    }
    case Damage::kHugeGoodBuried:
    case Damage::kHugeCountsBlownUp: {
      std::string out = std::string(200000, 'x') + "\r\n" + JunkSections(kHugeSize / 2, 0);
      for (const std::string& line : good) {
        const size_t eq = line.find('=');
        const bool count = eq != std::string::npos && eq >= 5 && line.compare(eq - 5, 5, "Count") == 0;
        out += line + (count && damage == Damage::kHugeCountsBlownUp ? "9999999\r\n" : "\r\n");
      }
      out += JunkSections(kHugeSize / 2, 100000);
      return out;
    }
    case Damage::kHugeJunk: return RandomBytes(kHugeSize, 7);
    case Damage::kNulBytes: {
      std::string out = std::string("junk\0line\r\nzz", 13) + std::string(1, '\0') + "=1\r\n";
      for (size_t i = 0; i < good.size(); ++i) {
        out += good[i];
        // A NUL after a value ends it there; the rest of the line is junk.
        if (good[i].find('=') != std::string::npos) out += std::string("\0tail", 5);
        out += "\r\n";
      }
      return out + std::string("\0\0\0", 3);
    }
    case Damage::kLoneLeadBytes: {
      std::string out = "junk\x81\r\n";
      for (size_t i = 0; i < good.size(); ++i) {
        out += good[i] + (i + 1 == good.size() ? "\x81\r\n" : "\r\n");
        if (good[i][0] == '[') out += "lead=\xE0\r\n\x9F\r\n";
      }
      return out + "\xFC";
    }
    case Damage::kUtf16: return Utf16(text);
    case Damage::kUtf8: return Utf8WithMark(text);
    case Damage::kEmpty: return std::string();
    case Damage::kGarbledValues: {
      std::mt19937 gen(4711);
      std::string out;
      for (const std::string& line : good) {
        const size_t eq = line.find('=');
        out += line.substr(0, eq == std::string::npos ? line.size() : eq + 1);
        if (eq != std::string::npos)
          for (int i = 0; i < 24; ++i) out += static_cast<char>(0x21 + gen() % (0xFD - 0x21));
        out += "\r\n";
      }
      return out;
    }
  }
  return text;
}

struct Files {
  std::string locator, data, settings, state;
};

struct Seen {
  std::string title;
  unsigned view = 0;
  std::vector<std::string> tabs;
  RECT rect{};
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const Seen& s) {
  std::string out = "title [" + Utf8(s.title) + "] view " + std::to_string(s.view) + " tabs";
  for (const auto& t : s.tabs) out += " [" + Utf8(t) + "]";
  out += " rect " + std::to_string(s.rect.left) + "," + std::to_string(s.rect.top) + "," +
         std::to_string(s.rect.right) + "," + std::to_string(s.rect.bottom);
  return out;
}

Seen Look(HWND main) {
  Seen s;
  s.title = WindowTitle(main);
  if (HWND list = ShownList(main))
    s.view = static_cast<unsigned>(GetWindowLongA(list, GWL_STYLE)) & LVS_TYPEMASK;
  if (HWND row = TabRowOf(main)) s.tabs = TabItems(row).items;
  GetWindowRect(main, &s.rect);
  return s;
}

bool AllDigits(const std::string& v) {
  return !v.empty() && v.find_first_not_of("-0123456789") == std::string::npos;
}

long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
  return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// Starts the program on drive Z (its saved tabs come back), answers the report of a moved
// settings folder when one is expected, and waits until the window shows the expected state.
// Returns the main window, null on failure (the test has failed then).
HWND StartAndSettle(Sandbox& box, Process** qm, bool expect_move, DWORD limit,
                    const std::function<bool(const Seen&)>& settled, DWORD* elapsed) {
  const DWORD t0 = GetTickCount();
  *qm = &box.Start("Z:");
  if (expect_move) {
    HWND report = WaitDialog(Ansi("情報"), limit);
    if (!report) {
      ADD_FAILURE() << "the move of the settings folder is not reported" << DescribeDialogs(0);
      return nullptr;
    }
    PressButton(report, "OK");
  }
  HWND main = WaitWindow(kClassZ, "", limit);
  if (!main || !WaitUntil([&] { return IsWindowVisible(main) != 0; }, limit)) {
    ADD_FAILURE() << "no main window within the limit" << DescribeDialogs(0);
    return nullptr;
  }
  *elapsed = GetTickCount() - t0;
  WaitUntil([&] { return settled(Look(main)); }, kStepLimit);
  return main;
}

bool CloseAndTime(Sandbox& box, Process& qm, HWND main, DWORD limit, DWORD* elapsed) {
  const DWORD t0 = GetTickCount();
  PostMessageA(main, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  const bool ended = WaitExit(qm, limit, &code);
  *elapsed = GetTickCount() - t0;
  if (!ended) {
    box.KeepScreenshot(CurrentTestName());
    ADD_FAILURE() << "the program did not end within " << limit << " ms" << DescribeDialogs(0);
    return false;
  }
  EXPECT_EQ(code, 0u);
  return true;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SettingsDamaged : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsDamaged, StartsWithWhatIsReadableAndWritesBackSoundFiles) {
  const Case& c = GetParam();
  Sandbox box("settings_damaged");
  const std::string a = box.MakeDir("a");
  const std::string jp = box.MakeDir(Ansi("日本語"));

  const std::vector<std::string> good_locator = {
      "[IniDir]", "DirPlaceID=24576", "[AutoUpdate]", "Flag=0", "[caldix]",
      Ansi("Title=更新の確認")};
  const std::vector<std::string> good_settings = {
      "[Config]", "Union=0", "TitFormat=" + std::string(kTitle), "ListStyle=" + std::string(kListStyle),
      "ScrollSize=42", "Flag6=32768", "[EXEProtect]", "EPPathCount=1", "EPPath0=" + a, "[Drives]", "DriveCount=1", "Drive0=Z:\\", "[Fonts]",
      Ansi("L.FontName=ＭＳ ゴシック")};
  const std::vector<std::string> good_state = {
      "[Tab]", "PathCount=2", "Path0=" + a, "Path1=" + jp, "MainTab=" + a, "ActWin=0",
      "[Config]", "Flag=0", "Left=120", "Top=90", "Width=720", "Height=540", "WinMode=1",
      "FilterMask=*.*", "MaskCount=1", "Mask1=*.txt", "HistMax=10", "HistCount=1", Ansi("Hist0=Z:\\日本語")};

  Files f;
  f.locator = box.program_dir() + "\\qm.ini";
  const std::string shared = box.program_dir() + "\\QM_Data";
  CreateDirectoryA(shared.c_str(), nullptr);
  const auto write = [&](Target t, const std::string& path, const std::vector<std::string>& good) {
    box.WriteFile(path, c.target == t ? Damaged(good, c.damage) : Joined(good));
  };
  write(Target::kLocator, f.locator, good_locator);
  write(Target::kSettings, shared + "\\qm.ini", good_settings);
  write(Target::kWindowState, shared + "\\qmZ.ini", good_state);

  // A locator that lost its placement names the per-user folder beside the program: the
  // settings are found in the shared folder and moved there, with a report.
  const bool moved = c.target == Target::kLocator && !c.readable;
  char user[257] = {};
  DWORD user_size = sizeof user;
  GetUserNameA(user, &user_size);
  f.data = moved ? box.program_dir() + "\\" + user : shared;
  f.settings = f.data + "\\qm.ini";
  f.state = f.data + "\\qmZ.ini";

  const bool settings_kept = !(c.target == Target::kSettings && !c.readable);
  const bool state_kept = !(c.target == Target::kWindowState && !c.readable);
  const auto expected = [&](const Seen& s) {
    const bool title_ok = settings_kept ? s.title == kTitle
                                        : s.title.size() > 13 &&
                                              s.title.substr(s.title.size() - 13) == "  [Quillmark]";
    const unsigned view = settings_kept ? LVS_LIST : LVS_REPORT;
    const std::vector<std::string> tabs =
        state_kept ? std::vector<std::string>{"a", Ansi("日本語")} : std::vector<std::string>{"Z:\\"};
    const bool rect_ok = state_kept == SameRect(s.rect, kStoredRect);
    return title_ok && s.view == view && s.tabs == tabs && rect_ok;
  };
  const DWORD limit = IsHuge(c.damage) ? kHugeLimit : kStartLimit;

  Process* qm = nullptr;
  DWORD start_ms = 0, close_ms = 0;
  HWND main = StartAndSettle(box, &qm, moved, limit, expected, &start_ms);
  ASSERT_NE(main, nullptr) << c.what;
  const Seen first = Look(main);
  EXPECT_TRUE(expected(first)) << c.what << ": " << Describe(first);
  EXPECT_TRUE(DialogsOf(qm->pid).empty()) << c.what << DescribeDialogs(qm->pid);
  ASSERT_TRUE(CloseAndTime(box, *qm, main, limit, &close_ms)) << c.what;
  std::printf("[ timing   ] %s: start %lu ms, close %lu ms\n", c.what,
              static_cast<unsigned long>(start_ms), static_cast<unsigned long>(close_ms));

  // What the program wrote back reads as sound values.
  EXPECT_GT(FileSize(f.settings), 0) << c.what;
  EXPECT_GT(FileSize(f.state), 0) << c.what;
  EXPECT_EQ(IniValue(f.settings, "Drives", "DriveCount"), "1") << c.what;
  EXPECT_EQ(IniValue(f.settings, "Drives", "Drive0"), "Z:\\") << c.what;
  if (settings_kept) {
    // Keys the program does not rewrite survive its writes into the same file.
    EXPECT_EQ(IniValue(f.settings, "Config", "TitFormat"), kTitle) << c.what;
    EXPECT_EQ(IniValue(f.settings, "Config", "ListStyle"), kListStyle) << c.what;
    EXPECT_EQ(IniValue(f.settings, "Config", "ScrollSize"), "42") << c.what;
  }
  for (const char* key : {"Left", "Top", "Width", "Height"})
    EXPECT_TRUE(AllDigits(IniValue(f.state, "Config", key))) << c.what << ": " << key;
  const std::string mode = IniValue(f.state, "Config", "WinMode");
  EXPECT_TRUE(mode == "1" || mode == "3" || mode == "7" || mode == "12") << c.what << ": " << mode;
  const std::string count = IniValue(f.state, "Tab", "PathCount");
  ASSERT_TRUE(AllDigits(count)) << c.what << ": PathCount=" << count;
  EXPECT_EQ(std::stoul(count), first.tabs.size()) << c.what;
  for (size_t i = 0; i < first.tabs.size(); ++i) {
    const std::string key = "Path" + std::to_string(i);
    const std::string path = IniValue(f.state, "Tab", key.c_str());
    EXPECT_TRUE(qmt::Exists(path)) << c.what << ": " << key << "=" << Utf8(path);
  }
  EXPECT_TRUE(qmt::Exists(IniValue(f.state, "Tab", "MainTab"))) << c.what;
  if (c.target != Target::kLocator || c.readable)
    EXPECT_EQ(IniValue(f.locator, "IniDir", "DirPlaceID"), "24576") << c.what;

  // The next start reads what was written and comes up the same, without any question.
  const auto same = [&](const Seen& s) {
    return s.title == first.title && s.view == first.view && s.tabs == first.tabs &&
           SameRect(s.rect, first.rect);
  };
  HWND again = StartAndSettle(box, &qm, false, limit, same, &start_ms);
  ASSERT_NE(again, nullptr) << c.what;
  const Seen second = Look(again);
  EXPECT_TRUE(same(second)) << c.what << ": " << Describe(second) << " after " << Describe(first);
  EXPECT_TRUE(DialogsOf(qm->pid).empty()) << c.what << DescribeDialogs(qm->pid);
  ASSERT_TRUE(CloseAndTime(box, *qm, again, limit, &close_ms)) << c.what;
  std::printf("[ timing   ] %s, next start: start %lu ms, close %lu ms\n", c.what,
              static_cast<unsigned long>(start_ms), static_cast<unsigned long>(close_ms));
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDamaged, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                                 (*p >= '0' && *p <= '9'))
                               name += *p;
                           return name;
                         });

}  // namespace
