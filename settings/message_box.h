#pragma once
// The program's one message dialog "メッセージボックス" in its five kinds. Every report of the
// program goes through it. Only one is shown at a time: a request made while one is open returns
// kBoxCancel at once without showing anything. Texts are ready ANSI text or resource string ids
// (formatted with one "%s" or "%d" argument where the overload takes one); "\n" breaks lines.
#include <windows.h>

#include <string>

namespace qm {

struct AppContext;

// Results (the numbers of the system's message box results).
constexpr int kBoxOk = 1;
constexpr int kBoxCancel = 2;
constexpr int kBoxYes = 6;
constexpr int kBoxNo = 7;

enum class BoxKind {
  kInformation,      // "情報", OK
  kConfirmation,     // "確認", OK and Cancel
  kQuestion,         // "確認", Yes and No
  kError,            // "エラー:%d：%d", OK
  kProgramQuestion,  // a title of the caller's, Yes and No, the program's own icon
};

struct BoxRequest {
  BoxKind kind = BoxKind::kInformation;
  std::string title;   // used by kError and kProgramQuestion
  std::string text;
  HWND owner = nullptr;  // null: the foreground window, else the main window
};

// Shows the dialog; returns the button's result, kBoxCancel when another one is open (or the
// dialog cannot be created), and from the close box kBoxNo for Yes/No kinds, else kBoxCancel.
int ShowMessageDialog(AppContext& app, const BoxRequest& request);

// A resource string of the program (empty when there is none).
std::string LoadText(UINT id);
// A resource string with one "%s" or one "%d" filled in.
std::string FormatText(UINT id, const std::string& arg);
std::string FormatText(UINT id, int number);

int InfoBox(AppContext& app, const std::string& text);
int InfoBox(AppContext& app, UINT text_id);
int InfoBox(AppContext& app, UINT text_id, const std::string& arg);
int InfoBox(AppContext& app, UINT text_id, int number);

int ConfirmBox(AppContext& app, const std::string& text);
int ConfirmBox(AppContext& app, UINT text_id);
int ConfirmBox(AppContext& app, UINT text_id, const std::string& arg);
int ConfirmBox(AppContext& app, UINT text_id, int number);

int QuestionBox(AppContext& app, const std::string& text);
int QuestionBox(AppContext& app, UINT text_id);
int QuestionBox(AppContext& app, UINT text_id, const std::string& arg);
int QuestionBox(AppContext& app, UINT text_id, int number);

// Yes/No under the title of resource string `title_id`.
int ProgramQuestionBox(AppContext& app, UINT title_id, const std::string& text);
int ProgramQuestionBox(AppContext& app, UINT title_id, UINT text_id);

// An error report titled "エラー:<error>：<location>": the message, a blank line and the
// system's text for `error` (take it from GetLastError at the moment of the failure).
int ErrorBox(AppContext& app, const std::string& message, int location, DWORD error);
int ErrorBox(AppContext& app, UINT message_id, int location, DWORD error);
int ErrorBox(AppContext& app, UINT message_id, const std::string& arg, int location, DWORD error);
// An error report whose detail is a message of the program: the title's first number is the
// detail's string number; the detail is formatted with `detail_number` when one is given.
constexpr long kNoDetailNumber = -0x7FFFFFFFL - 1;
int ErrorBoxDetail(AppContext& app, const std::string& message, int location, UINT detail_id,
                   long detail_number = kNoDetailNumber);

// The title and text of an error report, as ErrorBox shows them.
std::string ErrorTitle(DWORD number, int location);
std::string ErrorText(const std::string& message, DWORD error);

}  // namespace qm
