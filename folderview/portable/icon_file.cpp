/*
 * Writes icon files from indexed images and reads or changes the palette of existing ones.
 * WriteIconFile checks each image with Valid, lets ImageBytes build its body, then puts the header
 * and directory before the bodies. In the other direction ParseIconFile checks the directory and
 * bitmap headers and yields views, which PaletteColour, SetPaletteColour and PixelIndex use to
 * find bytes. The views hold offsets, not pointers, so they only make sense with the same file
 * bytes they were parsed from.
 */
#include "folderview/portable/icon_file.h"

namespace qm {
namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr size_t kInfoHeader = 40;

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Does no bounds check of its own; the caller must have made sure that the bytes exist.
uint32_t GetLe(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Bitmap rows are padded to whole 32-bit words.
size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// Must pass before ImageBytes runs, which indexes the arrays unchecked and packs 4-bit indices
// without masking. The limit of 255 lets the size fit the single byte of the directory entry.
bool Valid(const IndexedImage& im) {
  if (im.size < 1 || im.size > 255 || (im.bits != 4 && im.bits != 8)) return false;
  const size_t n = static_cast<size_t>(im.size) * im.size;
  if (im.palette.empty() || im.palette.size() > (1u << im.bits)) return false;
  if (im.pixels.size() != n || im.transparent.size() != n) return false;
  for (uint8_t p : im.pixels)
    if (p >= im.palette.size()) return false;
  return true;
}

// Header, palette, colour rows, then mask rows. A 16 pixel image with 4 bits takes 40 + 64 + 16 *
// 8 + 16 * 4 = 296 bytes.
std::vector<uint8_t> ImageBytes(const IndexedImage& im) {
  const int n = im.size;
  const int colours = 1 << im.bits;
  std::vector<uint8_t> out;
  PutLe(out, kInfoHeader, 4);
  PutLe(out, n, 4);
  PutLe(out, 2 * n, 4);  // colour bitmap and mask stacked
  PutLe(out, 1, 2);
  PutLe(out, im.bits, 2);
  PutLe(out, 0, 4);  // uncompressed
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // The full palette is written, with black for missing entries, because the colour count left at
  // 0 in the header means 1 << bits entries to a reader.
  for (int i = 0; i < colours; ++i) {
    const uint32_t c = i < static_cast<int>(im.palette.size()) ? im.palette[i] : 0;
    out.push_back(static_cast<uint8_t>(c >> 16));  // blue
    out.push_back(static_cast<uint8_t>(c >> 8));   // green
    out.push_back(static_cast<uint8_t>(c));        // red
    out.push_back(0);
  }
  const size_t colour_row = RowBytes(n, im.bits);
  for (int y = n - 1; y >= 0; --y) {  // bottom row first
    // Zeroed first, because 4-bit pixels are merged in with OR and the padding must have a value.
    // The even pixel takes the high half of the byte.
    std::vector<uint8_t> row(colour_row, 0);
    for (int x = 0; x < n; ++x) {
      const uint8_t p = im.pixels[y * n + x];
      if (im.bits == 8)
        row[x] = p;
      else
        row[x / 2] |= (x % 2) ? p : static_cast<uint8_t>(p << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  const size_t mask_row = RowBytes(n, 1);
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_row, 0);
    for (int x = 0; x < n; ++x)
      if (im.transparent[y * n + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> WriteIconFile(const std::vector<IndexedImage>& images) {
  if (images.empty() || images.size() > 0xFFFF) return {};
  std::vector<std::vector<uint8_t>> bodies;
  for (const IndexedImage& im : images) {
    if (!Valid(im)) return {};
    bodies.push_back(ImageBytes(im));
  }
  std::vector<uint8_t> out;
  PutLe(out, 0, 2);
  PutLe(out, 1, 2);  // icon, not cursor
  PutLe(out, static_cast<uint32_t>(images.size()), 2);
  // The first body starts right after the directory: with two images at 6 + 2 * 16 = 38.
  uint32_t offset = static_cast<uint32_t>(kDirHeader + kDirEntry * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const IndexedImage& im = images[i];
    out.push_back(static_cast<uint8_t>(im.size));
    out.push_back(static_cast<uint8_t>(im.size));
    out.push_back(im.bits == 4 ? 16 : 0);  // colour count; 0 stands for 256
    out.push_back(0);
    PutLe(out, 1, 2);
    PutLe(out, im.bits, 2);
    PutLe(out, static_cast<uint32_t>(bodies[i].size()), 4);
    PutLe(out, offset, 4);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The list is cleared first, but views added before a bad entry stay in it on failure, so go by
// the return value.
bool ParseIconFile(const uint8_t* data, size_t size, std::vector<IconImageView>* images) {
  images->clear();
  if (!data || size < kDirHeader) return false;
  if (GetLe(data, 2) != 0 || GetLe(data + 2, 2) != 1) return false;
  const size_t count = GetLe(data + 4, 2);
  if (count == 0 || kDirHeader + kDirEntry * count > size) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kDirHeader + kDirEntry * i;
    IconImageView v;
    v.length = GetLe(e + 8, 4);
    v.offset = GetLe(e + 12, 4);
    // The offset is tested first so that the subtraction cannot wrap. The minimum length makes the
    // header reads below stay inside the data.
    if (v.offset > size || v.length > size - v.offset || v.length < kInfoHeader) return false;
    const uint8_t* h = data + v.offset;
    if (GetLe(h, 4) != kInfoHeader) return false;
    v.width = static_cast<int>(GetLe(h + 4, 4));
    const int32_t stacked = static_cast<int32_t>(GetLe(h + 8, 4));
    v.bits = static_cast<int>(GetLe(h + 14, 2));
    const uint32_t compression = GetLe(h + 16, 4);
    // A width or height too large for int turns negative in the cast and is refused here as well.
    // The stacked height must be even, as half of it is the mask.
    if (v.width < 1 || v.width > 256 || stacked < 2 || stacked > 512 || stacked % 2) return false;
    if (compression != 0 || GetLe(h + 12, 2) != 1) return false;
    if (v.bits != 1 && v.bits != 4 && v.bits != 8 && v.bits != 24 && v.bits != 32) return false;
    v.height = stacked / 2;
    uint32_t used = GetLe(h + 32, 4);
    if (v.bits <= 8) {
      // Zero means a full palette, and a count above what the bits can address is cut to that.
      if (used == 0 || used > (1u << v.bits)) used = 1u << v.bits;
      v.palette_count = static_cast<int>(used);
    }
    v.palette_offset = v.offset + kInfoHeader;
    // Palette, colour rows and mask must all fit the length the directory gives, so the offsets
    // computed later from this view stay inside the image.
    const size_t need = kInfoHeader + 4 * static_cast<size_t>(v.palette_count) +
                        (RowBytes(v.width, v.bits) + RowBytes(v.width, 1)) * v.height;
    if (need > v.length) return false;
    images->push_back(v);
  }
  return true;
}

bool PaletteColour(const std::vector<uint8_t>& file, const IconImageView& image, int slot,
                   uint32_t* colour) {
  if (slot < 0 || slot >= image.palette_count) return false;
  const size_t at = image.palette_offset + 4 * static_cast<size_t>(slot);
  // Tested again because the vector passed in need not be the data that was parsed.
  if (at + 4 > file.size()) return false;
  *colour = file[at + 2] | (file[at + 1] << 8) | (static_cast<uint32_t>(file[at]) << 16);
  return true;
}

// Overwrites four bytes in place, so the file keeps its size and existing views stay valid.
// COLORREF has red in its low byte while the file stores blue first: 0x00010203 is written as 01
// 02 03 00.
bool SetPaletteColour(std::vector<uint8_t>& file, const IconImageView& image, int slot,
                      uint32_t colour) {
  if (slot < 0 || slot >= image.palette_count) return false;
  const size_t at = image.palette_offset + 4 * static_cast<size_t>(slot);
  if (at + 4 > file.size()) return false;
  file[at] = static_cast<uint8_t>(colour >> 16);
  file[at + 1] = static_cast<uint8_t>(colour >> 8);
  file[at + 2] = static_cast<uint8_t>(colour);
  file[at + 3] = 0;
  return true;
}

// Also gives -1 for depths other than 4 and 8 bits. The mask is not consulted, so a transparent
// pixel returns its stored index.
int PixelIndex(const std::vector<uint8_t>& file, const IconImageView& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
  if (image.bits != 4 && image.bits != 8) return -1;
  const size_t row = RowBytes(image.width, image.bits);
  const size_t start = image.palette_offset + 4 * static_cast<size_t>(image.palette_count);
  // Rows are stored bottom first: in a height of 16, y = 0 is stored row 15. With 4 bits, x = 5
  // lies in byte 2, and being odd, in its low half.
  const size_t at = start + row * (image.height - 1 - y) + (x * image.bits) / 8;
  if (at >= file.size()) return -1;
  const uint8_t b = file[at];
  if (image.bits == 8) return b;
  return (x % 2) ? (b & 0x0F) : (b >> 4);
}

}  // namespace qm
