#pragma once

namespace qm::bench {

// The name index of the item store under a refresh of 20,000 rows: names crafted to share the
// slots of a weak hash against ordinary names, as a ratio measured in the same run.
void ReportNameIndex();

}  // namespace qm::bench
