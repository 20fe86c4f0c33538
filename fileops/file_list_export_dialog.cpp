// The dialog "ファイルリスト出力": its switches, the file name that follows the format, and the
// settings it keeps.
#include <windows.h>

#include "core/app_context.h"
#include "core/instances.h"
#include "core/messages.h"
#include "fileops/file_list_export.h"
#include "folderview/system_code_page.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "settings/settings_store.h"
#include "shell/help.h"
#include "shell/folder_browser.h"
#include "tabs/navigate.h"

namespace qm {
namespace {

constexpr unsigned kHelpTopicExport = 93;

// The state the dialog opened with. It is not changed while the user clicks: the current choices
// live in the controls until ReadOptions collects them, and has_selection is settled once, before
// the dialog opens.
struct ExportDialog {
  AppContext& app;
  ExportOptions options;
  bool has_selection = false;
  std::string folder;
};

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}
void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on); }

// The text comes back cut at 1023 characters, the array size less the terminator. OnInit limits
// typing in both edit fields to MAX_PATH, well below that.
std::string ItemText(HWND dialog, int id) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

ExportOptions ReadOptions(HWND dialog, const ExportDialog& d) {
  ExportOptions o;
  // The format has to be read first, because it decides which of two controls the csv bit is taken
  // from.
  o.html = Checked(dialog, IDC_EXPORT_HTML);
  // One bit serves two switches: the CSV format, and in HTML "no links".
  o.csv = o.html ? !Checked(dialog, IDC_EXPORT_LINKS) : Checked(dialog, IDC_EXPORT_CSV);
  o.table = Checked(dialog, IDC_EXPORT_TABLE);
  o.number = Checked(dialog, IDC_EXPORT_NUMBER);
  o.name = Checked(dialog, IDC_EXPORT_COLUMN_NAME);
  o.full_path = Checked(dialog, IDC_EXPORT_FULL_PATH);
  o.size = Checked(dialog, IDC_EXPORT_COLUMN_SIZE);
  o.bytes = Checked(dialog, IDC_EXPORT_BYTES);
  o.commas = Checked(dialog, IDC_EXPORT_COMMAS);
  o.type = Checked(dialog, IDC_EXPORT_COLUMN_TYPE);
  o.date = Checked(dialog, IDC_EXPORT_COLUMN_DATE);
  // Without a selection the choice is greyed; the stored choice stays as it was.
  o.selected_only = d.has_selection ? Checked(dialog, IDC_EXPORT_SELECTED) : d.options.selected_only;
  o.subfolders = Checked(dialog, IDC_EXPORT_SUBFOLDERS);
  return o;
}

// Greying leaves the check marks alone, and ReadOptions still reads greyed boxes. A user who
// clears the size column and sets it again finds the bytes and commas choices as they were.
void UpdateStates(HWND dialog) {
  const bool html = Checked(dialog, IDC_EXPORT_HTML);
  Enable(dialog, IDC_EXPORT_LINKS, html);
  Enable(dialog, IDC_EXPORT_TABLE, html);
  const bool name = Checked(dialog, IDC_EXPORT_COLUMN_NAME);
  Enable(dialog, IDC_EXPORT_FULL_PATH, name);
  const bool size = Checked(dialog, IDC_EXPORT_COLUMN_SIZE);
  Enable(dialog, IDC_EXPORT_BYTES, size);
  // Commas need both parents: with size checked but bytes cleared the box is grey, and with size
  // cleared it is grey whatever bytes says.
  Enable(dialog, IDC_EXPORT_COMMAS, size && Checked(dialog, IDC_EXPORT_BYTES));
}

