#include "folderview/folder_icons.h"

#include <objbase.h>
#include <shellapi.h>

#include <memory>

#include "core/app_context.h"
#include "folderview/portable/path_parts.h"
#include "folderview/tab_list.h"

namespace qm {
namespace {

// A request on the thread's queue: wParam the window to answer, lParam the FolderIconAnswer.
constexpr UINT kAskFolderIcon = WM_APP + 1;

constexpr uint32_t kOverlayFlags = kShellShortcut | kShellShared | kShellGhosted;

}  // namespace

int ShellIconOf(const std::string& path, uint32_t* shell_flags) {
  SHFILEINFOA info = {};
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info,
                      SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_ATTRIBUTES))
    return -1;
  // SFGAO_LINK, SFGAO_SHARE and SFGAO_HIDDEN are the overlay bits the rows keep.
  *shell_flags = info.dwAttributes & kOverlayFlags;
  return info.iIcon;
}

FolderIconThread::~FolderIconThread() { Stop(); }

DWORD WINAPI FolderIconThread::Main(void* parameter) {
  auto* self = static_cast<FolderIconThread*>(parameter);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue the requests go to
  SetEvent(self->ready_.get());
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != kAskFolderIcon) continue;
    std::unique_ptr<FolderIconAnswer> answer(reinterpret_cast<FolderIconAnswer*>(msg.lParam));
    if (self->stop_) continue;
    answer->icon = ShellIconOf(JoinPath(answer->folder, answer->name), &answer->flags);
    if (self->stop_) continue;
    // Answers still queued when the service window goes at exit are not freed: the process
    // ends right after.
    if (PostMessageA(reinterpret_cast<HWND>(msg.wParam), UM_FOLDER_ICON, 0,
                     reinterpret_cast<LPARAM>(answer.get())))
      answer.release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

bool FolderIconThread::Request(HWND reply, uint32_t tab_id, const std::string& folder,
                               const std::string& name) {
  if (stop_ || !reply) return false;
  if (!thread_.valid()) {
    ready_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!ready_.valid()) return false;
    HANDLE thread = CreateThread(nullptr, 0, Main, this, 0, &thread_id_);
    if (!thread) return false;
    thread_.Reset(thread);
    const HANDLE either[2] = {ready_.get(), thread};
    WaitForMultipleObjects(2, either, FALSE, INFINITE);
  }
  auto answer = std::make_unique<FolderIconAnswer>();
  answer->tab_id = tab_id;
  answer->folder = folder;
  answer->name = name;
  if (!PostThreadMessageA(thread_id_, kAskFolderIcon, reinterpret_cast<WPARAM>(reply),
                          reinterpret_cast<LPARAM>(answer.get())))
    return false;
  answer.release();
  return true;
}

void FolderIconThread::Stop() {
  stop_ = true;
  if (!thread_.valid()) return;
  PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_.get(), INFINITE);
  thread_.Reset();
}

void OnFolderIconAnswer(AppContext& app, LPARAM parameter) {
  std::unique_ptr<FolderIconAnswer> answer(reinterpret_cast<FolderIconAnswer*>(parameter));
  if (!answer || answer->icon < 0) return;
  TabView* view = app.tab_views.Find(answer->tab_id);
  // The rows may have been sorted, refreshed or read from another folder since the request:
  // the row is found again by its name.
  if (!view || view->items.folder() != answer->folder) return;
  const int row = view->items.FindItemByName(answer->name);
  if (row < 0) return;
  FileItem& item = view->items.ItemAt(static_cast<size_t>(row));
  if (!(item.attributes & kAttrDirectory)) return;
  if (item.iconIndex == answer->icon && item.shellFlags == answer->flags) return;
  item.iconIndex = answer->icon;
  item.shellFlags = answer->flags;
  if (view->list) SendMessageA(view->list, LVM_REDRAWITEMS, row, row);
}

}  // namespace qm
