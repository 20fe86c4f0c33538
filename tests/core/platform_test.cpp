#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace {

TEST(Platform, RunsInTheJapaneseCodePageWithOurResources) {
  // Every text of the program is Shift_JIS; a prefix without the Japanese locale would silently
  // run in 1252 and hide every double-byte fault.
  EXPECT_EQ(GetACP(), 932u);
  char text[64] = {};
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_CLASS_FORMAT, text, sizeof text), 0);
  EXPECT_STREQ(text, "QMClassWindow%s");
}

}  // namespace
