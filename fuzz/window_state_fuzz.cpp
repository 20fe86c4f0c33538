// Window state files and the saved tab values in them: a fuzz input is the ini text of one
// file. It is read as a drive window and a network window would read it, written back, and its
// "Path%d" values go through the tab value parser.
#include "fuzz/fuzz_input.h"
#include "fuzz/ini_text.h"
#include "settings/portable/window_state_file.h"
#include "tabs/portable/path_ops_cp.h"
#include "tabs/portable/tab_state.h"

namespace {

// A folder whose last byte is a lead byte standing alone would take the "|" after it as its
// trail byte; no path the program keeps ends that way.
bool EndsInLeadByte(const qm::CodePage& cp, const std::string& text) {
  size_t i = 0, last = 1;
  while (i < text.size()) {
    last = qm::CharLength(cp, text.data(), text.size(), i);
    i += last;
  }
  return !text.empty() && last == 1 && cp.is_lead_byte(static_cast<unsigned char>(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const uint8_t options = in.Byte();
  const qm::CodePage& cp = in.CodePage();
  qmtest::MemoryIni ini;
  qmfuzz::ReadIniText(in.Rest(), ini);

  const qm::WindowRect defaults{10, 20, 640, 480};
  qm::WindowStateReadEnv env;
  env.file_exists = true;
  env.fixed_drive = options & 1;
  env.placement = (options & 2) ? &defaults : nullptr;
  env.start_folder_given = options & 4;
  env.drive_root = "C:\\";
  env.flag5 = (options & 8) ? 0x10 : 0;
  env.is_lead_byte = cp.is_lead_byte;
  env.folder_exists = [](const std::string& p) { return p.size() % 2 == 0; };
  env.ask_restore = [options] { return (options & 16) != 0; };
  env.ask_tab = [](const std::string& p) { return p.size() % 3 != 0; };

  const qm::WindowStateSections sections = qm::SectionsFor(options & 32, "\\\\server");
  uint32_t flag = 0x6000;
  qm::WindowState state;
  const int mode = qm::ReadWindowStateFile(ini, sections, env, &flag, &state);
  (void)mode;
  QM_FUZZ_CHECK(state.hist_max >= 0 && state.hist_max <= qm::kHistLimit);
  QM_FUZZ_CHECK(state.mask_save_max >= 0 && state.mask_save_max <= qm::kMaskLimit);

  const bool per_tab = options & 8;
  for (const qm::TabEntry& tab : state.tabs) {
    // A tab written and read back is the same tab. The value has no room to tell an unlocked
    // tab whose text ends in ">" (a folder with a name no file system allows, or a filter mask
    // that matches nothing) from a locked one, so those are not compared.
    const std::string written = qm::FormatTabPath(tab, per_tab);
    if (!tab.locked && !written.empty() && written.back() == '>') continue;
    const qm::TabEntry back = qm::ParseTabPath(written, cp.is_lead_byte);
    QM_FUZZ_CHECK(back.locked == tab.locked);
    if (per_tab && !EndsInLeadByte(cp, tab.folder))
      QM_FUZZ_CHECK(back.folder == tab.folder && back.filter == tab.filter);
  }
  // Every stored value as a saved tab: the parts are pieces of the value, in its order.
  for (const auto& section : ini.sections) {
    for (const auto& [key, value] : section.keys) {
      const qm::TabEntry tab = qm::ParseTabPath(value, cp.is_lead_byte);
      const std::string joined =
          tab.folder + (tab.folder.size() < value.size() - tab.locked ? "|" + tab.filter : "") +
          (tab.locked ? ">" : "");
      QM_FUZZ_CHECK(joined == value);
    }
  }
  // The saved filters go to the tabs of their folders, each one once.
  std::vector<qm::SavedTab> saved;
  size_t with_filter = 0;
  for (const qm::TabEntry& tab : state.tabs) {
    saved.push_back({tab.folder, tab.filter, tab.locked});
    with_filter += !tab.filter.empty();
  }
  const qm::PathOps ops = qm::PathOpsFor(cp);
  size_t handed = 0;
  for (const qm::TabEntry& tab : state.tabs) {
    const std::string filter = qm::TakeSavedFilter(saved, tab.folder, ops);
    handed += !filter.empty();
    QM_FUZZ_CHECK(!qm::NewTabFilter(env.flag5, filter, state.filter_mask, tab.filter).empty());
  }
  QM_FUZZ_CHECK(handed == with_filter);

  std::vector<std::string> start;
  qm::MergeRestoredTabs(state.tabs, env.start_folder_given, &start);

  qmtest::MemoryIni written;
  qm::WindowStateWriteEnv write_env;
  write_env.flag = flag;
  write_env.flag5 = env.flag5;
  write_env.placement_only = options & 64;
  qm::WriteWindowStateFile(written, sections, write_env, state);
  uint32_t flag_again = 0x6000;
  qm::WindowState again;
  qm::ReadWindowStateFile(written, sections, env, &flag_again, &again);
  (void)qm::ReadHistory(ini, sections, state.hist_max, qm::IsCp932LeadByte);

  for (int slot = 0; slot < 4; ++slot) {
    qm::WindowRect rect;
    if (qm::ReadViewerRect(ini, slot, &rect)) qm::WriteViewerRect(written, slot, rect);
  }
  return 0;
}
