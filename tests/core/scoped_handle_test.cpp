/*
 * Checks the two owning handle wrappers against real system handles: moving passes ownership on,
 * the last owner closes the handle, and a failed search holds nothing. IsOpen asks the system
 * about the raw handle, so closing is judged from outside the wrapper.
 */
#include "core/scoped_handle.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace qm;

bool IsOpen(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != 0;
}

TEST(ScopedHandle, ClosesOnceAndMovesOwnership) {
  HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(raw);
  {
    ScopedHandle first(raw);
    ScopedHandle second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), raw);
    ScopedHandle third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
  // Reset closes the old handle at once.
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ScopedHandle h(a);
  h.Reset(b);
  EXPECT_FALSE(IsOpen(a));
  EXPECT_TRUE(IsOpen(b));
}

TEST(ScopedHandle, FindHandlesTreatTheInvalidValueAsNone) {
  WIN32_FIND_DATAA found;
  // FindFirstFile reports failure as INVALID_HANDLE_VALUE rather than null, so valid() must refuse
  // that value.
  ScopedFindHandle none(FindFirstFileA("Z:\\no such folder qm\\*", &found));
  EXPECT_FALSE(none.valid());
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  ScopedFindHandle some(FindFirstFileA((std::string(windows) + "\\*").c_str(), &found));
  EXPECT_TRUE(some.valid());
}

}  // namespace
