// What a drop or a paste reads from another program: CF_HDROP blocks of any bytes, and the plan
// of targets made from the names they carry, with the copy name inside the item's own folder.
#include <set>
#include <string>
#include <vector>

#include "fileops/portable/drop_rules.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const int kinds[] = {qm::kPasteDecide, qm::kPasteMove, qm::kPasteCopy, qm::kPasteAsCopy,
                       qm::kPasteAsMove, qm::kPasteShortcut};
  const int kind = kinds[in.Byte() % 6];
  const std::string folder(in.Line());
  const std::string copy_name(in.Line());
  const std::string existing(in.Line());
  const std::string_view block = in.Rest();

  // Any bytes as a block: the names come out whole or not at all, never past the block.
  const std::vector<std::string> names = qm::ReadDropFiles(
      block.data(), block.size(),
      [](std::u16string_view wide) { return std::string(wide.size(), '?'); },
      [](const std::string& name) { return !name.empty(); });
  size_t total = 0;
  for (const std::string& n : names) total += n.size() + 1;
  QM_FUZZ_CHECK(total <= block.size());
  // A block built from names reads back as those names.
  if (!names.empty()) {
    const std::string again = qm::BuildDropFiles(names);
    QM_FUZZ_CHECK(qm::ReadDropFiles(again.data(), again.size(), nullptr,
                                    [](const std::string&) { return true; }) == names);
  }

  qm::DropRequest request;
  request.items = names;
  request.folder = folder;
  request.copy_name = copy_name;
  request.kind = kind;
  std::set<std::string> taken{existing};
  request.exists = [&](const std::string& p) { return taken.count(p) != 0 && taken.size() < 64; };
  const qm::DropPlan plan = qm::PlanDrop(cp, request);
  QM_FUZZ_CHECK(plan.sources.size() == plan.targets.size());
  if (plan.transfer) {
    QM_FUZZ_CHECK(plan.sources == names);
    for (size_t i = 0; i < plan.targets.size(); ++i) QM_FUZZ_CHECK(plan.targets[i] != names[i]);
  }
  return 0;
}
