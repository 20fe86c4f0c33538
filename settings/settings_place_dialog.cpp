/*
 * Runs a modal dialog and turns its radio buttons and check box into one placement code.
 * ChooseSettingsPlacement hands a PlaceData on its stack to PlaceDialogProc, which keeps the
 * pointer in the dialog, fills in the code on OK and leaves it at -1 on Cancel. The sharing box
 * counts only while the program folder is selected.
 */
#include "settings/settings_place_dialog.h"

#include <windows.h>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/portable/settings_paths.h"
#include "settings/portable/settings_values.h"

namespace qm {
namespace {

struct PlaceData {
  AppContext* app;
  int placement;
};

void EnableSharing(HWND dialog) {
  const bool program = IsDlgButtonChecked(dialog, IDC_PLACE_PROGRAM) == BST_CHECKED;
  EnableWindow(GetDlgItem(dialog, IDC_PLACE_SHARED), program);
}

void SelectPlace(HWND dialog, int id) {
  // CheckRadioButton clears every other button in the id range, so the id of the APPDATA button
  // must lie between those of PROGRAM and DOCUMENTS.
  CheckRadioButton(dialog, IDC_PLACE_PROGRAM, IDC_PLACE_DOCUMENTS, id);
  EnableSharing(dialog);
}

// The two other places are tested first, so a tick left in the disabled sharing box does not
// change their code.
int ChosenPlacement(HWND dialog) {
  if (IsDlgButtonChecked(dialog, IDC_PLACE_APPDATA) == BST_CHECKED) return kPlaceAppData;
  if (IsDlgButtonChecked(dialog, IDC_PLACE_DOCUMENTS) == BST_CHECKED) return kPlaceDocuments;
  return IsDlgButtonChecked(dialog, IDC_PLACE_SHARED) == BST_CHECKED ? kPlaceProgramShared
                                                                      : kPlaceProgramUser;
}

void ShowHelpTopic(HWND dialog, const AppContext& app) {
  const std::string help = JoinPath(app.program_folder, "QM.hlp");
  if (GetFileAttributesA(help.c_str()) != INVALID_FILE_ATTRIBUTES)
    WinHelpA(dialog, help.c_str(), HELP_CONTEXT, 24);
}

INT_PTR CALLBACK PlaceDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer; only the Help and OK commands use it.
  auto* data = reinterpret_cast<PlaceData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      SelectPlace(dialog, IDC_PLACE_PROGRAM);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_PLACE_PROGRAM:
        case IDC_PLACE_APPDATA:
        case IDC_PLACE_DOCUMENTS: SelectPlace(dialog, LOWORD(wp)); return TRUE;
        case IDC_PLACE_HELP: ShowHelpTopic(dialog, *data->app); return TRUE;
        case IDOK:
          data->placement = ChosenPlacement(dialog);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int ChooseSettingsPlacement(AppContext& app) {
  PlaceData data{&app, -1};
  const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS_PLACE),
                                    nullptr, PlaceDialogProc, reinterpret_cast<LPARAM>(&data));
  // A dialog that could not be created also ends here as -1, the same as Cancel.
  return r == IDOK ? data.placement : -1;
}

}  // namespace qm
