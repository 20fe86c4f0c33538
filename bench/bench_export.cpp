// qm_bench --export FOLDER OUT_FOLDER: the file list export of every entry of FOLDER as CSV and
// as an HTML table with links, written into OUT_FOLDER through the export's own writer and file
// side (what the export's worker runs), each as a ratio to writing the same number of bytes with
// one buffered write, measured in the same run (median of the rounds, each export paired with a
// bare write just after it).
// Prints one line per format: "export FORMAT rows N bytes B export S s bare S s ratio R".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_export.h"
#include "bench/bench_listing.h"
#include "fileops/file_list_export.h"
#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/icon_type_cache.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm::bench {
namespace {

constexpr int kRounds = 3;

// The folder's entries as the export's top items: with their type texts, as the tab's rows
// hand them over.
std::vector<ExportEntry> Items(const std::string& folder) {
  std::vector<ExportEntry> items;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(folder, "*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return items;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    ExportEntry e;
    e.name = name;
    e.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    e.modified = (uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                 found.ftLastWriteTime.dwLowDateTime;
    e.attributes = found.dwFileAttributes;
    e.type = (e.attributes & FILE_ATTRIBUTE_DIRECTORY) ? "<DIR>"
                                                       : UpperExtension(SystemCodePage(), name);
    e.type_known = true;
    items.push_back(std::move(e));
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return items;
}

// One export into `path`; its size in bytes, or -1.
double ExportOnce(const ExportJob& job, const std::string& path, double* seconds) {
  const FormatStyle style = ListColumnStyle(OptionWords{});
  const double start = Now();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD error = 0;
  ExportSource source = FileExportSource(file, style, &error);
  const ExportEnd end = RunListExport(job, source);
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  CloseHandle(file);
  *seconds = Now() - start;
  return end == ExportEnd::kDone ? static_cast<double>(size.QuadPart) : -1;
}

// The same number of bytes in one WriteFile of a buffer made beforehand.
bool BareWrite(const std::string& path, const std::string& bytes, double* seconds) {
  const double start = Now();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                            nullptr) && written == bytes.size();
  CloseHandle(file);
  *seconds = Now() - start;
  return ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int RunExport(char** argv) {
  const std::string folder = argv[2], out = argv[3];
  ExportJob job;
  job.texts = {LoadText(IDS_EXPORT_LIST_TITLE), LoadText(IDS_EXPORT_UP), LoadText(IDS_COLUMN_NAME),
               LoadText(IDS_COLUMN_SIZE),       LoadText(IDS_COLUMN_TYPE), LoadText(IDS_COLUMN_DATE)};
  job.cp = &SystemCodePage();
  job.folder = folder;
  job.items = Items(folder);
  if (job.items.empty()) {
    std::fprintf(stderr, "no entries in %s\n", folder.c_str());
    return 1;
  }
  struct Format {
    const char* label;
    uint32_t flag2;
  };
  int status = 0;
  for (const Format& f : {Format{"CSV", 0x1}, Format{"HTML", 0x2 | 0x4}}) {
    job.options = ExportOptions::FromWords(f.flag2, 0, 0);
    const std::string path = JoinPath(out, std::string("bench_export.") + job.options.Extension());
    const std::string bare_path = JoinPath(out, "bench_bare.bin");
    std::vector<double> exports, bares, ratios;
    double bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
      double t_export = 0, t_bare = 0;
      bytes = ExportOnce(job, path, &t_export);
      if (bytes < 0 || !BareWrite(bare_path, std::string(static_cast<size_t>(bytes), 'x'), &t_bare)) {
        std::fprintf(stderr, "export %s failed\n", f.label);
        status = 1;
        break;
      }
      exports.push_back(t_export);
      bares.push_back(t_bare);
      ratios.push_back(t_export / t_bare);
    }
    DeleteFileA(path.c_str());
    DeleteFileA(bare_path.c_str());
    if (ratios.empty()) continue;
    std::printf("export %-4s rows %zu bytes %.0f export %.3f s bare %.3f s ratio %.2f\n", f.label,
                job.items.size(), bytes, Median(exports), Median(bares), Median(ratios));
    std::fflush(stdout);
  }
  return status;
}

}  // namespace qm::bench
