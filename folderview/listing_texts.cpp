/*
 * Connects the portable column formatter to the program by turning the option words into a style
 * and passing the code page, string table and time conversion along.
 */
#include "folderview/listing_texts.h"

#include <windows.h>

#include "folderview/file_info.h"
#include "folderview/portable/listing_rules.h"
#include "folderview/system_code_page.h"
#include "settings/message_box.h"

namespace qm {

std::string ProgramTextOf(unsigned id) { return LoadText(id); }

bool LocalTimeOfFileTime(uint64_t utc_file_time, LocalTime* local) {
  // FILETIME declares its low half first; the cast drops the upper 32 bits.
  const FILETIME utc{static_cast<DWORD>(utc_file_time), static_cast<DWORD>(utc_file_time >> 32)};
  return ToLocalTime(utc, local);
}

ColumnContext ListColumnContext(const SettingsValues& settings, bool in_archive) {
  ColumnContext context;
  context.cp = &SystemCodePage();
  // The words fill OptionWords by position, so they must stay in ascending order.
  context.style = ListColumnStyle(
      OptionWords{settings.flag2, settings.flag3, settings.flag4, settings.flag5, settings.flag6});
  context.texts = ProgramTextOf;
  context.local_time = LocalTimeOfFileTime;
  context.hide_shortcut_extensions = (settings.flag & kFlagHideShortcutExt) != 0;
  context.in_archive = in_archive;
  return context;
}

}  // namespace qm
