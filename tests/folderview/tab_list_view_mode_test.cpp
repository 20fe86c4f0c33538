// A long list switched between its views: the control invalidates a few rectangles, not every
// row, the icon views ask only for the rows they show, and each list keeps its rows,
// selection, focus and visibility through the switch.
#include <gtest/gtest.h>

#include <set>

#include "tests/folderview/tab_list_fixture.h"

namespace {

using qmtest::ListHost;
using qmtest::TempFolder;
using qmtest::WriteFileBytes;

// Points one import of the list control (comctl32) at a replacement for the life of the
// object, so the test can count what the control does per row.
class ImportPatch {
 public:
  ImportPatch(const char* dll, const char* function, void* replacement, void** original) {
    void* target = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(dll), function));
    *original = target;
    HMODULE control = GetModuleHandleA("comctl32.dll");
    slot_ = control && target ? FindImport(control, target) : nullptr;
    if (!slot_) return;
    saved_ = *slot_;
    Write(replacement);
  }
  ~ImportPatch() {
    if (slot_) Write(saved_);
  }
  bool patched() const { return slot_ != nullptr; }

 private:
  static void** FindImport(HMODULE module, void* target) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return nullptr;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
         ++d) {
      for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function;
           ++t)
        if (reinterpret_cast<void*>(t->u1.Function) == target)
          return reinterpret_cast<void**>(&t->u1.Function);
    }
    return nullptr;
  }
  void Write(void* value) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old);
    *slot_ = value;
    VirtualProtect(slot_, sizeof(void*), old, &old);
  }
  void** slot_ = nullptr;
  void* saved_ = nullptr;
};

// The rectangles the control invalidates.
struct ControlInvalidations {
  static inline long count = 0;
  static inline void* original = nullptr;
  static BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    ++count;
    return reinterpret_cast<BOOL(WINAPI*)(HWND, const RECT*, BOOL)>(original)(window, rect,
                                                                             erase);
  }
};

// Counts, on their way to the host window, the rows the lists ask the program about.
struct RowAsks {
  static inline WNDPROC host_proc = nullptr;
  static inline std::set<int> rows;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (header->code == LVN_GETDISPINFOA || header->code == LVN_GETDISPINFOW)
        rows.insert(reinterpret_cast<const NMLVDISPINFOA*>(lp)->item.iItem);
    }
    return CallWindowProcA(host_proc, w, m, wp, lp);
  }
};

DWORD ListType(HWND list) {
  return static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK);
}

TEST(TabListViewMode, LongListSwitchesTouchOnlyTheShownRowsAndKeepTheirState) {
  constexpr int kRows = 3000;
  TempFolder folder("tablist_switch");
  char name[32];
  for (int i = 0; i < kRows; ++i) {
    wsprintfA(name, "\\file%05d.txt", i);
    WriteFileBytes(folder.path() + name, 0);
  }
  ListHost host;
  ShowWindow(host.window(), SW_SHOWNOACTIVATE);
  qm::TabView* shown = host.Open(folder.path());
  qm::TabView* hidden = host.Open(folder.path());
  ASSERT_TRUE(shown && hidden);
  ASSERT_EQ(SendMessageA(shown->list, LVM_GETITEMCOUNT, 0, 0), kRows);
  ShowWindow(hidden->list, SW_HIDE);
  qmtest::SetState(shown->list, 7, LVIS_SELECTED, LVIS_SELECTED);
  qmtest::SetState(shown->list, 2500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateWindow(shown->list);

  RowAsks::host_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      host.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RowAsks::Proc)));
  ImportPatch patch("user32.dll", "InvalidateRect",
                    reinterpret_cast<void*>(&ControlInvalidations::InvalidateRect),
                    &ControlInvalidations::original);
  ASSERT_TRUE(patch.patched());
  // A screen of icons shows a few dozen rows; the rest need neither be asked about nor
  // invalidated one by one. The small-icon view asks every row for its label's width.
  const struct {
    unsigned command;
    DWORD type;
    int most_rows_asked;  // -1: not bounded
  } cases[] = {{32772, LVS_ICON, kRows / 10},
               {32773, LVS_SMALLICON, -1},
               {32772, LVS_ICON, kRows / 10},
               {32775, LVS_REPORT, kRows / 10}};
  for (const auto& c : cases) {
    RowAsks::rows.clear();
    ControlInvalidations::count = 0;
    ASSERT_TRUE(qm::HandleListCommand(host.app(), c.command, false));
    UpdateWindow(shown->list);
    EXPECT_LE(ControlInvalidations::count, kRows / 10) << c.command;
    for (qm::TabView* view : {shown, hidden}) {
      EXPECT_EQ(ListType(view->list), c.type) << c.command;
      EXPECT_EQ(SendMessageA(view->list, LVM_GETITEMCOUNT, 0, 0), kRows) << c.command;
    }
    if (c.most_rows_asked >= 0)
      EXPECT_LE(static_cast<int>(RowAsks::rows.size()), c.most_rows_asked) << c.command;
    EXPECT_EQ(qmtest::Selected(shown->list), (std::set<int>{7, 2500})) << c.command;
    EXPECT_EQ(SendMessageA(shown->list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
              2500)
        << c.command;
    EXPECT_TRUE(IsWindowVisible(shown->list)) << c.command;
    EXPECT_FALSE(GetWindowLongPtrA(hidden->list, GWL_STYLE) & WS_VISIBLE) << c.command;
  }
  SetWindowLongPtrA(host.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RowAsks::host_proc));
}

}  // namespace
