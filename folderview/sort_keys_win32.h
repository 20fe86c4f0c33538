#pragma once
// The system's text order for the lists: the user's locale, case-sensitive word sort, the order of
// lstrcmpA. Comparisons go through CompareStringA/W and sort keys through LCMapStringA/W with the
// same locale and flags, so a sort over keys gives the order of the comparison.
#include "folderview/portable/sort_collation.h"

namespace qm {

const Collation& SystemCollation();

}  // namespace qm
