/*
 * Turns a list of entries into plain text, CSV, preformatted HTML or an HTML table. RunListExport
 * builds one Walk, lets its writer put the head into a shared buffer, sends the top items through
 * Put and goes down into subfolders with Contents. Put gathers the column texts from the source
 * and hands them to the writer, which formats the row; Flush passes the buffer on whenever it has
 * grown large enough. The row number lives in the writer, so it runs on across folders. The option
 * conversions at the top decide the format and columns that every later step follows.
 */
#include "fileops/portable/list_export.h"

#include <cstdio>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {
namespace {

constexpr char kCrLf[] = "\r\n";
// These widths are minimums: a longer text is written whole and pushes the rest of its line to the
// right.
constexpr size_t kNameWidth = 24;
constexpr size_t kSizeWidth = 10;
constexpr size_t kTypeWidth = 24;
// Compared after a complete row has been added, so a piece passed to the source can be larger than
// this by part of a row.
constexpr size_t kFlushBytes = 64 * 1024;

void Blanks(std::string& out, size_t n) { out.append(n, ' '); }

// Padding after a text to `width` bytes: a double-byte character is two columns wide, so
// bytes are the columns of the Shift_JIS file.
size_t PadOf(std::string_view text, size_t width) {
  // The comparison guards the unsigned subtraction, which would wrap to a huge blank count for a
  // long text. At width 24 a 10-byte name gets 14 blanks and a 30-byte name none.
  return text.size() < width ? width - text.size() : 0;
}

void AppendNumber(std::string& out, const char* format, int n) {
  // Room for the longest use: "<TD>%d</TD>" has 9 fixed characters, and an int takes at most 11
  // with its sign, so 21 bytes with the terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  out += buffer;
}

}  // namespace

ExportFormat ExportOptions::Format() const {
  // HTML is tested first and wins over CSV, because with both set the CSV bit only turns the links
  // off. The table option has no effect without HTML.
  if (html) return table ? ExportFormat::kHtmlTable : ExportFormat::kHtmlPre;
  return csv ? ExportFormat::kCsv : ExportFormat::kText;
}

const char* ExportOptions::Extension() const {
  if (html) return "html";
  return csv ? "csv" : "txt";
}

// The four column bits are stored inverted, so words of zero mean plain text with name, size, type
// and date shown. A flag2 of 0x12 gives preformatted HTML with links and without the size column.
ExportOptions ExportOptions::FromWords(uint32_t flag2, uint32_t flag3, uint32_t flag4) {
  ExportOptions o;
  o.csv = flag2 & kFlag2ExportCsv;
  o.html = flag2 & kFlag2ExportHtml;
  o.table = flag2 & kFlag2ExportTable;
  o.name = !(flag2 & kFlag2ExportNoName);
  o.size = !(flag2 & kFlag2ExportNoSize);
  o.type = !(flag2 & kFlag2ExportNoType);
  o.date = !(flag2 & kFlag2ExportNoDate);
  o.bytes = flag2 & kFlag2ExportBytes;
  o.selected_only = flag2 & kFlag2ExportSelected;
  o.full_path = flag3 & kFlag3ExportFullPath;
  o.subfolders = flag3 & kFlag3ExportSubfolders;
  o.commas = flag4 & kFlag4ExportCommas;
  o.number = flag4 & kFlag4ExportNumber;
  return o;
}

void ExportOptions::ToWords(uint32_t& flag2, uint32_t& flag3, uint32_t& flag4) const {
  // The whole group is cleared before the bits are set, else an option that was turned off would
  // keep its old bit. The same holds for the other two words.
  flag2 &= ~kFlag2ExportBits;
  if (csv) flag2 |= kFlag2ExportCsv;
  if (html) flag2 |= kFlag2ExportHtml;
  if (table) flag2 |= kFlag2ExportTable;
  if (!name) flag2 |= kFlag2ExportNoName;
  if (!size) flag2 |= kFlag2ExportNoSize;
  if (!type) flag2 |= kFlag2ExportNoType;
  if (!date) flag2 |= kFlag2ExportNoDate;
  if (bytes) flag2 |= kFlag2ExportBytes;
  if (selected_only) flag2 |= kFlag2ExportSelected;
  flag3 &= ~kFlag3ExportBits;
  if (full_path) flag3 |= kFlag3ExportFullPath;
  if (subfolders) flag3 |= kFlag3ExportSubfolders;
  flag4 &= ~kFlag4ExportBits;
  if (commas) flag4 |= kFlag4ExportCommas;
  if (number) flag4 |= kFlag4ExportNumber;
}

