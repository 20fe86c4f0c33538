#include "tabs/portable/typed_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../folderview/sjis.h"

namespace qm {
namespace {

using qmtest::Hex;
using qmtest::Sj;

// Folders, plain files and archives, matched exactly as written.
class Disk : public PathQueries {
 public:
  std::set<std::string> folders, files, archives;
  bool Exists(const std::string& p) const override {
    return folders.count(p) || files.count(p) || archives.count(p);
  }
  bool IsFolder(const std::string& p) const override { return folders.count(p) > 0; }
  bool IsArchive(const std::string& p) const override { return archives.count(p) > 0; }
  std::string ShortcutTarget(const std::string&) const override { return {}; }
};

Disk SampleDisk() {
  Disk d;
  d.folders = {"Z:\\", "Z:\\cur", "Z:\\cur\\sub", "Z:\\cur\\" + Sj("表"), "\\\\srv\\share"};
  d.files = {"Z:\\cur\\run.bat", "Z:\\cur\\link.lnk"};
  d.archives = {"Z:\\cur\\a.lzh"};
  return d;
}

// The walk up must end on every text, and quickly: at most one probe per backslash plus one.
TEST(TypedPath, TheWalkUpEndsOnHostileTexts) {
  const Disk disk = SampleDisk();
  struct Case {
    std::string text, expected;
  };
  const std::string hundreds_of_a(600, 'a');
  const Case cases[] = {
      {"zz\\q", ""},                              // a relative fragment on its own
      {"zz\\", ""},
      {Sj("予定"), ""},                            // trail byte 0x5C, no separator at all
      {"Z:\\cur\\" + Sj("予定"), "Z:\\cur"},
      {"Z:\\cur\\" + Sj("表\\x"), "Z:\\cur\\" + Sj("表")},  // the cut is after the whole 表
      {"Z:\\cur\\" + Sj("ソフト\\表\\x"), "Z:\\cur"},
      {"\"Z:\\cur\\x\"", ""},                       // a quoted path names nothing
      {"\"Z:\\", ""},
      {"\"Z:\\cur\\x", ""},                     // an opening quote only
      {"\\\\srv\\share\\x\\y", "\\\\srv\\share"},
      {"\\\\nobody\\x", ""},
      {"\\\\", ""},
      {"\\", ""},
      {"Z:\\cur\\" + hundreds_of_a, "Z:\\cur"},
      {std::string(600, '\\'), ""},
      {"Z:\\cur\\x\x97", "Z:\\cur"},                // lone lead byte at the end
      {"Z:\\cur\\\x97", "Z:\\cur"},
      {"Z:\\nothing\\here", "Z:\\"},
      {"Q:\\x", ""},                                // a root that does not exist is not cut
      {"Z:\\cur\\\\\\", "Z:\\cur"},
  };
  for (const Case& c : cases) {
    size_t probes = 0;
    const std::string found = DeepestExistingPart(kCp932, c.text, [&](const std::string& p) {
      ++probes;
      return probes > 1000 || disk.Exists(p);  // ends a runaway walk so the test can report it
    });
    EXPECT_EQ(found, c.expected) << Hex(c.text);
    size_t backslashes = 0;
    for (char ch : c.text) backslashes += ch == '\\';
    EXPECT_LE(probes, backslashes + 1) << Hex(c.text);
  }
}

TEST(TypedPath, TheDoubleByteRuleIsTheCodePagesOwn) {
  // In a single-byte page 0x95 0x5C is a character followed by a backslash.
  Disk disk;
  disk.folders = {"Z:\\cur\\\x95"};
  const auto exists = [&](const std::string& p) { return disk.Exists(p); };
  EXPECT_EQ(DeepestExistingPart(kSingleByte, "Z:\\cur\\\x95\\x", exists), "Z:\\cur\\\x95");
  EXPECT_EQ(DeepestExistingPart(kCp932, "Z:\\cur\\\x95\\x", exists), "");
}

TEST(TypedPath, NamesAndPathsThatAreAccepted) {
  struct Case {
    std::string text;
    bool name_ok, path_ok;
  };
  const Case cases[] = {
      {"Z:\\a\\b", true, true},
      {"zz\\q", true, true},
      {Sj("表\\x"), true, true},
      {Sj("予定"), true, true},
      {"Z:\\dir\\", true, true},         // empty last component after the backslash
      {"D:", true, true},
      {"\\\\srv\\share", true, true},
      {"b\\no:such", false, false},
      {"\"Z:\\x\"", false, false},       // the quote is part of the last name
      {"\"Z:\\x\\", true, false},        // ... or of the first one
      {"Z:\\con\\x", true, false},       // a device name inside the path
      {"Z:\\x\\nul.txt", false, false},
      {"Z:\\a:b\\c", true, false},
      {"x|y", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedNameAcceptable(kCp932, c.text), c.name_ok) << Hex(c.text);
    EXPECT_EQ(ValidPath(kCp932, c.text), c.path_ok) << Hex(c.text);
  }
}

TEST(TypedPath, MissingTextsLeadToTheDeepestExistingPartBelowTheCurrentFolder) {
  const Disk disk = SampleDisk();
  using K = TypedTarget::Kind;
  struct Case {
    std::string text;
    K kind;
    std::string path;
  };
  const Case cases[] = {
      {"zz\\q", K::kOpen, "Z:\\cur"},
      {Sj("予定"), K::kOpen, "Z:\\cur"},
      {Sj("ソフト"), K::kOpen, "Z:\\cur"},
      {Sj("表\\x"), K::kOpen, "Z:\\cur\\" + Sj("表")},
      {"sub\\none\\deeper", K::kOpen, "Z:\\cur\\sub"},
      {"\\sub\\x", K::kOpen, "Z:\\"},              // below the current folder's root
      {std::string(600, 'a'), K::kOpen, "Z:\\cur"},
      {"run.bat", K::kRun, "Z:\\cur\\run.bat"},
      {"Z:\\cur\\run.bat\\x", K::kRun, "Z:\\cur\\run.bat"},
      {"link.lnk", K::kOpen, "Z:\\cur\\link.lnk"},  // opening resolves the shortcut
      {"a.lzh", K::kOpen, "Z:\\cur\\a.lzh"},
      {"\\\\srv\\share\\x", K::kOpen, "\\\\srv\\share"},
      {"\"Z:\\cur\"", K::kNothing, ""},
      {"\"Z:\\cur\\x", K::kNothing, ""},
      {"Z:\\con\\x", K::kNothing, ""},
      {"Q:\\x", K::kNothing, ""},
      {"\\\\nobody\\x", K::kNothing, ""},
  };
  for (const Case& c : cases) {
    const TypedTarget t = ResolveTypedPath(kCp932, c.text, "Z:\\cur", disk);
    EXPECT_EQ(t.kind, c.kind) << Hex(c.text);
    EXPECT_EQ(t.path, c.path) << Hex(c.text);
  }
}

}  // namespace
}  // namespace qm
