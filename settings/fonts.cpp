#include "settings/fonts.h"

#include <cstring>

namespace qm {

void ApplyFontSpec(Settings& settings, int which) {
  ScopedFont& font = settings.fonts[which];
  const FontSpec& spec = settings.font[which];
  if (spec.face.empty()) {
    if (!font.get()) font.ResetToStock();
    return;
  }
  LOGFONTA lf = {};
  lf.lfHeight = spec.height;
  lf.lfWeight = spec.weight;
  lf.lfItalic = static_cast<BYTE>(spec.param1);
  lf.lfUnderline = static_cast<BYTE>(spec.param1 >> 8);
  lf.lfStrikeOut = static_cast<BYTE>(spec.param1 >> 16);
  lf.lfCharSet = static_cast<BYTE>(spec.param1 >> 24);
  lf.lfOutPrecision = static_cast<BYTE>(spec.param2);
  lf.lfClipPrecision = static_cast<BYTE>(spec.param2 >> 8);
  lf.lfQuality = static_cast<BYTE>(spec.param2 >> 16);
  lf.lfPitchAndFamily = static_cast<BYTE>(spec.param2 >> 24);
  strncpy(lf.lfFaceName, spec.face.c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectA(&lf);
  if (made)
    font.Reset(made);
  else if (!font.get())
    font.ResetToStock();
}

bool CaptureFontSpec(const Settings& settings, int which, FontSpec* spec) {
  HFONT font = settings.fonts[which].get();
  LOGFONTA lf = {};
  if (!font || GetObjectA(font, sizeof lf, &lf) == 0) return false;
  spec->height = lf.lfHeight;
  spec->weight = lf.lfWeight;
  spec->param1 = lf.lfItalic | (lf.lfUnderline << 8) | (lf.lfStrikeOut << 16) |
                 (static_cast<uint32_t>(lf.lfCharSet) << 24);
  spec->param2 = lf.lfOutPrecision | (lf.lfClipPrecision << 8) | (lf.lfQuality << 16) |
                 (static_cast<uint32_t>(lf.lfPitchAndFamily) << 24);
  lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  spec->face = lf.lfFaceName;
  return true;
}

}  // namespace qm
