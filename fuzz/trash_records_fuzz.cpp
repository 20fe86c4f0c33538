// What the trash and the recycle bin read back: INFO2 files of either record size with any
// record number, item names for their record number, restore scripts for their label, and the
// captions of a shell menu.
#include "fileops/portable/recycle_rules.h"
#include "fileops/portable/trash_rules.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const bool nt = (in.Byte() & 1) != 0;
  const uint32_t number = in.Word();
  const std::string_view name = in.Line();
  const std::string_view caption = in.Line();
  const std::string_view rest = in.Rest();

  if (const auto record = qm::FindInfo2Record(rest, number, nt)) {
    QM_FUZZ_CHECK(record->ansi_path.size() < 260);
    QM_FUZZ_CHECK(record->wide_path.size() <= 260);
    QM_FUZZ_CHECK(nt || record->wide_path.empty());
  }
  (void)qm::RecordNumberOf(cp, name);
  const std::string source = qm::ScriptSourceFolder(rest);
  QM_FUZZ_CHECK(source.empty() || source.size() < rest.size());
  QM_FUZZ_CHECK(source.find('\n') == std::string::npos);
  const std::string stamp = qm::StampFolderOfScript(cp, name);
  QM_FUZZ_CHECK(stamp.empty() || stamp.size() + 4 == name.size());
  (void)qm::SourceFolderOf(cp, name);
  (void)qm::CaptionContains(cp, caption, name);
  // A script read back names the folder it was written for.
  if (source.find('\r') == std::string::npos && !source.empty())
    QM_FUZZ_CHECK(qm::ScriptSourceFolder(qm::RestoreScript(source, "S", "S.bat")) == source);
  return 0;
}
