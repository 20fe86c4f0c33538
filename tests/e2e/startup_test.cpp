#include "e2e_support.h"

namespace {

using namespace qmt;

TEST(Startup, MainWindowOpensAndClosingEndsWithExitCodeZero) {
  Sandbox box("startup_close");
  Process& qm = box.Start("");
  QM_STEP(box, qm.Running(), "qm.exe started");
  HWND main = WaitWindow("QMClassWindow", "", kStartLimit);
  QM_STEP(box, main != nullptr, "main window of class QMClassWindow appears");
  EXPECT_EQ(ProcessOf(main), qm.pid);
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "main window goes away after WM_CLOSE");
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStepLimit, &code), "process ends");
  EXPECT_EQ(code, 0u);
}

}  // namespace