namespace {

// Appends text with each byte of `special` replaced by what `replace` gives, copying the runs
// between them whole.
template <class Replace>
void AppendReplacing(std::string& out, std::string_view text, const char* special,
                     Replace replace) {
  // `from` is the start of the run not yet copied. For "a&b" the loop copies "a", adds the
  // replacement, moves `from` to 2 and copies "b" as the last run. A special byte at the very end
  // leaves an empty last run.
  size_t from = 0;
  for (;;) {
    const size_t at = text.find_first_of(special, from);
    out.append(text.data() + from, (at == std::string_view::npos ? text.size() : at) - from);
    if (at == std::string_view::npos) return;
    out += replace(text[at]);
    from = at + 1;
  }
}

// The default stands for the double quote, so a byte added to one of the callers' sets needs its
// own case here or it comes out as a quote.
const char* HtmlEntity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '%': return "%25";  // in a link: would start an escape
    case '#': return "%23";  // in a link: would start a fragment
    default: return "&quot;";
  }
}

}  // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
  AppendReplacing(out, text, "&<>\"", HtmlEntity);
}

void AppendHtmlLink(std::string& out, std::string_view text) {
  // A file named "50%#1.txt" becomes "50%25%231.txt" in the link, while AppendHtmlText shows it
  // unchanged.
  AppendReplacing(out, text, "&<>\"%#", HtmlEntity);
}

void AppendCsvField(std::string& out, std::string_view text) {
  // Quoting without exception keeps commas and line breaks inside the field; a"b is written as
  // "a""b".
  out += '"';
  AppendReplacing(out, text, "\"", [](char) { return "\"\""; });
  out += '"';
}

ListExportWriter::ListExportWriter(const ExportOptions& options, const ExportTexts& texts)
    : options_(options), format_(options.Format()), texts_(texts) {}

void ListExportWriter::Head(std::string& out, std::string_view folder_name, bool up_line) const {
  const ExportOptions& o = options_;
  // Plain text goes straight to its rows, and CSV gets one title line through the same CsvLine as
  // the rows, so titles and fields agree in order and choice.
  if (format_ == ExportFormat::kText) return;
  if (format_ == ExportFormat::kCsv) {
    // The number column's title is a blank.
    CsvLine(out, " ", texts_.name, texts_.size, texts_.type, texts_.date);
    return;
  }
  // "%sのファイルリスト" with the folder's name, the format from the string table: its "%s" is
  // replaced here so that the name is escaped and never read as a format.
  std::string title;
  // Only the first "%s" is replaced, and a format without one serves as the title unchanged. With
  // "%s list" a folder named a&b gives "a&amp;b list".
  const size_t at = texts_.title_format.find("%s");
  std::string escaped;
  AppendHtmlText(escaped, folder_name);
  if (at == std::string::npos) {
    title = texts_.title_format;
  } else {
    title = texts_.title_format.substr(0, at) + escaped + texts_.title_format.substr(at + 2);
  }
  out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
         "<TITLE>";
  out += title;
  out += "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<H1>";
  out += title;
  out += "</H1>\r\n<HR>\r\n";
  std::string up;
  AppendHtmlText(up, texts_.up);
  // The link stands in the name column, so it needs that column as well as links and the caller's
  // consent.
  const bool with_up = up_line && o.name && o.Links();
  if (format_ == ExportFormat::kHtmlTable) {
    out += "<TABLE CELLPADDING=\"2\">\r\n<TR>";
    // The number column has no title, but its empty cell keeps the other titles above their own
    // cells.
    if (o.number) out += "<TD></TD>";
    auto cell = [&](bool on, const char* open, const std::string& text) {
      if (!on) return;
      out += open;
      AppendHtmlText(out, text);
      out += "</TD>";
    };
    cell(o.name, "<TD>", texts_.name);
    cell(o.size, "<TD ALIGN=\"RIGHT\">", texts_.size);
    cell(o.type, "<TD>", texts_.type);
    cell(o.date, "<TD>", texts_.date);
    out += "</TR>\r\n";
    if (with_up) {
      out += "<TR><TD><A HREF=\"../\">" + up + "</A></TD>";
      if (o.size) out += "<TD></TD>";
      if (o.type) out += "<TD></TD>";
      if (o.date) out += "<TD></TD>";
      out += "</TR>\r\n";
    }
    return;
  }
  out += "<PRE>\r\n";
  // `first` stays true until a column has been written, which decides whether a separating blank
  // is needed. The fixed blanks match the widths in TextRow: 6 is the width of "%5d ", and a name
  // title of 4 bytes plus 20 blanks fills the 24 of kNameWidth.
  bool first = true;
  if (o.number) {
    Blanks(out, 6);
    first = false;
  }
  if (o.name) {
    AppendHtmlText(out, texts_.name);
    Blanks(out, 20);
    first = false;
  }
  if (o.size) {
    // Size texts are right-aligned in 10 columns after a separator. A 6-byte title therefore needs
    // 4 blanks at the line's start and 5 elsewhere to end in the same column.
    Blanks(out, first ? 4 : 5);
    AppendHtmlText(out, texts_.size);
    first = false;
  }
  if (o.type) {
    if (!first) out += ' ';
    AppendHtmlText(out, texts_.type);
    Blanks(out, 20);
    first = false;
  }
  if (o.date) {
    if (!first) out += ' ';
    AppendHtmlText(out, texts_.date);
  }
  out += "\r\n\r\n";
  if (with_up) out += "<A HREF=\"../\">" + up + "</A>\r\n";
}

