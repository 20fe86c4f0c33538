/*
 * Checks the built-in icon images and the functions that recolour them. A template is a complete
 * icon file in memory; ColourArchiveIcon and ColourSortArrow return a copy with new palette
 * entries, or an empty vector when the input cannot be recoloured. Because only palette entries
 * change, the pixels must really use the slots concerned, and the tests check both sides of that.
 * Views and SlotUse do the parsing and pixel counting for them.
 */
#include "folderview/portable/icon_templates.h"

#include <gtest/gtest.h>

#include <map>

#include "folderview/portable/icon_file.h"

namespace {

// A parse failure is recorded here without stopping the caller, so callers that index the result
// first assert its size.
std::vector<qm::IconImageView> Views(const std::vector<uint8_t>& file) {
  std::vector<qm::IconImageView> v;
  EXPECT_TRUE(qm::ParseIconFile(file.data(), file.size(), &v));
  return v;
}

// Counts how many pixels use each palette index; an index that is not drawn has no entry in the
// map.
std::map<int, int> SlotUse(const std::vector<uint8_t>& file, const qm::IconImageView& v) {
  std::map<int, int> use;
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) ++use[qm::PixelIndex(file, v, x, y)];
  return use;
}

TEST(IconTemplates, HalfBrightnessHalvesEachChannel) {
  // Each byte is halved on its own and rounded down, with no bit passing into the next channel:
  // 0xF03232 gives 0x78, 0x19, 0x19, and 0x010203 gives 0x00, 0x01, 0x01.
  const struct { uint32_t in, out; } cases[] = {
      {0x000000, 0x000000}, {0xFFFFFF, 0x7F7F7F}, {0x0000FF, 0x00007F},
      {0xF03232, 0x781919}, {0x010203, 0x000101}, {0xFF000000, 0x000000},  // no high byte
  };
  for (const auto& c : cases) EXPECT_EQ(qm::HalfBrightness(c.in), c.out) << std::hex << c.in;
}

TEST(IconTemplates, ArchiveColoursGoIntoEveryImageAndOnlyIntoThePalette) {
  const std::vector<uint8_t> tmpl = qm::ArchiveIconTemplate();
  const struct { uint32_t base, shadow, light; } cases[] = {
      {0x0000FF, 0x0050C0, 0x0080FF}, {0xDF3CDF, 0xC000C0, 0xF28ED7}, {0, 0, 0}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> out = qm::ColourArchiveIcon(tmpl, {c.base, c.shadow, c.light});
    ASSERT_EQ(out.size(), tmpl.size());
    const auto views = Views(out);
    ASSERT_EQ(views.size(), 2u);
    for (const auto& v : views) {
      const struct { int slot; uint32_t want; } slots[] = {
          {qm::kArcSlotBase, c.base}, {qm::kArcSlotShadow, c.shadow},
          {qm::kArcSlotLight, c.light}, {qm::kArcSlotDark, qm::HalfBrightness(c.base)}};
      for (const auto& s : slots) {
        // Starts with a high byte that none of the wanted colours has, so a slot left unread
        // cannot pass by chance.
        uint32_t got = 0xFFFFFFFF;
        ASSERT_TRUE(qm::PaletteColour(out, v, s.slot, &got));
        EXPECT_EQ(got, s.want) << v.width << " slot " << s.slot;
      }
    }
    // Outside the four palette entries of each image nothing changed.
    size_t changed = 0;
    for (size_t i = 0; i < out.size(); ++i) changed += out[i] != tmpl[i];
    // Two images, four slots and three colour bytes make at most 24 changed bytes; the fourth byte
    // of a palette entry is not a colour and stays. It is an upper limit because a new colour byte
    // may equal the old one.
    EXPECT_LE(changed, 2u * 4 * 3);
    // Covers the bitmap header and the palette entries before kArcSlotBase, so no recoloured slot
    // may be placed below that one.
    for (const auto& v : views)
      for (size_t i = v.offset; i < v.palette_offset + 4 * qm::kArcSlotBase; ++i)
        EXPECT_EQ(out[i], tmpl[i]);
  }
}

// A slot that no pixel uses could be recoloured without any visible effect, and the palette checks
// alone would not notice.
TEST(IconTemplates, EveryRecolouredSlotIsDrawnInEveryImage) {
  const struct { const char* name; std::vector<uint8_t> file; std::vector<int> slots; } cases[] = {
      {"archive", qm::ArchiveIconTemplate(),
       {qm::kArcSlotBase, qm::kArcSlotShadow, qm::kArcSlotLight, qm::kArcSlotDark}},
      {"up", qm::SortArrowTemplate(true), {qm::kArrowSlotFace, qm::kArrowSlotDark}},
      {"down", qm::SortArrowTemplate(false), {qm::kArrowSlotFace, qm::kArrowSlotDark}},
  };
  for (const auto& c : cases)
    for (const auto& v : Views(c.file)) {
      const auto use = SlotUse(c.file, v);
      for (int slot : c.slots) EXPECT_GT(use.count(slot) ? use.at(slot) : 0, 0) << c.name << " " << slot;
    }
}

TEST(IconTemplates, ArrowsPointTheirWay) {
  // The arrow's widest row is its base: at the bottom for ascending, at the top for descending.
  for (bool up : {true, false}) {
    const std::vector<uint8_t> file = qm::ColourSortArrow(qm::SortArrowTemplate(up), 0xC0C0C0);
    const auto views = Views(file);
    ASSERT_EQ(views.size(), 1u);
    int widest = -1, most = 0;
    for (int y = 0; y < 16; ++y) {
      int n = 0;
      // The width is measured in pixels of the dark slot, which the recolouring sets but does not
      // move.
      for (int x = 0; x < 16; ++x) n += qm::PixelIndex(file, views[0], x, y) == qm::kArrowSlotDark;
      // Only a strictly wider row replaces the best one, so the topmost of equally wide rows is
      // kept.
      if (n > most) most = n, widest = y;
    }
    EXPECT_GT(most, 4) << up;
    if (up) {
      EXPECT_GE(widest, 9);
    } else {
      EXPECT_LE(widest, 6);
    }
    uint32_t face = 0, dark = 0;
    ASSERT_TRUE(qm::PaletteColour(file, views[0], qm::kArrowSlotFace, &face));
    ASSERT_TRUE(qm::PaletteColour(file, views[0], qm::kArrowSlotDark, &dark));
    EXPECT_EQ(face, 0xC0C0C0u);
    // The dark slot takes half of the face colour: 0xC0 / 2 is 0x60 in each channel.
    EXPECT_EQ(dark, 0x606060u);
  }
}

TEST(IconTemplates, ABrokenImageIsNotRecoloured) {
  std::vector<uint8_t> cut = qm::ArchiveIconTemplate();
  // The template is 2550 bytes long, so at 1000 its images are no longer complete and the result
  // must be empty rather than partly coloured.
  cut.resize(1000);
  EXPECT_TRUE(qm::ColourArchiveIcon(cut, {1, 2, 3}).empty());
  EXPECT_TRUE(qm::ColourSortArrow({}, 0).empty());
  // An icon whose palette has no slot for the outline (a 1-bit image) is refused.
  std::vector<uint8_t> mono = qm::SortArrowTemplate(true);
  mono[36] = 1;   // bits per pixel in the bitmap header
  EXPECT_TRUE(qm::ColourSortArrow(mono, 0).empty());
}

}  // namespace
