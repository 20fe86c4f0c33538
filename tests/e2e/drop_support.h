#pragma once
// What the drag-and-drop tests share: rows found and clicked by name, two panes side by side,
// and another program's OLE drag of a file list (run on a thread of the test driver).
#include <shlobj.h>

#include <algorithm>

#include "commands/command_ids.h"
#include "tab_window_support.h"

namespace qmt {

inline bool ExistsSoon(const std::string& path) {
  return WaitUntil([&] { return Exists(path); }, kStepLimit * 2);
}
inline bool GoneSoon(const std::string& path) {
  return WaitUntil([&] { return !Exists(path); }, kStepLimit * 2);
}

inline std::string FileText(const Sandbox& box, const std::string& path) {
  std::string bytes;
  box.ReadFile(path, &bytes);
  return bytes;
}

// The centre of a row's name (or of another part) in screen coordinates.
inline bool RowCentre(HWND list, int row, POINT* p, int part = LVIR_LABEL) {
  RECT r{};
  if (!ListRowRect(list, row, &r, part)) return false;
  p->x = (r.left + r.right) / 2;
  p->y = (r.top + r.bottom) / 2;
  ClientToScreen(list, p);
  return true;
}

inline int RowOf(HWND list, const std::string& name) {
  const Names names = NamesOf(list);
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Clicks the row and waits until it is the only selected one; `at` receives the point.
inline bool SelectRow(HWND list, const std::string& name, POINT* at) {
  if (!RowCentre(list, RowOf(list, name), at)) return false;
  MouseClick(*at, false);
  return WaitUntil([&] { return ListSelectedRows(list) == std::vector<int>{RowOf(list, name)}; },
                   kStepLimit);
}

// The shown tab lists, the left one first.
inline std::vector<HWND> ShownListsLeftFirst(HWND main) {
  std::vector<HWND> shown;
  for (HWND w : TabLists(main))
    if (IsWindowVisible(w)) shown.push_back(w);
  std::sort(shown.begin(), shown.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  return shown;
}

// A point in the list's empty area below its rows, in screen coordinates.
inline POINT EmptySpot(HWND list) {
  RECT r{};
  GetClientRect(list, &r);
  POINT p{r.right / 2, r.bottom - 30};
  ClientToScreen(list, &p);
  return p;
}

struct TwoPanes {
  HWND main = nullptr;
  HWND from = nullptr, to = nullptr;  // the lists showing the source and the target folder
};

// Two tabs side by side: the source folder's list and the target folder's.
inline TwoPanes SplitWith(Sandbox& box, const std::string& src, const std::string& dst,
                   const std::string& src_name, const std::string& dst_name) {
  TwoPanes t;
  Running r = StartWith(box, Quoted(src) + " " + Quoted(dst), 2);
  if (!r.row) return t;
  t.main = r.main;
  PostCommand(r.main, CMD_SPLIT_LEFT_RIGHT);
  WaitUntil(
      [&] {
        const std::vector<HWND> lists = ShownListsLeftFirst(r.main);
        if (lists.size() != 2) return false;
        for (int i = 0; i < 2; ++i) {
          if (RowOf(lists[i], src_name) >= 0 && RowOf(lists[1 - i], dst_name) >= 0) {
            t.from = lists[i];
            t.to = lists[1 - i];
            return true;
          }
        }
        return false;
      },
      kStepLimit);
  return t;
}

// Another program's drag of files: a data object offering CF_HDROP only.
class FileListData final : public IDataObject {
 public:
  explicit FileListData(std::string block) : block_(std::move(block)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    return static_cast<ULONG>(InterlockedDecrement(&refs_));
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
    if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, block_.size());
    memcpy(GlobalLock(h), block_.data(), block_.size());
    GlobalUnlock(h);
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = h;
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    return f && f->cfFormat == CF_HDROP && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC f{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &f, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  LONG refs_ = 1;
  std::string block_;
};

// Drops where the pointer rests once the drag has had a few turns to find its target (or, with
// `cancel`, gives up there).
class DropSoon final : public IDropSource {
 public:
  DropSoon(int turns, bool cancel) : limit_(turns), cancel_(cancel) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *out = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if (++turns_ <= limit_) return S_OK;
    return cancel_ ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  int turns_ = 0;
  int limit_;
  bool cancel_;
};

struct ForeignDragJob {
  POINT at;
  std::string block;
  int turns = 10;
  bool cancel = false;
  DWORD effect = 0;
  HRESULT result = E_FAIL;
};

inline DWORD WINAPI ForeignDragThread(void* param) {
  auto* j = static_cast<ForeignDragJob*>(param);
  OleInitialize(nullptr);
  SetCursorPos(j->at.x, j->at.y);
  {
    FileListData data(j->block);
    DropSoon source(j->turns, j->cancel);
    j->result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &j->effect);
  }
  OleUninitialize();
  return 0;
}

// Another process drags the files onto the screen point with OLE and, after `turns` turns of
// the drag there, drops them (or gives up, with `cancel`). The effect of the drop, 0xFFFFFFFF
// when nothing was dropped.
inline DWORD ForeignDrag(POINT at, const std::vector<std::string>& paths, int turns = 10,
                         bool cancel = false) {
  std::string block(sizeof(DROPFILES), '\0');
  reinterpret_cast<DROPFILES*>(block.data())->pFiles = sizeof(DROPFILES);
  for (const std::string& p : paths) block.append(p).push_back('\0');
  block.push_back('\0');
  ForeignDragJob job{at, block, turns, cancel};
  HANDLE thread = CreateThread(nullptr, 0, ForeignDragThread, &job, 0, nullptr);
  // Small moves around the point keep the drag's tracking turning.
  for (int i = 0; i < 30 + 2 * turns && WaitForSingleObject(thread, 100) == WAIT_TIMEOUT; ++i) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (i % 2) ? 1 : -1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof in);
  }
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  return job.result == DRAGDROP_S_DROP ? job.effect : 0xFFFFFFFF;
}


}  // namespace qmt
