#pragma once
// The file list export: its options as the option words keep them, the text, CSV and HTML
// writers, and the walk over the tab's items and the contents of their subfolders. Everything
// the walk needs from the file system and the window side comes through ExportSource, so the
// whole export runs over an in-memory folder tree in the tests and over the disk in the program.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"
#include "folderview/portable/listing_rules.h"

namespace qm {

// Option bits of the export.
constexpr uint32_t kFlag2ExportCsv = 0x1;         // CSV; in HTML: no links
constexpr uint32_t kFlag2ExportHtml = 0x2;
constexpr uint32_t kFlag2ExportTable = 0x4;       // HTML as a table, else preformatted
constexpr uint32_t kFlag2ExportNoName = 0x8;
constexpr uint32_t kFlag2ExportNoSize = 0x10;
constexpr uint32_t kFlag2ExportNoType = 0x20;
constexpr uint32_t kFlag2ExportNoDate = 0x40;
constexpr uint32_t kFlag2ExportBytes = 0x80;
constexpr uint32_t kFlag2ExportSelected = 0x100;
constexpr uint32_t kFlag2ExportBits = 0x1FF;
constexpr uint32_t kFlag3ExportFullPath = 0x1000;
constexpr uint32_t kFlag3ExportSubfolders = 0x2000;
constexpr uint32_t kFlag3ExportBits = 0x3000;
constexpr uint32_t kFlag4ExportCommas = 0x1000000;
constexpr uint32_t kFlag4ExportNumber = 0x2000000;
constexpr uint32_t kFlag4ExportBits = 0x3000000;

enum class ExportFormat { kText, kCsv, kHtmlPre, kHtmlTable };

struct ExportOptions {
  bool csv = false;    // with html: no links
  bool html = false;
  bool table = false;  // HTML only
  bool number = false, name = true, size = true, type = true, date = true;
  bool bytes = false, commas = false;
  bool full_path = false;
  bool selected_only = false;
  bool subfolders = false;

  ExportFormat Format() const;
  bool Links() const { return html && !csv; }
  // "txt", "csv" or "html".
  const char* Extension() const;

  static ExportOptions FromWords(uint32_t flag2, uint32_t flag3, uint32_t flag4);
  // The words with the export's bits replaced by these options, the other bits kept.
  void ToWords(uint32_t& flag2, uint32_t& flag3, uint32_t& flag4) const;
};

// The program's texts the writers put into the file (string table texts).
struct ExportTexts {
  std::string title_format;  // "%sのファイルリスト"
  std::string up;            // "1つ上の階層"
  std::string name, size, type, date;  // the column titles
};

// One row as it is written: the shown name (name, path relative to the active folder, or full
// path) and the column texts. Folders have no size text.
struct ExportRow {
  std::string_view name;
  bool folder = false;
  std::string_view size, type, date;
};

// Writes the head, the rows and the tail of one export into `out`, line ends CR LF. Names and
// texts are put into HTML with "&", "<", ">" and '"' written as entities, and link targets with
// "%" and "#" escaped as well, so that no name can add markup or turn into another link target;
// in CSV a '"' inside a field is doubled. None of these bytes is ever the trail byte of a
// Shift_JIS character (trail bytes start at 0x40), so the texts are scanned byte by byte.
class ListExportWriter {
 public:
  ListExportWriter(const ExportOptions& options, const ExportTexts& texts);

  // CSV and HTML only (text has no head). `folder_name` is the active folder's name; the line
  // one level up is written when `up_line` and the options call for it (HTML with links and the
  // name column on).
  void Head(std::string& out, std::string_view folder_name, bool up_line) const;
  // Numbers the rows from 1, across subfolders.
  void Row(std::string& out, const ExportRow& row);
  void Tail(std::string& out) const;
  int rows() const { return number_; }

 private:
  void TextRow(std::string& out, const ExportRow& row) const;
  void CsvRow(std::string& out, const ExportRow& row) const;
  void CsvLine(std::string& out, std::string_view number, std::string_view name,
               std::string_view size, std::string_view type, std::string_view date) const;
  void TableRow(std::string& out, const ExportRow& row) const;

  ExportOptions options_;
  ExportFormat format_;
  ExportTexts texts_;
  int number_ = 0;
};

// A name as HTML text, and as the value of an HREF.
void AppendHtmlText(std::string& out, std::string_view text);
void AppendHtmlLink(std::string& out, std::string_view text);
// A CSV field in quotes, a quote inside doubled.
void AppendCsvField(std::string& out, std::string_view text);

// One entry of a folder as the export sees it.
struct ExportEntry {
  std::string name;
  uint64_t size = 0;
  uint64_t modified = 0;  // UTC file time
  uint32_t attributes = 0;
  std::string type;       // the top items carry their type text; entries of subfolders get it
                          // from ExportSource::type_of
  bool type_known = false;
};

// What the export reads and where it writes.
struct ExportSource {
  // The entries of a folder ("." and ".." may be among them); false when it cannot be read,
  // which leaves its contents out.
  std::function<bool(const std::string& folder, std::vector<ExportEntry>& entries)> list_folder;
  std::function<std::string(std::string_view name, uint32_t attributes)> type_of;
  // The size text (files only) and the date text of an entry.
  std::function<std::string(const ExportEntry& entry)> size_text;
  std::function<std::string(const ExportEntry& entry)> date_text;
  // Asked before every row: true ends the export there (cancelled).
  std::function<bool()> stopped;
  std::function<void(std::string_view name)> row_started;      // may be empty
  std::function<void(const std::string& folder)> folder_started;  // may be empty
  // Writes bytes of the file; false when the writing failed (the export ends).
  std::function<bool(std::string_view bytes)> write;
};

struct ExportJob {
  ExportOptions options;
  ExportTexts texts;
  const CodePage* cp = nullptr;
  std::string folder;        // the active folder
  bool folder_is_root = false;
  std::vector<ExportEntry> items;  // the top items: the selection or every row, in list order
  bool all_items = true;     // not only the selection
  // Hide options and "filter folders" for the contents of subfolders, and the tab's masks.
  ListingOptions listing;
  Filter filter;
};

enum class ExportEnd { kDone, kCancelled, kWriteFailed };

// Writes the whole file through source.write, in pieces of some tens of kilobytes.
ExportEnd RunListExport(const ExportJob& job, ExportSource& source);

// "index" and the format give "index.html"; another format replaces the extension of a name
// that ends in one of the three.
std::string ExportFileName(const CodePage& cp, std::string_view base, const ExportOptions& options);
// The name without the format's extension, as it is kept.
std::string ExportBaseName(const CodePage& cp, std::string_view file_name);

}  // namespace qm
