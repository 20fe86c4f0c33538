/*
 * Runs the overwrite question as a modal dialog and turns the button pressed into bits for the job
 * word. AskOverwrite keeps a QuestionData on its stack; QuestionProc holds the pointer in
 * DWLP_USER and writes the answer through it. The conditions button opens a second modal dialog on
 * top, which fills a ConditionsData in the same way. Both work from one copy of Flag3 taken at the
 * start, so a settings change meanwhile alters neither captions nor answers.
 */
#include "fileops/overwrite_question.h"

#include <algorithm>

#include "core/app_context.h"
#include "fileops/engine_requests.h"
#include "fileops/portable/conflict_rules.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "shell/help.h"

namespace qm {
namespace {

// Indexed by StandardCondition and cast back from the index in CheckedCondition, so the order must
// match the enum: entry 2 is kRenameTarget.
constexpr int kConditionRadios[] = {IDC_CD_NEWER, IDC_CD_OLDER, IDC_CD_TARGET, IDC_CD_SOURCE};
constexpr UINT kConditionCaptions[] = {IDS_ENGINE_CONDITION_NEWER, IDS_ENGINE_CONDITION_OLDER,
                                       IDS_ENGINE_CONDITION_TARGET, IDS_ENGINE_CONDITION_SOURCE};

// Borrows app and text from the caller of AskOverwrite; both outlive the dialog because
// DialogBoxParamA returns after it has closed.
struct QuestionData {
  AppContext* app;
  const std::string* text;
  uint32_t flag3;  // as the question opened
  OverwriteAnswer answer;
};

struct ConditionsData {
  AppContext* app;
  uint32_t flag3;
  // Stays 0 unless the dialog is left with OK.
  uint32_t bits = 0;
};

// The dialogs live in the program's own resources (the unit tests carry them too).
HINSTANCE Resources(const AppContext&) { return GetModuleHandleA(nullptr); }

// Centred over the main window (kept on its screen), on top of every other window.
void PlaceOverMainWindow(HWND dialog, HWND main_window) {
  RECT d{}, m{};
  GetWindowRect(dialog, &d);
  int x = d.left, y = d.top;
  // A minimized window's rectangle does not show where the user sees it, so that case is centred
  // on the primary screen instead.
  if (main_window && IsWindowVisible(main_window) && !IsIconic(main_window) &&
      GetWindowRect(main_window, &m)) {
    // With the main window from 100 to 900 and a dialog 300 wide, x is 100 + (800 - 300) / 2 =
    // 350.
    x = m.left + ((m.right - m.left) - (d.right - d.left)) / 2;
    y = m.top + ((m.bottom - m.top) - (d.bottom - d.top)) / 2;
  } else {
    x = (GetSystemMetrics(SM_CXSCREEN) - (d.right - d.left)) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - (d.bottom - d.top)) / 2;
  }
  MONITORINFO mi{sizeof mi};
  if (GetMonitorInfoA(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &mi)) {
    const RECT& w = mi.rcWork;
    // The left edge is applied last, so a dialog wider than the work area still starts inside it;
    // the top works the same way.
    x = std::max<int>(w.left, std::min<int>(x, w.right - (d.right - d.left)));
    y = std::max<int>(w.top, std::min<int>(y, w.bottom - (d.bottom - d.top)));
  }
  SetWindowPos(dialog, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
}

StandardCondition CheckedCondition(HWND dialog) {
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(dialog, kConditionRadios[i]) == BST_CHECKED)
      return static_cast<StandardCondition>(i);
  return StandardCondition::kNewer;
}

// Messages that arrive before WM_INITDIALOG find data null; they fall through to FALSE without
// using it.
INT_PTR CALLBACK ConditionsProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<ConditionsData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      data = reinterpret_cast<ConditionsData*>(lp);
      const int row = static_cast<int>(StandardConditionOf(data->flag3));
      // CheckRadioButton clears the whole id range from first to last, so the four radio ids must
      // lie between IDC_CD_NEWER and IDC_CD_SOURCE, with no other button among them.
      CheckRadioButton(dialog, IDC_CD_NEWER, IDC_CD_SOURCE, kConditionRadios[row]);
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_CD_NEWER:
        case IDC_CD_OLDER:
        case IDC_CD_TARGET:
        case IDC_CD_SOURCE:
          // The two groups hold one choice between them.
          CheckRadioButton(dialog, IDC_CD_NEWER, IDC_CD_SOURCE, LOWORD(wp));
          return TRUE;
        case IDC_CD_HELP: ShowHelp(*data->app, kHelpTopicConditions); return TRUE;
        case IDOK: {
          const StandardCondition chosen = CheckedCondition(dialog);
          data->bits =
              ConditionsAnswerBits(chosen, IsDlgButtonChecked(dialog, IDC_CD_ALL) == BST_CHECKED);
          // The base of 0 means that just the condition bits are handed over: kOlder gives
          // 0x40000.
          if (IsDlgButtonChecked(dialog, IDC_CD_STANDARD) == BST_CHECKED)
            SetStandardConditionFromWorker(*data->app, Flag3WithCondition(0, chosen));
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

// Closes with IDOK for "no" as well, because AskOverwrite takes any other result as a cancel. The
// bits are stored first so that they are there when the dialog returns.
void End(HWND dialog, QuestionData* data, uint32_t bits) {
  data->answer.bits = bits;
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<QuestionData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      data = reinterpret_cast<QuestionData*>(lp);
      SetDlgItemTextA(dialog, IDC_OW_TEXT, data->text->c_str());
      const int row = static_cast<int>(StandardConditionOf(data->flag3));
      SetDlgItemTextA(dialog, IDC_OW_CONDITION, LoadText(kConditionCaptions[row]).c_str());
      PlaceOverMainWindow(dialog, data->app->main_window);
      return TRUE;
    }
    case WM_COMMAND: {
      const bool all = IsDlgButtonChecked(dialog, IDC_OW_ALL) == BST_CHECKED;
      switch (LOWORD(wp)) {
        case IDYES: End(dialog, data, QuestionAnswerBits(QuestionButton::kYes, all, data->flag3)); return TRUE;
        case IDNO: End(dialog, data, QuestionAnswerBits(QuestionButton::kNo, all, data->flag3)); return TRUE;
        case IDC_OW_CONDITION:
          End(dialog, data, QuestionAnswerBits(QuestionButton::kCondition, all, data->flag3));
          return TRUE;
        case IDC_OW_CONDITIONS: {
          ConditionsData conditions{data->app, data->flag3};
          const INT_PTR r = DialogBoxParamA(Resources(*data->app), MAKEINTRESOURCEA(IDD_CONDITIONS),
                                            dialog, ConditionsProc,
                                            reinterpret_cast<LPARAM>(&conditions));
          // The conditions dialog has its own "all" box, so the one of the question plays no part
          // in these bits.
          if (r == IDOK) End(dialog, data, conditions.bits);
          return TRUE;  // cancelled: the question stays
        }
        case IDC_OW_HELP: ShowHelp(*data->app, kHelpTopicOverwrite); return TRUE;
        case IDCANCEL:
          data->answer.cancel = true;
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace

OverwriteAnswer AskOverwrite(AppContext& app, HWND owner, const std::string& text) {
  QuestionData data{&app, &text, app.settings.flag3, {}};
  const INT_PTR r = DialogBoxParamA(Resources(app), MAKEINTRESOURCEA(IDD_OVERWRITE), owner,
                                    QuestionProc, reinterpret_cast<LPARAM>(&data));
  // DialogBoxParamA gives 0 or -1 on failure, so a question that could not be shown stops the job
  // rather than overwriting something unasked.
  if (r != IDOK) data.answer = OverwriteAnswer{true, 0};  // closed, or it could not be shown
  return data.answer;
}

}  // namespace qm
