// The file list export through its dialog (Alt+Z): a prepared folder written as text, CSV and
// HTML and compared byte for byte with lists written out here from the rules of each format;
// an export onto a full drive and into a read-only folder, and a cancelled export, which leave
// no list, no cut list and no temporary file behind and keep an old list as it was.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_drives.h"
#include "resources/ids_export.h"
#include "tests/folder_files.h"
#include "transfer_support.h"

namespace {

using namespace qmt;
using qmtest::FilesIn;

constexpr unsigned kAltZ = 0x100 | 'Z';
constexpr unsigned kFlag5ExtensionAsType = 0x800;  // the type column shows the extension
const char kDate[] = "2024/01/15 10:20:30";

// Every entry gets the same local time, the folders last (adding to a folder changes its time).
void SetLocalTime(const std::string& path) {
  SYSTEMTIME local{2024, 1, 1, 15, 10, 20, 30, 0}, utc{};
  FILETIME ft{};
  TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
  SystemTimeToFileTime(&utc, &ft);
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
}

std::string Pad(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
std::string Right(const std::string& s, size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

void SetCheck(HWND dialog, int id, bool on) {
  HWND button = GetDlgItem(dialog, id);
  if ((SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
    SendMessageA(button, BM_CLICK, 0, 0);
}

struct Choice {
  int format;  // IDC_EXPORT_TEXT, IDC_EXPORT_CSV or IDC_EXPORT_HTML
  bool links = true, table = false, number = false, name = true, size = true, bytes = false,
       commas = false, type = true, date = true, subfolders = false;
};

// Opens the dialog with Alt+Z on the list, makes the choices, names the file and starts the
// export. The dialog, or null.
HWND OpenExportDialog(Sandbox& box, HWND main) {
  HWND list = ShownList(main);
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(main);
  if (list) {
    RECT r{};
    GetWindowRect(list, &r);
    MouseClick({r.right - 24, r.bottom - 24}, false);  // the empty area: nothing is selected
    WaitUntil([&] { return FocusOfThread(main) == list; }, 2000);
  }
  PressKeyCode(kAltZ);
  (void)box;
  return WaitDialog(Ansi("ファイルリスト出力"), kStepLimit);
}

void Choose(HWND dialog, const Choice& c, const std::string& folder, const std::string& file) {
  SendMessageA(GetDlgItem(dialog, c.format), BM_CLICK, 0, 0);
  SetCheck(dialog, IDC_EXPORT_LINKS, c.links);
  SetCheck(dialog, IDC_EXPORT_TABLE, c.table);
  SetCheck(dialog, IDC_EXPORT_NUMBER, c.number);
  // The switches under a column are greyed while it is off, so they are set with it on.
  SetCheck(dialog, IDC_EXPORT_COLUMN_NAME, true);
  SetCheck(dialog, IDC_EXPORT_FULL_PATH, false);
  SetCheck(dialog, IDC_EXPORT_COLUMN_NAME, c.name);
  SetCheck(dialog, IDC_EXPORT_COLUMN_SIZE, true);
  SetCheck(dialog, IDC_EXPORT_BYTES, true);
  SetCheck(dialog, IDC_EXPORT_COMMAS, c.commas);
  SetCheck(dialog, IDC_EXPORT_BYTES, c.bytes);
  SetCheck(dialog, IDC_EXPORT_COLUMN_SIZE, c.size);
  SetCheck(dialog, IDC_EXPORT_COLUMN_TYPE, c.type);
  SetCheck(dialog, IDC_EXPORT_COLUMN_DATE, c.date);
  SetCheck(dialog, IDC_EXPORT_SUBFOLDERS, c.subfolders);
  SendMessageA(GetDlgItem(dialog, IDC_EXPORT_FOLDER), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(folder.c_str()));
  SendMessageA(GetDlgItem(dialog, IDC_EXPORT_NAME), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(file.c_str()));
}

std::string Head(const std::string& folder_name) {
  const std::string title = Ansi(folder_name + "のファイルリスト");
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
         "<TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<H1>" + title +
         "</H1>\r\n<HR>\r\n";
}

// The prepared folder: plain names, a name with "&", one with a comma, one with the trail byte
// 0x5C (表), a double-byte name and a folder with a file in it. Sizes give "0 KB", "1 KB" and
// "2 KB" in the list's standard size style (1 to 1023 bytes are 1 KB, 1030 bytes 2 KB).
struct Entry {
  const char* name;  // UTF-8
  bool folder;
  int size;
  const char* size_text;   // standard style
  const char* bytes_text;  // in bytes with commas
  const char* type;        // the extension as type
};
const Entry kEntries[] = {
    {"sub", true, 0, "", "", "<DIR>"},
    {"a.txt", false, 100, "1 KB", "100", "TXT"},
    {"b&c.txt", false, 0, "0 KB", "0", "TXT"},
    {"c,d.csv", false, 1030, "2 KB", "1,030", "CSV"},
    {"資料ファイル名の長いもの.doc", false, 2048, "2 KB", "2,048", "DOC"},
    {"表.txt", false, 5, "1 KB", "5", "TXT"},
};
const char kInner[] = "sub\\inner.txt";  // 2048 bytes: "2 KB"

TEST(FileListExport, TextCsvAndHtmlMatchTheirFormatsByteForByte) {
  Sandbox box("file_list_export");
  const std::string folder = box.MakeDir("list");
  const std::string out = box.MakeDir("out");
  for (const Entry& e : kEntries) {
    const std::string path = folder + "\\" + Ansi(e.name);
    if (e.folder) box.MakeDir("list\\" + Ansi(e.name));
    else MakeFile(path, e.size);
  }
  MakeFile(folder + "\\" + kInner, 2048);
  SetLocalTime(folder + "\\" + kInner);
  for (const Entry& e : kEntries) SetLocalTime(folder + "\\" + Ansi(e.name));
  PrepareDriveWindow(box, "Flag5=" + std::to_string(kFlag5ExtensionAsType) + "\r\n");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "the window shows the folder");
  // The list's own order (folders first, then by name) is the order of the export.
  Names order;
  for (const Entry& e : kEntries) order.push_back(Ansi(e.name));
  QM_STEP(box, NamesBecome(main, order), "the list shows the folder in order:" + DescribeRows(main));

  struct Case {
    const char* label;
    Choice choice;
    const char* file;
    std::string expected;
  };
  std::vector<Case> cases;
  {
    // Text: no head; name padded to 24, size right-aligned in 10, type padded to 24, the
    // date as it is, one blank before each column after the name; no "/" for folders.
    std::string text;
    for (const Entry& e : kEntries)
      text += Pad(Ansi(e.name), 24) + " " + Right(e.size_text, 10) + " " + Pad(e.type, 24) + " " +
              kDate + "\r\n";
    cases.push_back({"text", Choice{IDC_EXPORT_TEXT}, "list.txt", text});
  }
  {
    // CSV with numbers and the contents of the subfolder right after it, named by its path
    // below the folder; every field quoted, a comma inside a name stays inside its quotes.
    Choice c{IDC_EXPORT_CSV};
    c.number = true;
    c.subfolders = true;
    std::string csv = "\" \",\"" + Ansi("名前") + "\",\"" + Ansi("サイズ") + "\",\"" + Ansi("種類") +
                      "\",\"" + Ansi("更新日時") + "\"\r\n";
    int n = 0;
    auto row = [&](const std::string& name, const std::string& size, const std::string& type) {
      csv += "\"" + std::to_string(++n) + "\",\"" + name + "\",\"" + size + "\",\"" + type +
             "\",\"" + kDate + "\"\r\n";
    };
    for (const Entry& e : kEntries) {
      row(Ansi(e.name), e.size_text, e.type);
      if (e.folder) row(kInner, "2 KB", "TXT");
    }
    cases.push_back({"csv", c, "list.csv", csv});
  }
  {
    // HTML table with links, sizes in bytes with commas, no type column: the line one level up
    // leads the rows, "&" is written as an entity, folders get "/".
    Choice c{IDC_EXPORT_HTML};
    c.table = true;
    c.bytes = true;
    c.commas = true;
    c.type = false;
    std::string html = Head("list") + "<TABLE CELLPADDING=\"2\">\r\n<TR><TD>" + Ansi("名前") +
                       "</TD><TD ALIGN=\"RIGHT\">" + Ansi("サイズ") + "</TD><TD>" +
                       Ansi("更新日時") + "</TD></TR>\r\n<TR><TD><A HREF=\"../\">" +
                       Ansi("1つ上の階層") + "</A></TD><TD></TD><TD></TD></TR>\r\n";
    for (const Entry& e : kEntries) {
      std::string name = Ansi(e.name);
      if (name == "b&c.txt") name = "b&amp;c.txt";
      if (e.folder) name += "/";
      html += "<TR><TD><A HREF=\"" + name + "\">" + name + "</A></TD><TD ALIGN=\"RIGHT\">" +
              e.bytes_text + "</TD><TD>" + kDate + "</TD></TR>\r\n";
    }
    html += "</TABLE>\r\n<HR>\r\n</BODY></HTML>";
    cases.push_back({"html table", c, "list.html", html});
  }
  {
    // HTML preformatted with numbers, links, name and type: the name padded to 24 measured
    // before a folder's "/", a name of 24 or more bytes not padded at all.
    Choice c{IDC_EXPORT_HTML};
    c.number = true;
    c.size = false;
    c.date = false;
    std::string pre = Head("list") + "<PRE>\r\n" + std::string(6, ' ') + Ansi("名前") +
                      std::string(20, ' ') + " " + Ansi("種類") + std::string(20, ' ') +
                      "\r\n\r\n<A HREF=\"../\">" + Ansi("1つ上の階層") + "</A>\r\n";
    int n = 0;
    for (const Entry& e : kEntries) {
      const std::string raw = Ansi(e.name);
      std::string name = raw == "b&c.txt" ? "b&amp;c.txt" : raw;
      if (e.folder) name += "/";
      char number[16];
      snprintf(number, sizeof number, "%5d ", ++n);
      pre += std::string(number) + "<A HREF=\"" + name + "\">" + name + "</A>" +
             std::string(raw.size() < 24 ? 24 - raw.size() : 0, ' ') + " " +
             // "<DIR>" as text, not as a tag; padded by its own length.
             (e.folder ? "&lt;DIR&gt;" + std::string(19, ' ') : Pad(e.type, 24)) + "\r\n";
    }
    pre += "</PRE>\r\n<HR>\r\n</BODY></HTML>";
    cases.push_back({"html pre", c, "pre.html", pre});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HWND dialog = OpenExportDialog(box, main);
    QM_STEP(box, dialog != nullptr, "Alt+Z opens the export dialog");
    Choose(dialog, c.choice, out, c.file);
    PressButton(dialog, Ansi("ファイル出力(&X)"));
    QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes after the export");
    EXPECT_EQ(FileBytes(box, out + "\\" + c.file), c.expected);
  }
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"list.csv", "list.html", "list.txt", "pre.html"}))
      << "no temporary file is left";
  // The last choices and the name are kept.
  const std::string ini = box.program_dir() + "\\QM_Data\\qm.ini";
  EXPECT_EQ(IniValue(ini, "Config", "ExportName"), "pre");
  EXPECT_EQ(IniValue(ini, "Config", "Flag2"), std::to_string(0x2 | 0x10 | 0x40));
  EXPECT_EQ(IniValue(ini, "Config", "Flag4"), std::to_string(0x2000000));

  // An existing list is replaced only after the question.
  HWND dialog = OpenExportDialog(box, main);
  QM_STEP(box, dialog != nullptr, "the dialog opens again");
  SendMessageA(GetDlgItem(dialog, IDC_EXPORT_FOLDER), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(out.c_str()));
  PressButton(dialog, Ansi("ファイル出力(&X)"));
  HWND question = WaitDialog(Ansi("確認"), kStepLimit);
  QM_STEP(box, question != nullptr, "the overwrite question comes");
  PressButton(question, Ansi("いいえ(&N)"));
  QM_STEP(box, WaitGone(dialog, kStepLimit), "a no ends the export");
  EXPECT_EQ(FileBytes(box, out + "\\pre.html"), cases.back().expected);
  CloseDriveWindow(box, main);
}

// Removes the drive's filler when the test ends, so that later tests find the drive empty.
struct Filler {
  std::string folder;
  ~Filler() { DeleteFileA((folder + "\\filler").c_str()); }
};

// Removes a sandbox from the small drive when the test ends: its copy of the program alone
// takes almost half of the drive, and later tests need the room.
struct RemovedAtEnd {
  std::string root;
  ~RemovedAtEnd() { RemoveTree(root); }
};

HWND ExportInto(Sandbox& box, HWND main, const std::string& folder, const char* file,
                bool subfolders) {
  HWND dialog = OpenExportDialog(box, main);
  if (!dialog) return nullptr;
  Choice c{IDC_EXPORT_CSV};
  c.subfolders = subfolders;
  Choose(dialog, c, folder, file);
  PressButton(dialog, Ansi("ファイル出力(&X)"));
  return dialog;
}

TEST(FileListExport, AFullOrReadOnlyDriveReportsTheErrorAndLeavesNoList) {
  const std::string problem = FaultDriveProblem("QM_SMALL_DRIVE") + FaultDriveProblem("QM_READONLY_DRIVE");
  ASSERT_TRUE(problem.empty()) << problem;
  Sandbox box("file_list_export_faults");
  Sandbox small("file_list_export_full", SmallDrive());
  RemovedAtEnd small_removed{small.root()};
  const std::string folder = box.MakeDir("list");
  for (int i = 0; i < 300; ++i) MakeFile(folder + "\\file" + std::to_string(i) + ".txt", 10);
  const std::string full = small.MakeDir("out");
  ASSERT_TRUE(small.WriteFile(full + "\\old.csv", "the old list"));
  Filler filler{full};
  ASSERT_TRUE(FillDrive(full, 0)) << "the small drive runs full";
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "the window shows the folder");
  // The row count, not the rows: reading 300 rows from outside takes about a second each time.
  QM_STEP(box, WaitUntil([&] {
            return SendMessageA(ShownList(main), LVM_GETITEMCOUNT, 0, 0) == 300;
          }, kStepLimit),
          "the list is read");

