// New items and shortcuts on real files: shell links written and read back through the shell link
// object, Internet shortcuts, shortcuts whose target is gone or is the shortcut itself, copies of
// templates (their times become now), group templates, and shortcuts pasted from the clipboard.
#include "fileops/new_items.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "commands/command_ids.h"
#include "fileops/clipboard.h"
#include "fileops/shortcut_link.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "tests/fileops/clipboard_files.h"
#include "tests/folderview/tab_list_fixture.h"
#include "tests/shortcut_file.h"

namespace {

using qmtest::ListHost;
using qmtest::TempFolder;

std::string SystemFolder() {
  char dir[MAX_PATH] = {};
  GetSystemDirectoryA(dir, sizeof dir);
  return dir;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FileBytes(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(none)";
  std::string bytes(65536, '\0');
  DWORD n = 0;
  ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
  bytes.resize(n);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

// Seconds between a file time and now.
double AgeSeconds(const FILETIME& t) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto value = [](const FILETIME& f) {
    return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
  };
  return (static_cast<double>(value(now)) - static_cast<double>(value(t))) / 1e7;
}

struct Times {
  FILETIME created{}, accessed{}, written{};
};
Times TimesOf(const std::string& path) {
  Times t;
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  GetFileTime(h, &t.created, &t.accessed, &t.written);
  CloseHandle(h);
  return t;
}

void SetOldTimes(const std::string& path) {
  SYSTEMTIME st{2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME old;
  SystemTimeToFileTime(&st, &old);
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  SetFileTime(h, &old, &old, &old);
  CloseHandle(h);
}

void ExpectTimesNow(const std::string& path) {
  const Times t = TimesOf(path);
  for (const FILETIME* f : {&t.created, &t.accessed, &t.written}) {
    const double age = AgeSeconds(*f);
    EXPECT_TRUE(age > -5 && age < 60) << path << " is " << age << " s old";
  }
}

TEST(ShortcutLinks, ProgramShortcutsAreNamedNumberedAndReadBackWithEveryField) {
  qmtest::Ole ole;
  TempFolder temp("shortcut_program");
  const std::string notepad = SystemFolder() + "\\notepad.exe";
  ASSERT_TRUE(Exists(notepad));
  const std::string first = qm::CreateShortcut(notepad, temp.path(), false);
  const std::string second = qm::CreateShortcut(notepad, temp.path(), false);
  EXPECT_EQ(first, temp.path() + "\\notepad.lnk");
  EXPECT_EQ(second, temp.path() + "\\notepad(1).lnk");
  qm::ShortcutFields f;
  ASSERT_TRUE(qm::ReadShortcutFields(first, &f));
  EXPECT_EQ(qm::ReadShortcutTarget(first), notepad);
  EXPECT_EQ(lstrcmpiA(f.path.c_str(), notepad.c_str()), 0) << f.path;
  EXPECT_EQ(lstrcmpiA(f.working_folder.c_str(), SystemFolder().c_str()), 0) << f.working_folder;
  EXPECT_EQ(f.arguments, "");
  EXPECT_EQ(f.description, "");
  EXPECT_EQ(f.show, SW_SHOWNORMAL);

  // Asked for the description: the program's FileDescription names the link and is its comment.
  const std::string description = qm::ProgramDescription(notepad);
  const std::string described = qm::CreateShortcut(notepad, temp.path(), true);
  if (description.empty()) {
    EXPECT_EQ(described, temp.path() + "\\notepad(2).lnk");
  } else {
    EXPECT_EQ(described, temp.path() + "\\" + description + ".lnk");
    ASSERT_TRUE(qm::ReadShortcutFields(described, &f));
    EXPECT_EQ(f.description, description);
  }

  // A folder: no working folder; a root: named by its letter.
  const std::string root = qm::CreateShortcut("C:\\", temp.path(), false);
  EXPECT_EQ(root, temp.path() + "\\C.lnk");
  EXPECT_EQ(qm::ReadShortcutTarget(root), "C:\\");
  ASSERT_TRUE(qm::ReadShortcutFields(root, &f));
  EXPECT_EQ(f.working_folder, "");

  // Every field of the dialog's link survives the round trip; a link of that name is replaced.
  qm::ShortcutFields all;
  all.path = notepad;
  all.arguments = "/p \"a b.txt\"";
  all.working_folder = temp.path();
  all.description = "\x83\x81\x83\x82";  // メモ
  all.icon_path = notepad;
  all.icon_index = 0;
  all.show = SW_SHOWMINNOACTIVE;
  const std::string link = temp.path() + "\\all.lnk";
  WriteBytes(link, "an older file of that name");
  ASSERT_TRUE(qm::WriteShortcut(link, all));
  ASSERT_TRUE(qm::ReadShortcutFields(link, &f));
  EXPECT_EQ(lstrcmpiA(f.path.c_str(), notepad.c_str()), 0);
  EXPECT_EQ(f.arguments, all.arguments);
  EXPECT_EQ(f.working_folder, all.working_folder);
  EXPECT_EQ(f.description, all.description);
  EXPECT_EQ(lstrcmpiA(f.icon_path.c_str(), notepad.c_str()), 0);
  EXPECT_EQ(f.show, 7);
  // The file itself holds it, where the link format keeps the show command.
  const std::string bytes = FileBytes(link);
  ASSERT_GT(bytes.size(), 0x40u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0x3C]), 7u);
  all.show = SW_SHOWMAXIMIZED;
  ASSERT_TRUE(qm::WriteShortcut(link, all));
  ASSERT_TRUE(qm::ReadShortcutFields(link, &f));
  EXPECT_EQ(f.show, 3);
}

TEST(ShortcutLinks, InternetShortcutsAndBrokenShortcutsReadBack) {
  qmtest::Ole ole;
  TempFolder temp("shortcut_url");
  const std::string url = temp.path() + "\\site.url";
  ASSERT_TRUE(qm::CreateInternetShortcut(url, "http://example.com/a?b=1"));
  EXPECT_NE(FileBytes(url).find("[InternetShortcut]"), std::string::npos) << FileBytes(url);
  EXPECT_NE(FileBytes(url).find("URL=http://example.com/a?b=1"), std::string::npos);
  EXPECT_EQ(qm::ReadShortcutTarget(url), "http://example.com/a?b=1");
  // One written by another program.
  const std::string other = temp.path() + "\\other.URL";
  WriteBytes(other, "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=http://example.org/\r\n");
  EXPECT_EQ(qm::ReadShortcutTarget(other), "http://example.org/");
  qm::ShortcutFields f;
  EXPECT_FALSE(qm::ReadShortcutFields(other, &f));  // no shell link
  qm::ShortcutReader reader;
  EXPECT_EQ(reader.Target(other), "http://example.org/");

  // A target that is gone still reads back as it was written; a shortcut that points at itself
  // reads back its own path (nothing is followed).
  const std::string gone = temp.path() + "\\gone.exe";
  const std::string to_gone = temp.path() + "\\gone.lnk";
  ASSERT_TRUE(qmtest::MakeShortcut(to_gone, gone));
  EXPECT_EQ(qm::ReadShortcutTarget(to_gone), gone);
  const std::string self = temp.path() + "\\self.lnk";
  ASSERT_TRUE(qmtest::MakeShortcut(self, self));
  EXPECT_EQ(reader.Target(self), self);
  EXPECT_EQ(reader.Target(to_gone), gone);
}

// Presses a button of the next dialog of this process titled `title` from another thread while
// the dialog runs its own loop, after setting the name fields.
class DialogPresser {
 public:
  DialogPresser(const char* title, std::string name, std::string extension, int button)
      : title_(title), name_(std::move(name)), extension_(std::move(extension)), button_(button) {
    thread_ = std::thread([this] { Run(); });
  }
  ~DialogPresser() {
    stop_ = true;
    thread_.join();
  }
  bool pressed() const { return pressed_; }