void OnInit(ExportDialog& d, HWND dialog) {
  const ExportOptions& o = d.options;
  SendDlgItemMessageA(dialog, IDC_EXPORT_NAME, EM_LIMITTEXT, MAX_PATH, 0);
  SendDlgItemMessageA(dialog, IDC_EXPORT_FOLDER, EM_LIMITTEXT, MAX_PATH, 0);
  SetDlgItemTextA(dialog, IDC_EXPORT_NAME, ExportFileName(SystemCodePage(), d.app.settings.export_name, o).c_str());
  SetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, d.folder.c_str());
  // HTML is tested before CSV because the csv bit can be set in HTML too, where it means "no
  // links". With html and csv both set, the HTML button is the right one.
  const int format = o.html ? IDC_EXPORT_HTML : o.csv ? IDC_EXPORT_CSV : IDC_EXPORT_TEXT;
  // CheckRadioButton clears the whole id range and sets one, so the three format ids must stay
  // adjacent, with TEXT lowest and HTML highest.
  CheckRadioButton(dialog, IDC_EXPORT_TEXT, IDC_EXPORT_HTML, format);
  // In text and CSV the shared bit says nothing about links, so the box starts checked. A stored
  // CSV choice then switched to HTML reads back as csv = false, that is, with links.
  Check(dialog, IDC_EXPORT_LINKS, !o.html || o.Links());
  Check(dialog, IDC_EXPORT_TABLE, o.table);
  Check(dialog, IDC_EXPORT_NUMBER, o.number);
  Check(dialog, IDC_EXPORT_COLUMN_NAME, o.name);
  Check(dialog, IDC_EXPORT_FULL_PATH, o.full_path);
  Check(dialog, IDC_EXPORT_COLUMN_SIZE, o.size);
  Check(dialog, IDC_EXPORT_BYTES, o.bytes);
  Check(dialog, IDC_EXPORT_COMMAS, o.commas);
  Check(dialog, IDC_EXPORT_COLUMN_TYPE, o.type);
  Check(dialog, IDC_EXPORT_COLUMN_DATE, o.date);
  // A stored "selected only" is shown as "all" when nothing is selected, but only on screen:
  // ReadOptions then returns the stored value, so the wish survives to the next time.
  const bool selected = d.has_selection && o.selected_only;
  CheckRadioButton(dialog, IDC_EXPORT_SELECTED, IDC_EXPORT_ALL,
                   selected ? IDC_EXPORT_SELECTED : IDC_EXPORT_ALL);
  Enable(dialog, IDC_EXPORT_SELECTED, d.has_selection);
  Check(dialog, IDC_EXPORT_SUBFOLDERS, o.subfolders);
  // Must come last, since it derives the greying from the check marks set above.
  UpdateStates(dialog);
}

// Another format: the file name takes its extension.
void OnFormat(ExportDialog& d, HWND dialog) {
  // ReadOptions looks at the radio buttons, so the clicked one must already be checked when this
  // runs. The name is taken from the field, not from the settings, so what the user typed is kept
  // as the base.
  const std::string name = ExportFileName(SystemCodePage(), ItemText(dialog, IDC_EXPORT_NAME),
                                           ReadOptions(dialog, d));
  SetDlgItemTextA(dialog, IDC_EXPORT_NAME, name.c_str());
  UpdateStates(dialog);
}

void OnBrowse(ExportDialog& d, HWND dialog) {
  const std::string chosen = BrowseForFolder(d.app, dialog, ItemText(dialog, IDC_EXPORT_FOLDER),
                                             IDS_EXPORT_BROWSE, false);
  // An empty answer means no folder was chosen, and the field keeps its text.
  if (!chosen.empty()) SetDlgItemTextA(dialog, IDC_EXPORT_FOLDER, chosen.c_str());
}

