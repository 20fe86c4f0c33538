#include "fileops/portable/list_export.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/portable/folderview/sjis.h"

namespace qm {
namespace {

using qmtest::Sj;

ExportTexts Texts() {
  return {Sj("%sのファイルリスト"), Sj("1つ上の階層"), Sj("名前"), Sj("サイズ"), Sj("種類"),
          Sj("更新日時")};
}

ExportOptions Columns(bool number, bool name, bool size, bool type, bool date) {
  ExportOptions o;
  o.number = number;
  o.name = name;
  o.size = size;
  o.type = type;
  o.date = date;
  return o;
}

std::string Rows(ExportOptions o, const std::vector<ExportRow>& rows) {
  ListExportWriter w(o, Texts());
  std::string out;
  for (const ExportRow& r : rows) w.Row(out, r);
  return out;
}

std::string Sp(size_t n) { return std::string(n, ' '); }

const std::string kType = Sj("テキスト文書");  // 12 bytes
const char kDate[] = "2006/05/03 22:05:03";

// Text rows: name padded to 24, size right-aligned in 10, type padded to 24, date as is, each
// column after the first behind one blank; the number column is "%5d ".
TEST(ListExportText, ColumnsPadAndSeparate) {
  const ExportRow file{"abc.txt", false, "1 KB", kType, kDate};
  const std::string folder_type = Sj("ファイル フォルダ");
  const ExportRow folder{"sub", true, "", folder_type, kDate};
  EXPECT_EQ(Rows(Columns(false, true, true, true, true), {file, folder}),
            "abc.txt" + Sp(17) + " " + Sp(6) + "1 KB" + " " + kType + Sp(12) + " " + kDate +
                "\r\n" +
                // No "/" for folders in text, and their size cell is blank.
                "sub" + Sp(21) + " " + Sp(10) + " " + Sj("ファイル フォルダ") + Sp(7) + " " +
                kDate + "\r\n");
  // The number column numbers every row and ends with its own blank.
  EXPECT_EQ(Rows(Columns(true, true, false, false, true), {file, file}),
            "    1 abc.txt" + Sp(17) + " " + kDate + "\r\n" + "    2 abc.txt" + Sp(17) + " " +
                kDate + "\r\n");
}

TEST(ListExportText, NamePadsOnlyBeforeAnotherColumn) {
  const ExportRow file{"abc.txt", false, "1 KB", kType, kDate};
  EXPECT_EQ(Rows(Columns(false, true, false, false, false), {file}), "abc.txt\r\n");
  EXPECT_EQ(Rows(Columns(true, true, false, false, false), {file}), "    1 abc.txt\r\n");
  // A double-byte name is measured in bytes (two columns a character): 8 bytes, 16 blanks.
  const std::string jp = Sj("資料.doc");
  ASSERT_EQ(jp.size(), 8u);
  EXPECT_EQ(Rows(Columns(false, true, false, false, true), {{jp, false, "", "", kDate}}),
            jp + Sp(16) + " " + kDate + "\r\n");
  // 24 bytes or more: no padding, the next column still behind one blank.
  const std::string long_name(30, 'x');
  EXPECT_EQ(Rows(Columns(false, true, false, false, true), {{long_name, false, "", "", kDate}}),
            long_name + " " + kDate + "\r\n");
}

// Without number and name, size and type are still separated by one blank.
TEST(ListExportText, SizeAndTypeWithoutNameAreSeparated) {
  EXPECT_EQ(Rows(Columns(false, false, true, true, false), {{"a", false, "1 KB", kType, ""}}),
            Sp(6) + "1 KB " + kType + Sp(12) + "\r\n");
  ExportOptions csv = Columns(false, false, true, true, false);
  csv.csv = true;
  EXPECT_EQ(Rows(csv, {{"a", false, "1 KB", kType, ""}}), "\"1 KB\",\"" + kType + "\"\r\n");
}

TEST(ListExportCsv, HeadAndRowsQuoteEveryField) {
  ExportOptions o = Columns(true, true, false, false, false);
  o.csv = true;
  ListExportWriter w(o, Texts());
  std::string out;
  w.Head(out, "ignored", true);
  w.Row(out, {"a.txt", false, "1 KB", kType, kDate});
  w.Row(out, {"b,c.txt", false, "", "", ""});
  w.Tail(out);
  // The number title is a quoted blank; a comma in a name stays inside its quotes.
  EXPECT_EQ(out, "\" \",\"" + Sj("名前") + "\"\r\n\"1\",\"a.txt\"\r\n\"2\",\"b,c.txt\"\r\n");

  ExportOptions all = Columns(false, true, true, true, true);
  all.csv = true;
  ListExportWriter w2(all, Texts());
  std::string out2;
  w2.Head(out2, "x", false);
  // A quote inside a field is doubled; a name with the trail byte 0x5C (表) is kept whole.
  w2.Row(out2, {Sj("表.txt"), false, "12", "say \"hi\"", kDate});
  EXPECT_EQ(out2, "\"" + Sj("名前") + "\",\"" + Sj("サイズ") + "\",\"" + Sj("種類") + "\",\"" +
                      Sj("更新日時") + "\"\r\n\"" + Sj("表.txt") +
                      "\",\"12\",\"say \"\"hi\"\"\",\"" + kDate + "\"\r\n");
}

std::string HtmlHead(const std::string& folder) {
  const std::string title = Sj(folder + "のファイルリスト");
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
         "<TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<H1>" + title +
         "</H1>\r\n<HR>\r\n";
}

// An empty tab as HTML is still a whole page.
TEST(ListExportHtml, EmptyTableIsAWholePage) {
  ExportOptions o = Columns(false, true, true, true, true);
  o.html = true;
  o.table = true;
  ListExportWriter w(o, Texts());
  std::string out;
  w.Head(out, Sj("資料"), true);
  w.Tail(out);
  EXPECT_EQ(out, HtmlHead("資料") + "<TABLE CELLPADDING=\"2\">\r\n<TR><TD>" + Sj("名前") +
                     "</TD><TD ALIGN=\"RIGHT\">" + Sj("サイズ") + "</TD><TD>" + Sj("種類") +
                     "</TD><TD>" + Sj("更新日時") + "</TD></TR>\r\n" +
                     "<TR><TD><A HREF=\"../\">" + Sj("1つ上の階層") +
                     "</A></TD><TD></TD><TD></TD><TD></TD></TR>\r\n" +
                     "</TABLE>\r\n<HR>\r\n</BODY></HTML>");
}

TEST(ListExportHtml, TableRowsLinksFoldersAndEscapes) {
  ExportOptions o = Columns(true, true, true, false, true);
  o.html = true;
  o.table = true;
  EXPECT_EQ(Rows(o, {{"a&b #1 100%.txt", false, "1 KB", "", kDate}, {"sub", true, "", "", kDate}}),
            "<TR><TD>1</TD><TD><A HREF=\"a&amp;b %231 100%25.txt\">a&amp;b #1 100%.txt</A></TD>"
            "<TD ALIGN=\"RIGHT\">1 KB</TD><TD>" + std::string(kDate) + "</TD></TR>\r\n"
            "<TR><TD>2</TD><TD><A HREF=\"sub/\">sub/</A></TD><TD ALIGN=\"RIGHT\"></TD><TD>" +
            kDate + "</TD></TR>\r\n");
  // Without links (the CSV bit in HTML) the name is plain text; no line one level up.
  o.csv = true;
  o.number = false;
  ListExportWriter w(o, Texts());
  std::string out;
  w.Head(out, "d", true);
  w.Row(out, {"x<y>.txt", false, "1", "", "t"});
  EXPECT_EQ(out, HtmlHead("d") + "<TABLE CELLPADDING=\"2\">\r\n<TR><TD>" + Sj("名前") +
                     "</TD><TD ALIGN=\"RIGHT\">" + Sj("サイズ") + "</TD><TD>" + Sj("更新日時") +
                     "</TD></TR>\r\n<TR><TD>x&lt;y&gt;.txt</TD><TD ALIGN=\"RIGHT\">1</TD>"
                     "<TD>t</TD></TR>\r\n");
}

TEST(ListExportHtml, PreformattedHeadAndRows) {
  ExportOptions o = Columns(true, true, true, true, true);
  o.html = true;
  ListExportWriter w(o, Texts());
  std::string out;
  w.Head(out, "d", true);
  const std::string long_name(24, 'n');
  w.Row(out, {"dir", true, "", kType, kDate});
  w.Row(out, {long_name, false, "1 KB", kType, kDate});
  w.Row(out, {"a&b", false, "1 KB", kType, kDate});
  w.Tail(out);
  const std::string tail = " " + kType + Sp(12) + " " + kDate + "\r\n";
  EXPECT_EQ(out, HtmlHead("d") + "<PRE>\r\n" + Sp(6) + Sj("名前") + Sp(20) + Sp(5) + Sj("サイズ") +
                     " " + Sj("種類") + Sp(20) + " " + Sj("更新日時") + "\r\n\r\n" +
                     "<A HREF=\"../\">" + Sj("1つ上の階層") + "</A>\r\n" +
                     // The folder's "/" comes after the padding was measured on "dir".
                     "    1 <A HREF=\"dir/\">dir/</A>" + Sp(21) + " " + Sp(10) + tail +
                     // 24 characters or more: no padding.
                     "    2 <A HREF=\"" + long_name + "\">" + long_name + "</A> " + Sp(6) +
                     "1 KB" + tail +
                     // Padding is measured on the name, not on its escaped form.
                     "    3 <A HREF=\"a&amp;b\">a&amp;b</A>" + Sp(21) + " " + Sp(6) + "1 KB" +
                     tail + "</PRE>\r\n<HR>\r\n</BODY></HTML>");
}

TEST(ListExportHtml, PreformattedTitlesByPosition) {
  // Size first: four blanks before its title; type first: no leading blank.
  ExportOptions o = Columns(false, false, true, true, false);
  o.html = true;
  ListExportWriter w(o, Texts());
  std::string out;
  w.Head(out, "d", true);  // no name column: no line one level up
  EXPECT_EQ(out, HtmlHead("d") + "<PRE>\r\n" + Sp(4) + Sj("サイズ") + " " + Sj("種類") + Sp(20) +
                     "\r\n\r\n");
  ExportOptions p = Columns(false, false, false, true, true);
  p.html = true;
  ListExportWriter w2(p, Texts());
  std::string out2;
  w2.Head(out2, "d", false);
  EXPECT_EQ(out2, HtmlHead("d") + "<PRE>\r\n" + Sj("種類") + Sp(20) + " " + Sj("更新日時") +
                      "\r\n\r\n");
}

TEST(ListExportOptions, WordsCarryEachSwitch) {
  struct Case {
    uint32_t f2, f3, f4;
    bool ExportOptions::*field;
    bool value;
  };
  const Case cases[] = {
      {0x1, 0, 0, &ExportOptions::csv, true},
      {0x2, 0, 0, &ExportOptions::html, true},
      {0x4, 0, 0, &ExportOptions::table, true},
      {0x8, 0, 0, &ExportOptions::name, false},
      {0x10, 0, 0, &ExportOptions::size, false},
      {0x20, 0, 0, &ExportOptions::type, false},
      {0x40, 0, 0, &ExportOptions::date, false},
      {0x80, 0, 0, &ExportOptions::bytes, true},
      {0x100, 0, 0, &ExportOptions::selected_only, true},
      {0, 0x1000, 0, &ExportOptions::full_path, true},
      {0, 0x2000, 0, &ExportOptions::subfolders, true},
      {0, 0, 0x1000000, &ExportOptions::commas, true},
      {0, 0, 0x2000000, &ExportOptions::number, true},
  };
  const ExportOptions none = ExportOptions::FromWords(0, 0, 0);
  for (const Case& c : cases) {
    const ExportOptions o = ExportOptions::FromWords(c.f2, c.f3, c.f4);
    EXPECT_EQ(o.*c.field, c.value) << std::hex << c.f2 << " " << c.f3 << " " << c.f4;
    EXPECT_EQ(none.*c.field, !c.value);
    // Back to the words: only that bit, the other bits of the words kept.
    uint32_t f2 = 0x80000000, f3 = 0x4000, f4 = 0x1;
    o.ToWords(f2, f3, f4);
    EXPECT_EQ(f2, 0x80000000 | c.f2);
    EXPECT_EQ(f3, 0x4000 | c.f3);
    EXPECT_EQ(f4, 0x1 | c.f4);
  }
  EXPECT_FALSE(ExportOptions::FromWords(0x3, 0, 0).Links());  // HTML with the CSV bit
  EXPECT_TRUE(ExportOptions::FromWords(0x2, 0, 0).Links());
  EXPECT_EQ(ExportOptions::FromWords(0x1, 0, 0).Format(), ExportFormat::kCsv);
  EXPECT_EQ(ExportOptions::FromWords(0x3, 0, 0).Format(), ExportFormat::kHtmlPre);
  EXPECT_EQ(ExportOptions::FromWords(0x6, 0, 0).Format(), ExportFormat::kHtmlTable);
}

TEST(ListExportOptions, FileNameFollowsTheFormat) {
  const ExportOptions text = ExportOptions::FromWords(0, 0, 0);
  const ExportOptions csv = ExportOptions::FromWords(0x1, 0, 0);
  const ExportOptions html = ExportOptions::FromWords(0x2, 0, 0);
  EXPECT_EQ(ExportFileName(kCp932, "index", html), "index.html");
  EXPECT_EQ(ExportFileName(kCp932, "index.html", text), "index.txt");
  EXPECT_EQ(ExportFileName(kCp932, "list.TXT", csv), "list.csv");
  EXPECT_EQ(ExportFileName(kCp932, "list.doc", csv), "list.doc.csv");
  EXPECT_EQ(ExportBaseName(kCp932, "index.csv"), "index");
  EXPECT_EQ(ExportBaseName(kCp932, "index"), "index");
  EXPECT_EQ(ExportBaseName(kCp932, ".txt"), ".txt");  // all extension: nothing to keep
}

// A folder tree in memory for the walk.
struct Tree {
  std::map<std::string, std::vector<ExportEntry>> folders;
  std::string written;
  std::vector<std::string> started;
  int stop_after = -1;  // rows before the stop request
  int fail_after = -1;  // writes before the writing fails
  int rows = 0, writes = 0;

