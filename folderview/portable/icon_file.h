#pragma once
// Icon files (.ico) with palette images: writing them from indexed pixels, and finding and
// changing palette entries of an existing file image without trusting its sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

// One square palette image: `pixels` hold palette indices, top row first; `transparent` marks
// pixels left out by the icon's mask (same order). Colours are COLORREF values (0x00BBGGRR).
struct IndexedImage {
  int size = 0;  // width and height
  int bits = 4;  // 4 or 8 bits per pixel
  std::vector<uint32_t> palette;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> transparent;
};

// The file image of an icon holding these images in this order; empty when an image is not
// square 1..255 pixels, has a bit count other than 4 or 8, more palette entries than its bits
// can address, a pixel that names a missing entry, or arrays of the wrong length.
std::vector<uint8_t> WriteIconFile(const std::vector<IndexedImage>& images);

// Where one image of an icon file lies and where its palette is.
struct IconImageView {
  size_t offset = 0;  // of the BITMAPINFOHEADER
  size_t length = 0;
  int width = 0;
  int height = 0;  // of the picture (half the height the bitmap header holds)
  int bits = 0;
  size_t palette_offset = 0;
  int palette_count = 0;
};

// False for anything that is not a well-formed icon file whose images lie inside `size` bytes
// (a cut file, a directory that points past the end, a header with a bad size or bit count).
bool ParseIconFile(const uint8_t* data, size_t size, std::vector<IconImageView>* images);

// Palette entry `slot` of an image as COLORREF; false when the slot is outside the palette.
bool PaletteColour(const std::vector<uint8_t>& file, const IconImageView& image, int slot,
                   uint32_t* colour);
bool SetPaletteColour(std::vector<uint8_t>& file, const IconImageView& image, int slot,
                      uint32_t colour);
// The palette index of the pixel at (x, y), y counted from the top; -1 outside the image.
int PixelIndex(const std::vector<uint8_t>& file, const IconImageView& image, int x, int y);

}  // namespace qm
