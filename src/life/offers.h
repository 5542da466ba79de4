#pragma once
// Offers of help: the twelve kinds with their question, buttons and weight, the weighted choice among the kinds
// available now, the card's pop and shrink, where it stands beside the character, when its buttons take a click,
// and its drawing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/painter.h"
#include "src/life/life.h"

namespace zeppik::life {

inline constexpr uint8_t kOfferKinds = 12;
inline constexpr Vec2 kOfferCardSize{292, 156};
inline constexpr float kOfferUnansweredLife = 11.0f;  // the card starts shrinking then
inline constexpr float kOfferShrink = 0.3f;
inline constexpr float kOfferArmDelay = 1.0f;  // the pop (0.5 s) and 0.5 s fully shown

struct OfferText {
  std::string_view name, question, accept, decline;
  uint32_t weight;
};
const OfferText& offer_text(uint8_t kind);

inline constexpr const char* kOfferDeclineLine = "No worries! I'm right here if you need me.";
inline constexpr const char* kLassoDeclineLine = "Okay, no lasso. (It's in Settings if you change your mind.)";

// The weighted draw among the available kinds (ascending); none without any, and then the generator is not used.
std::optional<uint8_t> pick_offer_kind(const std::array<bool, kOfferKinds>& available, uint64_t& rng);

// The card's size factor at `now`: pops in over 0.5 s with an overshoot, shrinks within 0.3 s after the answer
// (or 11 s after it appeared when unanswered).
float offer_appear(const OfferCard& card, float now);
// The card window's top-left beside the character at (x, y) on display `screen`.
Vec2 offer_card_origin(float x, float y, float facing, const ScreenRect& screen);
// Whether the buttons take a click this frame: only once the card has been fully shown for 0.5 s and the pointer
// has come into it from outside since, so a click meant for something else never answers it.
bool offer_buttons_armed(OfferCard& card, float now, bool pointer_inside);

// The two buttons in window points.
inline constexpr Vec2 kAcceptMin{104, 100}, kAcceptMax{194, 126}, kDeclineMin{196, 100}, kDeclineMax{268, 126};

using TextWidth = std::function<float(std::string_view text, float size)>;
// The card at the window's origin; hover flags the accept and decline buttons.
void paint_offer_card(Painter& p, uint8_t kind, bool answered, std::array<bool, 2> hover, float appear, float age,
                      float facing, const TextWidth& width = {});

}  // namespace zeppik::life
