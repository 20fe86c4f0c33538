/*
 * Checks how file types are looked up once per extension and then reused. UpperExtension makes the
 * key from a file name, TypeProbeName makes a made-up file name from that key, and StoredTypeName
 * chooses the text to keep. FileTypeCache holds the finished records, and TypeColumnText picks
 * what a row shows from one. The key must already be in upper case when the cache is asked,
 * because the cache compares it exactly.
 */
#include "folderview/portable/icon_type_cache.h"

#include <gtest/gtest.h>

#include "tests/portable/folderview/sjis.h"

namespace {

using qmtest::Sj;

TEST(FileTypeCache, ExtensionsAreUpperCasedWithoutSplittingDoubleByteCharacters) {
  // Only what follows the last dot counts, and a name that merely starts with a dot has no
  // extension. Literals such as "\x83" "b" are split because the compiler would otherwise read the
  // b as another hex digit.
  const struct { const qm::CodePage* cp; std::string name, want; } cases[] = {
      {&qm::kCp932, "readme.txt", "TXT"},
      {&qm::kCp932, "a.Tar.gz", "GZ"},
      {&qm::kCp932, "noext", ""},
      {&qm::kCp932, ".profile", ""},
      // ア is 0x83 0x41 and ャ is 0x83 0x62: trail bytes that look like ASCII letters stay.
      {&qm::kCp932, "x." + Sj("アャ") + "b", Sj("アャ") + "B"},
      // A lone lead byte at the very end stands alone and is not read past.
      {&qm::kCp932, std::string("f.a\x83"), std::string("A\x83")},
      {&qm::kSingleByte, "x.\x83" "b", "\x83" "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(qm::UpperExtension(*c.cp, c.name), c.want) << c.name;
  EXPECT_EQ(qm::TypeProbeName("TXT"), "~ext.TXT");
  EXPECT_EQ(qm::TypeProbeName(""), "~ext.");
}

TEST(FileTypeCache, LookupIsByExactUpperCaseExtensionAndEntriesStayPut) {
  qm::FileTypeCache cache;
  EXPECT_EQ(cache.Find("TXT"), nullptr);
  // The references are kept on purpose: callers may hold a record while others are added, so
  // storage that moves its elements as it grows would break them.
  const qm::FileTypeEntry& txt = cache.Add({"TXT", 3, "Text"});
  // The empty extension is a valid key, shared by files that have none.
  const qm::FileTypeEntry& none = cache.Add({"", 4, "File"});
  for (int i = 0; i < 100; ++i) cache.Add({"E" + std::to_string(i), i, "x"});
  EXPECT_EQ(cache.size(), 102u);
  EXPECT_EQ(cache.Find("TXT"), &txt);  // still the first record after the cache grew
  EXPECT_EQ(cache.Find(""), &none);
  EXPECT_EQ(cache.Find("txt"), nullptr);
  EXPECT_EQ(cache.Find("TX"), nullptr);
  ASSERT_NE(cache.Find("E42"), nullptr);
  EXPECT_EQ(cache.Find("E42")->icon, 42);
  cache.Clear();
  EXPECT_EQ(cache.Find("TXT"), nullptr);
}

TEST(FileTypeCache, StoredNamesFallBackWhenTheShellGivesNone) {
  const qm::TypeNameTexts texts{"%s file", "file", "zipped(%s)"};
  // A kind that is neither null nor empty wins even over a name from the shell. Without one the
  // shell's name is used, then the extension in "%s file", and "file" when the extension is empty
  // too.
  const struct { const char* shell; const char* ext; const char* kind; const char* want; } cases[] = {
      {"Text Document", "TXT", nullptr, "Text Document"},
      {"", "TXT", nullptr, "TXT file"},
      {"", "", nullptr, "file"},
      {"Shell zip", "ZIP", "ZIP", "zipped(ZIP)"},
      {"", "TGZ", "TAR", "zipped(TAR)"},
      {"Shell zip", "ZIP", "", "Shell zip"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qm::StoredTypeName(texts, c.shell, c.ext, c.kind), c.want) << c.ext << c.shell;
}

TEST(FileTypeCache, TypeColumnTextFollowsExtensionAsType) {
  const qm::FileTypeEntry e{"LZH", 1, "shell name"};
  const std::string vdir = "<VDIR>";
  // The folder flag matters only when extensions are shown as types; otherwise the stored name is
  // used for folders as well.
  const struct { bool ext_as_type, folder; const char* want; } cases[] = {
      {false, false, "shell name"}, {false, true, "shell name"},
      {true, false, "LZH"},         {true, true, "<VDIR>"}};
  for (const auto& c : cases)
    EXPECT_EQ(qm::TypeColumnText(e, c.ext_as_type, c.folder, vdir), c.want) << c.ext_as_type << c.folder;
}

TEST(FileTypeCache, FormatOneTextFillsOnlyPercentS) {
  // Each %s takes the same text, %% becomes one percent sign, and other sequences, like a percent
  // sign at the very end, are copied as they stand.
  const struct { const char* fmt; const char* text; const char* want; } cases[] = {
      {"%s file", "TXT", "TXT file"}, {"(%s)", "", "()"},  {"100%% %s", "a", "100% a"},
      {"%d %s", "a", "%d a"},         {"end%", "a", "end%"}, {"%s%s", "ab", "abab"}};
  for (const auto& c : cases) EXPECT_EQ(qm::FormatOneText(c.fmt, c.text), c.want) << c.fmt;
}

}  // namespace
