#pragma once
// The bits of a copy or move job's flags word.
#include <cstdint>

namespace qm {

// The job flags word, written by the worker and the question dialogs, read between items; the
// user-interface thread only ever stores kJobCancel into it.
enum JobBit : uint32_t {
  kJobCancel = 0x001,  // a cancel replaces the whole word by this value
  kJobMove = 0x002,
  kJobCopy = 0x004,
  kJobForAll = 0x008,
  kJobOverwrite = 0x010,
  kJobFromCdRom = 0x020,
  kJobOnce = 0x040,
  kJobSkipThis = 0x080,
  kJobDateTest = 0x100,
  kJobRename = 0x200,
  kJobVariant = 0x400,
  kJobSkipAll = 0x800,
};

}  // namespace qm
