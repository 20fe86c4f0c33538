// The export run: the items of the tab, the temporary file beside the target, the worker and
// its progress window, and putting the finished list in place.
#include "fileops/file_list_export.h"

#include <atomic>
#include <map>
#include <memory>

#include "core/app_context.h"
#include "folderview/file_info.h"
#include "folderview/portable/file_info_texts.h"
#include "folderview/portable/icon_type_cache.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"

namespace qm {
namespace {

// Messages of the progress window only.
constexpr UINT kMsgExportEnded = WM_APP + 1;  // wParam: ExportEnd
constexpr UINT kMsgTypeText = WM_APP + 2;     // lParam: TypeRequest (sent by the worker)
constexpr UINT kMsgProgress = WM_APP + 3;     // lParam: Progress, owned by the receiver
// The worker shows what it is doing at most this often: one message per row would cost more
// than writing the row.
constexpr DWORD kProgressEveryMs = 50;
// The progress window shows only when the export takes longer than this: a short list is
// written before a window could be read, and showing one only makes the screen flicker.
constexpr UINT kShowProgressAfterMs = 300;
constexpr UINT_PTR kShowProgressTimer = 1;

struct TypeRequest {
  std::string name;
  uint32_t attributes = 0;
  std::string text;
};

struct Progress {
  std::string folder;  // empty: the title stays
  std::string name;
};

struct Run {
  AppContext& app;
  ExportJob job;
  FormatStyle style;
  HANDLE file = INVALID_HANDLE_VALUE;
  HWND progress = nullptr;
  HWND owner = nullptr;
  bool owner_disabled = false;
  std::atomic<bool> stop{false};
  bool ended = false;
  ExportEnd end = ExportEnd::kCancelled;
  DWORD write_error = 0;
  // Worker side.
  std::map<std::string, std::string> types;  // by upper-cased extension, folders by "\\"
  std::string folder_now, name_now;
  bool folder_changed = false;
  DWORD last_progress = 0;

  explicit Run(AppContext& a) : app(a) {}
};

std::string ProgressTitle(const std::string& folder) {
  return FormatText(IDS_EXPORT_PROGRESS, folder);
}

void PostProgress(Run& run, bool force) {
  const DWORD now = GetTickCount();
  if (!force && now - run.last_progress < kProgressEveryMs) return;
  run.last_progress = now;
  auto* p = new Progress{run.folder_changed ? run.folder_now : std::string(), run.name_now};
  run.folder_changed = false;
  if (!PostMessageA(run.progress, kMsgProgress, 0, reinterpret_cast<LPARAM>(p))) delete p;
}

// The string table's texts, loaded once per thread: an export formats every row with them.
std::string CachedProgramText(unsigned id) {
  thread_local std::map<unsigned, std::string> texts;
  auto it = texts.find(id);
  if (it == texts.end()) it = texts.emplace(id, LoadText(id)).first;
  return it->second;
}

// FileTimeToLocalFileTime applies the zone's offset of this moment to every time, whatever its
// date; taking that offset once per export gives the same texts without a conversion per row.
int64_t CurrentLocalOffset() {
  const FILETIME utc{0, 0x01D00000};
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) return 0;
  const auto value = [](const FILETIME& f) {
    return static_cast<int64_t>((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  };
  return value(local) - value(utc);
}

bool ListFolder(const std::string& folder, std::vector<ExportEntry>& entries) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(folder, "*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    ExportEntry e;
    e.name = found.cFileName;
    e.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    e.modified = (uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32) |
                 found.ftLastWriteTime.dwLowDateTime;
    e.attributes = found.dwFileAttributes;
    entries.push_back(std::move(e));
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return true;
}

ExportSource WorkerSource(Run& run) {
  ExportSource s = FileExportSource(run.file, run.style, &run.write_error);
  // Type names come from the program's type cache, which lives on the user-interface thread:
  // the worker asks it once per extension.
  s.type_of = [&run](std::string_view name, uint32_t attributes) {
    const std::string key = (attributes & kAttrDirectory)
                                ? std::string("\\")
                                : UpperExtension(SystemCodePage(), name);
    auto it = run.types.find(key);
    if (it != run.types.end()) return it->second;
    TypeRequest request{std::string(name), attributes, std::string()};
    SendMessageA(run.progress, kMsgTypeText, 0, reinterpret_cast<LPARAM>(&request));
    return run.types.emplace(key, request.text).first->second;
  };
  s.stopped = [&run] { return run.stop.load(); };
  s.row_started = [&run](std::string_view name) {
    run.name_now.assign(name);
    PostProgress(run, false);
  };
  s.folder_started = [&run](const std::string& folder) {
    run.folder_now = folder;
    run.folder_changed = true;
    PostProgress(run, true);
  };
  return s;
}

DWORD WINAPI ExportWorker(void* parameter) {
  Run& run = *static_cast<Run*>(parameter);
  ExportSource source = WorkerSource(run);
  const ExportEnd end = RunListExport(run.job, source);
  PostMessageA(run.progress, kMsgExportEnded, static_cast<WPARAM>(end), 0);
  return 0;
}

INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, lparam);
  auto* run = reinterpret_cast<Run*>(GetWindowLongPtrA(window, DWLP_USER));
  if (!run) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextA(window, ProgressTitle(run->job.folder).c_str());
      SetTimer(window, kShowProgressTimer, kShowProgressAfterMs, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wparam == kShowProgressTimer) {
        KillTimer(window, kShowProgressTimer);
        if (!run->ended) {
          // The dialog that started the export waits behind the window from now on.
          if (run->owner) EnableWindow(run->owner, FALSE);
          run->owner_disabled = run->owner != nullptr;
          ShowWindow(window, SW_SHOW);
        }
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) run->stop = true;
      return TRUE;
    case WM_CLOSE: run->stop = true; return TRUE;
    case kMsgTypeText: {
      auto* request = reinterpret_cast<TypeRequest*>(lparam);
      request->text = TypeTextOf(run->app, request->name, request->attributes);
      return TRUE;
    }
    case kMsgProgress: {
      std::unique_ptr<Progress> p(reinterpret_cast<Progress*>(lparam));
      if (!p->folder.empty()) SetWindowTextA(window, ProgressTitle(p->folder).c_str());
      SetDlgItemTextA(window, IDC_EXPORT_PROGRESS_TEXT, p->name.c_str());
      return TRUE;
    }
    case kMsgExportEnded:
      run->end = static_cast<ExportEnd>(wparam);
      run->ended = true;
      return TRUE;
  }
  return FALSE;
}

