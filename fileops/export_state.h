#pragma once
// State of the file list export: its worker and progress window.

namespace qm {

struct ExportState {};

}  // namespace qm
