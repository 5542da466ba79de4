/*
 * Turns set text into formatted byte runs for the editor. layout_set_text walks the text line by
 * line, takes its colours from set_text_colours and cuts each line into up to five adjoining
 * pieces with the help of skip. The runs follow the text in order without gaps, and their offsets
 * count bytes, so they hold only for that same text.
 */
#include "src/shows/set_colour.h"

#include "src/shows/text.h"

namespace zeppik::shows {

SetTextColours set_text_colours(bool dark) {
  if (dark) return {{0xEC, 0xEE, 0xF2}, {0x60, 0x80, 0xFA}, {0xAA, 0xB1, 0xBD}, {0xF0, 0x6E, 0x6E}};
  return {{0x1F, 0x25, 0x33}, {0x4F, 0x74, 0xF0}, {0x5C, 0x66, 0x78}, {0xCE, 0x44, 0x44}};
}

namespace {
// The end of the white space that starts at `i`, or of the non-white run, within [i, end).
std::size_t skip(std::string_view s, std::size_t i, std::size_t end, bool white) {
  // Decoding sees only the bytes before end, so a character is not read across the piece's border,
  // and i moves on only once the character has matched.
  while (i < end) {
    std::size_t j = i;
    if (base::is_white_space(base::next_code_point(s.substr(0, end), j)) != white) break;
    i = j;
  }
  return i;
}
}  // namespace

StyledSetText layout_set_text(std::string_view text, std::optional<std::size_t> error_line, float wrap_width,
                              bool dark) {
  const SetTextColours c = set_text_colours(dark);
  StyledSetText out;
  out.text = std::string(text);
  out.wrap_width = wrap_width;
  std::size_t start = 0;
  std::size_t line_no = 0;
  while (start < text.size()) {
    ++line_no;
    std::size_t nl = text.find('\n', start);
    const std::size_t body_end = nl == std::string_view::npos ? text.size() : nl;
    const std::size_t line_end = nl == std::string_view::npos ? text.size() : nl + 1;

    SetTextFormat base;
    base.color = c.text;
    if (error_line && *error_line == line_no) {
      base.underline_width = 1.5f;
      base.underline_color = c.error;
    }
    // Empty pieces are dropped. The format starts from base so that an error line's underline is
    // carried into each of its runs.
    auto piece = [&](std::size_t b, std::size_t e, SetTextRole role) {
      if (b >= e) return;
      SetTextFormat f = base;
      f.role = role;
      f.color = role == SetTextRole::Accent ? c.accent : role == SetTextRole::Muted ? c.muted : c.text;
      out.runs.push_back({b, e, f});
    };

    // In "  wave # hi" plus a line feed the hash is at 7, and the runs are 0-2 text, 2-6 accent,
    // 6-7 text, 7-11 muted and 11-12 text.
    const std::size_t hash = text.substr(start, body_end - start).find('#');
    const std::size_t command_end = hash == std::string_view::npos ? body_end : start + hash;
    const std::size_t word_begin = skip(text, start, command_end, true);
    const std::size_t word_end = skip(text, word_begin, command_end, false);
    piece(start, word_begin, SetTextRole::Text);
    piece(word_begin, word_end, SetTextRole::Accent);
    piece(word_end, command_end, SetTextRole::Text);
    piece(command_end, body_end, SetTextRole::Muted);
    piece(body_end, line_end, SetTextRole::Text);
    start = line_end;
  }
  return out;
}

}  // namespace zeppik::shows
