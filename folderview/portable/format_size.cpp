/*
 * Turns a byte count into display text. FormatSize tries the cases in order: exact bytes, the text
 * for the very top of the range, the units from EB down to MB, Kilobytes, and last the sizes below
 * 1 KB. Hundredths supplies the decimals and InsertCommas groups exact counts only.
 */
#include "folderview/portable/format_size.h"

namespace qm {

int Hundredths(uint32_t x) {
  // At most 1023 * 100, so 32 bits suffice. 1023 would round up to 100 and is held at 99, since
  // there is no carry into the whole part.
  const uint32_t y = x * 100;
  uint32_t h = y / 1024;
  if (y % 1024 > 512) ++h;
  return h >= 100 ? 99 : static_cast<int>(h);
}

void InsertCommas(std::string& digits) {
  if (digits.size() < 4) return;
  std::string out;
  size_t head = digits.size() % 3;
  // Six digits give a head of 3, not 0, which would put a comma in front.
  if (head == 0) head = 3;
  out.append(digits, 0, head);
  for (size_t i = head; i < digits.size(); i += 3) {
    out += ',';
    out.append(digits, i, 3);
  }
  digits.swap(out);
}

namespace {

std::string ExactBytes(uint64_t size, bool commas) {
  // The whole 64-bit count: splitting it into a 32-bit quotient of 10^9 and the rest would
  // garble the digits of sizes from 2^32 * 10^9 bytes on.
  std::string text = Printf("%llu", static_cast<unsigned long long>(size));
  if (commas) InsertCommas(text);
  return text;
}

std::string Kilobytes(uint64_t size, const SizeStyle& style, TextSource texts) {
  const unsigned whole = static_cast<unsigned>(size / 1024);
  const int h = Hundredths(static_cast<uint32_t>(size % 1024));
  std::string number;
  // The default style rounds up to whole kilobytes, but only from one hundredth on: 1029 bytes
  // give 1, 1030 give 2.
  if (!style.bytes && !style.below_1kb)
    number = Printf("%u", whole + (h > 0 ? 1u : 0u));
  else if (h >= 10)
    number = Printf("%u.%d", whole, h % 10 != 0 ? h : h / 10);
  else if (h >= 1)
    number = Printf("%u.%02d", whole, h);
  else
    number = Printf("%u", whole);
  return FormatLoaded(texts(kTextKb), number.c_str());
}

}  // namespace

std::string FormatSize(uint64_t size, const SizeStyle& style, TextSource texts) {
  if (style.bytes && !style.below_1kb) return ExactBytes(size, style.commas);
  if ((size >> 32) == 0xFFFFFFFFu) return texts(kTextEbOver);
  struct Unit {
    unsigned shift;
    unsigned text;
  };
  static constexpr Unit kUnits[] = {
      {60, kTextEb}, {50, kTextPb}, {40, kTextTb}, {30, kTextGb}, {20, kTextMb}};
  for (const auto& u : kUnits) {
    const uint64_t unit = uint64_t{1} << u.shift;
    // The table must stay in descending order, as the first unit that fits is used.
    if (size < unit) continue;
    const uint64_t rest = size % unit;
    // Scales the rest to 0..1023 for Hundredths: 1.5 MB leaves 524288, divided by 1024 is 512,
    // which gives "1.50".
    const uint64_t step = unit / 1024;
    const int h = rest < step ? 0 : Hundredths(static_cast<uint32_t>(rest / step));
    const std::string number = Printf("%u.%02d", static_cast<unsigned>(size / unit), h);
    return FormatLoaded(texts(u.text), number.c_str());
  }
  if (size >= 1024) return Kilobytes(size, style, texts);
  const unsigned count = static_cast<unsigned>(size);
  if (!style.below_1kb) return FormatLoaded(texts(kTextKb), count == 0 ? "0" : "1");
  if (style.bytes) return ExactBytes(size, style.commas);
  return FormatLoaded(texts(kTextBytes), static_cast<int>(count));
}

}  // namespace qm
