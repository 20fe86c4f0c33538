// Menu commands of the running program, chosen from its menu bar with the keyboard: the column
// width commands on the details view, opening the templates folder, and help without a help
// file.
#include <array>
#include <vector>

#include "commands/command_ids.h"
#include "e2e_windows.h"
#include "menu_keys.h"
#include "registry_swap.h"

namespace {

using namespace qmt;

using Widths = std::array<int, 5>;

Widths ColumnWidths(HWND list) {
  Widths w{};
  for (int c = 0; c < 5; ++c) w[c] = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
  return w;
}

std::string Describe(const Widths& w) {
  std::string out;
  for (int x : w) out += " " + std::to_string(x);
  return out;
}

// The user drags the borders of the four shown columns: they become `width` wide.
void DragColumnsTo(HWND list, int width) {
  for (int c = 0; c < 4; ++c) SendMessageA(list, LVM_SETCOLUMNWIDTH, c, width);
}

// The default view of these tests: details, widths 150, 70, 130, 140 and a hidden last column.
constexpr const char* kListStyle = "ListStyle=LV_REPORT000150070130140000\r\n";
constexpr Widths kStyleWidths = {150, 70, 130, 140, 0};
constexpr const char* kLongName = "a_rather_long_file_name_that_needs_a_wide_name_column.txt";

TEST(MenuCommands, ColumnWidthsFitTheRowsOrGoBackToTheDefaultView) {
  enum class Expect { kStyleWidths, kFitted, kUnchanged };
  struct Case {
    const char* what;
    bool automatic;          // automatic column widths (Flag4 0x80000)
    std::vector<WORD> keys;  // in the menu "表示(&V)"
    Expect expect;
  };
  // "列幅を標準にする(&N)" has a letter of its own. "列幅の調整(&L)" shares its letter with
  // "一覧(&L)", which the letter would choose first, so it is reached from the menu's end: up
  // past "フィルタ設定", "常に手前に表示" and "列幅を標準にする".
  const std::vector<WORD> standard = {'N'};
  const std::vector<WORD> fit = {VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN};
  const Case cases[] = {
      {"standard widths are those of the default view", false, standard, Expect::kStyleWidths},
      {"fitting sizes the name column to the long name, hidden columns stay hidden", false, fit,
       Expect::kFitted},
      // While the columns size themselves the commands leave them alone.
      {"no standard widths while the columns size themselves", true, standard, Expect::kUnchanged},
      {"no fitting while the columns size themselves", true, fit, Expect::kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box("menu_columns");
    PrepareDriveWindow(
        box, std::string(kListStyle) + (c.automatic ? "Flag4=524288\r\n" : "Flag4=0\r\n"));
    const std::string folder = box.MakeDir("cols");
    MakeFile(folder + "\\" + kLongName, 5);
    MakeFile(folder + "\\b.txt", 1234);
    HWND main = StartShowing(box, Quoted(folder));
    QM_STEP(box, main != nullptr, "window");
    QM_STEP(box, NamesBecome(main, {kLongName, "b.txt"}), "rows" << DescribeRows(main));
    HWND list = ShownList(main);
    if (!c.automatic) {
      EXPECT_EQ(ColumnWidths(list), kStyleWidths) << "the list starts with the default view";
    }
    DragColumnsTo(list, 40);
    QM_STEP(box, ChooseFromMenuBar(main, 'V', c.keys), "the window takes the keys");
    switch (c.expect) {
      case Expect::kStyleWidths:
        QM_STEP(box, WaitUntil([&] { return ColumnWidths(list) == kStyleWidths; }, kStepLimit),
                "the default view's widths" << Describe(ColumnWidths(list)));
        break;
      case Expect::kFitted: {
        // The long name alone is some 300 pixels in the GUI font; the other columns fit texts
        // and headers of a few characters.
        QM_STEP(box, WaitUntil([&] { return ColumnWidths(list)[0] > 250; }, kStepLimit),
                "the name column fits the long name" << Describe(ColumnWidths(list)));
        const Widths w = ColumnWidths(list);
        for (int col = 1; col < 4; ++col) EXPECT_NE(w[col], 40) << "column " << col << Describe(w);
        EXPECT_EQ(w[4], 0) << "a hidden column stays hidden";
        break;
      }
      case Expect::kUnchanged:
        Sleep(1000);
        EXPECT_EQ(ColumnWidths(list), (Widths{40, 40, 40, 40, 0}));
        break;
    }
    CloseDriveWindow(box, main);
  }
}

std::vector<std::string> TabTexts(HWND main) {
  return TabItems(TabRowOf(main)).items;
}

TEST(MenuCommands, TheTemplatesFolderOpensInANewTabAndIsMadeWhenMissing) {
  Sandbox box("menu_templates");
  const std::string data = PrepareDriveWindow(box, "");
  const std::string templates = data + "\\Templates";
  const std::string folder = box.MakeDir("start");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "window");
  QM_STEP(box, WaitUntil([&] { return TabTexts(main) == Names{"start"}; }, kStepLimit), "one tab");
  // The folder did not exist before the start; the start makes it (with the Favorites folder).
  auto made = [&] { return GetFileAttributesA(templates.c_str()) != INVALID_FILE_ATTRIBUTES; };
  QM_STEP(box, WaitUntil(made, kStepLimit), "the templates folder is made at start");
  // ファイル(&F), 新規作成(&W), テンプレートフォルダを開く(&O).
  QM_STEP(box, ChooseFromMenuBar(main, 'F', {'W', 'O'}), "the window takes the keys");
  QM_STEP(box,
          WaitUntil(
              [&] {
                const TabRow row = TabItems(TabRowOf(main));
                return row.items.size() == 2 && row.selected >= 0 &&
                       row.items[static_cast<size_t>(row.selected)] == "Templates";
              },
              kStepLimit),
          "a second tab shows the templates folder");
  const DWORD attributes = GetFileAttributesA(templates.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A file made there shows in the new tab's list.
  MakeFile(templates + "\\letter.txt", 3);
  PostCommand(main, CMD_REFRESH);
  QM_STEP(box, NamesBecome(main, {"letter.txt"}), "the tab lists the folder" << DescribeRows(main));
  CloseDriveWindow(box, main);
}

TEST(MenuCommands, ATemplatesFolderThatCannotBeMadeIsReported) {
  Sandbox box("menu_templates_fail");
  const std::string data = PrepareDriveWindow(box, "");
  // A file of that name leaves no room for the folder.
  const std::string templates = data + "\\Templates";
  MakeFile(templates, 1);
  const std::string folder = box.MakeDir("start");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "window");
  // The start reports it first, as it makes the folders of the favourites and templates.
  HWND at_start = WaitDialog(Ansi("エラー:183：105"), kStepLimit);
  QM_STEP(box, at_start != nullptr, "the report at start");
  PressButton(at_start, "OK");
  QM_STEP(box, WaitGone(at_start, kStepLimit), "the report at start closes");
  // The command (opening the menu would report the folder of its template items too).
  QM_STEP(box, PostCommand(main, CMD_OPEN_TEMPLATES_FOLDER), "the command");
  HWND dialog = WaitDialog(Ansi("エラー:183：101"), kStepLimit);
  QM_STEP(box, dialog != nullptr, "the error report");
  const std::vector<std::string> texts = DialogTexts(dialog);
  bool named = false;
  for (const std::string& t : texts)
    named |= t.rfind(Ansi("フォルダ '") + templates + Ansi("' の作成に失敗しました。"), 0) == 0;
  EXPECT_TRUE(named) << DescribeDialogs(ProcessOf(main));
  PressButton(dialog, "OK");
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the report closes");
  EXPECT_EQ(TabTexts(main), Names{"start"});
  CloseDriveWindow(box, main);
}

// Web addresses go, for the length of a test, to a command that writes the address it is given
// into a file instead of to a browser; the prefix's own handler comes back afterwards.
class WebAddressRecorder {
 public:
  explicit WebAddressRecorder(const std::string& record_file)
      : command_("https\\shell\\open\\command",
                 "C:\\windows\\system32\\cmd.exe /c echo %1> \"" + record_file + "\"") {}

 private:
  ClassesValue command_;
};

std::string FileText(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  char buffer[1024] = {};
  DWORD n = 0;
  ReadFile(h, buffer, sizeof buffer - 1, &n, nullptr);
  CloseHandle(h);
  std::string text(buffer, n);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

TEST(MenuCommands, HelpWithoutAHelpFileOpensTheContentsPageInTheBrowser) {
  Sandbox box("menu_help");
  PrepareDriveWindow(box, "");
  const std::string folder = box.MakeDir("start");
  const std::string record = box.MakeDir("record") + "\\address.txt";
  WebAddressRecorder browser(record);
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "window");
  ASSERT_EQ(GetFileAttributesA((box.program_dir() + "\\QM.hlp").c_str()), INVALID_FILE_ATTRIBUTES);
  // ヘルプ(&H), ヘルプ(&H).
  QM_STEP(box, ChooseFromMenuBar(main, 'H', {'H'}), "the window takes the keys");
  QM_STEP(box, WaitUntil([&] { return !FileText(record).empty(); }, kStepLimit),
          "the browser is asked for a page");
  EXPECT_EQ(FileText(record), "https://quillmark.example.org/help/22.html");
  CloseDriveWindow(box, main);
}

}  // namespace