void ListExportWriter::Row(std::string& out, const ExportRow& row) {
  // Counted before the row is formatted, so the first one shows 1, and counted with the number
  // column off too, so that rows() holds for each format.
  ++number_;
  switch (format_) {
    case ExportFormat::kText:
    case ExportFormat::kHtmlPre: TextRow(out, row); break;
    case ExportFormat::kCsv: CsvRow(out, row); break;
    case ExportFormat::kHtmlTable: TableRow(out, row); break;
  }
}

void ListExportWriter::TextRow(std::string& out, const ExportRow& row) const {
  const ExportOptions& o = options_;
  const bool pre = format_ == ExportFormat::kHtmlPre;
  // Escaping happens only on output, and the padding is measured on the raw text. In preformatted
  // HTML "a&b" gets 21 blanks for its 3 visible columns, although the entity takes more bytes in
  // the file.
  auto put = [&](std::string_view text) {
    if (pre) AppendHtmlText(out, text);
    else out += text;
  };
  bool any = false;
  if (o.number) {
    AppendNumber(out, "%5d ", number_);
    any = true;
  }
  if (o.name) {
    // In plain text a name that ends the line gets no trailing blanks.
    const bool followed = o.size || o.type || o.date;
    // Measured before a folder's "/" is added.
    const size_t pad = (pre || followed) ? PadOf(row.name, kNameWidth) : 0;
    if (pre && o.Links()) {
      out += "<A HREF=\"";
      AppendHtmlLink(out, row.name);
      if (row.folder) out += '/';
      out += "\">";
    }
    put(row.name);
    if (pre && row.folder) out += '/';
    if (pre && o.Links()) out += "</A>";
    Blanks(out, pad);
    any = true;
  }
  if (o.size) {
    if (any) out += ' ';
    // Blanks go in front to align sizes on the right. A folder's empty size becomes 10 blanks,
    // which keeps the type and date in their columns.
    Blanks(out, PadOf(row.size, kSizeWidth));
    put(row.size);
    any = true;
  }
  if (o.type) {
    if (any) out += ' ';
    put(row.type);
    Blanks(out, PadOf(row.type, kTypeWidth));
    any = true;
  }
  if (o.date) {
    if (any) out += ' ';
    put(row.date);
  }
  out += kCrLf;
}

void ListExportWriter::CsvRow(std::string& out, const ExportRow& row) const {
  // The temporary number string lives until the call returns, so the view of it is valid
  // throughout. CsvLine drops it when the column is off.
  CsvLine(out, std::to_string(number_), row.name, row.size, row.type, row.date);
}

