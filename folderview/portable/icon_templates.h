#pragma once
// The program's own icon file images (the compressed-folder template, the two header arrows,
// the lock) and their recolouring. The images keep the colours that change at run time in fixed
// palette slots, so recolouring only rewrites palette entries and never touches pixels.
#include <cstdint>
#include <vector>

namespace qm {

// Palette slots of the compressed-folder template (in both of its images).
constexpr int kArcSlotBase = 4;
constexpr int kArcSlotShadow = 5;
constexpr int kArcSlotLight = 6;
constexpr int kArcSlotDark = 7;  // the base colour at half brightness: the outline
// Palette slots of the header arrows.
constexpr int kArrowSlotFace = 4;
constexpr int kArrowSlotDark = 5;  // the face colour at half brightness: the arrow itself

// A 32x32 256-colour image and a 16x16 16-colour image (2550 bytes).
std::vector<uint8_t> ArchiveIconTemplate();
// A 16x16 16-colour image (318 bytes) pointing up (ascending) or down.
std::vector<uint8_t> SortArrowTemplate(bool ascending);
// A 16x16 padlock, for locked tabs when the program carries no lock icon of its own.
std::vector<uint8_t> LockIconImage();

// Colours of one compressed-folder kind, COLORREF values.
struct ArcIconColour {
  uint32_t base = 0;
  uint32_t shadow = 0;
  uint32_t light = 0;
};

// Each of red, green and blue halved.
uint32_t HalfBrightness(uint32_t colour);

// A recoloured copy of an icon file image; empty when the image is not a well-formed icon file
// or one of its images lacks the slots.
std::vector<uint8_t> ColourArchiveIcon(const std::vector<uint8_t>& icon, const ArcIconColour& c);
std::vector<uint8_t> ColourSortArrow(const std::vector<uint8_t>& icon, uint32_t face);

}  // namespace qm
