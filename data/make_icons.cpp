// Makes the program's icon from the character's portrait (the one the app window shows, in the light look and the
// character's first look): a PNG for each size of the icon theme and a scalable SVG, under OUT in the icon theme's
// layout (OUT/<n>x<n>/apps/zeppik.png, OUT/scalable/apps/zeppik.svg). Run by the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/png_write.h"
#include "shell/cpu_paint.h"
#include "src/memory/look.h"
#include "src/ui/portrait.h"

namespace {

namespace fs = std::filesystem;
using namespace zeppik;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The portrait's disc fills the square but for a thin margin, as round icons of the theme do.
Painter icon_shapes(float size) {
  Painter p;
  ui::paint_portrait(p, default_look(), size / 2, size / 2, size * 0.46f);
  return p;
}

bool fail(const std::string& what) {
  std::fprintf(stderr, "make_icons: %s\n", what.c_str());
  return false;
}

bool write_png(const fs::path& file, int size) {
  const Painter p = icon_shapes(static_cast<float>(size));
  CpuPainter cpu;
  if (!cpu.paint({&p}, size, size, {0, 0, 0, 0}))
    return fail("the " + std::to_string(size) + " px icon could not be drawn");
  const CpuImage img = cpu.image();
  RegionCapture rgba;
  rgba.width = img.width;
  rgba.height = img.height;
  rgba.pixels.reserve(img.argb.size() * 4);
  for (uint32_t px : img.argb) {
    // Premultiplied ARGB to straight RGBA.
    const uint32_t a = px >> 24;
    auto un = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    rgba.pixels.push_back(un((px >> 16) & 0xFF));
    rgba.pixels.push_back(un((px >> 8) & 0xFF));
    rgba.pixels.push_back(un(px & 0xFF));
    rgba.pixels.push_back(static_cast<uint8_t>(a));
  }
  auto bytes = encode_png(rgba);
  if (!bytes) return fail(file.string() + ": " + bytes.error());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *bytes;
  out.close();
  if (!out) return fail(file.string() + " could not be written");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUT\n");
    return 2;
  }
  const fs::path out = argv[1];
  std::error_code ec;
  for (int size : kSizes) {
    const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(dir, ec);
    if (ec) return fail(dir.string() + ": " + ec.message()), 1;
    if (!write_png(dir / "zeppik.png", size)) return 1;
  }
  const fs::path dir = out / "scalable" / "apps";
  fs::create_directories(dir, ec);
  if (ec) return fail(dir.string() + ": " + ec.message()), 1;
  // The scalable picture is drawn on the theme's 256-unit square.
  const Painter p = icon_shapes(256);
  if (auto why = paint_svg({&p}, 256, 256, dir / "zeppik.svg"))
    return fail((dir / "zeppik.svg").string() + ": " + *why), 1;
  return 0;
}
