#pragma once
// The tab and list fonts: [Fonts] fields to GDI fonts and back.
#include "settings/settings.h"

namespace qm {

// Makes font `which` from its stored fields; an empty face name keeps the font in use (the
// default GUI font when there is none yet).
void ApplyFontFields(Settings& settings, int which);
// The fields of the font in use, for saving; false when there is no font.
bool CaptureFontFields(const Settings& settings, int which, FontFields* fields);

}  // namespace qm
