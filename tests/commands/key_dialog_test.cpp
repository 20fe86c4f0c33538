/*
 * Compares string-table entries and dialog captions with the Japanese texts expected of them. The
 * strings are read with LoadStringA, the captions from real dialogs that are created, read and
 * destroyed one after another, and both are converted from ANSI to UTF-8 before the comparison.
 * The resources must be linked into the test executable itself, since its own module handle is
 * what gets searched.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/portable/key_edit.h"
#include "resources/resource_ids.h"
#include "tests/ansi_text.h"

namespace qm {
namespace {

std::string StringText(UINT number) {
  // Zeroed, so a number without a string reads as an empty text and shows up as a mismatch.
  char text[512] = {};
  LoadStringA(GetModuleHandleA(nullptr), number, text, sizeof text);
  return qmtest::AnsiToUtf8(text);
}

TEST(KeyDialogTexts, NumberedStringsHoldTheirTexts) {
  struct Case {
    UINT number;
    const char* text;
  };
  const Case cases[] = {
      {217, "コマンド"},
      {218, "ショートカットキー"},
      {242, "割り当て済みのキー"},
      {249, "設定"},
      {250, "ヘルプ"},
      {251, "%sは現在 [%s] に割り当てられています。\nそちらの設定を削除してもよろしいですか？"},
      {252, "Quillmarkキー設定ファイル(*.qmk)\n*.qmk\n\n"},
      {324, "このコマンドに%sは割り当てられません。"},
      {325, "マウスボタンが含まれていません。"},
      {326, "マウスボタンが含まれています。"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringText(c.number), c.text) << c.number;
}

TEST(KeyDialogTexts, FilterOfTheKeyFileDialogs) {
  char ansi[512] = {};
  LoadStringA(GetModuleHandleA(nullptr), IDS_KEYS_FILE_FILTER, ansi, sizeof ansi);
  const std::string filter = FileDialogFilter(ansi);
  // The common dialogs read NUL-separated fields up to an empty one.
  std::vector<std::string> fields;
  // Each step passes one field and its NUL. The last field needs a NUL of its own in the filter:
  // then the terminator of c_str() is the empty field that ends the walk.
  for (const char* p = filter.c_str(); *p; p += std::char_traits<char>::length(p) + 1)
    fields.push_back(qmtest::AnsiToUtf8(p));
  EXPECT_EQ(fields, (std::vector<std::string>{"Quillmarkキー設定ファイル(*.qmk)", "*.qmk"}));
}

// TRUE for WM_INITDIALOG leaves the first focus to the system; FALSE for other messages leaves
// them to the dialog manager.
INT_PTR CALLBACK Plain(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

std::string CaptionOf(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return qmtest::AnsiToUtf8(text);
}

TEST(KeyDialogTemplates, ButtonsCarryTheirCaptions) {
  struct Case {
    int dialog;
    int id;
    const char* caption;
  };
  const Case cases[] = {
      {IDD_KEY_SETTINGS, IDC_KEYS_ASSIGN, "設定・追加(&T)..."},
      {IDD_KEY_SETTINGS, IDC_KEYS_CLEAR, "設定クリア(&C)"},
      {IDD_KEY_SETTINGS, IDC_KEYS_DEFAULTS, "標準に戻す(&D)"},
      {IDD_KEY_SETTINGS, IDC_KEYS_LOAD, "読み込み(&L)..."},
      {IDD_KEY_SETTINGS, IDC_KEYS_SAVE, "保存(&S)..."},
      {IDD_KEY_SETTINGS, IDC_KEYS_APPLY, "適用(&A)"},
      {IDD_KEY_SETTINGS, IDC_KEYS_SEARCH, "インクリメンタルサーチの設定(&I)..."},
      {IDD_KEY_SETTINGS, IDC_KEYS_TOPMOST, "常に前面に表示(&M)"},
      {IDD_KEY_SETTINGS, IDC_KEYS_HELP, "ヘルプ"},
      {IDD_KEY_ASSIGN, IDC_ASSIGN_REMOVE, "削除"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_AUTOMATIC, "自動判定(&A)"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_WITHOUT_SHIFT, "単独キーの場合のみ有効(&O)"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_WITH_SHIFT, "Shiftキーと同時押しの場合のみ有効(&S)"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_ALWAYS, "常に有効(&E)"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_CAPS_ON, "Caps LockがONの場合に有効(&C)"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_NUM_ON, "O&N"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_NUM_OFF, "OF&F"},
      {IDD_SEARCH_SETTINGS, IDC_SEARCH_STRICT, "条件を満たさない場合は無効（&G）"},
  };
  // CreateDialogParamA fails for a template with a control of an unregistered class, so the list
  // view class is registered before the first dialog is made.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  for (const Case& c : cases) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.dialog),
                                     nullptr, Plain, 0);
    ASSERT_NE(dialog, nullptr) << c.dialog;
    // A control missing from the template gives an empty text and fails here under its identifier.
    EXPECT_EQ(CaptionOf(dialog, c.id), c.caption) << c.id;
    DestroyWindow(dialog);
  }
}

}  // namespace
}  // namespace qm
