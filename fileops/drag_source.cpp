/*
 * Runs a drag of the selected items from start to end inside one call. StartItemDrag marks the
 * drag as the program's own and stores its paths in app.drops before DoDragDrop, whose loop asks
 * ItemDropSource, and through it ContinueDrag, whether to go on. The drop target reads the same
 * state meanwhile, so it is reset only after the loop has returned.
 */
#include "fileops/drag_source.h"

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/app_context.h"
#include "fileops/clipboard.h"
#include "fileops/drop_target.h"
#include "fileops/shell_items.h"
#include "folderview/portable/path_parts.h"
#include "folderview/tab_list.h"
#include "folderview/tab_list_rows.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

constexpr int kLocItemIds = 25;

class ItemDropSource : public IDropSource {
 public:
  explicit ItemDropSource(DWORD button) : button_(button) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // No AddRef here: the counts are constants and nothing deletes the object, so its lifetime is
    // that of the local variable in StartItemDrag.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *out = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack for the length of the drag.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    return ContinueDrag(escape, keys, button_);
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  DWORD button_;
};

std::vector<std::string> SelectedNamesOf(TabView& view) {
  std::vector<std::string> names;
  for (int row : SelectedRows(view.list)) {
    if (row < 0 || static_cast<size_t>(row) >= view.items.count()) continue;
    names.emplace_back(view.items.Name(view.items.ItemAt(static_cast<size_t>(row))));
  }
  return names;
}

}  // namespace

HRESULT ContinueDrag(BOOL escape, DWORD keys, DWORD button) {
  // Escape is tested first and wins even if the button is already up. Only the starting button
  // counts after that: with MK_LBUTTON (1), keys 3 goes on and keys 2 drops.
  if (escape) return DRAGDROP_S_CANCEL;
  if (!(keys & button)) return DRAGDROP_S_DROP;
  return S_OK;
}

void StartItemDrag(AppContext& app, TabView& view, bool right) {
  if (app.runtime & kRtDragDrop) return;
  const Tab* tab = TabOf(app, view);
  // Entries of compressed folders are dragged once they can be extracted (the archive issue).
  if (!tab || tab->archive_kind) return;
  const std::vector<std::string> names = SelectedNamesOf(view);
  if (names.empty()) return;
  DropState& d = app.drops;
  // Set before the drag starts: with this flag the drop target uses d.items instead of reading the
  // data object, and doesn't clear the list when the pointer enters or leaves the window.
  app.runtime |= kRtDragDrop;
  d.items.clear();
  for (const std::string& name : names) d.items.push_back(JoinPath(view.items.folder(), name));
  d.foreign_read = false;
  d.highlight_row = -1;
  d.highlight_list = view.list;
  d.drag_button = right ? MK_RBUTTON : MK_LBUTTON;
  // A negative value means the button is down at this moment. If it was released before this
  // point, ContinueDrag would answer with a drop at once, so no drag is begun.
  const bool button_down = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
  if (!view.worker.valid() && button_down) {
    ShellItems items;
    IDataObject* data = nullptr;
    if (items.Open(app.main_window, view.items.folder(), names))
      data = static_cast<IDataObject*>(items.UiObject(app.main_window, IID_IDataObject));
    if (!data) {
      ErrorBox(app, IDS_ITEM_ID_FAILED, kLocItemIds, GetLastError());
    } else {
      ItemDropSource source(static_cast<DWORD>(d.drag_button));
      DWORD effect = 0;
      DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
      data->Release();
      // The drag took the button's release; a list control that never sees it still believes
      // the button is held (it would then scroll under the moving pointer and start no further
      // drag), so it is told.
      if (!right) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(view.list, &p);
        SendMessageA(view.list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      }
    }
  }
  // Reached on every path after the flag was set, also when no drag began; a flag left on would
  // block all later drags.
  ClearDropHighlight(app);
  app.runtime &= ~kRtDragDrop;
  d.keys = 0;
  d.drag_button = 0;
  d.items.clear();
}

}  // namespace qm
