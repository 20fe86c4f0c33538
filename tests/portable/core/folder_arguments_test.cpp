#include "core/portable/folder_arguments.h"

#include "folderview/portable/path_parts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qm;


// A small file system: folders, files, archives and shortcuts with their targets. Like the real
// one it ignores trailing backslashes and reads a bare drive as its root.
class FakeFs : public PathQueries {
 public:
  std::set<std::string> folders, files, archives;
  std::map<std::string, std::string> shortcuts;
  static std::string Key(std::string p) {
    if (p.size() == 2 && p[1] == ':') return std::string(1, static_cast<char>(toupper(p[0]))) + ":\\";
    TrimTrailingBackslashes(kCp932, p);
    return p;
  }
  bool Exists(const std::string& p) const override {
    const std::string k = Key(p);
    return folders.count(k) || files.count(k) || archives.count(k) || shortcuts.count(k);
  }
  bool IsFolder(const std::string& p) const override { return folders.count(Key(p)) > 0; }
  bool IsArchive(const std::string& p) const override { return archives.count(Key(p)) > 0; }
  std::string ShortcutTarget(const std::string& p) const override {
    auto it = shortcuts.find(Key(p));
    return it == shortcuts.end() ? std::string() : it->second;
  }
};

FakeFs Sample() {
  FakeFs fs;
  fs.folders = {"C:\\", "C:\\Program Files", "C:\\Program Files\\Sub Dir", "D:\\",
                "D:\\data", "D:\\a", "D:\\a b c", "\\\\srv\\share", "\\\\srv\\share\\x y",
                "C:\\\x95\\", "C:\\My Docs"};
  fs.files = {"C:\\Program Files\\readme.txt", "D:\\data\\list.csv", "C:\\My Docs\\a b.txt"};
  fs.archives = {"D:\\data\\pack.zip"};
  fs.shortcuts = {{"C:\\link.lnk", "D:\\data"}, {"C:\\file.LNK", "D:\\data\\list.csv"},
                  {"C:\\zip.lnk", "D:\\data\\pack.zip"}};
  return fs;
}

TEST(FolderArguments, SplitsCommandLines) {
  const FakeFs fs = Sample();
  struct Case {
    const char* text;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"D:\\data", {"D:\\data"}},
      {"\"C:\\Program Files\" D:\\data", {"C:\\Program Files", "D:\\data"}},
      {"\"C:\\Program Files\"\"D:\\data\"", {"C:\\Program Files", "D:\\data"}},
      // Unquoted paths with blanks: each the longest existing prefix.
      {"C:\\Program Files D:\\data", {"C:\\Program Files", "D:\\data"}},
      {"C:\\Program Files\\Sub Dir D:\\a b c", {"C:\\Program Files\\Sub Dir", "D:\\a b c"}},
      // "D:\a" exists, "D:\a b" does not, "D:\a b c" does: the longest one wins.
      {"D:\\a b c", {"D:\\a b c"}},
      {"D:\\a  D:\\data", {"D:\\a", "D:\\data"}},
      // The whole rest is one folder.
      {"C:\\My Docs", {"C:\\My Docs"}},
      // A file gives its folder; an archive stays itself.
      {"C:\\Program Files\\readme.txt", {"C:\\Program Files"}},
      {"D:\\data\\pack.zip", {"D:\\data\\pack.zip"}},
      {"\"C:\\My Docs\\a b.txt\"", {"C:\\My Docs"}},
      // Shortcuts: to a folder or archive they are replaced, to a file they give their folder.
      {"C:\\link.lnk", {"D:\\data"}},
      {"C:\\zip.lnk", {"D:\\data\\pack.zip"}},
      {"C:\\file.LNK", {"C:\\"}},
      // Trailing backslashes go, roots keep theirs, bare drives keep their short form.
      {"D:\\data\\\\", {"D:\\data"}},
      {"C:\\", {"C:\\"}},
      {"d:", {"d:"}},
      {"\\\\srv\\share\\", {"\\\\srv\\share"}},
      {"\\\\srv\\share\\x y C:\\", {"\\\\srv\\share\\x y", "C:\\"}},
      // "表" ends in byte 0x5C and is not a trailing backslash.
      {"C:\\\x95\\", {"C:\\\x95\\"}},
      // Nothing usable.
      {"", {}},
      {"   ", {}},
      {"nothing here", {}},
      {"Q:\\missing", {}},
      {"\"\"", {}},
      // A quote that is never closed takes the rest.
      {"\"C:\\Program Files", {"C:\\Program Files"}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::vector<std::string> list;
    ParseFolderArguments(kCp932, text, fs, list);
    EXPECT_EQ(list, c.list) << c.text;
    if (!c.list.empty()) EXPECT_EQ(text, c.list.front()) << c.text;
    else EXPECT_EQ(text, c.text);
  }
}

TEST(FolderArguments, AppendsBehindEarlierEntries) {
  const FakeFs fs = Sample();
  std::vector<std::string> list = {"C:\\"};
  std::string text = "D:\\data";
  ParseFolderArguments(kCp932, text, fs, list);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\", "D:\\data"}));
  EXPECT_EQ(text, "C:\\");
}

TEST(FolderArguments, OverlongPathsAreDropped) {
  FakeFs fs = Sample();
  const std::string deep = "D:\\" + std::string(600, 'x');
  fs.folders.insert(deep);
  std::string text = "\"" + deep + "\" D:\\data";
  std::vector<std::string> list;
  ParseFolderArguments(kCp932, text, fs, list);
  EXPECT_EQ(list, std::vector<std::string>{"D:\\data"});
}

TEST(FolderArguments, LoneLeadByteAtTheEndIsSafe) {
  const FakeFs fs = Sample();
  for (const char* t : {"\x95", "C:\\Program Files \x95", "\"\x95", "D:\\data\\\x95"}) {
    std::string text = t;
    std::vector<std::string> list;
    ParseFolderArguments(kCp932, text, fs, list);
    for (const auto& p : list) EXPECT_LE(p.size(), std::string(t).size()) << t;
  }
}

}  // namespace
