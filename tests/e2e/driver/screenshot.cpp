/*
 * Copies screen pixels through GDI and either packs them into a PNG file or hands them out as
 * COLORREF values. The three public functions share CaptureScreen, whose empty result means the
 * capture failed. For a PNG, the rows are laid out as raw bytes, compressed with zlib, wrapped in
 * chunks and written in one go.
 */
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "driver/driver.h"

namespace qmt {
namespace {

// Appends the highest byte first, as PNG requires: 0x01020304 becomes 01 02 03 04.
void Be32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Chunk(std::vector<unsigned char>& png, const char type[4], const std::vector<unsigned char>& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  // The length field counts the data alone, while the checksum covers type and data but not the
  // length, so its start is marked here.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uLong crc = crc32(0L, png.data() + start, static_cast<uInt>(png.size() - start));
  Be32(png, static_cast<uint32_t>(crc));
}

// The screen's pixels in a rectangle, top row first, as 0x00RRGGBB values.
std::vector<uint32_t> CaptureScreen(int x, int y, int w, int h) {
  std::vector<uint32_t> pixels;
  HDC screen = GetDC(nullptr);
  if (!screen) return pixels;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down; a positive one would give the bottom row first.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY);
  // GDI may batch drawing, so it is flushed before the bitmap memory is read directly.
  GdiFlush();
  if (bits) {
    const auto* px = static_cast<const uint32_t*>(bits);
    pixels.assign(px, px + static_cast<size_t>(w) * h);
  }
  // The bitmap must be out of the device context before it is deleted, and deleting it frees the
  // memory behind bits, hence the copy above.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace

bool Screenshot(const std::string& path) {
  // The virtual screen spans all monitors, and its origin can be negative.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (w <= 0 || h <= 0) { w = GetSystemMetrics(SM_CXSCREEN); h = GetSystemMetrics(SM_CYSCREEN); }
  const std::vector<uint32_t> pixels = CaptureScreen(x, y, w, h);
  if (pixels.empty()) return false;
  std::vector<unsigned char> raw;
  // A row takes three bytes per pixel plus one filter byte: 2 by 2 pixels need 2 * (2 * 3 + 1) =
  // 14 bytes.
  raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
  for (int row = 0; row < h; ++row) {
    // Filter type 0 leaves the row's bytes unfiltered.
    raw.push_back(0);
    for (int col = 0; col < w; ++col) {
      const uint32_t p = pixels[static_cast<size_t>(row) * w + col];
      raw.push_back((p >> 16) & 0xFF); raw.push_back((p >> 8) & 0xFF); raw.push_back(p & 0xFF);
    }
  }

  // Starts as the worst-case size; compress2 replaces it with the real one, to which the buffer is
  // then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  packed.resize(packed_size);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  Be32(ihdr, w); Be32(ihdr, h);
  // Eight bits per channel, RGB colour without alpha, standard compression and filtering, no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(WinPath(path).c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing flushes buffered bytes and can fail itself; it comes first so that the file is closed
  // even after a short write.
  return std::fclose(f) == 0 && ok;
}

COLORREF ScreenPixel(int x, int y) {
  const std::vector<uint32_t> pixel = CaptureScreen(x, y, 1, 1);
  if (pixel.empty()) return CLR_INVALID;
  // COLORREF keeps red in the low byte, so 0x00112233 from the capture becomes 0x00332211.
  return RGB((pixel[0] >> 16) & 0xFF, (pixel[0] >> 8) & 0xFF, pixel[0] & 0xFF);
}

std::vector<COLORREF> ScreenPixels(const RECT& r) {
  std::vector<COLORREF> out;
  // Right and bottom are exclusive. The result runs row by row from the top, so a pixel sits at
  // row * width + column.
  if (r.right <= r.left || r.bottom <= r.top) return out;
  for (uint32_t p : CaptureScreen(r.left, r.top, r.right - r.left, r.bottom - r.top))
    out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  return out;
}

}  // namespace qmt
