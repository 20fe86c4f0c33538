// Key files of any bytes: a file is read whole or refused with the defaults in its place, never
// half; what was read has no key twice, writes back to bytes that read as the same table, and
// every text and plan made from it stays within what the table holds.
#include <set>
#include <string>

#include "commands/portable/key_table.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qm::KeyFileContents r = qm::ReadKeyFile(bytes);
  if (r.status != qm::KeyFileStatus::kRead) {
    QM_FUZZ_CHECK(r.table == qm::DefaultKeyTable());
    QM_FUZZ_CHECK(r.dropped_duplicates == 0);
    return 0;
  }
  QM_FUZZ_CHECK(size >= 8 && bytes.substr(0, 4) == "QMKY");
  uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<unsigned char>(bytes[4 + i]);
  QM_FUZZ_CHECK(r.table.size() + r.dropped_duplicates == count);
  QM_FUZZ_CHECK(8 + size_t{count} * 6 <= size);

  std::set<uint16_t> keys;
  for (const qm::KeyAssignment& b : r.table) {
    QM_FUZZ_CHECK(keys.insert(b.key).second);
    QM_FUZZ_CHECK(!(b.command > 200 && b.command < 1000));
    QM_FUZZ_CHECK(qm::LookUpKey(r.table, b.key) == b.command);
  }
  const qm::KeyFileContents again = qm::ReadKeyFile(qm::WriteKeyFile(r.table));
  QM_FUZZ_CHECK(again.status == qm::KeyFileStatus::kRead && again.table == r.table);

  const qm::KeyNames names;
  std::set<uint32_t> commands;
  for (const qm::KeyAssignment& b : r.table) {
    if (commands.size() > 64) break;
    commands.insert(b.command);
    const std::string text = qm::KeyText(b.key, names);
    QM_FUZZ_CHECK(text.size() <= 64);
    const std::string all = qm::AllKeysText(r.table, b.command, names);
    QM_FUZZ_CHECK(all.find(qm::MenuKeyText(r.table, b.command, names)) != std::string::npos);
  }
  int id = 8;
  for (const qm::HotkeyBinding& h : qm::HotkeyPlan(r.table)) {
    QM_FUZZ_CHECK(h.id == id++ && h.modifiers != 0 && h.key != 0);
    QM_FUZZ_CHECK(qm::LookUpKey(r.table, h.code) != 0);
  }
  return 0;
}
