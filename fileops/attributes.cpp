/*
 * Changes the time stamps or attributes of the selected items through two modal dialogs and then
 * brings the open lists in line. RunStampCommand gathers the paths and passes them to the dialog
 * in an object on its stack. ApplyDate and ApplyAttributes work through the paths, report failures
 * and collect the successes in a StampChange, which ShowStampChange applies to the rows of the tab
 * views. The tick boxes that are options live in app.settings.flag and are stored by
 * StoreOptionBits.
 */
#include "fileops/attributes.h"

#include <cstdio>
#include <vector>

#include "commands/command_ids.h"
#include "core/app_context.h"
#include "core/instances.h"
#include "core/messages.h"
#include "core/portable/settings_broadcast.h"
#include "fileops/recycle_bin.h"
#include "fileops/time_stamps.h"
#include "folderview/portable/parse_number.h"
#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/help.h"
#include "tabs/tab_worker.h"

namespace qm {
namespace {

constexpr unsigned kHelpTopicDates = 39;
constexpr unsigned kHelpTopicAttributes = 55;

// The selected items of the active tab in list order, or the active folder itself; nothing in
// an archive, and nothing for a drive root without a selection.
bool GatherTargets(AppContext& app, std::vector<std::string>* paths) {
  TabView* view = CurrentView(app);
  const std::string folder = ActiveFolder(app);
  // A view with an inner path shows the inside of an archive, where there are no files on disk to
  // change.
  if (!view || folder.empty() || !view->items.inner_path().empty()) return false;
  for (const std::string& name : SelectedNames(*view)) paths->push_back(JoinPath(folder, name));
  if (!paths->empty()) return true;
  // IsDriveRoot is given a copy, so the folder goes into the list exactly as it was.
  std::string root = folder;
  if (IsDriveRoot(SystemCodePage(), root, FolderExists)) return false;
  paths->push_back(folder);
  return true;
}

// Keeps an option bit of the dialogs, saved and told to the other instances when it changed.
void StoreOptionBits(AppContext& app, uint32_t mask, uint32_t bits) {
  // Taken before the flags are read and held to the end, so that reading, saving and telling the
  // others lie in one turn.
  const SettingsChangeTurn turn(app);
  Settings& s = app.settings;
  // Bits outside the mask stay: flag 1010 with mask 0110 and bits 0100 gives 1000 | 0100 = 1100.
  const uint32_t flag = (s.flag & ~mask) | (bits & mask);
  if (flag == s.flag) return;
  s.flag = flag;
  SaveSettings(app, kGroupOptions);
  // The runtime bits are left out of what the other instances receive.
  if (app.main_window)
    ForEachInstance(app, app.main_window, UM_SET_FLAG, 0,
                    static_cast<LPARAM>(s.flag & ~kFlagRuntimeBits), kModeBroadcast);
}

bool Checked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
void Check(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Joins the halves into one number that can be compared: high 1 and low 0 give 4294967296.
uint64_t Value(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// ---- The date dialog ----

constexpr int kDateFields[] = {IDC_DATE_YEAR, IDC_DATE_MONTH, IDC_DATE_DAY,
                               IDC_DATE_HOUR, IDC_DATE_MINUTE, IDC_DATE_SECOND};

// The list has at least one path, because RunStampCommand opens the dialog only after
// GatherTargets succeeded. OnDateInit relies on that when it takes the first one.
struct DateDialog {
  AppContext& app;
  std::vector<std::string> paths;
};

void ShowDate(HWND dialog, const DateFields& d) {
  const int values[] = {d.year, d.month, d.day, d.hour, d.minute, d.second};
  for (size_t i = 0; i < 6; ++i) {
    char text[16];
    // The first field is the year with four digits, the others get two: 2024, 3 and 7 show as
    // "2024", "03" and "07".
    snprintf(text, sizeof text, i == 0 ? "%04d" : "%02d", values[i]);
    SetDlgItemTextA(dialog, kDateFields[i], text);
  }
}

DateFields ReadDate(HWND dialog) {
  // Filled in the order of kDateFields, which must match the member order of DateFields.
  int values[6];
  for (size_t i = 0; i < 6; ++i) {
    char text[32] = {};
    GetDlgItemTextA(dialog, kDateFields[i], text, sizeof text);
    values[i] = ParseNumber(text);
  }
  return DateFields{values[0], values[1], values[2], values[3], values[4], values[5]};
}

DateFields Now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return DateFields{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

void OnDateInit(DateDialog& d, HWND dialog) {
  SendDlgItemMessageA(dialog, IDC_DATE_YEAR, EM_LIMITTEXT, 5, 0);
  for (size_t i = 1; i < 6; ++i) SendDlgItemMessageA(dialog, kDateFields[i], EM_LIMITTEXT, 2, 0);
  // The present time is the fallback; the last write time of the first item replaces it when it
  // can be read. With several items the first one speaks for all.
  DateFields shown = Now();
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(d.paths.front().c_str(), GetFileExInfoStandard, &data))
    UtcToLocalDate(data.ftLastWriteTime, &shown);
  ShowDate(dialog, shown);
  Check(dialog, IDC_DATE_CREATION, (d.app.settings.flag & kFlagSetCreationTime) != 0);
  Check(dialog, IDC_DATE_WRITE, (d.app.settings.flag & kFlagSetWriteTime) != 0);
}

// OK and 適用(&A). False when the date cannot be set at all (the dialog stays).
bool ApplyDate(DateDialog& d, HWND dialog) {
  // The corrected date is written back, so the user sees the values that are really used.
  const DateFields date = CorrectDate(ReadDate(dialog));
  ShowDate(dialog, date);
  const bool creation = Checked(dialog, IDC_DATE_CREATION);
  const bool write = Checked(dialog, IDC_DATE_WRITE);
  // With neither box ticked the write box is ticked for the user; TimeSwitchesOf still gets the
  // two states as read before.
  if (!creation && !write) Check(dialog, IDC_DATE_WRITE, true);
  const uint32_t switches = TimeSwitchesOf(creation, write);
  FILETIME utc;
  if (!LocalDateToUtc(date, &utc)) {
    char text[64];
    snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", date.year, date.month, date.day,
             date.hour, date.minute, date.second);
    ErrorBox(d.app, IDS_STAMP_DATE_OUT_OF_RANGE, text, kLocationDateOutOfRange,
             ERROR_INVALID_PARAMETER);
    return false;
  }
  StampChange change;
  for (const std::string& path : d.paths) {
    // One failed item does not stop the rest. When SetPathTime has already told the user, no
    // second message appears.
    TimeFailure failure;
    if (SetPathTime(d.app, dialog, path, utc, switches, &failure)) {
      change.paths.push_back(path);
    } else if (!failure.reported) {
      ErrorBox(d.app, IDS_STAMP_TIME_FAILED, path, kLocationItemTime, failure.error);
    }
  }
  // Only the write time is passed on to the lists, and they are updated only when it is set and at
  // least one item took it.
  if (switches & kFlagSetWriteTime) change.modified = Value(utc);
  if (!change.paths.empty() && change.modified) ShowStampChange(d.app, change);
  return true;
}

// Runs for Cancel as well as OK, so the ticked boxes are remembered either way.
void CloseDate(DateDialog& d, HWND dialog, INT_PTR result) {
  const uint32_t bits = (Checked(dialog, IDC_DATE_CREATION) ? kFlagSetCreationTime : 0) |
                        (Checked(dialog, IDC_DATE_WRITE) ? kFlagSetWriteTime : 0);
  StoreOptionBits(d.app, kTimeSwitches, bits);
  EndDialog(dialog, result);
}

void OnDateCommand(DateDialog& d, HWND dialog, int id) {
  switch (id) {
    case IDOK:
      // When the date cannot be set the dialog stays open for another try.
      if (ApplyDate(d, dialog)) CloseDate(d, dialog, IDOK);
      break;
    case IDCANCEL: CloseDate(d, dialog, IDCANCEL); break;
    case IDC_DATE_APPLY: ApplyDate(d, dialog); break;
    case IDC_DATE_NOW: ShowDate(dialog, Now()); break;
    case IDC_DATE_HELP: ShowHelp(d.app, kHelpTopicDates); break;
  }
}

INT_PTR CALLBACK DateDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  auto* d = reinterpret_cast<DateDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG has stored the pointer.
  if (!d) return FALSE;
  switch (message) {
    case WM_INITDIALOG: OnDateInit(*d, dialog); return TRUE;
    case WM_COMMAND:
      // BN_CLICKED is 0, which is also what Enter and Esc send with IDOK and IDCANCEL, so the keys
      // pass too while notifications from the edit fields, such as EN_CHANGE, are dropped.
      if (HIWORD(wparam) == BN_CLICKED) OnDateCommand(*d, dialog, LOWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

// ---- The attribute dialog ----

struct AttributeBox {
  int id;
  uint32_t bit;
};
// Pairs each box with its attribute bit; the same table serves for showing the attributes and for
// reading them back.
constexpr AttributeBox kAttributeBoxes[] = {{IDC_ATTR_ARCHIVE, kAttrArchive},
                                            {IDC_ATTR_READONLY, kAttrReadOnly},
                                            {IDC_ATTR_HIDDEN, kAttrHidden},
                                            {IDC_ATTR_SYSTEM, kAttrSystem}};

struct AttributeDialog {
  AppContext& app;
  std::vector<std::string> paths;
};

void OnAttributeInit(AttributeDialog& d, HWND dialog) {
  DWORD now = GetFileAttributesA(d.paths.front().c_str());
  // The error value has all bits set and would tick every box.
  if (now == INVALID_FILE_ATTRIBUTES) now = 0;
  for (const AttributeBox& box : kAttributeBoxes) Check(dialog, box.id, (now & box.bit) != 0);
  Check(dialog, IDC_ATTR_BELOW, (d.app.settings.flag & kFlagAttributesBelow) != 0);
}

void ReportAttributes(AppContext& app, const std::string& path, DWORD error) {
  ErrorBox(app, IDS_STAMP_ATTRIBUTES_FAILED, path, kLocationItemAttributes, error);
}

// The ticked boxes replace the old attributes instead of being merged with them: an unticked box
// clears its bit on each target, even where the targets differed before.
void ApplyAttributes(AttributeDialog& d, HWND dialog) {
  uint32_t value = 0;
  for (const AttributeBox& box : kAttributeBoxes)
    if (Checked(dialog, box.id)) value |= box.bit;
  const bool below = Checked(dialog, IDC_ATTR_BELOW);
  StampChange change;
  change.below = below;
  change.attributes = value;
  for (const std::string& path : d.paths) {
    // The contents come first. A failure among them is reported, and the folder itself is still
    // changed afterwards.
    if (below && FolderExists(path)) {
      std::string failed;
      DWORD error = ERROR_SUCCESS;
      if (!SetAttributesBelow(path, value, &failed, &error)) ReportAttributes(d.app, failed, error);
    }
    // FILE_ATTRIBUTE_NORMAL is the platform's value for "no attributes" and is used only alone, so
    // it stands in for zero.
    if (!SetFileAttributesA(path.c_str(), value ? value : FILE_ATTRIBUTE_NORMAL)) {
      // Its row keeps what it has; entries below it that changed reach their tabs through the
      // change monitoring.
      ReportAttributes(d.app, path, GetLastError());
      continue;
    }
    change.paths.push_back(path);
  }
  if (!change.paths.empty()) ShowStampChange(d.app, change);
}

void OnAttributeCommand(AttributeDialog& d, HWND dialog, int id) {
  switch (id) {
    case IDOK:
      // The dialog closes even when some items failed, as each failure has been reported by then.
      ApplyAttributes(d, dialog);
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case IDC_ATTR_APPLY: ApplyAttributes(d, dialog); break;
    case IDC_ATTR_BELOW:
      // Stored at the click and not at closing, so Cancel does not take it back.
      StoreOptionBits(d.app, kFlagAttributesBelow,
                      Checked(dialog, IDC_ATTR_BELOW) ? kFlagAttributesBelow : 0);
      break;
    case IDC_ATTR_HELP: ShowHelp(d.app, kHelpTopicAttributes); break;
  }
}

INT_PTR CALLBACK AttributeDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  auto* d = reinterpret_cast<AttributeDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!d) return FALSE;
  switch (message) {
    case WM_INITDIALOG: OnAttributeInit(*d, dialog); return TRUE;
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) OnAttributeCommand(*d, dialog, LOWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool SetAttributesBelow(const std::string& folder, uint32_t attributes, std::string* failed,
                        DWORD* error) {
  bool ok = true;
  // Keeps the path and code of the first failure only; later ones leave them alone, and the work
  // goes on.
  auto fail = [&](const std::string& path, DWORD code) {
    if (ok) {
      *failed = path;
      *error = code;
    }
    ok = false;
  };
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A folder without entries, such as an empty drive root, is no failure.
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_NO_MORE_FILES) fail(folder, code);
    return ok;
  }
  const DWORD value = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = JoinPath(folder, name);
    const DWORD a = found.dwFileAttributes;
    // A folder link is not entered, so nothing outside the tree changes; the link itself still
    // gets the attributes below.
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
      std::string inner;
      DWORD code = ERROR_SUCCESS;
      // Passes on the path that failed deeper down, not the subfolder it was found through.
      if (!SetAttributesBelow(path, attributes, &inner, &code)) fail(inner, code);
    }
    if (!SetFileAttributesA(path.c_str(), value)) fail(path, GetLastError());
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return ok;
}

void ShowStampChange(AppContext& app, const StampChange& change) {
  const CodePage& cp = SystemCodePage();
  const Settings& s = app.settings;
  const ListingOptions options = ListingOptions::FromWords(s.flag, s.flag3, s.flag5);
  for (auto& owned : app.tab_views.views) {
    TabView& view = *owned;
    // Taken by name before the rows change, because positions shift when rows leave the list.
    const std::vector<std::string> selected = SelectedNames(view);
    const StampRows rows = ApplyStampChange(cp, view.items, change, options);
    if (rows.removed && view.list) {
      Reselect(view, selected);
      // The list control is told the new number of rows without losing its scroll position.
      SendMessageA(view.list, LVM_SETITEMCOUNT, view.items.count(), LVSICF_NOSCROLL);
    }
    if (rows.changed) {
      // The new values can move rows, so sorting comes before the repaint and before the selection
      // and status bar are worked out again.
      SortItems(app, view);
      if (view.list) InvalidateRect(view.list, nullptr, TRUE);
      CollectViewSelection(view);
      RefreshStatusBar(app, view);
    }
    // Entries changed below a folder are not named in the change, so a tab showing that folder or
    // one under it is read again: after a change to C:\A a tab on C:\A\B is refreshed. One refresh
    // per tab is enough, hence the break.
    if (change.below && view.items.inner_path().empty()) {
      for (const std::string& path : change.paths) {
        if (IsAtOrUnder(cp, view.items.folder(), path)) {
          StartWorker(app, view, kWorkerRefresh);
          break;
        }
      }
    }
  }
}

bool RunStampCommand(AppContext& app, uint32_t id) {
  if (id != CMD_CHANGE_DATES && id != CMD_CHANGE_ATTRIBUTES) return false;
  std::vector<std::string> paths;
  // True although nothing was done: the command belongs here and must not be offered elsewhere.
  if (!GatherTargets(app, &paths)) return true;
  HINSTANCE module = GetModuleHandleA(nullptr);
  if (id == CMD_CHANGE_DATES) {
    // The object may live on the stack because DialogBoxParamA returns only after the dialog has
    // closed.
    DateDialog d{app, std::move(paths)};
    DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_DATE_CHANGE), app.main_window, DateDialogProc,
                    reinterpret_cast<LPARAM>(&d));
  } else {
    AttributeDialog d{app, std::move(paths)};
    DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ATTRIBUTES), app.main_window,
                    AttributeDialogProc, reinterpret_cast<LPARAM>(&d));
  }
  return true;
}

}  // namespace qm
