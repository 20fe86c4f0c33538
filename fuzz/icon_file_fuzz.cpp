// Icon files: the input is an icon file as the program reads its templates (and as any file
// named *.ico could be). Every image found is read pixel by pixel and its palette recoloured;
// the program's own templates go through the same recolouring as a control.
#include "folderview/portable/icon_file.h"
#include "folderview/portable/icon_templates.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<qm::IconImageView> images;
  std::vector<uint8_t> file(data, data + size);
  if (!qm::ParseIconFile(file.data(), file.size(), &images)) return 0;
  for (const qm::IconImageView& image : images) {
    QM_FUZZ_CHECK(image.offset <= file.size() && image.length <= file.size() - image.offset);
    for (int slot = -1; slot <= image.palette_count; ++slot) {
      uint32_t colour = 0;
      if (qm::PaletteColour(file, image, slot, &colour)) {
        QM_FUZZ_CHECK(qm::SetPaletteColour(file, image, slot, colour ^ 0xFFFFFF));
        uint32_t back = 0;
        QM_FUZZ_CHECK(qm::PaletteColour(file, image, slot, &back));
        QM_FUZZ_CHECK(back == ((colour ^ 0xFFFFFF) & 0xFFFFFF) || back == (colour ^ 0xFFFFFF));
      }
    }
    const int w = image.width, h = image.height;
    const int step = w > 64 || h > 64 ? 17 : 1;
    for (int y = -1; y <= h && y < 300; y += step)
      for (int x = -1; x <= w && x < 300; x += step) (void)qm::PixelIndex(file, image, x, y);
  }
  if (size > 0 && data[0] == 0)
    (void)qm::ColourArchiveIcon(file, qm::ArcIconColour{static_cast<uint32_t>(size), 0x808080u, 0xFFFFFFu});
  else
    (void)qm::ColourSortArrow(file, static_cast<uint32_t>(size));
  return 0;
}
