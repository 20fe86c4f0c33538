/*
 * Works the filter dialog the way a user would and checks what it does to the history. The dialog
 * call blocks the test's thread until the box closes, so a second thread is started first; it
 * finds the window by its title, presses buttons and notes the contents of the box. The test joins
 * that thread before it reads the notes. The last test needs no such thread, since the answerer
 * replies to the question about clearing the history.
 */
#include "folderview/filter_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "core/app_context.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"
#include "tests/portable/folderview/sjis.h"
#include "tests/settings/dialog_answerer.h"

namespace {

using V = std::vector<std::string>;

bool HaveDisplay() {
  // With no buffer the call returns the size the value needs, or 0 when the variable is not set.
  return GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0;
}

HWND WaitForDialog() {
  const std::string title = qmtest::Sj("フィルタ設定");
  // Looks 500 times at 10 ms apart, about five seconds, then gives up with nullptr.
  for (int i = 0; i < 500; ++i) {
    // Visible once WM_INITDIALOG has filled it.
    HWND d = FindWindowA("#32770", title.c_str());
    if (d && IsWindowVisible(d)) return d;
    Sleep(10);
  }
  return nullptr;
}

// What the user sees in the box, read from the test's thread.
V BoxItems(HWND dialog) {
  HWND box = GetDlgItem(dialog, IDC_FILTER_TEXT);
  V items;
  const LRESULT n = SendMessageA(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    // CB_GETLBTEXT is given no buffer size, so an entry has to fit in 1024 bytes with its
    // terminator.
    char text[1024] = {};
    SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

std::string BoxText(HWND dialog) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, IDC_FILTER_TEXT, text, sizeof text);
  return text;
}

// A null text leaves the box as it is. The message is handled in the dialog's own thread and the
// call waits for that, up to ten seconds, so the box can be read right afterwards.
void Press(HWND dialog, int id, const char* text) {
  if (text) SetDlgItemTextA(dialog, IDC_FILTER_TEXT, text);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)), SMTO_NORMAL, 10000,
                      &result);
}

TEST(FilterDialog, ApplyDeleteAndOkKeepTheHistory) {
  if (!HaveDisplay()) GTEST_SKIP() << "the dialog needs a display";
  qm::FilterHistory history;
  history.entries = {"*.*", "*.txt"};
  V applied;
  int refills = 0;
  qm::FilterDialogHooks hooks;
  hooks.apply = [&](const std::string& t) { applied.push_back(t); };
  // Both hooks run in the thread that shows the dialog, which is the test's own, so applied and
  // refills need no lock.
  hooks.history_changed = [&] { ++refills; };

  struct Seen {
    bool found = false;
    V at_open, after_apply, after_delete;
    std::string text_at_open;
  } seen;
  std::thread user([&] {
    HWND d = WaitForDialog();
    if (!d) return;
    seen.found = true;
    seen.at_open = BoxItems(d);
    seen.text_at_open = BoxText(d);
    Press(d, IDC_FILTER_APPLY, "*.c");
    seen.after_apply = BoxItems(d);
    Press(d, IDC_FILTER_DELETE, "*.TXT");  // the history compares ignoring case
    seen.after_delete = BoxItems(d);
    Press(d, IDOK, "");  // an empty text is "*.*"
  });
  const auto chosen = qm::ShowFilterDialog(nullptr, qm::kCp932, history, "*.*", hooks);
  // Until the join the user thread may still be writing to seen.
  user.join();

  ASSERT_TRUE(seen.found) << "the dialog did not open";
  EXPECT_EQ(seen.at_open, (V{"*.*", "*.txt"}));
  EXPECT_EQ(seen.text_at_open, "*.*");
  EXPECT_EQ(seen.after_apply, (V{"*.c", "*.*", "*.txt"}));
  EXPECT_EQ(seen.after_delete, (V{"*.c", "*.*"}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, "*.*");
  // Apply and OK pass on their text, Delete does not.
  EXPECT_EQ(applied, (V{"*.c", "*.*"}));
  // Traced: Apply puts "*.c" in front, Delete takes "*.txt" out, and OK turns the empty text into
  // "*.*" and moves that entry to the front instead of adding it twice.
  EXPECT_EQ(history.entries, (V{"*.*", "*.c"}));
  // One each for Apply, Delete and OK.
  EXPECT_EQ(refills, 3);
}

TEST(FilterDialog, CancelAppliesNothing) {
  if (!HaveDisplay()) GTEST_SKIP() << "the dialog needs a display";
  qm::FilterHistory history;
  history.entries = {"*.*"};
  V applied;
  qm::FilterDialogHooks hooks;
  hooks.apply = [&](const std::string& t) { applied.push_back(t); };
  bool found = false;
  std::thread user([&] {
    HWND d = WaitForDialog();
    if (!d) return;
    found = true;
    // The text is typed before the cancel, so the test shows that it is dropped and reaches
    // neither the hook nor the history.
    Press(d, IDCANCEL, "*.doc");
  });
  const auto chosen = qm::ShowFilterDialog(nullptr, qm::kCp932, history, "*.*", hooks);
  user.join();
  ASSERT_TRUE(found);
  EXPECT_FALSE(chosen.has_value());
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(history.entries, V{"*.*"});
}

TEST(FilterHistory, ClearingAsksFirst) {
  if (!HaveDisplay()) GTEST_SKIP() << "the question needs a display";
  struct Case {
    int button;
    bool cleared;
  };
  const Case cases[] = {{IDYES, true}, {IDNO, false}};
  for (const auto& c : cases) {
    // Each case needs a new history, because answering yes empties it.
    qm::AppContext app;
    qm::FilterHistory history;
    history.entries = {"*.*", "*.txt"};
    qmtest::DialogAnswerer answers({{qm::LoadText(IDS_TITLE_CONFIRM), {c.button}, nullptr}});
    EXPECT_EQ(qm::ConfirmClearFilterHistory(app, history), c.cleared);
    ASSERT_TRUE(answers.Done());
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].texts.find(qm::LoadText(IDS_CLEAR_FILTER_HISTORY)),
              std::string::npos);
    EXPECT_EQ(history.entries.empty(), c.cleared);
  }
}

}  // namespace
