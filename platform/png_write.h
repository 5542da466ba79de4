#pragma once
// PNG encoding and decoding in memory (libpng): 8-bit RGBA, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace zeppik {

// The PNG file bytes of an RGBA picture; an error for an empty or inconsistent picture.
Result<std::string> encode_png(const RegionCapture& picture);
// Decodes PNG bytes into RGBA (palettes, grey and low bit depths expanded, 16-bit samples reduced).
Result<RegionCapture> decode_png(const std::string& bytes);

}  // namespace zeppik
