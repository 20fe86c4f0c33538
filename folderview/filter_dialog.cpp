/*
 * Runs the modal filter dialog on the caller's own history, so additions and deletions take effect
 * at once and are not undone by cancelling. ShowFilterDialog keeps the state on its stack and
 * passes its address through WM_INITDIALOG to the window, where each later message finds it.
 */
#include "folderview/filter_dialog.h"

#include "folderview/filter_box.h"
#include "folderview/portable/filter_mask.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {

namespace {

// Holds references only, apart from the chosen text. They stay valid because DialogBoxParamA does
// not return before the dialog has ended.
struct FilterDialog {
  const CodePage& cp;
  FilterHistory& history;
  const std::string& current;
  const FilterDialogHooks& hooks;
  std::string chosen;
};

HWND TextBox(HWND dialog) {
  return GetDlgItem(dialog, IDC_FILTER_TEXT);
}

// Refilling clears the edit field, so the text to show there is passed in again.
void HistoryChanged(FilterDialog& d, HWND dialog, const std::string& text) {
  FillFilterBox(TextBox(dialog), d.history, text);
  if (d.hooks.history_changed) d.hooks.history_changed();
}

void OnInit(FilterDialog& d, HWND dialog) {
  SendMessageA(TextBox(dialog), CB_LIMITTEXT, kFilterTextLimit, 0);
  FillFilterBox(TextBox(dialog), d.history, d.current);
}

// OK and 適用(&A): the text goes to the top of the history first, then it is applied.
void OnApply(FilterDialog& d, HWND dialog) {
  d.chosen = DialogFilterText(FilterBoxText(TextBox(dialog)));
  d.history.Add(d.cp, d.chosen);
  HistoryChanged(d, dialog, d.chosen);
  if (d.hooks.apply) d.hooks.apply(d.chosen);
}

void OnDelete(FilterDialog& d, HWND dialog) {
  // After a deletion the same text stays in the edit field, so it can still be applied, which adds
  // it to the history again.
  const std::string text = FilterBoxText(TextBox(dialog));
  d.history.Remove(d.cp, text);
  HistoryChanged(d, dialog, text);
}

void OnCommand(FilterDialog& d, HWND dialog, int id) {
  switch (id) {
    case IDOK:
      OnApply(d, dialog);
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case IDC_FILTER_APPLY: OnApply(d, dialog); break;
    case IDC_FILTER_DELETE: OnDelete(d, dialog); break;
  }
}

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  auto* d = reinterpret_cast<FilterDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no state is stored yet.
  if (!d) return FALSE;
  switch (message) {
    case WM_INITDIALOG: OnInit(*d, dialog); return TRUE;
    case WM_COMMAND:
      // Lets through clicks, and Enter and Esc, which come with the same zero code, but not the
      // combo box's notifications.
      if (HIWORD(wparam) == BN_CLICKED) OnCommand(*d, dialog, LOWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> ShowFilterDialog(HWND owner, const CodePage& cp, FilterHistory& history,
                                            const std::string& current,
                                            const FilterDialogHooks& hooks) {
  FilterDialog d{cp, history, current, hooks, std::string()};
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FILTER),
                                         owner, FilterDialogProc, reinterpret_cast<LPARAM>(&d));
  // After an apply followed by a cancel the chosen text is set, yet nothing is returned; the apply
  // hook has already passed it on.
  if (result != IDOK) return std::nullopt;
  return d.chosen;
}

bool ConfirmClearFilterHistory(AppContext& app, FilterHistory& history) {
  if (QuestionBox(app, IDS_CLEAR_FILTER_HISTORY) != kBoxYes) return false;
  history.Clear();
  return true;
}

}  // namespace qm
