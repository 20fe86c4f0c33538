#pragma once
// Command 32868 "ファイルリスト出力(&X)...": the export dialog, its saved settings, and the export
// itself, written on a worker thread behind a progress window into a temporary file beside the
// target that replaces the target only when the list is complete.
#include <windows.h>

#include <string>

#include "fileops/portable/list_export.h"
#include "folderview/portable/file_info_texts.h"

namespace qm {

struct AppContext;

// Location codes of the export's failures.
constexpr int kLocExportOpen = 14;
constexpr int kLocExportWrite = 14710;
constexpr int kLocExportSave = 14711;

void ExportFileListCommand(AppContext& app);

// The export of the current tab into folder\file_name with these options, as the dialog's
// "ファイル出力(&X)" starts it; `owner` is disabled while the progress window shows. Returns what
// became of it (an export that does not start, by the rules for an empty name, a missing folder,
// no items or a "no" to the overwrite question, counts as cancelled).
// The file side of an export: folders read with FindFirstFileA, the size and date texts in
// `style`, the bytes written to `file` (a failure's system code into *error). The worker adds the
// type names, the stop request and the progress; the benchmark uses it as it is.
ExportSource FileExportSource(HANDLE file, const FormatStyle& style, DWORD* error);

ExportEnd RunExportOfCurrentTab(AppContext& app, HWND owner, const ExportOptions& options,
                                const std::string& folder, const std::string& file_name);

}  // namespace qm
