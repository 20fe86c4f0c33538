/*
 * Checks how a path or start argument becomes the root, key and names that identify a running
 * instance, and how running instances are then visited. Tables of inputs go through the root and
 * naming functions, some under two code pages to show when byte 0x5C counts as a backslash. The
 * visiting tests replace real windows with a functor that maps a key to a number, so the order of
 * visits can be compared as a list of integers.
 */
#include "core/portable/instance_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/portable/instance_order.h"

namespace {

using namespace qm;

// In Shift_JIS 0x95 0x5C is "表", whose trail byte is a backslash.

TEST(InstanceRoot, LocalAndNetworkPaths) {
  struct Case { const char* path; const char* root; };
  const Case cases[] = {
      {"c:\\windows\\system", "C:\\"},
      {"D:", "D:\\"},
      {"d:\\", "D:\\"},
      {"\\\\srv\\share\\dir\\sub", "\\\\srv\\share\\"},
      {"\\\\srv\\share\\", "\\\\srv\\share\\"},
      {"\\\\srv\\share", "\\\\srv\\share\\"},
      {"\\\\srv", ""},            // no share
      {"\\\\srv\\", ""},          // empty share
      {"\\\\\\share", ""},        // empty server
      {"relative\\path", ""},
      {"", ""},
      {"C:relative", ""},
      // The trail byte of "表" is not the fourth backslash.
      {"\\\\srv\\\x95\\x\\y", "\\\\srv\\\x95\\x\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstanceRootOf(kCp932, c.path), c.root) << c.path;
}

TEST(InstanceRoot, SingleBytePageSeesEveryBackslash) {
  EXPECT_EQ(InstanceRootOf(kSingleByte, "\\\\srv\\\x95\\x\\y"), "\\\\srv\\\x95\\");
}

TEST(InstanceRoot, ServerNames) {
  struct Case { const char* root; const char* server; };
  // The name runs to the next real backslash or to the end of the text, so "\\lonely" still gives
  // a server although it has no share.
  const Case cases[] = {
      {"\\\\Fileserver\\share\\", "Fileserver"},
      {"\\\\\x95\\\\share\\", "\x95\\"},  // a double-byte server name ending in 0x5C
      {"C:\\", ""},
      {"\\\\lonely", "lonely"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerNameOf(kCp932, c.root), c.server) << c.root;
  // A 300-byte name exceeds the limit and is cut to exactly kMaxServerName bytes.
  const std::string long_root = "\\\\" + std::string(300, 's') + "\\x\\";
  EXPECT_EQ(ServerNameOf(kCp932, long_root).size(), kMaxServerName);
}

TEST(InstanceRoot, ClassifiesStartArguments) {
  const std::set<std::string> folders = {"C:\\", "\\\\srv\\share", "\\\\srv\\share\\dir",
                                         "C:\\a"};
  // The lookup is exact. "c:" can only be found if ClassifyRoot asks for its completed form "C:\",
  // because the set holds no "c:".
  auto is_folder = [&](const std::string& p) { return folders.count(p) > 0; };
  struct Case { const char* argument; RootKind kind; const char* after; };
  const Case cases[] = {
      {"C:\\", RootKind::kRoot, "C:\\"},
      {"c:", RootKind::kBareDrive, "C:\\"},
      {"e:", RootKind::kNone, "e:"},  // no such drive
      {"\\\\srv\\share", RootKind::kRoot, "\\\\srv\\share"},
      {"\\\\srv\\share\\dir", RootKind::kNone, "\\\\srv\\share\\dir"},  // four backslashes
      {"\\\\srv\\other", RootKind::kNone, "\\\\srv\\other"},  // not an existing folder
      {"C:\\a", RootKind::kNone, "C:\\a"},  // a folder, but four characters long
      {"E:\\", RootKind::kNone, "E:\\"},
      {"abc", RootKind::kNone, "abc"},
  };
  for (const Case& c : cases) {
    // ClassifyRoot may rewrite its argument in place, so each case works on a copy. "c:" comes
    // back as "C:\", while "e:" stays as typed because no such folder exists.
    std::string argument = c.argument;
    EXPECT_EQ(ClassifyRoot(kCp932, argument, is_folder), c.kind) << c.argument;
    EXPECT_EQ(argument, c.after) << c.argument;
  }
  EXPECT_EQ(NormalizeBareDrive("d:"), "D:\\");
  // Only a bare drive is rewritten; a longer path keeps even its lower-case letter.
  EXPECT_EQ(NormalizeBareDrive("d:\\x"), "d:\\x");
}

TEST(InstanceName, KeysNamesAndWorkFolders) {
  EXPECT_EQ(LocalInstanceKey("C:\\", false), "C");
  // An empty key is a valid result, and FormatInstanceName and WorkFolderPath then simply put
  // nothing in its place.
  EXPECT_EQ(LocalInstanceKey("C:\\", true), "");
  EXPECT_EQ(LocalInstanceKey("\\\\srv\\share\\", false), "");
  EXPECT_EQ(DriveKey('z'), "Z");
  EXPECT_EQ(NetworkKey(0), "Net0");
  EXPECT_EQ(NetworkKey(26), "Net1a");  // hexadecimal, lower case
  EXPECT_EQ(FormatInstanceName("QMClassWindow%s", "Net1a"), "QMClassWindowNet1a");
  EXPECT_EQ(FormatInstanceName("QMClassWindow%s", ""), "QMClassWindow");
  struct Case { const char* temp; const char* key; const char* path; };
  // Exactly one separator stands between the temp folder and the name: it is added when the folder
  // lacks one and not doubled when it is there.
  const Case cases[] = {
      {"C:\\users\\me\\Temp\\", "Z", "C:\\users\\me\\Temp\\_qmZ~"},
      {"C:\\users\\me\\Temp", "Net0", "C:\\users\\me\\Temp\\_qmNet0~"},
      {"C:\\", "", "C:\\_qm~"},
      {"C:\\\x95\\\\", "C", "C:\\\x95\\\\_qmC~"},  // trail byte 0x5C is not a separator
  };
  for (const Case& c : cases) EXPECT_EQ(WorkFolderPath(kCp932, c.temp, c.key), c.path) << c.temp;
}

TEST(InstanceName, RelaunchArguments) {
  // The short form survives the round trip, since ClassifyRoot completes "C:" to "C:\" again.
  EXPECT_EQ(RelaunchArgument("C:\\"), "C:");
  EXPECT_EQ(RelaunchArgument("\\\\srv\\share\\"), "\\\\srv\\share\\");
}

// A fake set of running instances: key -> window number (0 = none).
struct Running {
  std::set<std::string> keys;
  int operator()(const std::string& key) const {
    if (!keys.count(key)) return 0;
    // "A" gives 1 and "Z" gives 26. Other keys lose their first three characters and the rest is
    // read as hexadecimal, so "Net1a" gives 126. Starting at 100 keeps network numbers apart from
    // drives.
    return key.size() == 1 ? key[0] - 'A' + 1 : 100 + std::stoi(key.substr(3), nullptr, 16);
  }
};

TEST(InstanceOrder, DrivesThenNetworkUpToTheFirstGap) {
  Running running{{"Net0", "D", "Net1", "A", "Net3", "Z"}};
  std::vector<int> seen;
  VisitInstances(running, [&](int w) { seen.push_back(w); return true; });
  // Net3 stays hidden behind the missing Net2.
  EXPECT_EQ(seen, (std::vector<int>{1, 4, 26, 100, 101}));
  EXPECT_EQ(FirstFreeNetworkNumber(running), 2u);
  // The lowest free number is 0 even though Net1 runs; an instance that takes it makes Net1
  // reachable again.
  EXPECT_EQ(FirstFreeNetworkNumber(Running{{"Net1"}}), 0u);
}

TEST(InstanceOrder, VisitingModes) {
  Running running{{"C", "D", "Net0"}};
  const int c = 3, d = 4, net0 = 100;
  struct Case {
    VisitMode mode;
    int self;
    int answering;  // the window that answers non-zero, 0 for none
    bool result;
  };
  // kAskAll succeeds when no other instance answers non-zero, kAnyAnswers when one does.
  // kFirstIsSelf depends on the visiting order alone: C (3) comes before D (4) and Net0 (100).
  const Case cases[] = {
      {VisitMode::kAlone, d, 0, false},
      {VisitMode::kAskAll, d, 0, true},
      {VisitMode::kAskAll, d, net0, false},
      {VisitMode::kAskAll, d, d, true},  // its own answer does not count
      {VisitMode::kFirstIsSelf, c, 0, true},
      {VisitMode::kFirstIsSelf, net0, 0, false},
      {VisitMode::kAnyAnswers, d, c, true},
      {VisitMode::kAnyAnswers, d, 0, false},
  };
  for (const Case& k : cases) {
    std::vector<int> asked;
    auto send = [&](int w) { asked.push_back(w); return w == k.answering ? 1 : 0; };
    EXPECT_EQ(VisitInstancesAsking(k.mode, k.self, running, send), k.result)
        << static_cast<int>(k.mode) << " self " << k.self;
    // The asking instance must not send to itself in any mode, or its own answer could decide the
    // result.
    for (int w : asked) EXPECT_NE(w, k.self);
  }
  // Alone: only this instance runs.
  EXPECT_TRUE(VisitInstancesAsking(VisitMode::kAlone, c, Running{{"C"}}, [](int) { return 0; }));
  // Asking stops at the first yes.
  std::vector<int> asked;
  // C comes first and answers 1, so D is not asked.
  VisitInstancesAsking(VisitMode::kAskAll, net0, running, [&](int w) {
    asked.push_back(w);
    return 1;
  });
  EXPECT_EQ(asked, std::vector<int>{c});
}

}  // namespace
