#pragma once
// Filter masks: a text such as "*.txt|*.doc|!~*" parsed into inclusion and exclusion masks, and
// the wildcard comparison that decides whether a folder entry is listed.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "folderview/portable/code_page.h"

namespace qm {

// One mask, kept split at its extension dot and lowered once so that matching a folder of many
// entries lowers only the names.
struct FilterMaskEntry {
  std::string text;  // as written
  std::string base;  // lowered
  std::string ext;   // lowered, empty without extension
};

struct Filter {
  std::string text = "*.*";
  std::vector<FilterMaskEntry> include;
  std::vector<FilterMaskEntry> exclude;
};

// Raised while a filter is being parsed (on any thread); every name is accepted meanwhile, so a
// listing that runs at that moment never sees half-built lists as "nothing matches". A count,
// so that two parses at once keep it raised until both end.
struct FilterGate {
  std::atomic<int> parsing{0};
};

// Wildcard comparison on lowered copies, byte by byte: '?' is one byte (a double-byte character
// needs "??"), '*' any run of bytes.
bool MatchMask(const CodePage& cp, std::string_view text, std::string_view mask);
// The same on texts already lowered.
bool MatchLowered(std::string_view text, std::string_view mask);

// Fills filter.include / filter.exclude from text (filter.text is not changed, except that a text
// that yields no mask at all becomes "*.*"). Pieces are separated by '|' and end at the first
// empty piece; "!x" excludes x, "!!x" includes "!x". A piece that is a lone "!" fails the parse;
// the masks read before it stay in force.
bool ParseFilter(const CodePage& cp, std::string_view text, Filter& filter, FilterGate& gate);
// Whether a folder entry of that name is listed.
bool FilterAccepts(const CodePage& cp, std::string_view name, const Filter& filter,
                   const FilterGate& gate);
// A new filter text for `target`: when it differs (ignoring case) from `previous` (the target's
// own text, or the application-wide one for the status bar box) the target takes it and is parsed
// again. Returns whether it changed, that is whether the lists must be read again.
bool TakeFilterText(const CodePage& cp, std::string_view text, std::string_view previous,
                    Filter& target, FilterGate& gate);
// The text as the dialog applies it: an empty text is "*.*".
std::string DialogFilterText(std::string_view text);
// Splits a name at its last dot (not a leading one) into base and extension.
void SplitAtExtension(const CodePage& cp, std::string_view name, std::string_view& base,
                      std::string_view& ext);

}  // namespace qm
