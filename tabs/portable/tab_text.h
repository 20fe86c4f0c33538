#pragma once
// What a tab shows: its text, its image and whether it is highlighted.
#include <cstdint>
#include <string>
#include <string_view>

#include "tabs/portable/path_ops.h"
#include "tabs/portable/tab.h"

namespace qm {

inline constexpr uint32_t kFlag2TabIcons = 1u << 27;  // Flag2: tabs show icons

// The text rule: a local root shows itself ("C:\"), any other folder its last component, a
// network path ending in a backslash the whole path. With `add_drive` (Union on and Flag4 bit
// 16) " (C:)" or " (server)" follows, except on roots. Ampersands are doubled for the control.
std::string TabText(std::string_view path, bool add_drive, const PathOps& ops);

// The drive of a path in "C:" form, or the server name of a network path.
std::string DriveOrServer(std::string_view path, const PathOps& ops);

struct TabLabelOptions {
  bool add_drive = false;   // Union on and Flag4 bit 16
  uint32_t flag2 = 0;       // bit 27 icons on tabs, bits 11 to 16 archive formats in use
  uint32_t flag5 = 0;       // bit 15 marks instead of highlighting locked tabs
};

struct TabLabel {
  std::string text;
  int image = -1;           // -1: no image
  bool highlight = false;
  bool dead = false;        // the folder vanished: the tab keeps its old text
};

// What the tab row shows of a label: text, image and highlight.
bool SameLook(const TabLabel& a, const TabLabel& b);

TabLabel MakeTabLabel(const Tab& tab, const TabLabelOptions& options, const PathOps& ops);

}  // namespace qm
