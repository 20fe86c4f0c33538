/*
 * Turns a folder path and item names into the shell's own identifiers and asks the shell for
 * interfaces on them. Open binds the folder through the desktop and parses each name against it;
 * UiObject then makes one call covering the whole set. Without a bound folder UiObject returns
 * null, so Open comes first. The object owns the folder and the identifiers until it is destroyed.
 */
#include "fileops/shell_items.h"

namespace qm {
namespace {

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
  // The length -1 makes n count the terminating null, which is dropped here: "abc" gives n = 4 and
  // a string of 3.
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

LPITEMIDLIST Parse(IShellFolder* in, HWND owner, const std::string& name) {
  std::wstring wide = Wide(name);
  LPITEMIDLIST id = nullptr;
  if (wide.empty() ||
      FAILED(in->ParseDisplayName(owner, nullptr, wide.data(), nullptr, &id, nullptr)))
    return nullptr;
  return id;
}

}  // namespace

ShellItems::~ShellItems() {
  for (LPITEMIDLIST id : children_) CoTaskMemFree(id);
  if (folder_) folder_->Release();
}

bool ShellItems::Open(HWND owner, const std::string& folder,
                      const std::vector<std::string>& names) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
  LPITEMIDLIST folder_id = Parse(desktop, owner, folder);
  if (folder_id) {
    desktop->BindToObject(folder_id, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder_));
    CoTaskMemFree(folder_id);
  }
  desktop->Release();
  if (!folder_) return false;
  for (const std::string& name : names) {
    // Parsing against the bound folder, not the desktop, gives the relative identifiers
    // GetUIObjectOf expects.
    LPITEMIDLIST id = Parse(folder_, owner, name);
    if (!id) return false;
    children_.push_back(id);
  }
  return true;
}

void* ShellItems::UiObject(HWND owner, REFIID iid) const {
  if (!folder_) return nullptr;
  void* object = nullptr;
  HRESULT hr;
  if (children_.empty()) {
    hr = folder_->CreateViewObject(owner, iid, &object);
  } else {
    hr = folder_->GetUIObjectOf(
        owner, static_cast<UINT>(children_.size()),
        const_cast<LPCITEMIDLIST*>(reinterpret_cast<const LPCITEMIDLIST*>(children_.data())), iid,
        nullptr, &object);
  }
  return SUCCEEDED(hr) ? object : nullptr;
}

}  // namespace qm
