// Test pictures written as PNG files through the program's own encoder. Header-only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/png_write.h"

namespace zeppik::testing_support {

// Writes straight-alpha RGBA rows (top to bottom) to `path`, making its folder; false when it could not.
inline bool write_png_file(const std::filesystem::path& path, int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0) return false;
  RegionCapture picture;
  picture.width = static_cast<uint32_t>(width);
  picture.height = static_cast<uint32_t>(height);
  picture.pixels = std::move(rgba);
  const auto bytes = encode_png(picture);
  if (!bytes) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.value().data(), static_cast<std::streamsize>(bytes.value().size()));
  return static_cast<bool>(out.flush());
}

}  // namespace zeppik::testing_support
