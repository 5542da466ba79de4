#pragma once
// The coloured layout of set text for the editor's code field: runs of bytes with a format,
// which the app window hands to the toolkit's font system.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::shows {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

enum class SetTextRole : uint8_t { Text, Accent, Muted };

struct SetTextFormat {
  float font_size = 13.0f;  // the monospace family
  Rgb color;
  SetTextRole role = SetTextRole::Text;
  float underline_width = 0.0f;  // 0: no underline
  Rgb underline_color;
  bool operator==(const SetTextFormat&) const = default;
};

struct SetTextRun {
  std::size_t begin = 0;  // byte range of the text
  std::size_t end = 0;
  SetTextFormat format;
  bool operator==(const SetTextRun&) const = default;
};

struct StyledSetText {
  std::string text;  // the input, byte for byte
  std::vector<SetTextRun> runs;
  float wrap_width = 0.0f;
};

// The palette: text, accent, muted text and error colours of the app window's light or dark theme.
struct SetTextColours {
  Rgb text, accent, muted, error;
};
SetTextColours set_text_colours(bool dark);

// Colours each line: the first word in the accent colour, comments muted, the rest in the text
// colour; every run of the error line (counted from 1) underlined in the error colour.
StyledSetText layout_set_text(std::string_view text, std::optional<std::size_t> error_line, float wrap_width,
                              bool dark);

}  // namespace zeppik::shows
