/*
 * Reports a failed property on stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"

namespace qmfuzz {

void Fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace qmfuzz
