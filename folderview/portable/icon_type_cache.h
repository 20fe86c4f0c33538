#pragma once
// The cache of file types: one entry per extension seen, holding the icon index and the type
// name the shell gave for it, so that the shell is asked once per extension.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

struct FileTypeEntry {
  std::string extension;  // upper case; empty for names without extension
  int icon = -1;          // index in the system image lists, -1 when none could be had
  std::string type_name;
};

class FileTypeCache {
 public:
  // Exact (case-sensitive) match on the upper-cased extension.
  const FileTypeEntry* Find(std::string_view upper_extension) const;
  // Entries keep their address for the life of the cache: rows point at their type names.
  const FileTypeEntry& Add(FileTypeEntry entry);
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<FileTypeEntry>> entries_;
};

// The extension of a name in upper case (ASCII letters only; double-byte characters kept whole).
std::string UpperExtension(const CodePage& cp, std::string_view name);
// The empty file whose shell icon and type name stand for every file of that extension.
std::string TypeProbeName(std::string_view upper_extension);

// The texts a type name may fall back to, from the string table.
struct TypeNameTexts {
  std::string extension_file;  // "%s ファイル"
  std::string plain_file;      // "ファイル"
  std::string archive;         // "圧縮フォルダ(%s)"
};

// The type name stored for an extension: for an archive kind with extension-as-type off, the
// archive text with the kind's short name; else the shell's name, or the fallbacks when the
// shell gave none.
std::string StoredTypeName(const TypeNameTexts& texts, std::string_view shell_name,
                           std::string_view upper_extension, const char* archive_kind_name);

// The type column text for a file of this entry: the extension itself when extension-as-type
// is on (with `vdir_text` for an archive that opens as a folder), else the stored type name.
const std::string& TypeColumnText(const FileTypeEntry& entry, bool extension_as_type,
                                  bool opens_as_folder, const std::string& vdir_text);

// printf-style "%s" filled with one text (the only conversion the type texts carry).
std::string FormatOneText(std::string_view format, std::string_view text);

}  // namespace qm
