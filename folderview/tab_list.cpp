#include "folderview/tab_list.h"

#include "tabs/tab_worker.h"

namespace qm {

TabView::TabView(const CodePage& cp) : items(cp) {}

// A view goes only after its list window was destroyed; a worker still running keeps its job
// (DestroyTabView detaches it), so nothing here waits.
TabView::~TabView() = default;

TabView* TabViews::Find(uint32_t tab_id) {
  for (auto& view : views)
    if (view->tab_id == tab_id) return view.get();
  return nullptr;
}

TabView* TabViews::FindByList(HWND list) {
  if (!list) return nullptr;
  for (auto& view : views)
    if (view->list == list) return view.get();
  return nullptr;
}

}  // namespace qm
