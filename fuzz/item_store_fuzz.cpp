// The rows of a list: the input is a run of operations on one store (add, find, remove, merge a
// fresh listing, sort, reorder, trim) over names taken from the input, checked against a plain
// list kept beside it; the cells of the rows are produced as the list would draw them.
#include <algorithm>

#include "folderview/portable/item_store.h"
#include "folderview/portable/listing_columns.h"
#include "folderview/portable/listing_merge.h"
#include "folderview/portable/text_search.h"
#include "fuzz/fuzz_input.h"
#include "tests/portable/folderview/display_texts_fixture.h"

namespace {

bool NoLocalTime(uint64_t, qm::LocalTime*) { return false; }

qm::FolderEntry EntryOf(std::string_view name, uint8_t b) {
  qm::FolderEntry e;
  e.name = name;
  e.size = b * 1000003ull;
  e.modified = b * 10000000ull;
  e.attributes = (b & 1) ? qm::kAttrDirectory : qm::kAttrArchive | (b & 6);
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::FuzzInput in(data, size);
  const qm::CodePage& cp = in.CodePage();
  qm::ItemStore store(cp);
  std::vector<std::string> names;  // what the store must hold, row by row
  qm::ColumnContext context;
  context.cp = &cp;
  context.texts = qmtest::FixtureText;
  context.local_time = NoLocalTime;
  context.type_text = [](std::string_view name, uint32_t) { return std::string(name.substr(0, 9)); };
  for (int step = 0; !in.empty() && step < 256; ++step) {
    const uint8_t op = in.Byte();
    const uint8_t b = in.Byte();
    switch (op % 8) {
      case 0:
      case 1: {
        const std::string name(in.Line());
        if (store.AddItem(EntryOf(name, b))) names.push_back(name);
        break;
      }
      case 2: {
        const std::string name(in.Line());
        const int row = store.FindItemByName(name);
        QM_FUZZ_CHECK(row >= -1 && row < static_cast<int>(store.count()));
        if (row >= 0) {
          QM_FUZZ_CHECK(qm::SameText(cp, store.Name(store.ItemAt(row)), name) == 0);
          names[row] = std::string(store.Name(store.ItemAt(row)));
        }
        break;
      }
      case 3:
        if (!names.empty()) {
          const int row = b % names.size();
          QM_FUZZ_CHECK(store.RemoveItem(row) == row - 1);
          names.erase(names.begin() + row);
        }
        break;
      case 4: {
        // A fresh listing: every other row's name and a few new lines.
        std::vector<std::string> fresh;
        for (size_t i = 0; i < names.size(); i += 1 + (b & 1)) fresh.push_back(names[i]);
        for (int k = 0; k < (b >> 5); ++k) fresh.emplace_back(in.Line());
        std::vector<qm::FolderEntry> listing;
        for (const std::string& n : fresh) listing.push_back(EntryOf(n, b));
        if (b & 2) {
          // As a refresh hands it over: the listing's own buffers, names a row cannot hold left
          // out there.
          qm::FolderListing buffered;
          size_t kept = 0;
          for (const qm::FolderEntry& e : listing)
            kept += buffered.Add(e.name, e.size, e.modified, e.attributes);
          QM_FUZZ_CHECK(buffered.size() == kept);
          // The kept entries are the added ones, in their order, with their names.
          const std::span<const qm::FolderEntry> entries = buffered.Entries();
          size_t k = 0;
          for (size_t i = 0; i < listing.size() && k < kept; ++i)
            if (entries[k].name == listing[i].name) ++k;
          QM_FUZZ_CHECK(k == kept);
          const qm::MergeOutcome outcome = qm::MergeFolderListing(buffered, b & 4, store);
          QM_FUZZ_CHECK(outcome.added <= kept);
        } else {
          const auto result = store.MergeListing(listing, [b](const qm::FolderEntry& e) {
            return ((e.name.size() + b) & 3) != 0;
          });
          QM_FUZZ_CHECK(result.added <= listing.size());
        }
        names.clear();
        for (size_t i = 0; i < store.count(); ++i)
          names.emplace_back(store.Name(store.ItemAt(i)));
        break;
      }
      case 5: {
        std::vector<uint32_t> order(names.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::rotate(order.begin(), order.begin() + (order.empty() ? 0 : b % order.size()),
                    order.end());
        QM_FUZZ_CHECK(store.ApplyOrder(order));
        std::vector<std::string> moved;
        for (uint32_t old_row : order) moved.push_back(names[old_row]);
        names.swap(moved);
        break;
      }
      case 6:
        store.Trim();
        break;
      case 7:
        if (!names.empty()) {
          char cell[qm::kMaxCellText + 1];
          const size_t row = b % names.size();
          const size_t n = qm::ColumnText(store, row, b % qm::kListColumns, context, cell,
                                          1 + (b >> 3) % sizeof cell);
          QM_FUZZ_CHECK(n < sizeof cell && cell[n] == '\0');
        }
        break;
    }
    QM_FUZZ_CHECK(store.count() == names.size());
  }
  for (size_t i = 0; i < names.size(); ++i)
    QM_FUZZ_CHECK(store.Name(store.ItemAt(i)) == names[i]);
  return 0;
}
