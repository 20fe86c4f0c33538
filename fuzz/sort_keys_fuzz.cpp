// Sorting keys and the orders they stand for: one name per line, read as code page text and as
// UTF-16. Each pair of names must order by their keys as the comparison orders them, and the key
// sort must give the stable order of the comparison for every column and option.
#include <algorithm>

#include "folderview/portable/sorting.h"
#include "fuzz/fuzz_input.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const uint8_t bits = in.Byte();
  const uint8_t page = in.Byte();  // bit 0: the code page, bit 1: names compared as UTF-16
  const qm::CodePage& cp = (page & 1) ? qm::kSingleByte : qm::kCp932;
  std::vector<std::string> names;
  // Names are the file system's zero-ended texts: a zero byte is never part of one.
  while (!in.empty() && names.size() < 48) {
    std::string name(in.Line());
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    names.push_back(std::move(name));
  }
  const qm::Collation& collation = qm::kFoldedByteCollation;
  const bool numeric = bits & 1;

  std::vector<std::string> keys;
  for (const std::string& name : names) {
    keys.push_back(qm::NameSortKey(name, numeric, collation, cp.is_lead_byte));
    // Linear in the name: a token's marker and value, a piece's escaped key and its end.
    QM_FUZZ_CHECK(keys.back().size() <= 16 * name.size() + 16);
    (void)qm::NarrowFullWidthDigits(name, cp.is_lead_byte);
  }
  for (size_t a = 0; a < names.size(); ++a)
    for (size_t b = a; b < names.size() && b < a + 8; ++b)
      QM_FUZZ_CHECK(Sign(keys[a].compare(keys[b])) ==
                    Sign(qm::CompareNames(names[a], names[b], numeric, collation,
                                          cp.is_lead_byte)));

  // The same names as UTF-16 (two bytes a unit), as the comparison of wide names reads them.
  std::vector<std::u16string> wide;
  for (const std::string& name : names) {
    std::u16string w;
    for (size_t i = 0; i + 1 < name.size(); i += 2)
      w.push_back(static_cast<char16_t>((static_cast<unsigned char>(name[i]) << 8) |
                                        static_cast<unsigned char>(name[i + 1])));
    wide.push_back(std::move(w));
  }
  std::vector<std::string> wide_keys;
  for (const std::u16string& w : wide) {
    wide_keys.push_back(qm::NameSortKeyWide(w, numeric, collation));
    QM_FUZZ_CHECK(wide_keys.back().size() <= 32 * w.size() + 32);
    (void)qm::NarrowFullWidthDigits(w);
  }
  for (size_t a = 0; a < wide.size(); ++a)
    for (size_t b = a; b < wide.size() && b < a + 8; ++b)
      QM_FUZZ_CHECK(Sign(wide_keys[a].compare(wide_keys[b])) ==
                    Sign(qm::CompareNamesWide(wide[a], wide[b], numeric, collation)));

  std::vector<qm::SortRecord> records;
  for (size_t i = 0; i < names.size(); ++i) {
    qm::SortRecord r;
    r.name = names[i];
    r.wide_name = wide[i];
    r.type_text = names[(i * 7) % names.size()];
    r.size = names[i].size() % 5;
    r.modified = names[i].empty() ? 0 : static_cast<unsigned char>(names[i][0]) % 3;
    r.attributes = (names[i].size() % 4 == 0) ? 0x10 : 0x20;
    records.push_back(r);
  }
  qm::SortOptions options;
  options.folders_on_top = bits & 2;
  options.mixed_folders = bits & 4;
  options.numeric_names = numeric;
  options.full_width_digits = bits & 8;
  options.is_lead_byte = cp.is_lead_byte;
  options.wide_names = page & 2;
  const qm::SortOrder order{(bits >> 4) % qm::kSortColumns, (bits & 0x80) ? 2u : 1u};
  const std::vector<uint32_t> sorted = qm::SortItems(
      static_cast<uint32_t>(records.size()), [&](uint32_t row) { return records[row]; }, order,
      options, collation);
  std::vector<uint32_t> compared(records.size());
  for (uint32_t i = 0; i < compared.size(); ++i) compared[i] = i;
  std::stable_sort(compared.begin(), compared.end(), [&](uint32_t x, uint32_t y) {
    return qm::CompareItems(records[x], records[y], order, options, collation) < 0;
  });
  QM_FUZZ_CHECK(sorted == compared);
  return 0;
}
