#pragma once
// The engine's two dialogs, run on the job's worker thread: the overwrite question
// "ファイルの上書きの確認" and, from its "条件指定(&D)..." button, the conditions dialog "条件指定".
#include <windows.h>

#include <cstdint>
#include <string>

namespace qm {

struct AppContext;

constexpr unsigned kHelpTopicOverwrite = 180;
constexpr unsigned kHelpTopicConditions = 181;

struct OverwriteAnswer {
  bool cancel = false;  // "キャンセル" or the close box: the job word becomes kJobCancel
  uint32_t bits = 0;    // otherwise ORed into the job word
};

// Asks about one conflict. `owner` is the job's progress window; the question is placed over the
// main window and kept on top. The condition button's caption and the conditions dialog's
// preselection follow the standard condition of Flag3 as it is when the question opens.
OverwriteAnswer AskOverwrite(AppContext& app, HWND owner, const std::string& text);

}  // namespace qm
