#pragma once
// Items of one folder as the shell knows them: the folder bound as an IShellFolder and the
// items' relative identifiers, for asking the shell for their context menu or data object.
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

namespace qm {

class ShellItems {
 public:
  ShellItems() = default;
  ~ShellItems();
  ShellItems(const ShellItems&) = delete;
  ShellItems& operator=(const ShellItems&) = delete;

  // Binds the folder and parses the names in it. False when any of them fails.
  bool Open(HWND owner, const std::string& folder, const std::vector<std::string>& names);

  // IID_IContextMenu, IID_IDataObject...: of the items, or of the folder's background without
  // items. Null on failure.
  void* UiObject(HWND owner, REFIID iid) const;

 private:
  IShellFolder* folder_ = nullptr;
  std::vector<LPITEMIDLIST> children_;
};

}  // namespace qm
