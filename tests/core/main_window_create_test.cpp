// The main window's creation under Wine: a part that cannot be made ends the start with its
// exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/app_context.h"
#include "core/main_window.h"
#include "core/instances.h"
#include "settings/message_box.h"
#include "tests/folderview/temp_folder.h"
#include "tests/settings/dialog_answerer.h"

namespace {

UINT_PTR WINAPI TimerThatFails(HWND, UINT_PTR, UINT, TIMERPROC) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

// A timer that cannot be set cannot be produced on these machines; the setter stands in for it.
TEST(MainWindowCreation, ATimerThatCannotBeSetEndsTheStartWithCodeOne) {
  const struct {
    const char* what;
    qm::TimerSetter set_timer;
    bool made;
    int exit_code;
  } cases[] = {{"timer fails", TimerThatFails, false, 1}, {"timer works", SetTimer, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::TempFolder settings("create_settings");
    qm::AppContext app;
    app.instance = GetModuleHandleA(nullptr);
    app.instance_key = "C";
    app.instance_name = qm::InstanceNameFor(app.instance, "QmCreateTest");
    app.instance_root = "C:\\";
    app.settings.settings_folder = settings.path();
    app.set_timer = c.set_timer;
    HWND window = nullptr;
    if (c.made) {
      qmtest::DialogAnswerer none({{"(no dialog)", {}, nullptr}});
      window = qm::CreateMainWindow(app);
      EXPECT_FALSE(none.Done(500));
    } else {
      const std::string title = qm::ErrorTitle(ERROR_NOT_ENOUGH_MEMORY, 8);
      qmtest::DialogAnswerer answers({{title, {IDOK}, nullptr}});
      window = qm::CreateMainWindow(app);
      EXPECT_TRUE(answers.Done()) << "the failure is reported before the start ends";
    }
    EXPECT_EQ(window != nullptr, c.made);
    EXPECT_EQ(app.main_window, window);
    EXPECT_EQ(app.start_exit_code, c.exit_code);
    if (window) {
      app.runtime |= qm::kRtClosed;  // gone without the close sequence of a real instance
      DestroyWindow(window);
    }
    UnregisterClassA(app.instance_name.c_str(), app.instance);
  }
}

}  // namespace
