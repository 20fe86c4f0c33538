/*
 * Checks the writer and the parser of icon files against each other and against damaged input.
 * Board builds small images that WriteIconFile turns into bytes, ParseIconFile describes those
 * bytes as views, and PixelIndex and PaletteColour read through a view back into the same bytes. A
 * view holds positions rather than data, so it has to be used with the bytes it was parsed from.
 * The remaining tests break one thing at a time and expect a refusal: an empty file from the
 * writer, false and no views from the parser.
 */
#include "folderview/portable/icon_file.h"

#include <gtest/gtest.h>

#include "folderview/portable/icon_templates.h"

namespace {

// A checkerboard of palette entries 1 and 2 with the top-left pixel masked out.
qm::IndexedImage Board(int size, int bits) {
  qm::IndexedImage im;
  im.size = size;
  im.bits = bits;
  im.palette = {0x000000, 0x0000FF, 0x00FF00};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      im.pixels.push_back(static_cast<uint8_t>(1 + (x + y) % 2));
      // The mask is separate from the colour index: the masked corner still holds index 1, and the
      // read-back test expects 1 there.
      im.transparent.push_back(x == 0 && y == 0);
    }
  return im;
}

TEST(IconFile, WrittenImagesReadBackWithTheirPixelsAndPalettes) {
  const std::vector<uint8_t> file = qm::WriteIconFile({Board(32, 8), Board(16, 4), Board(5, 4)});
  std::vector<qm::IconImageView> views;
  ASSERT_TRUE(qm::ParseIconFile(file.data(), file.size(), &views));
  ASSERT_EQ(views.size(), 3u);
  // The palette counts are those of the bit depth, 256 for 8 bits and 16 for 4, although Board
  // supplies three colours. Size 5 is included because its rows do not fill whole 32-bit units and
  // need padding.
  const struct { int size, bits, palette; } want[] = {{32, 8, 256}, {16, 4, 16}, {5, 4, 16}};
  for (size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(views[i].width, want[i].size) << i;
    EXPECT_EQ(views[i].height, want[i].size) << i;
    EXPECT_EQ(views[i].bits, want[i].bits) << i;
    EXPECT_EQ(views[i].palette_count, want[i].palette) << i;
    uint32_t c = 0;
    ASSERT_TRUE(qm::PaletteColour(file, views[i], 1, &c));
    EXPECT_EQ(c, 0x0000FFu) << i;  // red stays red through the BGR palette order
    for (int y = 0; y < want[i].size; ++y)
      for (int x = 0; x < want[i].size; ++x)
        ASSERT_EQ(qm::PixelIndex(file, views[i], x, y), 1 + (x + y) % 2) << i << " " << x << "," << y;
    // One step outside the image gives -1 instead of a neighbouring pixel or padding.
    EXPECT_EQ(qm::PixelIndex(file, views[i], want[i].size, 0), -1);
    EXPECT_EQ(qm::PixelIndex(file, views[i], 0, -1), -1);
  }
}

TEST(IconFile, TemplatesHaveTheSizesOfTheirRoles) {
  // 318 bytes is what one 16 by 16 image at 4 bits takes: 6 for the file header, 16 for the
  // directory entry, 40 for the bitmap header, 64 for the palette, 128 for the pixels and 64 for
  // the mask.
  const struct { const char* name; std::vector<uint8_t> file; size_t bytes; size_t images; } cases[] = {
      {"archive", qm::ArchiveIconTemplate(), 2550, 2},
      {"up", qm::SortArrowTemplate(true), 318, 1},
      {"down", qm::SortArrowTemplate(false), 318, 1},
      {"lock", qm::LockIconImage(), 318, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.file.size(), c.bytes) << c.name;
    std::vector<qm::IconImageView> views;
    EXPECT_TRUE(qm::ParseIconFile(c.file.data(), c.file.size(), &views)) << c.name;
    EXPECT_EQ(views.size(), c.images) << c.name;
  }
}

