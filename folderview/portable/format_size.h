#pragma once
// Size texts of the list columns, the status bar, tooltips, the overwrite question and exports.
#include <cstdint>
#include <string>

#include "folderview/portable/display_texts.h"

namespace qm {

struct SizeStyle {
  bool bytes = false;      // the exact number of bytes
  bool below_1kb = false;  // sizes below 1 KB in bytes, kilobytes with decimals
  bool commas = false;     // digit grouping of a plain byte count
};

std::string FormatSize(uint64_t size, const SizeStyle& style, TextSource texts);
// Hundredths of a unit for x / 1024 (x in 0..1023): rounded, exactly half down, never 100.
int Hundredths(uint32_t x);
// "1234567" becomes "1,234,567"; texts shorter than 4 characters are left alone.
void InsertCommas(std::string& digits);

}  // namespace qm
