#pragma once
// Owners of the system's handles and COM pointers: each closes or releases what it holds once,
// when it goes out of scope. None of them can be copied.
#include <windows.h>
#include <commctrl.h>
#include <unknwn.h>

#include <utility>

namespace qm {

// A handle closed with `Close` (CloseHandle, FindClose, ...); `Invalid` is the value that
// means "none" for that kind of handle.
template <BOOL(WINAPI* Close)(HANDLE), HANDLE (*Invalid)()>
class BasicScopedHandle {
 public:
  BasicScopedHandle() = default;
  explicit BasicScopedHandle(HANDLE h) : h_(h) {}
  ~BasicScopedHandle() { Reset(); }
  BasicScopedHandle(const BasicScopedHandle&) = delete;
  BasicScopedHandle& operator=(const BasicScopedHandle&) = delete;
  BasicScopedHandle(BasicScopedHandle&& o) noexcept : h_(std::exchange(o.h_, Invalid())) {}
  BasicScopedHandle& operator=(BasicScopedHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, Invalid());
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != Invalid() && h_ != nullptr; }
  void Reset(HANDLE h = Invalid()) {
    if (valid()) Close(h_);
    h_ = h;
  }

 private:
  HANDLE h_ = Invalid();
};

inline HANDLE NullHandle() { return nullptr; }
inline HANDLE InvalidHandleValue() { return INVALID_HANDLE_VALUE; }

// Kernel objects: processes, threads, mutexes, files.
using ScopedHandle = BasicScopedHandle<CloseHandle, NullHandle>;
// FindFirstFileA results.
using ScopedFindHandle = BasicScopedHandle<FindClose, InvalidHandleValue>;

// A handle of a kind whose destroy call takes its own handle type (menus, image lists).
template <class H, auto Destroy>
class ScopedObject {
 public:
  ScopedObject() = default;
  explicit ScopedObject(H h) : h_(h) {}
  ~ScopedObject() { Reset(); }
  ScopedObject(const ScopedObject&) = delete;
  ScopedObject& operator=(const ScopedObject&) = delete;
  H get() const { return h_; }
  void Reset(H h = nullptr) {
    if (h_) Destroy(h_);
    h_ = h;
  }

 private:
  H h_ = nullptr;
};

using ScopedMenu = ScopedObject<HMENU, DestroyMenu>;
using ScopedImageList = ScopedObject<HIMAGELIST, ImageList_Destroy>;

// A COM interface pointer that releases its reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For calls that hand out a new reference: the old one is released first.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace qm
