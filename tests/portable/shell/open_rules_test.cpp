/*
 * Exercises the rules that decide which program opens a file, what parameters it receives and
 * whether it may run at all. The association tests go from splitting a stored value, through the
 * candidate extensions and their lookup, to the finished parameters. The protection tests bring
 * paths into one form, map extracted files back to their archives and judge a path against a mask
 * and a folder list. The last group plans program starts for dropped files. Settings, archive
 * index and short names come in as small callbacks, so the tests start no program and need none of
 * the files they name.
 */
#include "shell/portable/open_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "folderview/portable/text_search.h"

namespace qm {
namespace {

// ---- [ExApplication] values --------------------------------------------------------------

TEST(ExApplicationValue, SplitsAtTheFirstTwoSlashesOnly) {
  // Where found is false the three texts are unused. A value without an application counts as not
  // found, even if an option follows.
  struct Case {
    const char* value;
    bool found;
    const char* menu;
    const char* app;
    const char* opt;
  };
  const Case cases[] = {
      {"Edit/C:\\ed\\ed.exe/-r $f -q", true, "Edit", "C:\\ed\\ed.exe", "-r $f -q"},
      // The option may hold slashes; the menu name and application cannot.
      {"Web/C:\\b.exe/--url=http://x/y", true, "Web", "C:\\b.exe", "--url=http://x/y"},
      {"Edit/C:\\ed.exe", true, "Edit", "C:\\ed.exe", ""},
      {"Edit/C:\\ed.exe/", true, "Edit", "C:\\ed.exe", ""},
      // No application: the standard association is used.
      {"Edit//-x", false, "", "", ""},
      {"Edit", false, "", "", ""},
      {"", false, "", "", ""},
      // ソ is 0x83 0x5C and 表 0x95 0x5C; a trail byte 0x2F does not occur, but a menu name
      // of double-byte characters must stay whole.
      {"\x83\x5C\x95\x5C/C:\\\x95\x5C\\e.exe/$f", true, "\x83\x5C\x95\x5C", "C:\\\x95\x5C\\e.exe",
       "$f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto e = SplitExApplication(kCp932, c.value);
    // Ends the test on a mismatch, because the lines below dereference the optional.
    ASSERT_EQ(e.has_value(), c.found);
    if (!c.found) continue;
    EXPECT_EQ(e->menu_name, c.menu);
    EXPECT_EQ(e->application, c.app);
    EXPECT_EQ(e->option, c.opt);
  }
}

// ---- Which entry a file reaches ----------------------------------------------------------

TEST(OwnAssociation, CandidatesFollowEachDotOfTheName) {
  // The candidates start at the first dot and move right, so the longest extension is tried first:
  // "x.tar.gz" gives "tar.gz", then "gz". The change from doc to txt applies only to the bare last
  // extension; "a.b.doc" keeps "b.doc" as its first candidate. A name ending in a dot yields no
  // candidate.
  struct Case {
    const char* name;
    bool compound;
    // The order counts as well as the content, since the lookup takes the first entry that fits.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"x.tar.gz", false, {"tar.gz", "gz"}},
      {"a.txt", false, {"txt"}},
      {"noext", false, {}},
      // Plain text named .doc is taken for text; a compound document keeps doc.
      {"readme.doc", false, {"txt"}},
      {"README.DOC", false, {"txt"}},
      {"readme.doc", true, {"doc"}},
      {"a.b.doc", false, {"b.doc", "txt"}},
      {"a.", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AssociationCandidates(kCp932, c.name, c.compound), c.expected);
  }
}

TEST(OwnAssociation, LookupTakesTheFirstCandidateWithAnApplication) {
  std::map<std::string, std::string> ini = {
      {"gz", "Gz/C:\\gz.exe/$f"}, {"txt", "Text/C:\\ed.exe/"}, {"zip", "Zip//"},  // no application
  };
  // The map is captured by reference, so the entry added near the end of this test is visible to
  // the same lambda.
  auto lookup = [&ini](const std::string& ext) -> std::optional<std::string> {
    // Keys compare ignoring case, as the profile calls do.
    const std::string lower = Lowered(kCp932, ext);
    auto it = ini.find(lower);
    if (it == ini.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    const char* name;
    bool compound;
    const char* app;
  };
  const Case cases[] = {
      {"x.tar.gz", false, "C:\\gz.exe"},  // no entry for tar.gz: gz catches it
      {"X.TAR.GZ", false, "C:\\gz.exe"}, {"readme.doc", false, "C:\\ed.exe"},
      {"real.doc", true, nullptr},       {"a.zip", false, nullptr},
      {"a.bin", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = FindOwnAssociation(kCp932, c.name, c.compound, lookup);
    // A null app means that no association may be found: "a.zip" has an entry, but one without an
    // application, and "real.doc" has none under doc.
    if (!c.app) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->entry.application, c.app);
  }
  // Until now "tar.gz" had no entry and the lookup fell through to "gz". With its own entry the
  // longer extension wins, and the result reports which one matched.
  ini["tar.gz"] = "Tar/C:\\tar.exe/";
  const auto found = FindOwnAssociation(kCp932, "x.tar.gz", false, lookup);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->extension, "tar.gz");
}

TEST(OwnAssociation, CompoundDocumentSignature) {
  const unsigned char word[] = {0xD0, 0xCF, 0x11, 0xE0};
  const unsigned char text[] = {'h', 'e', 'l', 'l'};
  EXPECT_TRUE(LooksLikeCompoundDocument(word, 4));
  EXPECT_FALSE(LooksLikeCompoundDocument(text, 4));
  // The bytes given are right but too few: a file shorter than the signature is not a compound
  // document.
  EXPECT_FALSE(LooksLikeCompoundDocument(word, 2));
}

// ---- Parameters from an option -----------------------------------------------------------

TEST(AssociationParameters, PathReplacesTheFirstDollarFAlwaysQuoted) {
  // The placeholder matches in either case, and only its first occurrence is replaced; a second
  // "$f" stays as text. Without a placeholder the quoted path goes to the end after a blank, or
  // stands alone if the option is empty. The lone "$" at the end of "$x $" has no letter after it
  // and must pass through unchanged.
  struct Case {
    const char* option;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"-r $f -q", "C:\\My Files\\a.txt", "-r \"C:\\My Files\\a.txt\" -q"},
      {"-r $F -q", "C:\\a.txt", "-r \"C:\\a.txt\" -q"},
      {"$f $f", "C:\\a.txt", "\"C:\\a.txt\" $f"},
      {"-x", "C:\\a.txt", "-x \"C:\\a.txt\""},
      {"", "C:\\a b.txt", "\"C:\\a b.txt\""},
      {"$x $", "C:\\a.txt", "$x $ \"C:\\a.txt\""},
      // Names the command-line parser or a batch file would split stay one argument.
      {"$f", "C:\\a & calc.txt", "\"C:\\a & calc.txt\""},
      {"$f", "C:\\a^b.txt", "\"C:\\a^b.txt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(AssociationParameters(kCp932, c.option, c.path),
              std::optional<std::string>(c.expected));
  }
}

TEST(AssociationParameters, APathWithAQuoteIsRefused) {
  // It would close the quotes and start arguments of its own.
  EXPECT_FALSE(AssociationParameters(kCp932, "$f", "C:\\a\" -evil \".txt").has_value());
  // With an empty option the path is appended rather than substituted, and the refusal has to
  // cover that way too.
  EXPECT_FALSE(AssociationParameters(kCp932, "", "C:\\a\".txt").has_value());
}

// ---- Execution protection ----------------------------------------------------------------

constexpr char kMask[] = "EXE|COM|BAT|CMD|VBS|JS|WSF|LNK|URL|PIF|SCR";

// Two single bits select the mode. The value 0x7FFF sets every bit below them and must still mean
// off.
TEST(ExecutionProtection, ModesOfFlag6) {
  EXPECT_EQ(ProtectModeOf(0), ProtectMode::kOff);
  EXPECT_EQ(ProtectModeOf(0x8000), ProtectMode::kForbidInside);
  EXPECT_EQ(ProtectModeOf(0x10000), ProtectMode::kAllowOnlyInside);
  EXPECT_EQ(ProtectModeOf(0x7FFF), ProtectMode::kOff);
}

// Only the last dot of the file name counts, so "a.txt.exe" is a target, "a.exe.txt" is not, and
// the dot in the folder "x.y" is ignored. A mask piece has to match as a whole: neither "jse" nor
// "ex" is caught by JS or EXE.
TEST(ExecutionProtection, ExtensionAfterTheLastDotAgainstTheMask) {
  struct Case {
    const char* path;
    bool target;
  };
  const Case cases[] = {
      {"c:\\a.exe", true}, {"c:\\A.ExE", true},  {"c:\\a.txt.exe", true}, {"c:\\a.exe.txt", false},
      {"c:\\a.js", true},  {"c:\\a.jse", false}, {"c:\\x.y\\a", false},   {"c:\\.exe", true},
      {"c:\\a.", false},   {"c:\\a.lnk", true},  {"c:\\a.scr", true},     {"c:\\a.ex", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtensionInMask(kCp932, kMask, LastExtension(kCp932, c.path)), c.target);
  }
  // Empty pieces do not end the list.
  EXPECT_TRUE(ExtensionInMask(kCp932, "EXE||COM", "com"));
  // The empty piece between the bars must not match an empty extension, or files without any
  // extension would become targets.
  EXPECT_FALSE(ExtensionInMask(kCp932, "EXE||COM", ""));
}

// A shared beginning is not enough: "c:\tools" also begins "c:\toolsx\a.exe", so the path must end
// there or go on with a backslash. A folder may carry its own trailing backslash, as a drive root
// does, and case is ignored. An empty folder holds nothing, though it begins every path.
TEST(ExecutionProtection, FolderHoldsEqualOrBackslashContinuation) {
  struct Case {
    const char* folder;
    const char* path;
    bool holds;
  };
  const Case cases[] = {
      {"c:\\tools", "c:\\tools\\a.exe", true},
      {"c:\\tools", "c:\\toolsx\\a.exe", false},
      {"c:\\tools", "c:\\tools", true},
      {"c:\\tools\\", "c:\\tools\\a.exe", true},
      {"C:\\Tools", "c:\\tools\\sub\\a.exe", true},
      {"c:\\", "c:\\a.exe", true},
      {"c:\\", "d:\\a.exe", false},
      {"c:\\tools\\sub", "c:\\tools\\a.exe", false},
      {"", "c:\\a.exe", false},
      // 表 (0x95 0x5C) ends in a byte that is a backslash: it is no separator.
      {"c:\\\x95", "c:\\\x95\x5C\\a.exe", false},
      {"c:\\\x95\x5C", "c:\\\x95\x5C\\a.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " | " + c.path);
    EXPECT_EQ(FolderHolds(kCp932, c.folder, c.path), c.holds);
  }
}

TEST(ExecutionProtection, DecisionTable) {
  // The expected error is 0 for an allowed start, 519 inside a forbidden folder and 527 outside
  // the permitted ones. The folder index is -1 unless a listed folder caused the refusal; with 527
  // there is no such folder to name.
  struct Case {
    ProtectMode mode;
    const char* path;
    std::vector<std::string> folders;
    bool allowed;
    int error;
    int folder;
  };
  const std::string desktop = "c:\\users\\me\\desktop";
  const Case cases[] = {
      {ProtectMode::kOff, "c:\\users\\me\\desktop\\a.exe", {desktop}, true, 0, -1},
      // Forbidden inside the desktop: an .exe there is refused with 519, a .txt is allowed.
      {ProtectMode::kForbidInside, "c:\\users\\me\\desktop\\a.exe", {desktop}, false, 519, 0},
      {ProtectMode::kForbidInside, "c:\\users\\me\\desktop\\a.txt", {desktop}, true, 0, -1},
      {ProtectMode::kForbidInside, "c:\\other\\a.exe", {desktop}, true, 0, -1},
      // The program's own folder always runs.
      {ProtectMode::kForbidInside, "c:\\qm\\helper.exe", {"c:\\qm"}, true, 0, -1},
      // Allowed only inside C:\Tools.
      {ProtectMode::kAllowOnlyInside, "c:\\tools\\a.exe", {"c:\\tools"}, true, 0, -1},
      {ProtectMode::kAllowOnlyInside, "c:\\toolsx\\a.exe", {"c:\\tools"}, false, 527, -1},
      {ProtectMode::kAllowOnlyInside, "c:\\toolsx\\a.txt", {"c:\\tools"}, true, 0, -1},
      {ProtectMode::kAllowOnlyInside, "c:\\a.exe", {}, false, 527, -1},
      // The first folder that holds the path decides; its index names it in the message.
      {ProtectMode::kForbidInside,
       "c:\\b\\c\\a.exe",
       {"c:\\x", "c:\\b", "c:\\b\\c"},
       false,
       519,
       1},
      {ProtectMode::kForbidInside, "c:\\b\\c\\a.exe", {"c:\\x"}, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The mask is tested before the folders matter: a .txt passes in both modes, wherever it lies.
    // For masked extensions an empty folder list in kAllowOnlyInside therefore refuses the start.
    ProtectInput in;
    in.mode = c.mode;
    in.mask = kMask;
    in.path = c.path;
    in.extension = LastExtension(kCp932, c.path);
    // The same for all cases. It takes precedence over the list: "c:\qm\helper.exe" runs although
    // "c:\qm" is listed as forbidden.
    in.program_folder = "c:\\qm";
    in.folders = c.folders;
    const ProtectVerdict v = JudgeExecution(kCp932, in);
    EXPECT_EQ(v.allowed, c.allowed);
    EXPECT_EQ(v.error, c.error);
    EXPECT_EQ(v.folder_index, c.folder);
  }
}

// Windows accepts several spellings for one file, while the folder and extension rules compare
// text. Without a common form, "\\localhost\c$\Tools\a.exe" would not be seen as lying in
// "c:\Tools".
TEST(ExecutionProtection, AliasPrefixesAndTrailingDotsBecomeOneForm) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case prefixes[] = {
      {"\\\\?\\C:\\Tools\\a.exe", "C:\\Tools\\a.exe"},
      {"\\\\.\\C:\\Tools\\a.exe", "C:\\Tools\\a.exe"},
      {"\\\\?\\UNC\\srv\\share\\a.exe", "\\\\srv\\share\\a.exe"},
      {"\\\\localhost\\c$\\Tools\\a.exe", "c:\\Tools\\a.exe"},
      {"\\\\LOCALHOST\\D$", "D:\\"},
      {"\\\\127.0.0.1\\c$\\a.exe", "c:\\a.exe"},
      {"\\\\MYPC\\c$\\a.exe", "c:\\a.exe"},
      {"\\\\other\\c$\\a.exe", "\\\\other\\c$\\a.exe"},
      {"\\\\localhost\\share\\a.exe", "\\\\localhost\\share\\a.exe"},
      {"\\\\localhost\\c$x\\a.exe", "\\\\localhost\\c$x\\a.exe"},
      {"C:/Tools/a.exe", "C:\\Tools\\a.exe"},
      {"C:\\Tools\\a.exe::$DATA", "C:\\Tools\\a.exe"},
      {"C:\\Tools\\a.exe::$data", "C:\\Tools\\a.exe"},
  };
  for (const Case& c : prefixes) {
    SCOPED_TRACE(c.in);
    // The third argument is this computer's name, compared without regard to case, so "\\MYPC\c$"
    // becomes "c:" while "\\other\c$" stays as it is. Only a drive letter with "$" as the whole
    // share name is converted; "share" and "c$x" do not tell which local folder they stand for. A
    // bare "\\LOCALHOST\D$" gains a backslash, because "D:" alone would mean the current folder of
    // that drive.
    EXPECT_EQ(WithoutAliasPrefixes(kCp932, c.in, "mypc"), c.out);
  }
  const Case dots[] = {
      {"C:\\Tools\\a.exe.", "C:\\Tools\\a.exe"},
      {"C:\\Tools\\a.exe . .", "C:\\Tools\\a.exe"},
      {"C:\\Tools.\\a.exe", "C:\\Tools\\a.exe"},
      {"C:\\Tools \\a.exe ", "C:\\Tools\\a.exe"},
      {"C:\\a\\..\\b.exe", "C:\\a\\..\\b.exe"},
      {"\\\\srv\\share\\a.exe.", "\\\\srv\\share\\a.exe"},
      {"C:\\\x83\x5C.", "C:\\\x83\x5C"},
      {"C:\\", "C:\\"},
  };
  for (const Case& c : dots) {
    SCOPED_TRACE(c.in);
    // Windows drops dots and blanks at the end of a name, so "a.exe." opens a.exe although the
    // text after its last dot is empty. Each part of the path is trimmed, not just the last, but
    // ".." has to survive as the step up that it is. In the double-byte case the 0x5C before the
    // dot is a trail byte and stays.
    EXPECT_EQ(WithoutTrailingDotsAndBlanks(kCp932, c.in), c.out);
  }
}

// A file extracted from an archive is judged by where the archive lies, so the numbered work
// folder at the front of its path is replaced by the archive's own path.
TEST(ExecutionProtection, WorkFolderMembersMapToTheirArchive) {
  const std::string work = "c:\\temp\\_qm~";
  std::map<std::string, std::string> index = {
      {"c:\\temp\\_qm~\\1", "c:\\down\\a.lzh"},
      // A nested archive, extracted into folder 2, whose own copy sits in folder 1.
      {"c:\\temp\\_qm~\\2", "c:\\temp\\_qm~\\1\\inner.zip"},
  };
  // An unknown folder gives nullopt, which is different from a path that needs no mapping.
  auto mapped = [&index](const std::string& f) -> std::optional<std::string> {
    auto it = index.find(f);
    if (it == index.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(MapOutOfWorkFolder(kCp932, "c:\\temp\\_qm~\\1\\dir\\x.exe", work, mapped),
            std::optional<std::string>("c:\\down\\a.lzh\\dir\\x.exe"));
  // This takes two rounds: folder 2 leads to "c:\temp\_qm~\1\inner.zip\y.exe", which is still
  // inside the work folder, and folder 1 then leads to "c:\down\a.lzh".
  EXPECT_EQ(MapOutOfWorkFolder(kCp932, "c:\\temp\\_qm~\\2\\y.exe", work, mapped),
            std::optional<std::string>("c:\\down\\a.lzh\\inner.zip\\y.exe"));
  // Folder 9 lies in the work folder but has no entry, so its origin is unknown and no path is
  // returned.
  EXPECT_FALSE(MapOutOfWorkFolder(kCp932, "c:\\temp\\_qm~\\9\\z.exe", work, mapped).has_value());
  // Outside the work folder nothing changes.
  EXPECT_EQ(MapOutOfWorkFolder(kCp932, "c:\\down\\a.exe", work, mapped),
            std::optional<std::string>("c:\\down\\a.exe"));
  // An index that maps a folder into itself ends.
  index["c:\\temp\\_qm~\\3"] = "c:\\temp\\_qm~\\3\\again";
  // Each round leads back into folder 3 and makes the path longer, so the mapping needs a limit of
  // its own. Only the fact that it returns a path is checked, not which one.
  EXPECT_TRUE(MapOutOfWorkFolder(kCp932, "c:\\temp\\_qm~\\3\\z.exe", work, mapped).has_value());
}

// ---- Dropped files -----------------------------------------------------------------------

std::string FakeShort(const std::string& p) {
  // The folder has an entry of its own because some modes shorten just the folder and join the
  // original name to it.
  if (p == "C:\\My Files") return "C:\\MYFILE~1";
  if (p == "C:\\My Files\\a b.txt") return "C:\\MYFILE~1\\AB~1.TXT";
  if (p == "C:\\My Files\\c.txt") return "C:\\MYFILE~1\\C.TXT";
  if (p == "C:\\Program Files\\ed.exe") return "C:\\PROGRA~1\\ED.EXE";
  // A path without an entry comes back unchanged, so its short form equals its long one.
  return p;
}

TEST(DroppedFiles, PassModes) {
  const std::vector<std::string> one = {"C:\\My Files\\a b.txt"};
  const std::vector<std::string> two = {"C:\\My Files\\a b.txt", "C:\\My Files\\c.txt"};
  const std::string prog = "C:\\Program Files\\ed.exe";
  // The modes differ in two ways: one start for each file or one for all of them, and how a name
  // is written (quoted, as it is, or short). Mode 32905 gives two starts for two files, 32904 one
  // start with both names. An empty list of starts means that nothing is run, as for 32901.
  struct Case {
    uint32_t mode;
    const std::vector<std::string>* files;
    std::vector<ProgramStart> starts;
  };
  const Case cases[] = {
      {32902, &one, {{prog, "\"C:\\My Files\\a b.txt\""}}},
      {32903, &one, {{prog, "C:\\My Files\\a b.txt"}}},
      {32906, &one, {{prog, "C:\\MYFILE~1\\AB~1.TXT"}}},
      {32911, &one, {{prog, "C:\\MYFILE~1\\AB~1.TXT"}}},
      {32905, &two, {{prog, "\"C:\\My Files\\a b.txt\""}, {prog, "\"C:\\My Files\\c.txt\""}}},
      {32907, &two, {{prog, "C:\\My Files\\a b.txt"}, {prog, "C:\\My Files\\c.txt"}}},
      // The second name has no blank: the folder in short form joined with the name.
      {32908, &two, {{prog, "C:\\MYFILE~1\\AB~1.TXT"}, {prog, "C:\\MYFILE~1\\c.txt"}}},
      {32912, &two, {{prog, "C:\\MYFILE~1\\AB~1.TXT"}, {prog, "C:\\MYFILE~1\\C.TXT"}}},
      {32904, &two, {{prog, "\"C:\\My Files\\a b.txt\" \"C:\\My Files\\c.txt\""}}},
      {32909, &two, {{prog, "C:\\My Files\\a b.txt C:\\My Files\\c.txt"}}},
      {32910, &two, {{prog, "C:\\MYFILE~1\\AB~1.TXT C:\\MYFILE~1\\c.txt"}}},
      // 32913 gives the program in short form too.
      {32913, &two, {{"C:\\PROGRA~1\\ED.EXE", "C:\\MYFILE~1\\AB~1.TXT C:\\MYFILE~1\\C.TXT"}}},
      {32901, &two, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The last argument turns on the command-line limit tested further below; it is off here, so
    // each mode is used as given.
    const auto starts = PlanDroppedFileStarts(kCp932, c.mode, prog, *c.files, FakeShort, false);
    // The counts must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(starts.size(), c.starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(starts[i].program, c.starts[i].program);
      EXPECT_EQ(starts[i].parameters, c.starts[i].parameters);
    }
  }
  // The argument is the number of files: one is passed quoted on its own, three are quoted
  // together in a single start.
  EXPECT_EQ(DefaultPassMode(1), 32902u);
  EXPECT_EQ(DefaultPassMode(3), 32904u);
}

// The length of the whole command line decides, not that of a single name. For each name the sum
// adds 3 to its length, for two quotes and a blank.
TEST(DroppedFiles, NineXLengthLimitFallsBackToShortNames) {
  const std::string prog = "C:\\Program Files\\ed.exe";  // 23 characters
  // 23 + 1 + n * (len + 3) crosses 512 with 20 names of 22 characters (23 + 1 + 500 = 524).
  std::vector<std::string> many(20, "C:\\My Files\\c.txt.long");  // 22 characters each
  const auto starts = PlanDroppedFileStarts(kCp932, 32904, prog, many, FakeShort, true);
  ASSERT_EQ(starts.size(), 1u);
  // Past the limit the quoted mode gives way to short names without quotes, and the program is
  // shortened too, as in mode 32913.
  EXPECT_EQ(starts[0].program, "C:\\PROGRA~1\\ED.EXE");
  EXPECT_EQ(starts[0].parameters.find('"'), std::string::npos);
  // Below the limit, or on NT, the mode is kept.
  std::vector<std::string> few(2, "C:\\My Files\\c.txt");
  // Two names of 17 characters give 23 + 1 + 2 * 20 = 64, far below 512, so the program keeps its
  // long name.
  EXPECT_EQ(PlanDroppedFileStarts(kCp932, 32904, prog, few, FakeShort, true)[0].program, prog);
  EXPECT_EQ(PlanDroppedFileStarts(kCp932, 32904, prog, many, FakeShort, false)[0].program, prog);
}

// The quote inside the name would end the quoted argument early and turn "-x" into an argument of
// its own. Both the single and the joined quoted mode therefore return no start at all, rather
// than one with an altered name.
TEST(DroppedFiles, ANameWithAQuoteStartsNothingInQuotedModes) {
  const std::vector<std::string> bad = {"C:\\a\" -x \"b.txt"};
  EXPECT_TRUE(PlanDroppedFileStarts(kCp932, 32902, "C:\\e.exe", bad, FakeShort, false).empty());
  EXPECT_TRUE(PlanDroppedFileStarts(kCp932, 32904, "C:\\e.exe", bad, FakeShort, false).empty());
}

}  // namespace
}  // namespace qm
