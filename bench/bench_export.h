#pragma once

namespace qm::bench {
// qm_bench --export FOLDER OUT_FOLDER (bench_export.cpp).
int RunExport(char** argv);
}  // namespace qm::bench
