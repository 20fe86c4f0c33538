#include "folderview/portable/icon_templates.h"

#include <cmath>

#include "folderview/portable/icon_file.h"

namespace qm {
namespace {

enum Pen : uint8_t { kBlack, kWhite, kGrey, kDarkGrey, kBase, kShadow, kLight, kDark, kGold,
                     kDarkGold, kPens };

std::vector<uint32_t> Palette(int bits) {
  std::vector<uint32_t> p(static_cast<size_t>(1) << bits, 0);
  const uint32_t pens[kPens] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
                                0x606060, 0xA0A0A0, 0x404040, 0x00C0FF, 0x006080};
  for (int i = 0; i < kPens; ++i) p[i] = pens[i];
  return p;
}

// Draws on a 32-unit grid whatever the pixel size, sampling each pixel at its centre.
template <typename Shape>
IndexedImage Draw(int size, int bits, Shape shape) {
  IndexedImage im;
  im.size = size;
  im.bits = bits;
  im.palette = Palette(bits);
  im.pixels.assign(static_cast<size_t>(size) * size, kBlack);
  im.transparent.assign(im.pixels.size(), 1);
  const double unit = 32.0 / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int pen = shape((x + 0.5) * unit, (y + 0.5) * unit, unit);
      if (pen < 0) continue;
      im.pixels[y * size + x] = static_cast<uint8_t>(pen);
      im.transparent[y * size + x] = 0;
    }
  return im;
}

// A folder with a zip fastener down its middle: light top edge and tab, shadowed bottom, the
// outline in the base colour at half brightness.
int ArchiveFolder(double x, double y, double unit) {
  const double edge = unit > 1.5 ? unit : 1.0;
  const bool in_tab = x >= 2 && x < 14 && y >= 5 && y < 10;
  const bool in_body = x >= 2 && x < 30 && y >= 9 && y < 28;
  if (!in_body && !in_tab) return -1;
  if (!in_body) return (y < 5 + edge || x < 2 + edge || x >= 14 - edge) ? kDark : kLight;
  if (x < 2 + edge || x >= 30 - edge || y < 9 + edge || y >= 28 - edge) return kDark;
  if (x >= 14 && x < 18) {  // the fastener: white tape, black teeth every other step
    const bool tooth = static_cast<int>((y - 9) / (2 * edge)) % 2 == 0;
    return (tooth && x >= 15 && x < 17) ? kBlack : kWhite;
  }
  if (y < 9 + 3 * edge) return kLight;
  if (y >= 28 - 4 * edge) return kShadow;
  return kBase;
}

int Arrow(double x, double y, bool up) {
  if (!up) y = 32 - y;
  // A triangle with its point at the top: apex (16, 8), base from (7, 23) to (25, 23).
  if (y < 8 || y >= 23) return -1;
  const double half = (y - 8) * 9.0 / 15.0;
  if (x < 16 - half - 0.5 || x >= 16 + half + 0.5) return -1;
  return x >= 16 + half - 1.5 ? kWhite : kArrowSlotDark;
}

int Padlock(double x, double y, double) {
  const double dx = x - 16, dy = y - 14;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (y < 14 && r >= 6 && r < 9.5) return kDarkGrey;  // the shackle
  if (y >= 14 && y < 16 && ((x >= 7 && x < 10) || (x >= 22 && x < 25))) return kDarkGrey;
  if (x >= 5 && x < 27 && y >= 16 && y < 30) {
    if (x < 7 || x >= 25 || y < 18 || y >= 28) return kDarkGold;
    if (x >= 14 && x < 18 && y >= 20 && y < 26) return kBlack;  // the keyhole
    return kGold;
  }
  return -1;
}

bool Recolour(const std::vector<uint8_t>& icon, std::vector<uint8_t>* out,
              const int* slots, const uint32_t* colours, int count) {
  std::vector<IconImageView> images;
  if (!ParseIconFile(icon.data(), icon.size(), &images)) return false;
  *out = icon;
  for (const IconImageView& im : images)
    for (int i = 0; i < count; ++i)
      if (!SetPaletteColour(*out, im, slots[i], colours[i])) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> ArchiveIconTemplate() {
  return WriteIconFile({Draw(32, 8, ArchiveFolder), Draw(16, 4, ArchiveFolder)});
}

std::vector<uint8_t> SortArrowTemplate(bool ascending) {
  auto shape = [ascending](double x, double y, double) { return Arrow(x, y, ascending); };
  IndexedImage im = Draw(16, 4, shape);
  // The arrow sits on the header's own face colour, so its surroundings are drawn in that slot
  // (as well as masked) for hosts that ignore the mask.
  for (size_t i = 0; i < im.pixels.size(); ++i)
    if (im.transparent[i]) im.pixels[i] = kArrowSlotFace;
  return WriteIconFile({im});
}

std::vector<uint8_t> LockIconImage() { return WriteIconFile({Draw(16, 4, Padlock)}); }

uint32_t HalfBrightness(uint32_t colour) {
  const uint32_t r = (colour & 0xFF) / 2, g = ((colour >> 8) & 0xFF) / 2,
                 b = ((colour >> 16) & 0xFF) / 2;
  return r | (g << 8) | (b << 16);
}

std::vector<uint8_t> ColourArchiveIcon(const std::vector<uint8_t>& icon, const ArcIconColour& c) {
  const int slots[] = {kArcSlotBase, kArcSlotShadow, kArcSlotLight, kArcSlotDark};
  const uint32_t colours[] = {c.base & 0xFFFFFF, c.shadow & 0xFFFFFF, c.light & 0xFFFFFF,
                              HalfBrightness(c.base)};
  std::vector<uint8_t> out;
  if (!Recolour(icon, &out, slots, colours, 4)) return {};
  return out;
}

std::vector<uint8_t> ColourSortArrow(const std::vector<uint8_t>& icon, uint32_t face) {
  const int slots[] = {kArrowSlotFace, kArrowSlotDark};
  const uint32_t colours[] = {face & 0xFFFFFF, HalfBrightness(face)};
  std::vector<uint8_t> out;
  if (!Recolour(icon, &out, slots, colours, 2)) return {};
  return out;
}

}  // namespace qm
