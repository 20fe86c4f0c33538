// View style codes (per folder and in the settings) and the column layout text sent between
// instances: the first line is a view style code, the second a column layout.
#include <cstring>

#include "folderview/portable/view_style.h"
#include "fuzz/fuzz_input.h"

namespace {

bool SameView(const qm::ViewStyle& a, const qm::ViewStyle& b) {
  return a.style == b.style && a.sort_column == b.sort_column && a.flags == b.flags &&
         std::memcmp(a.widths, b.widths, sizeof a.widths) == 0 &&
         std::memcmp(a.order, b.order, sizeof a.order) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const std::string_view code = in.Line();
  qm::ViewStyle view;
  qm::DecodeViewStyle(code, view);
  // What was read is written and read back the same from then on.
  const std::string written = qm::EncodeViewStyle(view);
  qm::ViewStyle again;
  qm::DecodeViewStyle(written, again);
  qm::ViewStyle third;
  qm::DecodeViewStyle(qm::EncodeViewStyle(again), third);
  QM_FUZZ_CHECK(SameView(again, third));
  QM_FUZZ_CHECK(qm::IsViewModeStyle(again.style));

  int32_t widths[qm::kColumnCount] = {120, 80, 120, 120, 80};
  int32_t order[qm::kColumnCount] = {0, 1, 2, 3, 4};
  if (qm::DecodeColumnLayout(in.Line(), widths, order)) {
    qm::SanitiseColumns(widths, order, qm::ViewStyle{});
    for (int i = 0; i < qm::kColumnCount; ++i) {
      QM_FUZZ_CHECK(qm::ValidColumnWidth(i, widths[i]));
      QM_FUZZ_CHECK(qm::ValidColumnOrderEntry(order[i]));
    }
    int32_t w2[qm::kColumnCount], o2[qm::kColumnCount];
    QM_FUZZ_CHECK(qm::DecodeColumnLayout(qm::EncodeColumnLayout(widths, order), w2, o2));
  }
  (void)qm::ListExtendedStyle(view.style, in.Word(), in.Word(), in.Word());
  return 0;
}
