// The window title format (a setting of up to 127 characters with "%tt", "%fp" ... tokens): the
// first line is the format, the following lines the values it is expanded with.
#include "fuzz/fuzz_input.h"
#include "tabs/portable/title_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const uint32_t flag4 = in.Word();
  const uint8_t keys = in.Byte();
  const qm::TitleFormat format = qm::ParseTitleFormat(in.Line(), cp);
  // At most 127 bytes of the format are kept and at most five distinct tokens honoured.
  size_t literal = 0;
  uint32_t distinct = 0;
  for (const auto& piece : format.pieces) {
    QM_FUZZ_CHECK(piece.token >= -1 && piece.token < static_cast<int>(qm::kTitleTokenCount));
    literal += piece.literal.size() + (piece.token >= 0 ? 3 : 0);
    if (piece.token >= 0) distinct |= 1u << piece.token;
  }
  QM_FUZZ_CHECK(literal <= qm::kTitleFormatMax);
  QM_FUZZ_CHECK(static_cast<size_t>(__builtin_popcount(distinct)) <= qm::kTitleTokensUsed);
  qm::TitleValues values;
  size_t value_bytes = 0;
  for (auto& value : values) {
    value = std::string(in.Line());
    value_bytes += value.size();
  }
  // Values are put in as they are: a "%s" in a path is text, not a conversion.
  const std::string title = qm::ExpandTitle(format, values);
  QM_FUZZ_CHECK(title.size() <= qm::kTitleFormatMax + qm::kTitleFormatMax / 3 * value_bytes);
  (void)qm::WithFilter(values[0], values[1]);
  (void)qm::NewTabActivates(flag4, keys & 1, keys & 2);
  (void)qm::StatusMarks(keys & 4, flag4, keys & 1, keys & 2);
  return 0;
}
