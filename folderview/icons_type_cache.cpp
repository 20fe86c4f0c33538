// The file type cache's shell side: one probe file per new extension.
#include "folderview/icons.h"

#include <shellapi.h>

#include "folderview/portable/path_parts.h"
#include "folderview/system_code_page.h"
#include "resources/resource_ids.h"
#include "settings/message_box.h"

namespace qm {
namespace {

// Asks the shell about an empty file of that extension; the file goes when its handle closes.
bool ProbeType(const std::string& folder, const std::string& upper_extension, int* icon,
               std::string* type_name) {
  const std::string path = JoinPath(folder, TypeProbeName(upper_extension));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  SHFILEINFOA info = {};
  // When the shell gives nothing, both outputs keep the caller's values and the result is still
  // true: it reports that the probe file could be made, not that a type was found.
  if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME)) {
    *icon = info.iIcon;
    *type_name = info.szTypeName;
  }
  // Must come after the query, since closing the handle deletes the file the shell is looking at.
  CloseHandle(file);
  return true;
}

}  // namespace

// Names that differ only in the case of their extension, such as "a.txt" and "B.TXT", share one
// entry. `archive_kind` and `extension_as_type` count only on the miss that creates it; a hit
// returns the type name as first stored.
const FileTypeEntry& LookupFileType(IconSet& icons, const std::string& settings_folder,
                                    const std::string& name, int archive_kind,
                                    bool extension_as_type) {
  FileTypeEntry entry;
  entry.extension = UpperExtension(SystemCodePage(), name);
  if (const FileTypeEntry* hit = icons.types.Find(entry.extension)) return *hit;
  std::string shell_name;
  // A failed probe is still added below, so an unwritable folder costs one attempt per extension
  // instead of one per row.
  if (ProbeType(settings_folder, entry.extension, &entry.icon, &shell_name)) {
    const TypeNameTexts texts{LoadText(IDS_TYPE_EXTENSION_FILE), LoadText(IDS_TYPE_PLAIN_FILE),
                              LoadText(IDS_TYPE_ARCHIVE_FOLDER)};
    const char* kind_name = (archive_kind && !extension_as_type) ? ArchiveKindName(archive_kind) : nullptr;
    entry.type_name = StoredTypeName(texts, shell_name, entry.extension, kind_name);
  }
  return icons.types.Add(std::move(entry));
}

int CachedFileIcon(const IconSet& icons, const FileTypeEntry& type, int archive_kind,
                   uint32_t flag2) {
  // Chosen at each call and not stored: the entry keeps the shell's icon whatever the flag says,
  // so a changed flag needs no new probe.
  if (archive_kind && !(flag2 & kFlag2KeepShellArcIcons)) return icons.arc.Get(archive_kind);
  return type.icon;
}

}  // namespace qm
