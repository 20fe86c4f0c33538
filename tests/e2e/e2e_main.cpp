// The end-to-end test program: runs the tests, then runs each failed test again on its own, in a
// fresh process, up to two more times. These tests drive a real program through a display server
// and the timing of a loaded machine; a test that fails every try fails the run, a test that
// passes on a later try is listed loudly as unsteady so that it gets looked at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRetries = 2;
// More failures than this in one run mean something is broken, not unsteady: no retries then.
constexpr size_t kMostRetried = 6;

std::vector<std::string> FailedTests() {
  std::vector<std::string> failed;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      if (info.should_run() && info.result()->Failed())
        failed.push_back(std::string(suite.name()) + "." + info.name());
    }
  }
  return failed;
}

// Runs this program again with only `test`; its output goes where ours goes.
bool PassesAlone(const std::string& test) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = "\"" + std::string(self) + "\" --gtest_filter=" + test + " --qm_no_retry";
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION process = {};
  std::fflush(stdout);
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool retry = true;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--qm_no_retry") retry = false;
  testing::InitGoogleTest(&argc, argv);
  if (RUN_ALL_TESTS() == 0) return 0;
  const std::vector<std::string> failed = FailedTests();
  if (!retry || failed.empty() || failed.size() > kMostRetried) return 1;

  std::vector<std::string> unsteady, broken;
  for (const std::string& test : failed) {
    bool passed = false;
    for (int attempt = 1; attempt <= kRetries && !passed; ++attempt) {
      std::printf("== retry %d of %s\n", attempt, test.c_str());
      passed = PassesAlone(test);
    }
    (passed ? unsteady : broken).push_back(test);
  }
  for (const std::string& test : unsteady)
    std::printf("== UNSTEADY (failed, then passed alone): %s\n", test.c_str());
  for (const std::string& test : broken)
    std::printf("== FAILED on every try: %s\n", test.c_str());
  std::fflush(stdout);
  return broken.empty() ? 0 : 1;
}