 private:
  void Run() {
    for (int i = 0; i < 500 && !stop_; ++i) {
      HWND dialog = FindWindowA("#32770", title_);
      if (dialog && IsWindowVisible(dialog)) {
        SetDlgItemTextA(dialog, IDC_NI_NAME, name_.c_str());
        SetDlgItemTextA(dialog, IDC_NI_EXTENSION, extension_.c_str());
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button_)));
        pressed_ = true;
        return;
      }
      Sleep(20);
    }
  }
  const char* title_;
  std::string name_, extension_;
  int button_;
  std::atomic<bool> stop_{false}, pressed_{false};
  std::thread thread_;
};

// 新規作成 in Shift_JIS.
constexpr const char* kNewItemTitle = "\x90\x56\x8b\x4b\x8d\xec\x90\xac";

TEST(NewItems, TemplateCopiesAreNewFilesAndGroupTemplatesFillTheFolder) {
  qmtest::Ole ole;
  TempFolder target("new_items_target"), templates("new_items_templates");
  const std::string memo = templates.path() + "\\memo.txt";
  WriteBytes(memo, "template body");
  SetOldTimes(memo);
  // A group: a file, a hidden subfolder with a file, and a file whose name is taken in the target.
  const std::string group = templates.path() + "\\kit.grp";
  CreateDirectoryA(group.c_str(), nullptr);
  WriteBytes(group + "\\a.txt", "a");
  CreateDirectoryA((group + "\\sub").c_str(), nullptr);
  WriteBytes(group + "\\sub\\b.txt", "b");
  SetFileAttributesA((group + "\\sub").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetOldTimes(group + "\\a.txt");
  WriteBytes(target.path() + "\\a.txt", "already there");
  const std::string linked = templates.path() + "\\linked.lnk";
  ASSERT_TRUE(qmtest::MakeShortcut(linked, group));

  ListHost host;
  qm::TabView* view = host.Open(target.path());
  ASSERT_TRUE(view);
  host.tabs().Activate(host.tabs().PositionOfId(view->tab_id), qm::ActivateEnv{});

  {
    // The dialog proposes the template's name; "作成(&O)" copies it under the name given.
    DialogPresser press(kNewItemTitle, "note", "txt", IDOK);
    EXPECT_TRUE(qm::NewFromTemplate(host.app(), memo));
    EXPECT_TRUE(press.pressed());
  }
  const std::string note = target.path() + "\\note.txt";
  EXPECT_EQ(FileBytes(note), "template body");
  ExpectTimesNow(note);

  // The group's contents come in directly; the taken name is numbered.
  EXPECT_TRUE(qm::NewFromTemplate(host.app(), group));
  EXPECT_EQ(FileBytes(target.path() + "\\a.txt"), "already there");
  EXPECT_EQ(FileBytes(target.path() + "\\a1.txt"), "a");
  ExpectTimesNow(target.path() + "\\a1.txt");
  EXPECT_EQ(FileBytes(target.path() + "\\sub\\b.txt"), "b");
  EXPECT_TRUE(GetFileAttributesA((target.path() + "\\sub").c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // A shortcut to the group folder is the same group: everything again under free names.
  EXPECT_TRUE(qm::NewFromTemplate(host.app(), linked));
  EXPECT_EQ(FileBytes(target.path() + "\\a2.txt"), "a");
  EXPECT_EQ(FileBytes(target.path() + "\\sub1\\b.txt"), "b");
  // An archive group waits for the archive support: nothing is made, and the menu greys it.
  const std::string archive = templates.path() + "\\pack.grp.lzh";
  WriteBytes(archive, "not really");
  EXPECT_FALSE(qm::TemplateCanBeMade(archive));
  EXPECT_TRUE(qm::TemplateCanBeMade(memo));
  EXPECT_TRUE(qm::TemplateCanBeMade(group));
  EXPECT_FALSE(qm::NewFromTemplate(host.app(), archive));
}

TEST(NewItems, SeriesAndNamesWithFoldersFromTheDialog) {
  qmtest::Ole ole;
  TempFolder target("new_items_series");
  ListHost host;
  qm::TabView* view = host.Open(target.path());
  ASSERT_TRUE(view);
  host.tabs().Activate(host.tabs().PositionOfId(view->tab_id), qm::ActivateEnv{});
  host.app().settings.make_new_num = 3;
  host.app().settings.make_new_start = 1;
  host.app().settings.make_new_length = 2;
  {
    // "連番作成(&K)" with an empty name: 01, 02, 03.
    DialogPresser press(nullptr, "", "", IDC_NI_SERIES);
    EXPECT_TRUE(qm::OnNewItemsCommand(host.app(), CMD_NEW_FOLDER));
    EXPECT_TRUE(press.pressed());
  }
  for (const char* name : {"01", "02", "03"}) {
    const DWORD a = GetFileAttributesA((target.path() + "\\" + name).c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << name;
  }
  {
    DialogPresser press(nullptr, "a\\b\\memo", "txt", IDOK);
    EXPECT_TRUE(qm::OnNewItemsCommand(host.app(), CMD_NEW_FILE));
  }
  // The folders typed on the way are made first.
  EXPECT_EQ(FileBytes(target.path() + "\\a\\b\\memo.txt"), "");
}

// A descriptor block as browsers put it: the item count, the fixed part of the first descriptor
// and its file name at byte 76.
HGLOBAL Descriptor(const std::string& name) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 76 + 260);
  char* p = static_cast<char*>(GlobalLock(block));
  p[0] = 1;
  memcpy(p + 76, name.c_str(), name.size() + 1);
  GlobalUnlock(block);
  return block;
}

HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}


TEST(NewItems, PastedShortcutsOfFilesAndOfAnAddress) {
  qmtest::Ole ole;
  TempFolder source("paste_links_source"), target("paste_links_target");
  const std::string file = source.path() + "\\a.txt", sub = source.path() + "\\sub";
  WriteBytes(file, "x");
  CreateDirectoryA(sub.c_str(), nullptr);
  ListHost host;
  qm::TabView* view = host.Open(target.path());
  ASSERT_TRUE(view);
  host.tabs().Activate(host.tabs().PositionOfId(view->tab_id), qm::ActivateEnv{});

  ASSERT_TRUE(qmtest::PutFileList(host.window(), {file, sub}, nullptr, false));
  EXPECT_TRUE(qm::ClipboardCommand(host.app(), CMD_PASTE_SHORTCUT));
  EXPECT_EQ(qm::ReadShortcutTarget(target.path() + "\\a.txt.lnk"), file);
  EXPECT_EQ(qm::ReadShortcutTarget(target.path() + "\\sub.lnk"), sub);
  // The target folder itself among the files ends the list there.
  ASSERT_TRUE(qmtest::PutFileList(host.window(), {target.path(), file}, nullptr, false));
  EXPECT_TRUE(qm::ClipboardCommand(host.app(), CMD_PASTE_SHORTCUT));
  EXPECT_FALSE(Exists(target.path() + "\\a.txt(1).lnk"));

  // An address with its descriptor: an Internet shortcut by the descriptor's name; a name from
  // another program that would leave the folder is kept inside it; the address is one line.
  struct Case {
    std::string name, text, made, url;
  };
  const Case cases[] = {
      {"Example.url", "http://example.com/", "Example.url", "http://example.com/"},
      {"Example.url", "http://example.com/2", "Example1.url", "http://example.com/2"},
      {"..\\..\\evil", "http://e.example/\r\n[x]\r\nURL=bad", ".._.._evil.url",
       "http://e.example/"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(host.window()));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormatA("FileGroupDescriptor"), Descriptor(c.name));
    SetClipboardData(CF_TEXT, TextBlock(c.text));
    CloseClipboard();
    ASSERT_EQ(qm::ClipboardState(), 2);
    EXPECT_TRUE(qm::ClipboardCommand(host.app(), CMD_PASTE_SHORTCUT));
    EXPECT_EQ(qm::ReadShortcutTarget(target.path() + "\\" + c.made), c.url) << c.made;
  }
  EXPECT_FALSE(Exists(source.path() + "\\evil.url"));
}

// The right-button drop's shortcut choice makes links in the target folder and moves nothing.
TEST(NewItems, ShortcutDropMakesLinksAndTransfersNothing) {
  qmtest::Ole ole;
  TempFolder source("drop_links_source"), target("drop_links_target");
  const std::string file = source.path() + "\\run.bat";
  WriteBytes(file, "@echo");
  ListHost host;
  qm::TabView* view = host.Open(target.path());
  ASSERT_TRUE(view);
  const std::vector<std::string> files = {file};
  qm::DropOrPaste(host.app(), host.window(), &files, target.path(), 120);
  EXPECT_EQ(qm::ReadShortcutTarget(target.path() + "\\run.lnk"), file);
  EXPECT_TRUE(Exists(file));
  EXPECT_FALSE(Exists(target.path() + "\\run.bat"));
}

}  // namespace
