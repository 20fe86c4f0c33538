#pragma once
// One open folder of the tab row. Window handles (list window, replaced list window) and the
// worker's thread handle stay on the window side, which finds its tab by `id`.
#include <cstdint>
#include <string>

#include "tabs/portable/tab_history.h"

namespace qm {

enum TabFlag : uint32_t {
  kTabLocked = 1u << 7,
  kTabFolderLocked = 1u << 8,
  kTabNavigationWaiting = 1u << 28,
  kTabNew = 1u << 30,  // waits to become current when its first listing completes
  kTabDead = 1u << 31,  // the folder is gone: close as soon as the worker is done
};

struct Tab {
  uint32_t id = 0;           // stable for the life of the tab, never reused within a set
  int archive_kind = 0;      // 0 for a plain folder
  std::string path;          // empty when the folder vanished
  std::string inner_path;    // position inside an archive
  uint32_t flags = 0;        // TabFlag bits; the lower bits belong to the listing
  bool worker_running = false;
  TabHistory history;
  std::string filter_mask;   // with per-tab filters
  unsigned activation_order = 0;  // 0 least recently activated, count-1 most recently
  std::string text;          // the text last shown on the tab

  bool locked() const { return (flags & kTabLocked) != 0; }
  bool folder_locked() const { return (flags & kTabFolderLocked) != 0; }
};

}  // namespace qm
