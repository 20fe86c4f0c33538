// Japanese filter masks typed with real key input: into the status bar's filter box and into the
// filter dialog's box. Each field must hold exactly what was typed, and the mask must then pick
// the files it names. The listed folder's names have trail bytes equal to '\', so the sandbox's
// own folder making is checked along the way.
#include "e2e_windows.h"

#include <algorithm>

namespace {

using namespace qmt;

constexpr unsigned kFilterCommand = 32844;
constexpr int kDialogMaskBox = 2102;

// 予 and 表 end in 0x5C: a byte-wise split or match would go wrong on them.
constexpr const wchar_t* kTyped = L"予定*.*";
constexpr const char* kTypedUtf8 = "予定*.*";
const char* const kKept[] = {"予定.txt", "予定表.doc"};
const char* const kGone[] = {"memo.txt", "表.txt"};

Names EntriesOf(const std::string& folder) {
  Names names;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = fd.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

Names AnsiNames(std::initializer_list<const char*> utf8) {
  Names out;
  for (const char* n : utf8) out.push_back(Ansi(n));
  std::sort(out.begin(), out.end());
  return out;
}

std::string Described(const Names& names) {
  std::string out;
  for (const std::string& n : names) out += " [" + Utf8(n) + "]";
  return out;
}

// The shown list's names in any order: the order is the sorting's business, not the filter's.
bool ShownNamesBecome(HWND main, const Names& expected) {
  return WaitUntil([&] {
    HWND list = ShownList(main);
    if (!list) return false;
    Names names = NamesOf(list);
    std::sort(names.begin(), names.end());
    return names == expected;
  }, kStepLimit);
}

// 予定表\新ソフト made through the sandbox, holding the files to filter. 表 and ソ end in 0x5C
// and neither starts its name, so a split at their trail bytes would leave the stray folders
// 予定 and 予定表\新: only the named folders may exist.
std::string MakeJapaneseFolder(Sandbox& box) {
  const std::string outer = box.root() + "\\" + Ansi("予定表");
  const std::string folder = box.MakeDir(Ansi("予定表\\新ソフト"));
  EXPECT_EQ(EntriesOf(box.root()), AnsiNames({"prog", "予定表"})) << Described(EntriesOf(box.root()));
  EXPECT_EQ(EntriesOf(outer), AnsiNames({"新ソフト"})) << Described(EntriesOf(outer));
  for (const char* n : kKept) MakeEmptyFile(folder + "\\" + Ansi(n));
  for (const char* n : kGone) MakeEmptyFile(folder + "\\" + Ansi(n));
  return folder;
}

// Clicks into the field, selects its text and types over it; true when the field has the focus
// and the keys went out. What the field then holds is the caller's to check.
bool ClickAndType(HWND main, HWND edit, const std::wstring& text) {
  RECT r;
  if (!edit || !GetWindowRect(edit, &r)) return false;
  if (!MouseClick({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false)) return false;
  if (!WaitUntil([&] { return FocusOfThread(main) == edit; }, kStepLimit)) return false;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kStepLimit, &ignored);
  return TypeText(text);
}

bool FieldShows(HWND edit, const std::string& text) {
  return WaitUntil([&] { return WindowTitle(edit) == text; }, kStepLimit);
}

struct Shown {
  HWND main = nullptr;
  Names all, kept;
};

Shown StartInJapaneseFolder(Sandbox& box) {
  PrepareDriveWindow(box, "");
  const std::string folder = MakeJapaneseFolder(box);
  Shown s;
  s.all = AnsiNames({kKept[0], kKept[1], kGone[0], kGone[1]});
  s.kept = AnsiNames({kKept[0], kKept[1]});
  s.main = StartShowing(box, Quoted(folder));
  return s;
}

TEST(FilterJapanese, TypedIntoTheStatusBarBoxReadsBackAndFilters) {
  Sandbox box("filter_japanese_box");
  const Shown s = StartInJapaneseFolder(box);
  QM_STEP(box, s.main != nullptr, "window");
  QM_STEP(box, ShownNamesBecome(s.main, s.all), "every file" << DescribeRows(s.main));
  HWND edit = FilterEditOf(s.main);
  QM_STEP(box, ClickAndType(s.main, edit, kTyped), "type into the filter box");
  EXPECT_TRUE(FieldShows(edit, Ansi(kTypedUtf8))) << "the box holds: " << Utf8(WindowTitle(edit));
  QM_STEP(box, PressKey(VK_RETURN), "Enter");
  QM_STEP(box, ShownNamesBecome(s.main, s.kept), "the mask applies" << DescribeRows(s.main));
  CloseDriveWindow(box, s.main);
}

TEST(FilterJapanese, TypedIntoTheFilterDialogReadsBackAndFilters) {
  Sandbox box("filter_japanese_dialog");
  const Shown s = StartInJapaneseFolder(box);
  QM_STEP(box, s.main != nullptr, "window");
  QM_STEP(box, ShownNamesBecome(s.main, s.all), "every file" << DescribeRows(s.main));
  PostCommand(s.main, kFilterCommand);
  HWND dialog = WaitDialog(Ansi("フィルタ設定"), kStepLimit);
  QM_STEP(box, dialog != nullptr, "the filter dialog");
  HWND edit = FirstChild(GetDlgItem(dialog, kDialogMaskBox), "Edit");
  QM_STEP(box, ClickAndType(s.main, edit, kTyped), "type into the dialog's box");
  EXPECT_TRUE(FieldShows(edit, Ansi(kTypedUtf8))) << "the box holds: " << Utf8(WindowTitle(edit));
  QM_STEP(box, PressKey(VK_RETURN), "Enter (OK)");
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
  QM_STEP(box, ShownNamesBecome(s.main, s.kept), "the mask applies" << DescribeRows(s.main));
  CloseDriveWindow(box, s.main);
}

}  // namespace
