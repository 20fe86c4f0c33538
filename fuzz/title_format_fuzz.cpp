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
  size_t tokens = 0;
  for (const auto& piece : format.pieces) {
    QM_FUZZ_CHECK(piece.token >= -1 && piece.token < static_cast<int>(qm::kTitleTokenCount));
    tokens += piece.token >= 0;
  }
  qm::TitleValues values;
  for (auto& value : values) value = std::string(in.Line());
  const std::string title = qm::ExpandTitle(format, values);
  (void)title;
  (void)qm::WithFilter(values[0], values[1]);
  (void)qm::NewTabActivates(flag4, keys & 1, keys & 2);
  (void)qm::StatusMarks(keys & 4, flag4, keys & 1, keys & 2);
  return 0;
}