// One CSV line of the columns that are on, every field quoted, a comma before all but the first.
void ListExportWriter::CsvLine(std::string& out, std::string_view number, std::string_view name,
                               std::string_view size, std::string_view type,
                               std::string_view date) const {
  const ExportOptions& o = options_;
  // Cleared only by a field that was really written, so a hidden column leaves no stray comma.
  bool first = true;
  auto field = [&](bool on, std::string_view text) {
    if (!on) return;
    if (!first) out += ',';
    AppendCsvField(out, text);
    first = false;
  };
  field(o.number, number);
  field(o.name, name);
  field(o.size, size);
  field(o.type, type);
  field(o.date, date);
  out += kCrLf;
}

void ListExportWriter::TableRow(std::string& out, const ExportRow& row) const {
  const ExportOptions& o = options_;
  out += "<TR>";
  // Here and below a shown column gets its cell even when the text is empty, as a folder's size
  // is; otherwise later cells would slide under the wrong titles.
  if (o.number) AppendNumber(out, "<TD>%d</TD>", number_);
  if (o.name) {
    out += "<TD>";
    if (o.Links()) {
      out += "<A HREF=\"";
      AppendHtmlLink(out, row.name);
      if (row.folder) out += '/';
      out += "\">";
    }
    AppendHtmlText(out, row.name);
    if (row.folder) out += '/';
    if (o.Links()) out += "</A>";
    out += "</TD>";
  }
  if (o.size) {
    out += "<TD ALIGN=\"RIGHT\">";
    AppendHtmlText(out, row.size);
    out += "</TD>";
  }
  if (o.type) {
    out += "<TD>";
    AppendHtmlText(out, row.type);
    out += "</TD>";
  }
  if (o.date) {
    out += "<TD>";
    AppendHtmlText(out, row.date);
    out += "</TD>";
  }
  out += "</TR>\r\n";
}

void ListExportWriter::Tail(std::string& out) const {
  // Closes what Head opened for the same format; text and CSV have nothing to close.
  if (format_ == ExportFormat::kHtmlTable) out += "</TABLE>\r\n";
  else if (format_ == ExportFormat::kHtmlPre) out += "</PRE>\r\n";
  else return;
  out += "<HR>\r\n</BODY></HTML>";
}

namespace {

// The state of one export, shared by all levels of the recursion. It only refers to the job and
// the source, so both must outlive it. `failed` and `cancelled` tell RunListExport why a walk
// stopped early.
struct Walk {
  const ExportJob& job;
  ExportSource& source;
  ListExportWriter writer;
  EntryRule rule;
  std::string buffer;
  bool failed = false;
  bool cancelled = false;

  // The rule needs the code page at once, so job.cp must be set before a Walk is built.
  Walk(const ExportJob& j, ExportSource& s)
      : job(j), source(s), writer(j.options, j.texts),
        rule(*j.cp, j.listing, &j.filter, nullptr) {}

  // With `all` false, writes only once the threshold is reached; with `all` true, writes whatever
  // is left. A failure sticks: the buffer is dropped and later calls return false without writing
  // again.
  bool Flush(bool all) {
    if (failed) return false;
    if (buffer.empty() || (!all && buffer.size() < kFlushBytes)) return true;
    if (!source.write(buffer)) failed = true;
    buffer.clear();
    return !failed;
  }

  // One row; false when the export ends here (cancelled or the writing failed).
  bool Put(const ExportEntry& entry, const std::string& relative) {
    // Asked before anything of the row is produced, so a cancelled file ends after a complete row.
    if (source.stopped && source.stopped()) {
      cancelled = true;
      return false;
    }
    if (source.row_started) source.row_started(entry.name);
    const bool folder = entry.attributes & kAttrDirectory;
    // `shown`, `looked_up` and the other strings are locals because ExportRow holds only views;
    // they must stay alive until Row returns.
    const std::string shown = job.options.full_path ? JoinPath(job.folder, relative) : std::string();
    const std::string_view name = job.options.full_path ? std::string_view(shown) : relative;
    const ExportOptions& o = job.options;
    const std::string size = (o.size && !folder) ? source.size_text(entry) : std::string();
    std::string looked_up;
    // Looked up only for a visible type column and an entry that doesn't carry its type yet, which
    // spares the call for the top items.
    if (o.type && !entry.type_known) looked_up = source.type_of(entry.name, entry.attributes);
    const std::string_view type = !o.type ? std::string_view()
                                  : entry.type_known ? std::string_view(entry.type)
                                                     : std::string_view(looked_up);
    const std::string date = o.date ? source.date_text(entry) : std::string();
    writer.Row(buffer, ExportRow{name, folder, size, type, date});
    return Flush(false);
  }