  // Onto the full drive, over an old list: the writing fails, the old list stays whole.
  HWND dialog = ExportInto(box, main, full, "old.csv", false);
  QM_STEP(box, dialog != nullptr, "the dialog opens");
  HWND question = WaitDialog(Ansi("確認"), kStepLimit);
  QM_STEP(box, question != nullptr, "the overwrite question comes");
  PressButton(question, Ansi("はい(&Y)"));
  HWND error = nullptr;
  WaitUntil([&] { return (error = WaitErrorAt(14710, 200)) || (error = WaitErrorAt(14, 200)); },
            kStepLimit);
  QM_STEP(box, error != nullptr, "the failed export is reported");
  EXPECT_EQ(WindowTitle(error).rfind(Ansi("エラー:112："), 0), 0u) << Utf8(WindowTitle(error))
      << ": the system's code for a full disk";
  PostMessageA(error, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
  EXPECT_EQ(FileBytes(small, full + "\\old.csv"), "the old list");
  EXPECT_EQ(FilesIn(full), (std::vector<std::string>{"filler", "old.csv"}))
      << "no temporary and no cut list is left";

  // Into a read-only folder: nothing can be made there.
  const std::string read_only = WinPath(FaultDrive("QM_READONLY_DRIVE"));
  const std::vector<std::string> before = FilesIn(read_only);
  dialog = ExportInto(box, main, read_only, "new.csv", false);
  QM_STEP(box, dialog != nullptr, "the dialog opens again");
  error = WaitErrorAt(14, kStepLimit);
  QM_STEP(box, error != nullptr, "the temporary file that cannot be made is reported");
  EXPECT_NE(AllDialogTexts(error).find(Ansi("ファイルのオープンに失敗しました。")), std::string::npos)
      << Utf8(AllDialogTexts(error));
  PostMessageA(error, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(dialog, kStepLimit), "the dialog closes");
  EXPECT_EQ(FilesIn(read_only), before);
  CloseDriveWindow(box, main);
}

// A cancel in the middle: the subfolder's files have an extension each, so every one of them
// costs a type lookup and the export runs long enough to be cancelled from its progress window.
TEST(FileListExport, ACancelledExportLeavesTheOldListAndNoPart) {
  Sandbox box("file_list_export_cancel");
  const std::string folder = box.MakeDir("list");
  const std::string many = box.MakeDir("list\\many");
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    snprintf(name, sizeof name, "\\f%04d.x%04d", i, i);
    MakeFile(many + name, 0);
  }
  const std::string out = box.MakeDir("out");
  ASSERT_TRUE(box.WriteFile(out + "\\old.csv", "the old list"));
  PrepareDriveWindow(box, "");
  HWND main = StartShowing(box, Quoted(folder));
  QM_STEP(box, main != nullptr, "the window shows the folder");
  QM_STEP(box, NamesBecome(main, {"many"}), "the list is read");

  HWND dialog = ExportInto(box, main, out, "old.csv", true);
  QM_STEP(box, dialog != nullptr, "the dialog opens");
  HWND question = WaitDialog(Ansi("確認"), kStepLimit);
  QM_STEP(box, question != nullptr, "the overwrite question comes");
  PressButton(question, Ansi("はい(&Y)"));
  const std::string title = Ansi("フォルダ ") + many + Ansi(" のファイルリストの出力中...");
  HWND progress = WaitDialog(title, kStepLimit);
  QM_STEP(box, progress != nullptr, "the progress window names the subfolder being listed");
  EXPECT_TRUE(FilesIn(out).size() == 2) << "the list is written beside the old one meanwhile";
  PressButton(progress, Ansi("キャンセル"));
  QM_STEP(box, WaitGone(dialog, kStartLimit), "the cancel ends the export");
  EXPECT_EQ(FileBytes(box, out + "\\old.csv"), "the old list");
  EXPECT_EQ(FilesIn(out), std::vector<std::string>{"old.csv"}) << "the part written is removed";
  CloseDriveWindow(box, main);
}

}  // namespace