  ExportSource Source() {
    ExportSource s;
    s.list_folder = [this](const std::string& folder, std::vector<ExportEntry>& out) {
      auto it = folders.find(folder);
      if (it == folders.end()) return false;
      out = it->second;
      return true;
    };
    s.type_of = [](std::string_view name, uint32_t a) {
      return std::string(a & kAttrDirectory ? "DIR" : "T:") + std::string(name);
    };
    s.size_text = [](const ExportEntry& e) { return std::to_string(e.size); };
    s.date_text = [](const ExportEntry&) { return std::string("D"); };
    s.stopped = [this] { return stop_after >= 0 && rows >= stop_after; };
    s.row_started = [this](std::string_view) { ++rows; };
    s.folder_started = [this](const std::string& f) { started.push_back(f); };
    s.write = [this](std::string_view bytes) {
      if (fail_after >= 0 && writes >= fail_after) return false;
      ++writes;
      written += bytes;
      return true;
    };
    return s;
  }
};

ExportEntry File(const char* name, uint64_t size = 1, uint32_t attributes = 0x20) {
  return {name, size, 0, attributes, "", false};
}
ExportEntry Dir(const char* name, uint32_t attributes = 0x10) {
  return {name, 0, 0, attributes, "", false};
}

ExportJob CsvJob() {
  ExportJob job;
  job.options = Columns(true, true, false, true, false);
  job.options.csv = true;
  job.options.subfolders = true;
  job.texts = Texts();
  job.cp = &kCp932;
  job.folder = "C:\\top";
  FilterGate gate;
  job.filter.text = "*.txt";
  ParseFilter(kCp932, job.filter.text, job.filter, gate);
  return job;
}

TEST(ListExportWalk, SubfoldersFirstThenFilesFilteredAndHidden) {
  Tree t;
  t.folders["C:\\top\\a"] = {Dir("."), Dir(".."), File("z.txt"), File("skip.doc"), Dir("b"),
                             File("hidden.txt", 1, 0x22), Dir("c.doc")};
  t.folders["C:\\top\\a\\b"] = {File("in_b.txt")};
  t.folders["C:\\top\\a\\c.doc"] = {File("in_c.txt")};
  ExportJob job = CsvJob();
  job.listing.hide_hidden = true;
  ExportEntry top = Dir("a");
  top.type = "TOPDIR";
  top.type_known = true;
  job.items = {top, File("top.txt")};
  ExportSource source = t.Source();
  ASSERT_EQ(RunListExport(job, source), ExportEnd::kDone);
  // The top items carry their own type texts; the others are looked up. Folders pass the
  // masks when folders are not filtered; the hidden file stays out.
  EXPECT_EQ(t.written, "\" \",\"" + Sj("名前") + "\",\"" + Sj("種類") + "\"\r\n"
                       "\"1\",\"a\",\"TOPDIR\"\r\n"
                       "\"2\",\"a\\b\",\"DIRb\"\r\n"
                       "\"3\",\"a\\b\\in_b.txt\",\"T:in_b.txt\"\r\n"
                       "\"4\",\"a\\c.doc\",\"DIRc.doc\"\r\n"
                       "\"5\",\"a\\c.doc\\in_c.txt\",\"T:in_c.txt\"\r\n"
                       "\"6\",\"a\\z.txt\",\"T:z.txt\"\r\n"
                       "\"7\",\"top.txt\",\"T:top.txt\"\r\n");
  EXPECT_EQ(t.started, (std::vector<std::string>{"C:\\top\\a", "C:\\top\\a\\b",
                                                 "C:\\top\\a\\c.doc"}));

  // Filtered folders: c.doc fails "*.txt" and goes with its contents; full paths.
  Tree t2;
  t2.folders = t.folders;
  job.listing.filter_folders = true;
  job.options.full_path = true;
  job.options.type = false;
  job.items = {Dir("a")};
  ExportSource source2 = t2.Source();
  ASSERT_EQ(RunListExport(job, source2), ExportEnd::kDone);
  EXPECT_EQ(t2.written, "\" \",\"" + Sj("名前") + "\"\r\n"
                        "\"1\",\"C:\\top\\a\"\r\n"
                        "\"2\",\"C:\\top\\a\\z.txt\"\r\n");
}

TEST(ListExportWalk, ProtectedFilesAndTheCatchAllMask) {
  Tree t;
  t.folders["C:\\top\\a"] = {File("hs.sys", 1, 0x26), File("h.doc", 1, 0x22),
                             File("s.doc", 1, 0x24)};
  ExportJob job = CsvJob();
  job.options.number = false;
  job.options.type = false;
  FilterGate gate;
  job.filter = Filter();  // "*.*": every file without testing
  ParseFilter(kCp932, job.filter.text, job.filter, gate);
  job.listing.hide_protected = true;
  job.items = {Dir("a")};
  ExportSource source = t.Source();
  ASSERT_EQ(RunListExport(job, source), ExportEnd::kDone);
  // Hidden and system together are never listed with hide protected on; each alone is.
  EXPECT_EQ(t.written, "\"" + Sj("名前") + "\"\r\n\"a\"\r\n\"a\\h.doc\"\r\n\"a\\s.doc\"\r\n");
}

TEST(ListExportWalk, StopAndWriteFailureEndTheExport) {
  std::vector<ExportEntry> many;
  for (int i = 0; i < 5000; ++i) many.push_back(File("a_rather_long_file_name_for_bytes.txt"));
  // A stop request ends before the next row; the tail is still written.
  {
    Tree t;
    ExportJob job = CsvJob();
    job.options.html = true;
    job.options.table = true;
    job.items = many;
    t.stop_after = 2;
    ExportSource source = t.Source();
    EXPECT_EQ(RunListExport(job, source), ExportEnd::kCancelled);
    EXPECT_EQ(t.rows, 2);
    EXPECT_NE(t.written.find("<TD>2</TD>"), std::string::npos);
    EXPECT_EQ(t.written.find("<TD>3</TD>"), std::string::npos);
    EXPECT_EQ(t.written.substr(t.written.size() - 20), "<HR>\r\n</BODY></HTML>");
  }
  // A failed write ends at once and says so; nothing is written after it.
  {
    Tree t;
    ExportJob job = CsvJob();
    job.items = many;
    t.fail_after = 1;
    ExportSource source = t.Source();
    EXPECT_EQ(RunListExport(job, source), ExportEnd::kWriteFailed);
    EXPECT_EQ(t.writes, 1);
    EXPECT_LT(t.rows, 5000);
  }
  // Everything written in pieces adds up to the whole file.
  {
    Tree t;
    ExportJob job = CsvJob();
    job.items = many;
    ExportSource source = t.Source();
    ASSERT_EQ(RunListExport(job, source), ExportEnd::kDone);
    EXPECT_GT(t.writes, 1);
    EXPECT_NE(t.written.find("\"5000\",\"a_rather_long_file_name_for_bytes.txt\",\"T:a_rather_long_file_name_for_bytes.txt\"\r\n"),
              std::string::npos);
  }
}

TEST(ListExportWalk, UpLineOnlyForAllItemsBelowARoot) {
  struct Case {
    const char* folder;
    bool all_items;
    bool up;
    const char* title;
  };
  const Case cases[] = {
      {"C:\\top", true, true, "top"},
      {"C:\\top", false, false, "top"},
      {"C:\\", true, false, "C:"},
  };
  for (const Case& c : cases) {
    Tree t;
    ExportJob job = CsvJob();
    job.options.html = true;
    job.options.csv = false;
    job.folder = c.folder;
    job.folder_is_root = std::string(c.folder) == "C:\\";
    job.all_items = c.all_items;
    ExportSource source = t.Source();
    ASSERT_EQ(RunListExport(job, source), ExportEnd::kDone);
    EXPECT_EQ(t.written.find("../") != std::string::npos, c.up) << c.folder;
    EXPECT_NE(t.written.find("<TITLE>" + std::string(c.title) + Sj("のファイルリスト")),
              std::string::npos)
        << c.folder;
  }
}

}  // namespace
}  // namespace qm
