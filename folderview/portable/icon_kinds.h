#pragma once
// Bookkeeping of the compressed-folder kind icons: which kinds exist, which colours and file
// names each one uses, and the indices obtained for them.
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

constexpr int kArchiveKinds = 7;  // kinds 1..7: LZH, ZIP, CAB, 7z, TAR gzip, TAR bzip2, RAR
// Flag2 bits of the archivers in use; none set means no compressed folders at all.
constexpr uint32_t kFlag2ArchiverBits = 0x1F800;
// Flag2: take the shell's own icons of the archive types instead of the program's.
constexpr uint32_t kFlag2KeepShellArcIcons = 0x4000000;
// Stored colour sets: LHA, ZIP, CAB, 7Z, TAR, RAR. Kind 6 has no set of its own.
constexpr int kArcColourSets = 6;

inline bool AnyArchiverEnabled(uint32_t flag2) { return (flag2 & kFlag2ArchiverBits) != 0; }

// The colour set a kind is drawn with (0..5), or -1 for a kind outside 1..7; both TAR kinds share
// one set.
int ArcColourSet(int kind);
// "lzh", "zip", "cab", "7z", "tgz", "tbz", "rar"; empty outside 1..7.
const char* ArchiveKindExtension(int kind);
// The file written for a kind: "arc%d.ico" for the program's icon, "arc%d.<ext>" when the shell's
// icon of the type is wanted; empty outside 1..7.
std::string ArchiveIconFileName(int kind, bool shell_icon);

// Icon indices per kind in the system image lists; -1 where no icon could be made.
class ArcIconIndices {
 public:
  ArcIconIndices() { Clear(); }
  void Clear() {
    for (int& i : index_) i = -1;
  }
  // Ignores kinds outside 1..7.
  void Set(int kind, int index) {
    if (kind >= 1 && kind <= kArchiveKinds) index_[kind - 1] = index;
  }
  int Get(int kind) const { return (kind >= 1 && kind <= kArchiveKinds) ? index_[kind - 1] : -1; }
  bool Any() const {
    for (int i : index_)
      if (i >= 0) return true;
    return false;
  }

 private:
  int index_[kArchiveKinds];
};

// Kinds whose small icon is also kept as a handle for the status bar: 1 to 5 and 7.
inline bool KeepsStatusIcon(int kind) { return (kind >= 1 && kind <= 5) || kind == 7; }

// Positions in the program's own small image list: the folder first, then the kinds 1..7 when
// compressed folders are in use, then the lock.
inline int OwnListLockImage(bool archives) { return archives ? 1 + kArchiveKinds : 1; }

}  // namespace qm

namespace qm {

// The names of the colour sets ("LHA", "ZIP", "CAB", "7Z", "TAR", "RAR"), which are also the
// short names the kinds show ("圧縮フォルダ(%s)"); empty outside the range.
const char* ArcColourSetName(int set);
inline const char* ArchiveKindName(int kind) { return ArcColourSetName(ArcColourSet(kind)); }

// Splits a "file,index" icon location as the registry keeps it: surrounding quotes dropped, the
// index (possibly negative) after the last comma, 0 without one. False for an empty file part.
bool ParseIconLocation(std::string_view location, std::string* file, int* index);

}  // namespace qm
