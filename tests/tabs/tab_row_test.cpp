// The tab row follows the tab set in a real tab control: every label ends up on its item, and
// opening one more tab writes one item, however many tabs are open.
#include "tabs/tab_row.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "tabs/tab_actions.h"

namespace {

// Counts the item writes a tab control receives.
struct ItemWrites {
  static inline WNDPROC row_proc = nullptr;
  static inline int count = 0;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == TCM_INSERTITEMA || m == TCM_SETITEMA || m == TCM_DELETEITEM) ++count;
    return CallWindowProcA(row_proc, w, m, wp, lp);
  }
};

class RowHost {
 public:
  RowHost() : app_(std::make_unique<qm::AppContext>()) {
    app_->instance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 200, nullptr, nullptr,
                              app_->instance, nullptr);
    qm::CreateTabRow(*app_, parent_);
    ItemWrites::row_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        app_->tabs.tab_row, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ItemWrites::Proc)));
  }
  ~RowHost() { DestroyWindow(parent_); }
  qm::AppContext& app() { return *app_; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    HWND row = app_->tabs.tab_row;
    const int n = TabCtrl_GetItemCount(row);
    for (int i = 0; i < n; ++i) {
      char buffer[260] = {};
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = buffer;
      item.cchTextMax = sizeof buffer;
      SendMessageA(row, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      texts.push_back(buffer);
    }
    return texts;
  }
  bool Highlighted(int pos) const {
    TCITEMA item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_HIGHLIGHTED;
    SendMessageA(app_->tabs.tab_row, TCM_GETITEMA, pos, reinterpret_cast<LPARAM>(&item));
    return (item.dwState & TCIS_HIGHLIGHTED) != 0;
  }

 private:
  std::unique_ptr<qm::AppContext> app_;
  HWND parent_ = nullptr;
};

TEST(TabRow, EveryOpenedTabCostsOneItemWriteAndEveryLabelIsShown) {
  RowHost host;
  qm::AppContext& app = host.app();
  std::vector<std::string> names;
  for (int n = 1; n <= 150; ++n) {
    names.push_back("folder" + std::to_string(n));
    app.tabs.set.Append("Z:\\tmp\\" + names.back());
    ItemWrites::count = 0;
    qm::RefreshTabTexts(app);
    ASSERT_EQ(ItemWrites::count, 1) << "opening tab " << n;
  }
  EXPECT_EQ(host.Texts(), names);

  ItemWrites::count = 0;
  qm::RefreshTabTexts(app);
  EXPECT_EQ(ItemWrites::count, 0) << "nothing changed";

  // A lock shows as a highlight of that one tab.
  qm::ToggleTabLock(app, 70);
  EXPECT_TRUE(host.Highlighted(70));
  EXPECT_FALSE(host.Highlighted(69));
  EXPECT_FALSE(host.Highlighted(71));

  // A tab closed in the middle: the row is the rest, the lock on the same folder.
  qm::CloseTab(app, 40, false);
  names.erase(names.begin() + 40);
  EXPECT_EQ(host.Texts(), names);
  EXPECT_TRUE(host.Highlighted(69));
  EXPECT_FALSE(host.Highlighted(70));
}

}  // namespace
