// Icon locations as the registry keeps them ("file,index", the index possibly negative, the
// file possibly quoted): one location per line.
#include "folderview/portable/icon_kinds.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  while (!in.empty()) {
    const std::string_view location = in.Line();
    std::string file;
    int index = 0;
    if (qm::ParseIconLocation(location, &file, &index)) {
      QM_FUZZ_CHECK(!file.empty());
      QM_FUZZ_CHECK(file.size() <= location.size());
    }
  }
  return 0;
}
