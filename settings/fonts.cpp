/*
 * Converts between the stored number fields of a font and a live GDI font, one settings slot at a
 * time. Both directions pack the LOGFONT byte members into two 32-bit numbers in the same byte
 * order, so a change to one function must be mirrored in the other.
 */
#include "settings/fonts.h"

#include <cstring>

namespace qm {

void ApplyFontFields(Settings& settings, int which) {
  ScopedFont& font = settings.fonts[which];
  const FontFields& fields = settings.font[which];
  if (fields.face.empty()) {
    if (!font.get()) font.ResetToStock();
    return;
  }
  LOGFONTA lf = {};
  lf.lfHeight = fields.height;
  lf.lfWeight = fields.weight;
  // The lowest byte comes first: param1 0x80000001 gives italic 1, no underline, no strikeout and
  // character set 0x80.
  lf.lfItalic = static_cast<BYTE>(fields.param1);
  lf.lfUnderline = static_cast<BYTE>(fields.param1 >> 8);
  lf.lfStrikeOut = static_cast<BYTE>(fields.param1 >> 16);
  lf.lfCharSet = static_cast<BYTE>(fields.param1 >> 24);
  lf.lfOutPrecision = static_cast<BYTE>(fields.param2);
  lf.lfClipPrecision = static_cast<BYTE>(fields.param2 >> 8);
  lf.lfQuality = static_cast<BYTE>(fields.param2 >> 16);
  lf.lfPitchAndFamily = static_cast<BYTE>(fields.param2 >> 24);
  // The zeroed structure supplies the terminator when the name fills all 31 copied characters.
  strncpy(lf.lfFaceName, fields.face.c_str(), LF_FACESIZE - 1);
  HFONT made = CreateFontIndirectA(&lf);
  if (made)
    font.Reset(made);
  else if (!font.get())
    font.ResetToStock();
}

bool CaptureFontFields(const Settings& settings, int which, FontFields* fields) {
  HFONT font = settings.fonts[which].get();
  LOGFONTA lf = {};
  if (!font || GetObjectA(font, sizeof lf, &lf) == 0) return false;
  fields->height = lf.lfHeight;
  fields->weight = lf.lfWeight;
  fields->param1 = lf.lfItalic | (lf.lfUnderline << 8) | (lf.lfStrikeOut << 16) |
                 (static_cast<uint32_t>(lf.lfCharSet) << 24);
  fields->param2 = lf.lfOutPrecision | (lf.lfClipPrecision << 8) | (lf.lfQuality << 16) |
                 (static_cast<uint32_t>(lf.lfPitchAndFamily) << 24);
  lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  fields->face = lf.lfFaceName;
  return true;
}

}  // namespace qm
