// Draws the program icons (a folder with a quill) and writes them as .ico files:
// qm131.ico (32x32 and 16x16) and qm140.ico (16x16 first); the window icons of the one window
// for all drives, qm224.ico and qm226.ico (the same folder in front of a drive); the padlock of
// locked tabs, qm242.ico (the program's own drawing of it); and the cursor shown while a tab is
// dragged along the tab row, qm233.cur (an arrow carrying a tab). Built and run as part of the
// build.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "folderview/portable/icon_templates.h"

namespace {

struct Rgba { uint8_t r, g, b, a; };

std::vector<Rgba> Draw(int n) {
  std::vector<Rgba> px(n * n, Rgba{0, 0, 0, 0});
  const double s = n / 32.0;
  auto put = [&](int x, int y, Rgba c) { if (x >= 0 && y >= 0 && x < n && y < n) px[y * n + x] = c; };
  const Rgba edge{150, 100, 10, 255}, body{250, 200, 70, 255}, tab{235, 175, 40, 255};
  // Folder: a tab on the upper left, the body below.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double fx = x / s, fy = y / s;
      bool in_tab = fx >= 2 && fx < 14 && fy >= 6 && fy < 10;
      bool in_body = fx >= 2 && fx < 30 && fy >= 9 && fy < 28;
      if (in_body) {
        bool border = fx < 2 + 1.2 / s * s || fx >= 29 || fy < 10 || fy >= 27;
        put(x, y, border ? edge : body);
      } else if (in_tab) {
        put(x, y, (fy < 7 || fx < 3 || fx >= 13) ? edge : tab);
      }
    }
  // Quill: a dark blue diagonal vane with a thin shaft to the lower left.
  const Rgba ink{20, 40, 120, 255}, vane{70, 110, 200, 255};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double fx = x / s, fy = y / s;
      // Distance from the line from (8,26) to (28,3).
      double dx = 20, dy = -23, len = std::sqrt(dx * dx + dy * dy);
      double t = ((fx - 8) * dx + (fy - 26) * dy) / (len * len);
      if (t < 0 || t > 1) continue;
      double d = std::fabs((fx - 8) * dy - (fy - 26) * dx) / len;
      double width = t < 0.35 ? 0.9 : 0.9 + 3.2 * std::sin((t - 0.35) / 0.65 * 3.14159);
      if (d <= width) put(x, y, d <= 0.9 ? ink : vane);
    }
  return px;
}

// The program icon in front of a drive (a grey box with a green light) on the lower right: the
// window that shows every drive.
std::vector<Rgba> DrawAllDrives(int n) {
  std::vector<Rgba> px = Draw(n);
  const double s = n / 32.0;
  const Rgba edge{60, 60, 60, 255}, body{190, 190, 190, 255}, light{40, 200, 60, 255};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double fx = (x + 0.5) / s, fy = (y + 0.5) / s;
      if (fx < 14 || fx >= 31 || fy < 20 || fy >= 31) continue;
      const bool border = fx < 15.5 || fx >= 29.5 || fy < 21.5 || fy >= 29.5;
      const bool lamp = fx >= 25 && fx < 28 && fy >= 25 && fy < 27.5;
      px[y * n + x] = border ? edge : lamp ? light : body;
    }
  return px;
}

void AppendLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Inside the polygon (even-odd rule), in pixel centres.
bool Inside(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// 32x32: a white arrow with a black edge, its tip the hot spot at (0, 0), and below it to the
// right a small tab (a folder tab on a card) that the arrow carries along.
std::vector<Rgba> DrawTabDragCursor() {
  constexpr int n = 32;
  std::vector<bool> arrow(n * n, false), card(n * n, false);
  const std::vector<std::pair<double, double>> outline = {
      {0, 0}, {0, 17}, {4.5, 13}, {7.5, 20}, {10, 19}, {7, 12.5}, {12.5, 12.5}};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      arrow[y * n + x] = Inside(outline, x + 0.5, y + 0.5);
      const bool body = x >= 13 && x < 30 && y >= 18 && y < 29;
      const bool tab = x >= 13 && x < 21 && y >= 15 && y < 19;
      card[y * n + x] = body || tab;
    }
  auto edge = [&](const std::vector<bool>& m, int x, int y) {
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= n || v >= n || !m[v * n + u]) return true;
    }
    return false;
  };
  const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, fill{250, 200, 70, 255};
  std::vector<Rgba> px(n * n, Rgba{0, 0, 0, 0});
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (card[y * n + x]) px[y * n + x] = edge(card, x, y) ? black : fill;
      if (arrow[y * n + x]) px[y * n + x] = edge(arrow, x, y) ? black : white;
    }
  return px;
}

std::vector<uint8_t> BitmapImage(const std::vector<Rgba>& px, int n) {
  std::vector<uint8_t> img;
  AppendLe(img, 40, 4); AppendLe(img, n, 4); AppendLe(img, 2 * n, 4);
  AppendLe(img, 1, 2); AppendLe(img, 32, 2); AppendLe(img, 0, 4);
  AppendLe(img, 0, 4); AppendLe(img, 0, 4); AppendLe(img, 0, 4); AppendLe(img, 0, 4); AppendLe(img, 0, 4);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const Rgba& c = px[y * n + x];
      img.push_back(c.b); img.push_back(c.g); img.push_back(c.r); img.push_back(c.a);
    }
  const int row = ((n + 31) / 32) * 4;
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> mask(row, 0);
    for (int x = 0; x < n; ++x)
      if (px[y * n + x].a == 0) mask[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    img.insert(img.end(), mask.begin(), mask.end());
  }
  return img;
}

std::vector<uint8_t> IconImage(int n, bool all_drives) {
  return BitmapImage(all_drives ? DrawAllDrives(n) : Draw(n), n);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

// An icon file (type 1) or, with a hot spot, a cursor file (type 2, whose directory entries
// carry the hot spot where icons keep planes and bit count).
std::vector<uint8_t> IconFile(const std::vector<std::vector<uint8_t>>& images,
                              const std::vector<int>& sizes, bool cursor, int hot_x, int hot_y) {
  std::vector<uint8_t> out;
  AppendLe(out, 0, 2); AppendLe(out, cursor ? 2 : 1, 2); AppendLe(out, sizes.size(), 2);
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    out.push_back(static_cast<uint8_t>(sizes[i])); out.push_back(static_cast<uint8_t>(sizes[i]));
    out.push_back(0); out.push_back(0);
    AppendLe(out, cursor ? hot_x : 1, 2); AppendLe(out, cursor ? hot_y : 32, 2);
    AppendLe(out, images[i].size(), 4); AppendLe(out, offset, 4);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& im : images) out.insert(out.end(), im.begin(), im.end());
  return out;
}

bool WriteIco(const std::string& path, const std::vector<int>& sizes, bool all_drives = false) {
  std::vector<std::vector<uint8_t>> images;
  for (int n : sizes) images.push_back(IconImage(n, all_drives));
  return WriteFile(path, IconFile(images, sizes, false, 0, 0));
}

bool WriteTabDragCursor(const std::string& path) {
  return WriteFile(path, IconFile({BitmapImage(DrawTabDragCursor(), 32)}, {32}, true, 0, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) { std::fprintf(stderr, "usage: make_icons OUTDIR\n"); return 2; }
  const std::string dir = argv[1];
  bool ok = WriteIco(dir + "/qm131.ico", {32, 16}) && WriteIco(dir + "/qm140.ico", {16, 32}) &&
            WriteIco(dir + "/qm224.ico", {32, 16}, true) &&
            WriteIco(dir + "/qm226.ico", {16, 32}, true) &&
            WriteFile(dir + "/qm242.ico", qm::LockIconImage()) &&
            WriteTabDragCursor(dir + "/qm233.cur");
  return ok ? 0 : 1;
}
