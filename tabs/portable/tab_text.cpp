/*
 * Builds what a tab shows: text, image and highlight. MakeTabLabel takes the text from TabText,
 * which may add the drive or server, and then expresses the locks through brackets, a star, the
 * lock image or the highlight, depending on whether icons and lock marks are on.
 */
#include "tabs/portable/tab_text.h"

#include <algorithm>

#include "folderview/portable/text_search.h"

namespace qm {

namespace {

constexpr uint32_t kFlag2ArchiveFormats = 0x3Fu << 11;
constexpr uint32_t kFlag5LockMarks = 1u << 15;
constexpr int kFolderImage = 0;

// The path must have at least two characters, or substr throws; \\srv\share gives srv.
std::string ServerOf(std::string_view path, const CodePage& cp) {
  const std::string_view rest = path.substr(2);
  return std::string(rest.substr(0, FindChar(cp, rest, '\\', true)));
}

}  // namespace

std::string DriveOrServer(std::string_view path, const PathOps& ops) {
  if (IsNetworkPath(path)) return ServerOf(path, *ops.code_page);
  return std::string(path.substr(0, std::min<size_t>(2, path.size())));
}

std::string TabText(std::string_view path, bool add_drive, const PathOps& ops) {
  std::string text;
  if (IsLocalRoot(path)) {
    text = path;
  } else {
    text = ops.name_part(path);
    if (text.empty() && IsNetworkPath(path)) text = path;
    if (add_drive && !ops.is_root(path)) text += " (" + DriveOrServer(path, ops) + ")";
  }
  // Runs last so that an ampersand in a server name is doubled too; Windows controls take a single
  // one as an access key prefix.
  ReplaceCharByText(*ops.code_page, text, '&', "&&");
  return text;
}

bool SameLook(const TabLabel& a, const TabLabel& b) {
  return a.text == b.text && a.image == b.image && a.highlight == b.highlight;
}

TabLabel MakeTabLabel(const Tab& tab, const TabLabelOptions& options, const PathOps& ops) {
  TabLabel label;
  if (tab.path.empty()) {
    label.text = tab.text;
    label.dead = true;
    return label;
  }
  const bool marks = (options.flag5 & kFlag5LockMarks) != 0;
  label.text = TabText(tab.path, options.add_drive, ops);
  label.highlight = tab.locked() && !marks;
  if (!(options.flag2 & kFlag2TabIcons)) {
    // The star goes outside the brackets: docs with both locks becomes [docs]*.
    if (tab.locked() && marks) label.text = "[" + label.text + "]";
    if (tab.folder_locked()) label.text += '*';
    return label;
  }
  const int lock_image = (options.flag2 & kFlag2ArchiveFormats) ? 8 : 1;
  label.image = tab.archive_kind > 0 ? tab.archive_kind : kFolderImage;
  // With icons but no marks, a locked tab shows only the highlight, even when it is folder locked
  // as well.
  if (tab.locked() && marks) {
    label.image = lock_image;
    if (tab.folder_locked()) label.text += '*';
  } else if (tab.folder_locked() && !tab.locked()) {
    if (marks) {
      label.text += '*';
    } else {
      label.image = lock_image;
    }
  }
  return label;
}

}  // namespace qm
