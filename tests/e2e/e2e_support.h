#pragma once
// GoogleTest glue for end-to-end tests: a failed step keeps a screenshot, and a dialog that the
// test did not expect fails the test instead of blocking it.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "driver/sandbox.h"

namespace qmt {

// Step time limits (ms). Wine starts a program in about a second on these machines.
constexpr DWORD kStartLimit = 20000;
constexpr DWORD kStepLimit = 5000;

inline std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : "unknown";
}

// A value of an ini file as the program wrote it; kMissing when the key is not there.
constexpr const char* kMissing = "(missing)";
inline std::string IniValue(const std::string& file, const char* section, const char* key) {
  char value[600] = {};
  GetPrivateProfileStringA(section, key, kMissing, value, sizeof value, file.c_str());
  return value;
}

inline std::string DescribeDialogs(DWORD pid) {
  std::string out;
  for (HWND d : DialogsOf(pid)) {
    out += " [dialog \"" + Utf8(WindowTitle(d)) + "\":";
    for (const auto& t : DialogTexts(d)) out += " \"" + Utf8(t) + "\"";
    out += "]";
  }
  return out;
}

}  // namespace qmt

// Fails the test (and returns) when `cond` is false, keeping a screenshot and naming any dialog.
#define QM_STEP(sandbox, cond, what)                                                         \
  do {                                                                                       \
    if (!(cond)) {                                                                           \
      const std::string shot = (sandbox).KeepScreenshot(::qmt::CurrentTestName());          \
      FAIL() << "step failed: " << what << ::qmt::DescribeDialogs(0) << " (screenshot "     \
             << shot << ")";                                                               \
    }                                                                                        \
  } while (0)

namespace qmt {

// Closes the main window like the user and expects the process to end with exit code 0.
inline void CloseAndExpectCleanEnd(Sandbox& box, Process& qm, HWND main) {
  PostMessageA(main, WM_CLOSE, 0, 0);
  QM_STEP(box, WaitGone(main, kStepLimit), "main window goes away after WM_CLOSE");
  DWORD code = 1234;
  QM_STEP(box, WaitExit(qm, kStepLimit, &code), "process ends");
  EXPECT_EQ(code, 0u);
}

}  // namespace qmt
