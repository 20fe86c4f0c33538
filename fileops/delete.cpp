/*
 * Turns the selected rows of the current tab into full paths, decides between recycling and
 * erasing, asks, and hands one job to StartShellJob. DeleteSelection first builds the shell flags;
 * to_bin, read back from FOF_ALLOWUNDO, then picks both the wording of the question and the route.
 * A recyclable selection that isn't on a hard disk becomes a move into a trash entry made
 * beforehand, and the rest a shell delete.
 */
#include "fileops/delete.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "fileops/portable/recycle_rules.h"
#include "fileops/recycle_bin.h"
#include "fileops/transfer.h"
#include "fileops/trash.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tabs/change_monitor.h"
#include "tabs/tab_actions.h"

namespace qm {
namespace {

// The shell's icons of the question: the recycle bin, and the file going away for good.
constexpr int kShellRecycleIcon = 31;
constexpr int kShellDeleteIcon = 161;

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
  // test a missing path would count as a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

DeleteQuestionFormats QuestionFormats() {
  DeleteQuestionFormats f;
  f.subject_folder = LoadText(IDS_DELETE_SUBJECT_FOLDER);
  f.subject_file = LoadText(IDS_DELETE_SUBJECT_FILE);
  f.subject_many = LoadText(IDS_DELETE_SUBJECT_MANY);
  f.title_folder = LoadText(IDS_DELETE_TITLE_FOLDER);
  f.title_file = LoadText(IDS_DELETE_TITLE_FILE);
  f.title_many = LoadText(IDS_DELETE_TITLE_MANY);
  f.text_to_bin = LoadText(IDS_DELETE_TO_BIN);
  f.text_permanent = LoadText(IDS_DELETE_PERMANENT);
  return f;
}

// Needs at least one item, since items[0] is read whatever the count; DeleteSelection returns
// earlier on an empty list. Only Yes gives true, so a box that fails to open counts as a refusal.
bool AskDelete(AppContext& app, const std::vector<std::string>& items, int folders,
               bool to_bin) {
  const CodePage& cp = SystemCodePage();
  DeleteSubject subject = DeleteSubject::kMany;
  if (items.size() == 1) subject = folders ? DeleteSubject::kOneFolder : DeleteSubject::kOneFile;
  const DeleteQuestionTexts q =
      DeleteQuestion(QuestionFormats(), subject, std::string(NamePart(cp, items[0])),
                     static_cast<int>(items.size()), to_bin);
  MSGBOXPARAMSA box{};
  box.cbSize = sizeof box;
  box.hwndOwner = app.main_window;
  // MB_USERICON looks the icon up in hInstance, hence the handle of shell32.dll. The box only
  // points into q, which must live until the call returns.
  box.hInstance = GetModuleHandleA("shell32.dll");
  box.lpszText = q.text.c_str();
  box.lpszCaption = q.title.c_str();
  box.dwStyle = MB_YESNO | MB_USERICON;
  box.lpszIcon = MAKEINTRESOURCEA(to_bin ? kShellRecycleIcon : kShellDeleteIcon);
  return MessageBoxIndirectA(&box) == IDYES;
}

}  // namespace

void DeleteSelection(AppContext& app, uint32_t mode) {
  TabView* view = CurrentView(app);
  const std::string folder = ActiveFolder(app);
  if (!view || folder.empty()) return;
  std::vector<std::string> items;
  for (const std::string& name : SelectedNames(*view)) items.push_back(JoinPath(folder, name));
  if (items.empty()) return;

  FILEOP_FLAGS flags = FOF_NOCONFIRMATION;
  const bool direct = (app.settings.flag & kFlagDirectDelete) || (mode & kDeleteDirect);
  // Without FOF_ALLOWUNDO the shell erases for good. That happens when the setting or the mode
  // asks for direct deletion, or when RecycleState gives 0.
  if (!direct && RecycleState(app) != 0) flags |= FOF_ALLOWUNDO;
  const bool to_bin = (flags & FOF_ALLOWUNDO) != 0;

  int folders = 0;
  for (const std::string& item : items) {
    if (!IsFolder(item)) continue;
    ++folders;
    CloseTabsUnder(app, item);
  }

  const bool ask = !(app.settings.flag & kFlagNoDeleteQuestion) && !(mode & kDeleteQuiet);
  if (ask && !AskDelete(app, items, folders, to_bin)) return;

  if (to_bin && !ActiveOnHardDisk(app)) {
    const std::string drive_folder = ActiveTrashDriveFolder(app);
    std::string stamp;
    // Only the first item is passed, yet the whole selection goes under the one stamp: b.txt and
    // c.txt become stamp\b.txt and stamp\c.txt. If either step fails, nothing is moved or deleted.
    if (!MakeTrashDriveFolder(drive_folder) || !MakeTrashEntry(drive_folder, items[0], &stamp))
      return;
    std::vector<std::string> targets;
    for (const std::string& item : items)
      targets.push_back(JoinPath(stamp, NamePart(SystemCodePage(), item)));
    // Looked up anew, because CloseTabsUnder has run since the first lookup, and once more after
    // the refresh.
    if ((view = CurrentView(app)) && view->network &&
        !(app.settings.flag3 & kFlag3NetworkRefresh)) {
      OnMonitorTimer(app);
      if ((view = CurrentView(app))) RefreshStatusBar(app, *view);
    }
    StartShellJob(app, kOpMove, std::move(items), std::move(targets), flags);
    return;
  }
  StartShellJob(app, kOpDelete, std::move(items), {}, flags);
}

// True means the id was recognised, even if nothing was selected or the answer was No.
bool RunDeleteCommand(AppContext& app, uint32_t id) {
  switch (id) {
    case CMD_DELETE: DeleteSelection(app, 0); return true;
    case CMD_KEY_DELETE_DIRECTLY: DeleteSelection(app, kDeleteDirect); return true;
    case CMD_KEY_DELETE_NO_CONFIRM: DeleteSelection(app, kDeleteQuiet); return true;
    case CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM:
      DeleteSelection(app, kDeleteDirect | kDeleteQuiet);
      return true;
    case CMD_RECYCLE_OPEN: OpenRecycleBin(app); return true;
    case CMD_RECYCLE_EMPTY: EmptyRecycleBin(app, false); return true;
    case CMD_RECYCLE_EMPTY_ALL: EmptyRecycleBin(app, true); return true;
    case CMD_TRASH_RESTORE: RestoreTrash(app, false); return true;
    case CMD_TRASH_RESTORE_ALL: RestoreTrash(app, true); return true;
    default: return false;
  }
}

}  // namespace qm