// The name and the option words are kept, and the other instances told, before the list is
// written: they are the user's choice whether or not the export then runs.
void KeepSettings(AppContext& app, const ExportOptions& o, const std::string& file_name) {
  // Held to the end of the function, so comparing, storing, saving and telling the others all fall
  // within one turn.
  const SettingsChangeTurn turn(app);
  Settings& s = app.settings;
  // Working copies: ToWords changes these, and the stored words stay available for the comparison
  // below.
  uint32_t flag2 = s.flag2, flag3 = s.flag3, flag4 = s.flag4;
  o.ToWords(flag2, flag3, flag4);
  const std::string base = ExportBaseName(SystemCodePage(), file_name);
  uint32_t groups = 0;
  // A file name that leaves no base does not replace the stored one.
  if (!base.empty() && base != s.export_name) {
    s.export_name = base;
    groups |= kGroupGeneral;
  }
  // The comparison has to precede the assignments, or no word would ever count as changed.
  const bool f2 = flag2 != s.flag2, f3 = flag3 != s.flag3, f4 = flag4 != s.flag4;
  s.flag2 = flag2;
  s.flag3 = flag3;
  s.flag4 = flag4;
  if (f2 || f3 || f4) groups |= kGroupOptions;
  if (!groups) return;
  SaveSettings(app, groups);
  if (!app.main_window) return;
  auto tell = [&app](UINT message, LPARAM value) {
    ForEachInstance(app, app.main_window, message, 0, value, kModeBroadcast);
  };
  // The name goes out as a reload of its settings group, the option words by value, and just the
  // words that changed. If only flag3 differs, kGroupOptions is saved and a single UM_SET_FLAG3 is
  // sent.
  if (groups & kGroupGeneral) tell(UM_RELOAD_SETTINGS, kGroupGeneral);
  if (f2) tell(UM_SET_FLAG2, static_cast<LPARAM>(s.flag2));
  if (f3) tell(UM_SET_FLAG3, static_cast<LPARAM>(s.flag3));
  if (f4) tell(UM_SET_FLAG4, static_cast<LPARAM>(s.flag4));
}

void OnExport(ExportDialog& d, HWND dialog) {
  if (d.app.list_export.progress) return;  // a press while the list is being written
  const ExportOptions o = ReadOptions(dialog, d);
  const std::string name = ItemText(dialog, IDC_EXPORT_NAME);
  const std::string folder = ItemText(dialog, IDC_EXPORT_FOLDER);
  KeepSettings(d.app, o, name);
  // The dialog is handed over as a window, so it is closed only after the call returns. It closes
  // whatever the outcome, as no result is looked at here.
  RunExportOfCurrentTab(d.app, dialog, o, folder, name);
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK ExportDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  auto* d = reinterpret_cast<ExportDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the pointer, and are left
  // to the default handling.
  if (!d) return FALSE;
  switch (message) {
    case WM_INITDIALOG: OnInit(*d, dialog); return TRUE;
    case WM_HELP: ShowHelp(d->app, kHelpTopicExport); return TRUE;
    case WM_COMMAND:
      // Edit fields send WM_COMMAND as well, for instance on each change of text. Without this
      // test they would fall into the default case below.
      if (HIWORD(wparam) != BN_CLICKED) return FALSE;
      switch (LOWORD(wparam)) {
        case IDOK: OnExport(*d, dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_EXPORT_BROWSE: OnBrowse(*d, dialog); return TRUE;
        case IDC_EXPORT_HELP: ShowHelp(d->app, kHelpTopicExport); return TRUE;
        case IDC_EXPORT_TEXT:
        case IDC_EXPORT_CSV:
        case IDC_EXPORT_HTML: OnFormat(*d, dialog); return TRUE;
        // Any other button may be one that others depend on, so the greying is worked out anew.
        default: UpdateStates(dialog); return TRUE;
      }
  }
  return FALSE;
}

}  // namespace

void ExportFileListCommand(AppContext& app) {
  TabView* view = CurrentView(app);
  if (!view || app.list_export.progress) return;
  const SettingsValues& s = app.settings;
  ExportDialog d{app, ExportOptions::FromWords(s.flag2, s.flag3, s.flag4), false,
                 view->items.folder()};
  // The view may have no list window yet, so that is tested before the rows are asked for.
  d.has_selection = view->list && !SelectedRows(view->list).empty();
  // The call is modal and returns after the dialog has closed, which is why a pointer to the local
  // d can be passed.
  DialogBoxParamA(app.instance ? app.instance : GetModuleHandleA(nullptr),
                  MAKEINTRESOURCEA(IDD_EXPORT), app.main_window, ExportDialogProc,
                  reinterpret_cast<LPARAM>(&d));
}

}  // namespace qm
