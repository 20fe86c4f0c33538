// The texts made from a name for the list, the type column, the status bar, tooltips and menus,
// in code page 932 and in a single-byte page: the first line is a name, the second a type or
// menu text, the third a format with "%s" in it.
#include "commands/portable/command_table.h"
#include "folderview/portable/icon_type_cache.h"
#include "folderview/portable/item_store.h"
#include "folderview/portable/status_texts.h"
#include "folderview/portable/typed_character.h"
#include "folderview/portable/view_groups.h"
#include "fuzz/fuzz_input.h"
#include "tests/portable/folderview/display_texts_fixture.h"

namespace {

bool ViewInside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  const uint8_t bits = in.Byte();
  const uint8_t capacity = in.Byte();
  const uint32_t code = in.Word();
  const std::string name(in.Line());
  const std::string other(in.Line());
  const std::string format(in.Line());

  QM_FUZZ_CHECK(ViewInside(qm::DisplayName(cp, name, bits & 0x10, bits & 1, bits & 2), name));
  char buffer[260];
  const size_t cap = capacity % (sizeof buffer + 1);
  const size_t n = qm::CopyDisplayText(cp, name, buffer, cap);
  if (cap == 0) {
    QM_FUZZ_CHECK(n == 0);
  } else {
    QM_FUZZ_CHECK(n < cap && buffer[n] == '\0' && name.compare(0, n, buffer, n) == 0);
    // The cut falls between characters.
    size_t i = 0;
    while (i < n) i += qm::CharLength(cp, name.data(), name.size(), i);
    QM_FUZZ_CHECK(i == n);
  }

  const std::string extension = qm::UpperExtension(cp, name);
  QM_FUZZ_CHECK(extension.size() <= name.size());
  (void)qm::TypeProbeName(extension);
  const qm::TypeNameTexts texts{format, other, format};
  (void)qm::StoredTypeName(texts, (bits & 4) ? other : std::string(), extension,
                           (bits & 8) ? name.c_str() : nullptr);
  (void)qm::FormatOneText(format, name);
  (void)qm::SameFirstCharacter(cp, name, other);
  QM_FUZZ_CHECK(qm::SameFirstCharacter(cp, name, name));

  // No "&" and no "(" is left as a character of its own.
  const std::string caption = qm::ListCaption(other, cp.is_lead_byte);
  for (size_t i = 0; i < caption.size();) {
    const size_t step = qm::CharLength(cp, caption.data(), caption.size(), i);
    if (step == 1) QM_FUZZ_CHECK(caption[i] != '&' && caption[i] != '(');
    i += step;
  }

  unsigned char lead = bits & 0x20 ? static_cast<unsigned char>(code >> 24) : 0;
  for (char c : name.substr(0, 64)) {
    const qm::TypedCharacter typed =
        qm::JoinTypedCharacter(cp, static_cast<unsigned char>(c), false, lead);
    if (typed.action == qm::TypedCharacter::kInsert) QM_FUZZ_CHECK(typed.bytes[2] == '\0');
  }
  (void)qm::JoinTypedCharacter(cp, code, bits & 0x40, lead);

  const qm::OptionWords words{code, code >> 3, code >> 7, code >> 11, code >> 13};
  (void)qm::CountPartText(bits % 5, static_cast<int32_t>(code), name, qmtest::FixtureText);
  (void)qm::ItemTip(other, bits & 0x80, name, code * 977ull, words, qmtest::FixtureText);
  return 0;
}
