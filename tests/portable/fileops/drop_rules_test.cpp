#include "fileops/portable/drop_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

const std::string kCopy = "\x83\x52\x83\x73\x81\x5B";  // コピー in CP932

PathExists In(const std::set<std::string>& paths) {
  return [paths](const std::string& p) { return paths.count(p) == 1; };
}

TEST(DropRules, DefaultEffectFollowsTheDragChoiceTheDrivesAndTheKeys) {
  struct Case {
    const char* what;
    uint32_t flag4, keys;
    bool archive, known, own, foreign;
    std::vector<std::string> items;
    std::set<std::string> existing;
    uint32_t expected;
  };
  const std::vector<std::string> same{"C:\\a\\x.txt", "C:\\b\\y.txt"};
  const std::vector<std::string> mixed{"C:\\a\\x.txt", "D:\\y.txt"};
  const std::vector<std::string> other{"D:\\y.txt"};
  const std::vector<std::string> work{"C:\\a\\x.txt", "C:\\Temp\\qmwork\\arc\\y.txt"};
  const std::vector<std::string> temp{"C:\\Temp\\drag.txt"};
  const Case cases[] = {
      // "コピー": copy, move with Shift, whatever the drives.
      {"copy choice", kFlag4DragCopy, 0, false, true, true, false, same, {}, kEffectCopy},
      {"copy choice + shift",
       kFlag4DragCopy,
       kKeyShift,
       false,
       true,
       true,
       false,
       same,
       {},
       kEffectMove},
      {"copy choice + ctrl",
       kFlag4DragCopy,
       kKeyControl,
       false,
       true,
       true,
       false,
       same,
       {},
       kEffectCopy},
      // "移動": move, copy with Ctrl.
      {"move choice", kFlag4DragMove, 0, false, true, true, false, other, {}, kEffectMove},
      {"move choice + ctrl",
       kFlag4DragMove,
       kKeyControl,
       false,
       true,
       true,
       false,
       other,
       {},
       kEffectCopy},
      {"move choice + shift",
       kFlag4DragMove,
       kKeyShift,
       false,
       true,
       true,
       false,
       other,
       {},
       kEffectMove},
      // "標準": all on the target's drive moves, Ctrl copies.
      {"same drive", 0, 0, false, true, true, false, same, {}, kEffectMove},
      {"same drive + ctrl", 0, kKeyControl, false, true, true, false, same, {}, kEffectCopy},
      {"same drive + shift", 0, kKeyShift, false, true, true, false, same, {}, kEffectMove},
      // One item on another drive copies, Shift moves.
      {"one other drive", 0, 0, false, true, true, false, mixed, {}, kEffectCopy},
      {"one other drive + shift", 0, kKeyShift, false, true, true, false, mixed, {}, kEffectMove},
      {"other drive + ctrl", 0, kKeyControl, false, true, true, false, other, {}, kEffectCopy},
      // An item from the work folder (a compressed folder) copies, even on the same drive and
      // with Shift.
      {"work folder", 0, 0, false, true, true, false, work, {}, kEffectCopy},
      {"work folder + shift", 0, kKeyShift, false, true, true, false, work, {}, kEffectCopy},
      // A foreign list whose first item is in the temporary folder, or is gone, copies.
      {"foreign temp item",
       0,
       0,
       false,
       true,
       false,
       true,
       temp,
       {"C:\\Temp\\drag.txt"},
       kEffectCopy},
      {"foreign missing item", 0, 0, false, true, false, true, same, {"C:\\b\\y.txt"}, kEffectCopy},
      {"foreign existing items",
       0,
       0,
       false,
       true,
       false,
       true,
       same,
       {"C:\\a\\x.txt", "C:\\b\\y.txt"},
       kEffectMove},
      // The own drag's items are not tested for existence or the temporary folder.
      {"own temp item", 0, 0, false, true, true, false, temp, {}, kEffectMove},
      // A compressed folder target, or an unknown list: copy, Shift moves...
      {"archive target", 0, 0, true, true, true, false, same, {}, kEffectCopy},
      {"archive target + shift", 0, kKeyShift, true, true, true, false, same, {}, kEffectMove},
      {"unknown foreign list", 0, 0, false, false, false, false, {}, {}, kEffectCopy},
      {"unknown foreign list + shift",
       0,
       kKeyShift,
       false,
       false,
       false,
       false,
       {},
       {},
       kEffectMove},
      // ...but the own drag without a known list moves, Ctrl copies.
      {"own unknown list", 0, 0, false, false, true, false, {}, {}, kEffectMove},
      {"own unknown list + ctrl", 0, kKeyControl, false, false, true, false, {}, {}, kEffectCopy},
  };
  for (const Case& c : cases) {
    DropEffectInput in;
    in.flag4 = c.flag4;
    in.keys = c.keys;
    in.target_archive = c.archive;
    in.list_known = c.known;
    in.own_drag = c.own;
    in.foreign_list = c.foreign;
    in.items = c.items;
    in.target_root = "C:";
    in.work_folder = "C:\\Temp\\qmwork";
    in.temp_folder = "C:\\Temp\\";
    in.exists = In(c.existing);
    EXPECT_EQ(DefaultDropEffect(kCp932, in), c.expected) << c.what;
  }
}

