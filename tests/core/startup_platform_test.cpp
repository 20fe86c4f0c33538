// Start-up against the real system under Wine: folder arguments over real folders, shortcuts,
// the work folder tree removal and the start-up decision with a real mutex.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_queries.h"
#include "folderview/system_code_page.h"
#include "core/portable/folder_arguments.h"
#include "core/startup.h"
#include "core/work_folder.h"
#include "tests/shortcut_file.h"

namespace {

using namespace qm;

// A fresh folder under the temporary folder, removed at the end.
class TempTree {
 public:
  // GetTempPathA returns a path that ends in a backslash, so the prefix is appended directly. The
  // folder is removed before it is created, so files left by an aborted run cannot leak into this
  // one. The name must be unique among trees alive at the same time, since two with one name would
  // share a folder and delete it under each other.
  explicit TempTree(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "qm_core_" + name;
    RemoveFolderTree(root_);
    CreateDirectoryA(root_.c_str(), nullptr);
  }
  ~TempTree() { RemoveFolderTree(root_); }
  const std::string& root() const { return root_; }
  // CreateDirectoryA makes one level only, so a caller must create parents first, as with "a"
  // before "a\b c".
  std::string Dir(const std::string& relative) const {
    const std::string path = root_ + "\\" + relative;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }
  // Writes a single byte and closes the handle before returning, so no open handle blocks a later
  // removal. A read-only attribute does not hinder the write, because it does not restrict the
  // handle that created the file.
  std::string File(const std::string& relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
    const std::string path = root_ + "\\" + relative;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes,
                           nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      DWORD done = 0;
      WriteFile(f, "x", 1, &done, nullptr);
      CloseHandle(f);
    }
    return path;
  }

 private:
  std::string root_;
};

using qmtest::MakeShortcut;
using qmtest::Ole;

// Runs the parser against the real file system, so the result depends on what exists at the time
// of the call: folders must be created before their paths are split.
std::vector<std::string> Split(const std::string& text) {
  std::string t = text;
  std::vector<std::string> list;
  ParseFolderArguments(SystemCodePage(), t, FileSystemQueries(), list);
  return list;
}

TEST(StartupPlatform, FolderArgumentsWithBlanksOverRealFolders) {
  TempTree tree("args");
  const std::string pf = tree.Dir("Program Files");
  const std::string sub = tree.Dir("Program Files\\Sub Dir");
  const std::string data = tree.Dir("data");
  const std::string deep = tree.Dir("a b c");
  // "表" ends in byte 0x5C: it must survive as a folder name of its own.
  const std::string sjis = tree.Dir("\x95\\");
  const std::string file = tree.File("Program Files\\read me.txt");
  struct Case {
    std::string text;
    std::vector<std::string> list;
  };
  // Unquoted blanks are ambiguous and are settled by what exists: in pf + " " + data the text up
  // to "Program" names no folder made here, so the first path runs on to "Program Files". A file
  // gives the folder that holds it, and trailing backslashes are dropped from the result.
  const Case cases[] = {
      {pf + " " + data, {pf, data}},
      {"\"" + pf + "\" \"" + data + "\"", {pf, data}},
      {sub + " " + deep, {sub, deep}},
      {file, {pf}},
      {sjis + " " + data, {sjis, data}},
      {data + "\\\\", {data}},
      // A missing first path ends the list.
      {tree.root() + "\\missing " + data, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.list) << c.text;
}

TEST(StartupPlatform, ShortcutsToFoldersOpenTheirTarget) {
  // Shell links are COM objects, so this has to be in place before the first shortcut is made.
  // Declared first, it is also destroyed last.
  Ole ole;
  TempTree tree("links");
  const std::string target = tree.Dir("target dir");
  const std::string file = tree.File("note.txt");
  const std::string to_folder = tree.root() + "\\to folder.lnk";
  const std::string to_file = tree.root() + "\\to file.lnk";
  ASSERT_TRUE(MakeShortcut(to_folder, target));
  ASSERT_TRUE(MakeShortcut(to_file, file));
  // The query is checked alone before the parser uses it, which tells a shortcut that cannot be
  // resolved from one the parser mishandles.
  EXPECT_EQ(FileSystemQueries().ShortcutTarget(to_folder), target);
  EXPECT_EQ(Split(to_folder), std::vector<std::string>{target});
  // A shortcut to a file is a file: its folder is opened.
  EXPECT_EQ(Split("\"" + to_file + "\""), std::vector<std::string>{tree.root()});
  EXPECT_EQ(FileSystemQueries().ShortcutTarget(file), "");
}

TEST(StartupPlatform, RemovesAWorkFolderWithEverythingInIt) {
  TempTree tree("work");
  const std::string work = tree.Dir("_qmT~");
  tree.Dir("_qmT~\\a");
  tree.Dir("_qmT~\\a\\b c");
  // DeleteFile refuses read-only files, so the removal succeeds only if it clears that attribute
  // first, also two levels down.
  tree.File("_qmT~\\a\\b c\\file.txt", FILE_ATTRIBUTE_READONLY);
  tree.File("_qmT~\\top.bin", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  // A sibling of the work folder, to show that the removal does not reach beyond the folder it was
  // given.
  const std::string keep = tree.File("beside.txt");
  EXPECT_TRUE(RemoveFolderTree(work));
  EXPECT_EQ(GetFileAttributesA(work.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(keep.c_str()), INVALID_FILE_ATTRIBUTES);
  // 600 characters are far beyond MAX_PATH (260), so the removal must report failure.
  EXPECT_FALSE(RemoveFolderTree(std::string(600, 'x')));
}

TEST(StartupPlatform, SwitchesAct) {
  TempTree tree("switches");
  AppContext app;
  app.program_folder = tree.root();
  const std::string updater = tree.File("QMUPDATE.EXE");
  struct Case {
    const char* line;
    bool go_on;
    const char* rest;
    bool no_extras;
  };
  const Case cases[] = {
      {"/h C:\\", false, "", false},
      {"/N C:\\x", true, "C:\\x", true},
      {"C:\\x", true, "C:\\x", false},
      {"/U C:\\x", true, "", false},
  };
  for (const Case& c : cases) {
    // The context is shared by the cases: without this reset the bit set by /N would still be
    // there for the plain "C:\x" case, which expects it clear.
    app.runtime = 0;
    // ParseSwitches changes the line in place, leaving what follows the switches, so each case
    // needs its own copy.
    std::string line = c.line;
    EXPECT_EQ(ParseSwitches(app, line), c.go_on) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
    EXPECT_EQ((app.runtime & kRtNoStartupExtras) != 0, c.no_extras) << c.line;
  }
  // The post-update start removed the update program.
  EXPECT_EQ(GetFileAttributesA(updater.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
