/*
 * Builds and reads back the names and the script of a deletion as plain text, without touching the
 * disk. RestoreScript puts the source folder on the first line and ScriptSourceFolder takes it
 * from there, so the two must change together.
 */
#include "fileops/portable/trash_rules.h"

#include <cstdio>

#include "folderview/portable/path_parts.h"
#include "folderview/portable/text_search.h"

namespace qm {

std::string StampName(const LocalStamp& t, int extra) {
  if (extra < 0 || extra > 99) return {};
  char text[40];
  // Zero padding makes the text order of the names their order in time; unpadded, hour 9 would
  // sort after hour 10.
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  std::string name = text;
  if (extra > 0) {
    std::snprintf(text, sizeof text, "_%02d", extra);
    name += text;
  }
  return name;
}

std::string TrashDriveFolder(std::string_view base, std::string_view drive) {
  return JoinPath(JoinPath(base, "Trash"), drive);
}

std::string SourceFolderOf(const CodePage& cp, std::string_view first_item) {
  std::string folder(first_item);
  ParentInPlace(cp, folder);
  // A bare C: would mean the current folder of that drive, not its root.
  if (folder.size() == 2 && folder[1] == ':') folder.push_back('\\');
  return folder;
}

std::string RestoreScript(std::string_view source_folder, std::string_view stamp_folder,
                          std::string_view script_path) {
  std::string s;
  s.append(":").append(source_folder).append("\r\n");
  s.append("xcopy \"").append(stamp_folder).append("\\*.*\" \"").append(source_folder)
      .append("\" /e\r\n");
  s.append("rmdir \"").append(stamp_folder).append("\" /s /q\r\n");
  s.append("del \"").append(script_path).append("\"\r\n");
  return s;
}

std::string ScriptSourceFolder(std::string_view script) {
  if (script.empty() || script[0] != ':') return {};
  const size_t end = script.find_first_of("\r\n");
  // In :C:\Temp the line end is at position 8, so 7 characters are taken from position 1.
  return std::string(script.substr(1, end == std::string_view::npos ? end : end - 1));
}

std::string StampFolderOfScript(const CodePage& cp, std::string_view script_path) {
  if (script_path.size() <= 4) return {};
  if (SameText(cp, script_path.substr(script_path.size() - 4), ".bat") != 0) return {};
  return std::string(script_path.substr(0, script_path.size() - 4));
}

}  // namespace qm