TEST(DropRules, DriveRuleIgnoresCaseAndUncRoots) {
  DropEffectInput in;
  in.list_known = in.own_drag = true;
  in.items = {"c:\\a\\x.txt"};
  in.target_root = "C:";
  EXPECT_EQ(DefaultDropEffect(kCp932, in), kEffectMove);
  in.items = {"\\\\srv\\share\\x.txt"};
  in.target_root = "\\\\SRV\\share";
  EXPECT_EQ(DefaultDropEffect(kCp932, in), kEffectMove);
  in.items = {"\\\\srv\\other\\x.txt"};
  EXPECT_EQ(DefaultDropEffect(kCp932, in), kEffectCopy);
}

TEST(DropRules, OfferedEffectMasksAndPrefersMoveOverCopy) {
  struct Case {
    uint32_t wanted, offered, expected;
  };
  const Case cases[] = {
      {kEffectCopy, kEffectCopy | kEffectMove | kEffectLink, kEffectCopy},
      {kEffectMove, kEffectCopy | kEffectMove | kEffectLink, kEffectMove},
      {kEffectMove, kEffectCopy, kEffectNone},  // the source cannot be moved
      {kEffectCopy | kEffectMove, kEffectCopy | kEffectMove, kEffectMove},
      {kEffectCopy | kEffectMove | kEffectLink, kEffectCopy | kEffectLink,
       kEffectCopy | kEffectLink},
      {kEffectNone, kEffectCopy | kEffectMove, kEffectNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OfferedEffect(c.wanted, c.offered), c.expected) << c.wanted << "/" << c.offered;
}

TEST(DropRules, PasteKindsOfEffects) {
  // "Preferred DropEffect": 2 cut, 5 copied, anything else the drive rule.
  EXPECT_EQ(PasteKindOfPreferredEffect(2), kPasteAsMove);
  EXPECT_EQ(PasteKindOfPreferredEffect(5), kPasteAsCopy);
  for (uint32_t other : {0u, 1u, 3u, 4u, 7u, 0x80000000u})
    EXPECT_EQ(PasteKindOfPreferredEffect(other), kPasteDecide) << other;
  // A drop's decided effect.
  EXPECT_EQ(PasteKindOfEffect(kEffectCopy), 5120);
  EXPECT_EQ(PasteKindOfEffect(kEffectMove), 5121);
  EXPECT_EQ(PasteKindOfEffect(kEffectNone), 0);
  EXPECT_EQ(PasteKindOfEffect(kEffectLink), 0);
}

TEST(DropRules, CopyIntoItsOwnFolderTakesTheCopyNameThenANumber) {
  struct Case {
    std::set<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {{"C:\\d\\a.txt"}, "C:\\d\\" + kCopy + "a.txt"},
      {{"C:\\d\\a.txt", "C:\\d\\" + kCopy + "a.txt"}, "C:\\d\\" + kCopy + "a1.txt"},
      {{"C:\\d\\a.txt", "C:\\d\\" + kCopy + "a.txt", "C:\\d\\" + kCopy + "a1.txt"},
       "C:\\d\\" + kCopy + "a2.txt"},
  };
  for (const Case& c : cases) {
    DropRequest r;
    r.items = {"C:\\d\\a.txt"};
    r.folder = "C:\\d";
    r.copy_name = kCopy;
    r.kind = kPasteAsCopy;
    r.exists = In(c.existing);
    const DropPlan plan = PlanDrop(kCp932, r);
    ASSERT_TRUE(plan.transfer) << c.expected;
    ASSERT_EQ(plan.targets.size(), 1u);
    EXPECT_EQ(plan.sources[0], "C:\\d\\a.txt");
    EXPECT_EQ(plan.targets[0], c.expected);
  }
  // Kind 2 (copy) does the same; the folder given with a trailing backslash or in other case
  // is still the item's own folder; a root keeps its one backslash.
  DropRequest r;
  r.items = {"C:\\d\\a.txt"};
  r.folder = "c:\\D\\";
  r.copy_name = kCopy;
  r.kind = kPasteCopy;
  r.exists = In({"C:\\d\\a.txt"});
  EXPECT_EQ(PlanDrop(kCp932, r).targets, std::vector<std::string>{"c:\\D\\" + kCopy + "a.txt"});
  r.items = {"C:\\a.txt"};
  r.folder = "C:\\";
  r.exists = In({"C:\\a.txt"});
  EXPECT_EQ(PlanDrop(kCp932, r).targets, std::vector<std::string>{"C:\\" + kCopy + "a.txt"});
}

TEST(DropRules, PlanOfADropOrPaste) {
  struct Case {
    const char* what;
    std::vector<std::string> items;
    std::string folder;
    int kind;
    bool transfer;
    std::vector<std::string> targets;
  };
  const Case cases[] = {
      {"move into another folder",
       {"C:\\s\\a.txt", "C:\\s\\sub"},
       "C:\\t",
       kPasteAsMove,
       true,
       {"C:\\t\\a.txt", "C:\\t\\sub"}},
      {"copy into another folder keeps the names",
       {"C:\\s\\a.txt"},
       "D:\\t",
       kPasteAsCopy,
       true,
       {"D:\\t\\a.txt"}},
      {"decide into another folder",
       {"C:\\s\\a.txt"},
       "C:\\t",
       kPasteDecide,
       true,
       {"C:\\t\\a.txt"}},
      // A move (or an undecided drop) into the item's own folder targets the item itself.
      {"move into own folder", {"C:\\s\\a.txt"}, "C:\\s", kPasteAsMove, false, {}},
      {"decide into own folder", {"C:\\s\\a.txt"}, "C:\\s", kPasteDecide, false, {}},
      // Only the very same path ends it: in another letter case the item goes on to the engine,
      // whose move rule refuses it with the move message.
      {"move in kind 1, other case", {"C:\\s\\a.txt"}, "C:\\S\\", kPasteMove, true,
       {"C:\\S\\a.txt"}},
      // A folder dropped onto itself does nothing, wherever it is in the list.
      {"folder onto itself", {"C:\\s\\f"}, "C:\\s\\f", kPasteAsCopy, false, {}},
      {"second item is the target",
       {"C:\\s\\a.txt", "C:\\s\\f"},
       "c:\\s\\F",
       kPasteAsMove,
       false,
       {}},
      // Shortcuts are not a transfer.
      {"shortcut kind", {"C:\\s\\a.txt"}, "C:\\t", kPasteShortcut, false, {}},
      {"nothing dropped", {}, "C:\\t", kPasteAsCopy, false, {}},
  };
  for (const Case& c : cases) {
    DropRequest r;
    r.items = c.items;
    r.folder = c.folder;
    r.copy_name = kCopy;
    r.kind = c.kind;
    r.exists = [](const std::string&) { return true; };
    const DropPlan plan = PlanDrop(kCp932, r);
    EXPECT_EQ(plan.transfer, c.transfer) << c.what;
    EXPECT_EQ(plan.targets, c.targets) << c.what;
    if (plan.transfer) {
      EXPECT_EQ(plan.sources, c.items) << c.what;
    }
  }
}

TEST(DropRules, ItemsFromTheRecycleBinTakeTheirFormerNames) {
  DropRequest r;
  r.items = {"C:\\RECYCLED\\DC1.txt", "C:\\RECYCLED\\DC2"};
  r.folder = "C:\\t";
  r.kind = kPasteAsMove;
  r.former_path = [](const std::string& item) -> std::string {
    if (item == "C:\\RECYCLED\\DC1.txt") return "C:\\old\\report.txt";
    if (item == "C:\\RECYCLED\\DC2") return "C:\\old\\photos";
    return {};
  };
  const DropPlan plan = PlanDrop(kCp932, r);
  ASSERT_TRUE(plan.transfer);
  EXPECT_EQ(plan.sources, r.items);
  EXPECT_EQ(plan.targets, (std::vector<std::string>{"C:\\t\\report.txt", "C:\\t\\photos"}));
  // The first item decides: when it is not from the bin, no name is replaced.
  r.items = {"C:\\s\\a.txt", "C:\\RECYCLED\\DC1.txt"};
  EXPECT_EQ(PlanDrop(kCp932, r).targets,
            (std::vector<std::string>{"C:\\t\\a.txt", "C:\\t\\DC1.txt"}));
}

TEST(DropRules, DropFilesBlockRoundTripAndDamagedBlocks) {
  const std::vector<std::string> paths{"C:\\a.txt", "C:\\" + kCopy + "\\b c.txt", "D:\\f"};
  const std::string block = BuildDropFiles(paths);
  // The header: list offset 20, point 0,0, not client coordinates, ANSI.
  ASSERT_GE(block.size(), 20u);
  EXPECT_EQ(block.substr(0, 20), std::string("\x14\0\0\0", 4) + std::string(16, '\0'));
  EXPECT_EQ(block.substr(20), "C:\\a.txt" + std::string(1, '\0') + "C:\\" + kCopy + "\\b c.txt" +
                                  std::string(1, '\0') + "D:\\f" + std::string(2, '\0'));
  EXPECT_EQ(ReadDropFiles(block.data(), block.size(), nullptr, nullptr), paths);
  // Names the reader refuses (gone on disk) are left out, the others keep their order.
  EXPECT_EQ(ReadDropFiles(block.data(), block.size(), nullptr,
                          [](const std::string& p) { return p != "C:\\a.txt"; }),
            (std::vector<std::string>{"C:\\" + kCopy + "\\b c.txt", "D:\\f"}));
  // A list cut short is discarded whole, as is a header that points outside the block.
  for (size_t cut : {block.size() - 1, block.size() - 3, size_t{25}, size_t{19}})
    EXPECT_TRUE(ReadDropFiles(block.data(), cut, nullptr, nullptr).empty()) << cut;
  std::string bad = block;
  bad[0] = static_cast<char>(0xF0);
  EXPECT_TRUE(ReadDropFiles(bad.data(), bad.size(), nullptr, nullptr).empty());
  // An empty list.
  const std::string none = BuildDropFiles({});
  EXPECT_TRUE(ReadDropFiles(none.data(), none.size(), nullptr, nullptr).empty());
}

TEST(DropRules, WideDropFilesBlock) {
  std::string block =
      std::string("\x14\0\0\0", 4) + std::string(12, '\0') + std::string("\x01\0\0\0", 4);
  for (char16_t c : std::u16string(u"C:\\x")) {
    block.push_back(static_cast<char>(c & 0xFF));
    block.push_back(static_cast<char>(c >> 8));
  }
  block.append(4, '\0');
  const auto narrow = [](std::u16string_view w) {
    std::string s;
    for (char16_t c : w) s.push_back(static_cast<char>(c));
    return s;
  };
  EXPECT_EQ(ReadDropFiles(block.data(), block.size(), narrow, nullptr),
            std::vector<std::string>{"C:\\x"});
  // Without a converter a UTF-16 list cannot be read; cut short it is discarded.
  EXPECT_TRUE(ReadDropFiles(block.data(), block.size(), nullptr, nullptr).empty());
  EXPECT_TRUE(ReadDropFiles(block.data(), block.size() - 2, narrow, nullptr).empty());
}

TEST(DropRules, AutoScrollStepsNearTheEdges) {
  struct Case {
    const char* what;
    int pointer, scroll_size, position, maximum, expected;
  };
  // A list 400 pixels high: tenths of 40.
  const Case cases[] = {
      {"lower tenth", 370, 20, 0, 100, 30},
      {"between the lower tenth and fifth", 330, 20, 0, 100, 20},
      {"middle", 200, 20, 50, 100, 0},
      {"just inside the lower fifth", 321, 20, 0, 100, 20},
      {"on the lower fifth's edge", 320, 20, 0, 100, 0},
      {"upper tenth", 10, 20, 50, 100, -30},
      {"upper fifth", 60, 20, 50, 100, -20},
      {"on the upper tenth's edge", 40, 20, 50, 100, -20},
      {"at the top already", 10, 20, 0, 100, 0},
      {"at the bottom already", 390, 20, 100, 100, 0},
      {"odd size: the half is dropped", 390, 21, 0, 100, 31},
      {"odd size upwards", 5, 21, 1, 100, -31},
      {"smallest size: the half of 1 is dropped", 390, 1, 0, 100, 1},
      {"smallest size in the band above", 330, 1, 0, 100, 1},
      {"smallest size upwards", 5, 1, 3, 100, -1},
      {"largest size", 390, 100, 0, 1000, 150},
      {"largest size in the band above", 330, 100, 0, 1000, 100},
      {"largest size upwards", 50, 100, 500, 1000, -100},
      {"largest size, middle", 250, 100, 500, 1000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoScrollDelta(400, c.pointer, c.scroll_size, c.position, c.maximum), c.expected)
        << c.what;
}

TEST(DropRules, AutoScrollStepsAtEverySecondEventFasterWithShiftSlowerWithCtrl) {
  const auto steps = [](bool fast, bool slow, int events) {
    std::string pattern;
    int countdown = 0;
    for (int i = 0; i < events; ++i) {
      const AutoScrollTurn t = NextAutoScrollTurn(countdown, fast, slow);
      pattern += t.step ? 'S' : '.';
      countdown = t.countdown;
    }
    return pattern;
  };
  EXPECT_EQ(steps(false, false, 6), "S.S.S.");
  EXPECT_EQ(steps(true, false, 4), "SSSS");
  EXPECT_EQ(steps(false, true, 7), "S..S..S");
}

TEST(DropRules, ClipboardLinesAreJoinedByCrLfOnlyBetweenLines) {
  EXPECT_EQ(ClipboardLines({}), "");
  EXPECT_EQ(ClipboardLines({"C:\\a"}), "C:\\a");
  EXPECT_EQ(ClipboardLines({"a.txt", "b.txt"}), "a.txt\r\nb.txt");
  EXPECT_EQ(ClipboardLines({"a", "b", "c"}), "a\r\nb\r\nc");
}

}  // namespace
}  // namespace qm
