// The lists' own procedure on a real list: with many rows selected the selection is summed up
// once after a key instead of at every changed row, and keys the program posts itself go to the
// control untouched.
#include "folderview/list_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/folderview/tab_list_fixture.h"

namespace {

using qmtest::ListHost;
using qmtest::SetState;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;

class ListKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
      WriteFileBytes(folder_.path() + "\\" + name, 1);
    view_ = host_.Open(folder_.path());
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(view_->items.count(), 8u);
  }
  // Selects rows 0 to n-1 one at a time, as a program's selection changes come, row 0 focused.
  void SelectFirst(int n) {
    for (int row = 0; row < n; ++row)
      SetState(view_->list, row, LVIS_SELECTED | (row == 0 ? LVIS_FOCUSED : 0),
               LVIS_SELECTED | LVIS_FOCUSED);
  }
  int ControlSelected() const {
    return static_cast<int>(SendMessageA(view_->list, LVM_GETSELECTEDCOUNT, 0, 0));
  }
  TempFolder folder_{"list_input_keys"};
  ListHost host_;
  qm::TabView* view_ = nullptr;
};

TEST_F(ListKeys, FewSelectedRowsAreSummedUpAtEveryChange) {
  SelectFirst(1);
  EXPECT_EQ(view_->selection.count, 1);
  SelectFirst(2);
  EXPECT_EQ(view_->selection.count, 2);
  SelectFirst(3);
  EXPECT_EQ(view_->selection.count, 3) << "the change that makes the third row counts";
}

TEST_F(ListKeys, ManySelectedRowsAreSummedUpOnceAfterAKey) {
  SelectFirst(6);
  ASSERT_EQ(ControlSelected(), 6);
  EXPECT_EQ(view_->selection.count, 3) << "changes past the third row wait for the key";

  // A key the program posted itself (lParam 0) reaches the control and nothing else happens.
  SendMessageA(view_->list, WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(ControlSelected(), 1) << "the control moved the selection";
  EXPECT_EQ(view_->selection.count, 3) << "no summing up after the program's own key";

  // A key of the user's: the control moves the selection, then the summary follows once.
  SelectFirst(6);
  SendMessageA(view_->list, WM_KEYDOWN, VK_END, 1);
  SendMessageA(view_->list, WM_KEYUP, VK_END, 0xC0000001);
  ASSERT_EQ(ControlSelected(), 1);
  EXPECT_EQ(view_->selection.count, 1);
  ASSERT_EQ(view_->selection.entries.size(), 1u);
  EXPECT_EQ(view_->selection.entries.front().row, 7) << "End selects the last row";
}

}  // namespace
