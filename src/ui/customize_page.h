#pragma once
// The Customize page: the wardrobe. A live stage with the character walking in place in its look, the name and
// body type, Surprise me and Reset, and four tabs of choices (Identity, Hair, Clothes, Extras). Every choice edits
// the look; the app saves it at once (a slider's drag when it ends) and answers with a sound and sometimes a line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/memory/block.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

inline constexpr std::string_view kOutfitPresets[6] = {"Casual", "Smart", "Sporty", "Winter", "Rainy", "Cosy"};

// The look with the named preset's clothes; a name that is not one of the six (letter case counts) changes nothing.
Look apply_outfit_preset(Look look, std::string_view preset);
// The plain look Reset restores: the body type stays, and a female look gets long hair.
Look reset_look(const Look& look);
// A colour's name in the wardrobe's hover texts, by exact colour; none for a colour of no list.
std::optional<std::string_view> wardrobe_colour_name(Colour c);
// Body type switches: Female turns Short hair into Long, Male turns Long into Short; other styles stay.
Look with_body_type(Look look, Gender gender);

struct CustomizeModel {
  PersistentBlock& block;
  std::uint8_t& tab;          // 0 Identity, 1 Hair, 2 Clothes, 3 Extras
  float run_clock = 0;
  float reaction_until = 0;   // the stage shows the pleased face until then
  float last_save_at = -100;  // for "✓ Saved"
  std::uint64_t& rng;         // for Surprise me
};

struct CustomizeResults {
  // The look changed and is to be saved now, with the sound and perhaps a line.
  bool changed = false;
  // A slider is being dragged: the look already shows the new value; it is saved when the drag ends.
  bool dragging = false;
};

CustomizeResults show_customize_page(Ui& ui, CustomizeModel& m);

// The live stage's shapes for a look at a time (180 × 204 points from `at`), also used by the page's picture test.
void paint_look_stage(Painter& painter, const Look& look, Vec2 at, float run_clock, bool pleased);

}  // namespace zeppik::ui