// The first free "temp.tmp", "temp(1).tmp", ... beside the target, created empty.
HANDLE CreateTemporaryBeside(const std::string& folder, std::string* path, DWORD* error) {
  for (int n = 0; n < 10000; ++n) {
    *path = JoinPath(folder, n ? "temp(" + std::to_string(n) + ").tmp" : "temp.tmp");
    HANDLE file = CreateFileA(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    *error = GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

ExportTexts ProgramExportTexts() {
  return {LoadText(IDS_EXPORT_LIST_TITLE), LoadText(IDS_EXPORT_UP), LoadText(IDS_COLUMN_NAME),
          LoadText(IDS_COLUMN_SIZE),       LoadText(IDS_COLUMN_TYPE), LoadText(IDS_COLUMN_DATE)};
}

// The top items: the selection in list order, or every row.
std::vector<ExportEntry> TopItems(AppContext& app, TabView& view, bool selected_only) {
  std::vector<int> rows;
  if (selected_only && view.list) rows = SelectedRows(view.list);
  const bool all = rows.empty();
  const size_t count = all ? view.items.count() : rows.size();
  std::vector<ExportEntry> items;
  items.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const FileItem& item = view.items.ItemAt(all ? i : static_cast<size_t>(rows[i]));
    ExportEntry e;
    e.name = view.items.Name(item);
    e.size = item.size;
    e.modified = item.modified;
    e.attributes = item.attributes;
    e.type = TypeTextOf(app, e.name, e.attributes);
    e.type_known = true;
    items.push_back(std::move(e));
  }
  return items;
}

// Runs the worker behind the progress window until it ends; the window takes its messages
// meanwhile, so the user-interface thread answers the worker's type questions and the cancel.
void RunWorker(Run& run, HWND owner) {
  run.owner = owner;
  run.progress = CreateDialogParamA(run.app.instance ? run.app.instance : GetModuleHandleA(nullptr),
                                    MAKEINTRESOURCEA(IDD_EXPORT_PROGRESS), owner, ProgressProc,
                                    reinterpret_cast<LPARAM>(&run));
  if (!run.progress) {
    run.end = ExportEnd::kCancelled;
    return;
  }
  run.app.list_export.progress = run.progress;
  HANDLE thread = CreateThread(nullptr, 0, ExportWorker, &run, 0, nullptr);
  if (!thread) {
    run.end = ExportEnd::kCancelled;
  } else {
    MSG msg;
    while (!run.ended && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (IsDialogMessageA(run.progress, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!run.ended) {
      // The loop ended on WM_QUIT: stop the worker, answering what it still sends, and hand
      // the quit on.
      run.stop = true;
      while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
             WAIT_OBJECT_0 + 1) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      }
      run.end = ExportEnd::kCancelled;
      PostQuitMessage(0);
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  if (run.owner_disabled) EnableWindow(owner, TRUE);
  run.app.list_export.progress = nullptr;
  // Progress messages still queued own their records.
  MSG left;
  while (PeekMessageA(&left, run.progress, kMsgProgress, kMsgProgress, PM_REMOVE))
    delete reinterpret_cast<Progress*>(left.lParam);
  DestroyWindow(run.progress);
  run.progress = nullptr;
}

}  // namespace

ExportSource FileExportSource(HANDLE file, const FormatStyle& style, DWORD* error) {
  ExportSource s;
  s.list_folder = ListFolder;
  s.size_text = [style](const ExportEntry& e) {
    return FormatSize(e.size, style.size, CachedProgramText);
  };
  const int64_t offset = CurrentLocalOffset();
  s.date_text = [style, offset](const ExportEntry& e) {
    LocalTime t;  // a time that cannot be converted shows as the earliest date, as in the list
    SplitLocalFileTime(static_cast<int64_t>(e.modified) + offset, &t);
    return FormatDate(t, style.date, CachedProgramText);
  };
  s.write = [file, error](std::string_view bytes) {
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size())
      return true;
    *error = GetLastError();
    if (!*error) *error = ERROR_DISK_FULL;  // a short write without a code: the disk is full
    return false;
  };
  return s;
}

ExportEnd RunExportOfCurrentTab(AppContext& app, HWND owner, const ExportOptions& options,
                                const std::string& folder, const std::string& file_name) {
  TabView* view = CurrentView(app);
  if (!view || app.list_export.progress) return ExportEnd::kCancelled;
  if (file_name.empty() || !FolderExists(folder)) return ExportEnd::kCancelled;
  const std::string target = JoinPath(folder, file_name);
  auto run = std::make_unique<Run>(app);
  ExportJob& job = run->job;
  job.options = options;
  // Inside compressed folders there is no folder on disk to walk.
  if (!view->items.inner_path().empty()) job.options.subfolders = false;
  job.texts = ProgramExportTexts();
  job.cp = &SystemCodePage();
  job.folder = view->items.folder();
  std::string root = job.folder;
  job.folder_is_root = IsDriveRoot(*job.cp, root, FolderExists);
  // With nothing selected every item is written, whatever the choice.
  job.all_items = !options.selected_only || !view->list || SelectedRows(view->list).empty();
  job.items = TopItems(app, *view, !job.all_items);
  if (job.items.empty() && !options.html) return ExportEnd::kCancelled;
  const SettingsValues& s = app.settings;
  job.listing = ListingOptions::FromWords(s.flag, s.flag3, s.flag5);
  job.filter = job.listing.per_tab_filter ? view->filter : app.tab_views.filter;
  const OptionWords words{s.flag2, s.flag3, s.flag4, s.flag5, s.flag6};
  run->style = options.bytes ? ExportBytesStyle(words) : ListColumnStyle(words);

  if (FileExists(target) && QuestionBox(app, IDS_EXPORT_OVERWRITE) != kBoxYes)
    return ExportEnd::kCancelled;
  std::string temporary;
  DWORD error = 0;
  run->file = CreateTemporaryBeside(folder, &temporary, &error);
  if (run->file == INVALID_HANDLE_VALUE) {
    ErrorBox(app, IDS_EXPORT_OPEN_FAILED, kLocExportOpen, error);
    return ExportEnd::kCancelled;
  }
  RunWorker(*run, owner);
  // A list is only put in place whole: a cancelled or failed export leaves the target as it was.
  ExportEnd end = run->end;
  if (!CloseHandle(run->file) && end == ExportEnd::kDone) {
    end = ExportEnd::kWriteFailed;
    run->write_error = GetLastError();
  }
  if (end == ExportEnd::kDone &&
      !MoveFileExA(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD move_error = GetLastError();
    DeleteFileA(temporary.c_str());
    ErrorBox(app, IDS_EXPORT_SAVE_FAILED, target, kLocExportSave, move_error);
    return ExportEnd::kWriteFailed;
  }
  if (end != ExportEnd::kDone) DeleteFileA(temporary.c_str());
  if (end == ExportEnd::kWriteFailed)
    ErrorBox(app, IDS_EXPORT_WRITE_FAILED, target, kLocExportWrite, run->write_error);
  return end;
}

}  // namespace qm
