/*
 * Keeps one record per file extension in a list searched from the front, and produces the texts
 * that go with it. UpperExtension makes the key that Find compares, so lookups need that spelling.
 * StoredTypeName picks the text to keep in an entry, and TypeColumnText chooses between that text,
 * the extension and the folder text.
 */
#include "folderview/portable/icon_type_cache.h"

#include "folderview/portable/path_parts.h"

namespace qm {

const FileTypeEntry* FileTypeCache::Find(std::string_view upper_extension) const {
  for (const auto& e : entries_)
    if (e->extension == upper_extension) return e.get();
  return nullptr;
}

const FileTypeEntry& FileTypeCache::Add(FileTypeEntry entry) {
  // Each entry is its own heap object, so growth of the vector moves only pointers and the
  // returned reference holds until Clear.
  entries_.push_back(std::make_unique<FileTypeEntry>(std::move(entry)));
  return *entries_.back();
}

std::string UpperExtension(const CodePage& cp, std::string_view name) {
  std::string ext(ExtensionPart(cp, name));
  for (size_t i = 0; i < ext.size();) {
    const size_t n = CharLength(cp, ext.data(), ext.size(), i);
    // A trail byte can have the value of a letter, so only one-byte characters are changed.
    if (n == 1 && ext[i] >= 'a' && ext[i] <= 'z') ext[i] = static_cast<char>(ext[i] - 'a' + 'A');
    i += n;
  }
  return ext;
}

std::string TypeProbeName(std::string_view upper_extension) {
  return "~ext." + std::string(upper_extension);
}

std::string FormatOneText(std::string_view format, std::string_view text) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // "100%% %s" with "ZIP" gives "100% ZIP"; a % before anything else, or at the end, is copied
    // as it stands.
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 's') {
        out += text;
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::string StoredTypeName(const TypeNameTexts& texts, std::string_view shell_name,
                           std::string_view upper_extension, const char* archive_kind_name) {
  if (archive_kind_name && *archive_kind_name) return FormatOneText(texts.archive, archive_kind_name);
  if (!shell_name.empty()) return std::string(shell_name);
  if (upper_extension.empty()) return texts.plain_file;
  return FormatOneText(texts.extension_file, upper_extension);
}

const std::string& TypeColumnText(const FileTypeEntry& entry, bool extension_as_type,
                                  bool opens_as_folder, const std::string& vdir_text) {
  if (!extension_as_type) return entry.type_name;
  return opens_as_folder ? vdir_text : entry.extension;
}

}  // namespace qm