  // The contents of a folder: its subfolders first, each followed by its own contents, then
  // its files.
  bool Contents(const std::string& relative) {
    const std::string path = JoinPath(job.folder, relative);
    if (source.folder_started) source.folder_started(path);
    std::vector<ExportEntry> entries;
    // An unreadable folder counts as empty and the walk goes on; false is kept for a cancel or a
    // failed write.
    if (!source.list_folder(path, entries)) return true;
    // The pointers refer into `entries`, which must not grow or be reordered from here on.
    std::vector<const ExportEntry*> folders, files;
    for (const ExportEntry& e : entries) {
      // Following "." or ".." would make the recursion visit the same folders again without end. A
      // folder the rule refuses loses its whole subtree, since only accepted folders are entered.
      if (IsDotEntry(e.name) || !rule.Accepts(e.name, e.attributes)) continue;
      (e.attributes & kAttrDirectory ? folders : files).push_back(&e);
    }
    for (const ExportEntry* e : folders) {
      const std::string inner = JoinPath(relative, e->name);
      if (!Put(*e, inner) || !Contents(inner)) return false;
    }
    for (const ExportEntry* e : files) {
      if (!Put(*e, JoinPath(relative, e->name))) return false;
    }
    return true;
  }
};

}  // namespace

ExportEnd RunListExport(const ExportJob& job, ExportSource& source) {
  Walk walk(job, source);
  // A drive root has no name of its own: "C:\" is named "C:".
  std::string_view folder = job.folder;
  std::string_view name = NamePart(*job.cp, folder);
  // Cuts the final backslash and tries again; the test for an empty folder keeps size() - 1 from
  // wrapping.
  if (name.empty() && !folder.empty()) name = NamePart(*job.cp, folder.substr(0, folder.size() - 1));
  // The link one level up is offered only for a complete list of a folder that has a parent.
  walk.writer.Head(walk.buffer, name, !job.folder_is_root && job.all_items);
  // Top items are taken as given, without the rule that Contents applies to deeper entries.
  for (const ExportEntry& item : job.items) {
    if (!walk.Put(item, item.name)) break;
    if (job.options.subfolders && (item.attributes & kAttrDirectory) && !walk.Contents(item.name))
      break;
  }
  // A failed write ends here without a tail. A cancel falls through, so that an HTML file cut
  // short still gets its closing tags.
  if (walk.failed) return ExportEnd::kWriteFailed;
  walk.writer.Tail(walk.buffer);
  // Sends the remainder below the threshold, for a short list the entire file. A failure here
  // outranks a cancel in the result.
  if (!walk.Flush(true)) return ExportEnd::kWriteFailed;
  return walk.cancelled ? ExportEnd::kCancelled : ExportEnd::kDone;
}

std::string ExportFileName(const CodePage& cp, std::string_view base,
                           const ExportOptions& options) {
  // The old extension is removed first, so "list.csv" exported as HTML becomes "list.html" and not
  // "list.csv.html".
  return ExportBaseName(cp, base) + "." + options.Extension();
}

std::string ExportBaseName(const CodePage& cp, std::string_view file_name) {
  const std::string_view ext = ExtensionPart(cp, file_name);
  for (const char* known : {"txt", "csv", "html"}) {
    // The extra 1 is the dot: "a.csv" keeps 5 - 3 - 1 = 1 byte. Only one extension is removed, so
    // "a.txt.csv" gives "a.txt", and an unknown one stays part of the name.
    if (!ext.empty() && SameText(cp, ext, known) == 0)
      return std::string(file_name.substr(0, file_name.size() - ext.size() - 1));
  }
  return std::string(file_name);
}

}  // namespace qm
