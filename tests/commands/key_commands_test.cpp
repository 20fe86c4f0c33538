/*
 * Checks two lookups from command ids: the virtual key a cursor command stands for, and the delete
 * options a delete command sets. Both are tables of cases that include ids outside the group, for
 * which the lookups give 0 or an empty optional.
 */
#include "commands/portable/key_commands.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "commands/command_ids.h"

namespace qm {
namespace {

// Checked against the platform's own constants, which the platform-free code cannot include.
TEST(CursorKeyOf, SendsTheKeyOfEachCursorCommand) {
  struct Case {
    uint32_t id;
    int key;
  } cases[] = {
      {CMD_KEY_CURSOR_UP, VK_UP},     {CMD_KEY_CURSOR_DOWN, VK_DOWN},
      {CMD_KEY_CURSOR_LEFT, VK_LEFT}, {CMD_KEY_CURSOR_RIGHT, VK_RIGHT},
      {CMD_KEY_PAGE_UP, VK_PRIOR},    {CMD_KEY_PAGE_DOWN, VK_NEXT},
      {CMD_KEY_FIRST, VK_HOME},       {CMD_KEY_LAST, VK_END},
      // Neighbours of the range are no cursor commands.
      {CMD_KEY_CURSOR_UP - 1, 0},     {CMD_KEY_LAST + 1, 0},
      {CMD_KEY_CONTEXT_MENU, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorKeyOf(c.id), c.key) << c.id;
}

// The plain delete command counts as a delete with neither option set, which differs from the
// empty result for a command that deletes nothing.
TEST(DeleteVariantOf, ChangesTheDeleteOptionsForOneCall) {
  struct Case {
    uint32_t id;
    bool is_delete, directly, no_confirmation;
  } cases[] = {
      {CMD_DELETE, true, false, false},
      {CMD_KEY_DELETE_DIRECTLY, true, true, false},
      {CMD_KEY_DELETE_NO_CONFIRM, true, false, true},
      {CMD_KEY_DELETE_DIRECTLY_NO_CONFIRM, true, true, true},
      {CMD_RENAME, false, false, false},
      {CMD_KEY_SELECT_AND_NEXT, false, false, false},
  };
  for (const Case& c : cases) {
    const auto variant = DeleteVariantOf(c.id);
    ASSERT_EQ(variant.has_value(), c.is_delete) << c.id;
    // Commands that are no delete end here, as there is no variant to read.
    if (!variant) continue;
    EXPECT_EQ(variant->directly, c.directly) << c.id;
    EXPECT_EQ(variant->no_confirmation, c.no_confirmation) << c.id;
  }
}

}  // namespace
}  // namespace qm