TEST(IconFile, UnwritableImagesGiveNoFile) {
  struct Case { const char* what; qm::IndexedImage im; };
  std::vector<Case> cases;
  cases.push_back({"no pixels", Board(0, 4)});
  qm::IndexedImage b = Board(4, 4);
  b.bits = 5;
  cases.push_back({"bit count", b});
  b = Board(4, 4);
  b.pixels[3] = 3;  // the palette has three entries
  cases.push_back({"missing entry", b});
  b = Board(4, 4);
  b.transparent.pop_back();
  cases.push_back({"short mask", b});
  b = Board(4, 4);
  // Four bits can address 16 entries, so 17 is the first palette size that cannot be written.
  b.palette.assign(17, 0);
  cases.push_back({"palette too big", b});
  for (const Case& c : cases) EXPECT_TRUE(qm::WriteIconFile({c.im}).empty()) << c.what;
  EXPECT_TRUE(qm::WriteIconFile({}).empty());
}

TEST(IconFile, EveryCutOfAFileIsRefused) {
  const std::vector<uint8_t> file = qm::SortArrowTemplate(true);
  std::vector<qm::IconImageView> views;
  // Even the cut that lacks only the last byte must fail, so the parser has to check the full
  // extent of the image, mask included, and not just the headers.
  for (size_t n = 0; n < file.size(); ++n) {
    // A copy of exactly n bytes, so that the sanitizers see any read past it.
    std::vector<uint8_t> cut(file.begin(), file.begin() + n);
    EXPECT_FALSE(qm::ParseIconFile(cut.data(), cut.size(), &views)) << n;
  }
  EXPECT_FALSE(qm::ParseIconFile(nullptr, 0, &views));
}

TEST(IconFile, BrokenHeadersAreRefused) {
  const std::vector<uint8_t> good = qm::SortArrowTemplate(true);
  // Positions follow the icon layout: the file header at 0, the directory entry at 6, the bitmap
  // header at 22. Byte 21 is the top byte of the image offset, and byte 15 the second byte of its
  // length, where 0x10 means at least 4096 bytes. The bitmap height at 30 counts picture and mask
  // rows together, so an odd value cannot be halved.
  const struct { const char* what; size_t at; uint8_t value; } cases[] = {
      {"reserved word", 0, 1},       {"cursor type", 2, 2},
      {"no images", 4, 0},           {"many images", 4, 200},
      {"offset past end", 21, 0x10}, {"length past end", 15, 0x10},
      {"header size", 22, 12},       {"odd height", 30, 33},
      {"bit count", 36, 3},          {"compressed", 38, 1},
      {"planes", 34, 2},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    std::vector<qm::IconImageView> views;
    EXPECT_FALSE(qm::ParseIconFile(bad.data(), bad.size(), &views)) << c.what;
    EXPECT_TRUE(views.empty()) << c.what;
  }
}

TEST(IconFile, PaletteSlotsOutsideThePaletteAreRefused) {
  std::vector<uint8_t> file = qm::WriteIconFile({Board(16, 4)});
  std::vector<qm::IconImageView> views;
  ASSERT_TRUE(qm::ParseIconFile(file.data(), file.size(), &views));
  const struct { int slot; bool ok; } cases[] = {{-1, false}, {0, true}, {15, true}, {16, false}};
  for (const auto& c : cases) {
    // Taken anew for each case, because the accepted slots change the file as the loop goes on.
    const std::vector<uint8_t> before = file;
    EXPECT_EQ(qm::SetPaletteColour(file, views[0], c.slot, 0x123456), c.ok) << c.slot;
    uint32_t got = 0;
    EXPECT_EQ(qm::PaletteColour(file, views[0], c.slot, &got), c.ok) << c.slot;
    if (c.ok) {
      EXPECT_EQ(got, 0x123456u) << c.slot;
    } else {
      EXPECT_EQ(file, before) << c.slot;
    }
  }
  // A view that claims more than the bytes hold does not write past them.
  std::vector<uint8_t> small(file.begin(), file.begin() + 60);
  // The palette starts at byte 62 (6 + 16 + 40), so in the 60 bytes kept here slot 15 lies wholly
  // outside.
  EXPECT_FALSE(qm::SetPaletteColour(small, views[0], 15, 0));
}

}  // namespace
