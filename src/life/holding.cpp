/*
 * Keeps one held prop and its put-away time in a Holding that the caller owns, and changes it by
 * taking, putting down, throwing or timing out. Taking a prop sets the deadline that
 * put_away_check later compares with the same clock, so both must be given the same time base.
 * What the figure shows is decided apart from this: shown_prop ranks the held prop against home,
 * flood, weather and carried props without changing the Holding, and hold_pose bends the arms for
 * a given kind.
 */
#include "src/life/holding.h"

#include <array>
#include <cctype>
#include <cmath>

#include "src/memory/look.h"

namespace zeppik::life {

namespace {
const std::vector<std::string>& lines_of(uint32_t kind) {
  // The index is the kind, so the empty rows must stay: dropping row 3 would move the balloon
  // lines from 4 to 3.
  static const std::array<std::vector<std::string>, 24> table = {{
      {"Ooh, shiny!", "Finders keepers!"},
      {"Tick tock!", "Right on time."},
      {"Umbrella up!", "Staying dry!"},
      {},
      {"A balloon! Don't let go...", "Up I float!"},
      {},
      {},
      {},
      {},
      {"Let me check my messages.", "Scrolling, scrolling..."},
      {"Let's see what it says...", "A note!"},
      {"Ball's in my court!", "Anyone for hoops?"},
      {"Oof, heavy!", "Strike, here I come."},
      {"Fore!", "Tee time!"},
      {"Ready to catch!", "A basket! What shall we pick?"},
      {"A nice flat stone.", "Ooh, a good one. Don't tempt me...", "Got a rock!"},
      {"Mmm, smells lovely.", "For you!", "Pretty!"},
      {"Mmm, ice cream!", "Brain freeze!", "Chocolate, my favourite."},
      {"Ooh, a page-turner.", "Just one more chapter...", "Story time!"},
      {"Ahh, coffee.", "A nice hot cuppa.", "Careful, it's hot!"},
      {},
      {},
      {},
      {},
  }};
  static const std::vector<std::string> fallback = {"Got it!", "Here we go!"};
  // The range test comes first, so kNoProp or a kind past the table gets the fallback without
  // being used as an index. The result therefore has at least one line, which the draw in
  // put_down_prop needs.
  if (kind >= 24 || table[kind].empty()) return fallback;
  return table[kind];
}
}  // namespace

std::vector<std::string> pickup_lines(uint32_t kind) { return lines_of(kind); }

HoldResult put_down_prop(Holding& h, HeldPropValue value, float clock, uint64_t& rng) {
  if (value.none()) {
    if (h.held.none()) return {HoldOutcome::hands_empty, "My hands are empty!"};
    h.held = {};
    return {HoldOutcome::put_down, "Putting it down."};
  }
  h.held = value;
  // Taking a prop restarts the 120 second hold: taken at clock 10, it stays through 130 and goes
  // on the first check after that.
  h.put_away_at = clock + 120;
  const auto& lines = lines_of(value.kind);
  // The generator advances only when a prop is taken; both empty-value paths return before the
  // draw.
  return {HoldOutcome::held, lines[xorshift_draw(rng, static_cast<uint32_t>(lines.size()))]};
}

HoldResult throw_held_prop(Holding& h) {
  if (h.held.none()) return {HoldOutcome::hands_empty, "Throw what? My hands are empty."};
  // Only kind 15 leaves the hands. A refused throw keeps the prop and its deadline.
  if (h.held.kind == 15) {
    h.held = {};
    return {HoldOutcome::stone_thrown, ""};
  }
  return {HoldOutcome::refused, "I'd rather not throw that!"};
}

void put_away_check(Holding& h, float clock) {
  if (!h.held.none() && clock > h.put_away_at) h.held = {};
}

std::vector<std::string> list_holdable_props() {
  std::vector<std::string> out;
  for (const auto& p : kCarryProps) {
    if (!p.everyday) continue;
    std::string k(p.key);
    for (char& ch : k)
      if (ch == '_') ch = ' ';
    out.push_back(k);
  }
  return out;
}

std::string prop_display_name(uint32_t kind) {
  // Also catches kNoProp, which gives an empty name.
  if (kind >= kCarryProps.size()) return {};
  std::string k(kCarryProps[kind].key);
  for (char& ch : k)
    if (ch == '_') ch = ' ';
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  if (!k.empty()) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
  return k;
}

figure::Pose hold_pose(uint32_t kind, figure::Pose p, float t) {
  switch (kind) {
    case 2:
      p.arm1_shoulder = 1.95f + 0.02f * std::sin(2 * t);
      p.arm1_elbow = 1.52f;
      break;
    case 4:
      p.arm1_shoulder = 1.0f;
      p.arm1_elbow = 1.0f;
      break;
    case 9:
      p.arm1_shoulder = 0.75f;
      p.arm1_elbow = 1.35f;
      p.head_pitch = -0.3f;
      break;
    case 10:
      p.arm1_shoulder = 1.0f;
      p.arm1_elbow = 1.25f;
      break;
    case 11:
      p.arm1_shoulder = 0.45f;
      p.arm1_elbow = 1.1f;
      break;
    case 13:
      p.arm1_shoulder = 0.9f;
      p.arm1_elbow = 2.3f;
      break;
    case 14:
      p.arm1_shoulder = 2.16f;
      p.arm1_elbow = 1.65f;
      p.arm2_shoulder = 2.1f;
      p.arm2_elbow = 1.7f;
      break;
    case 15:
      p.arm1_shoulder = 0.8f;
      p.arm1_elbow = 1.0f;
      break;
    case 16: {
      // The sine counts only above 0.6 and is rescaled to 0..1, so the arm lifts for about 3.7
      // seconds in every 12.6 and rests in between. At s = 1 the shoulder is 1.3, the elbow 1.6
      // and the eyes are shut.
      const float s = std::max(std::sin(0.5f * t) - 0.6f, 0.0f) / 0.4f;
      p.arm1_shoulder = 0.9f + 0.4f * s;
      p.arm1_elbow = 1.15f + 0.45f * s;
      p.eyes_closed = s;
      break;
    }
    case 17: {
      const float s = 2 * std::max(std::sin(1.1f * t) - 0.5f, 0.0f);
      p.arm1_shoulder = 1.0f + 0.25f * s;
      p.arm1_elbow = 1.6f + 0.2f * s;
      p.eyes_closed = 0.8f * s;
      break;
    }
    case 18:
      p.arm1_shoulder = 0.95f;
      p.arm1_elbow = 1.2f;
      p.arm2_shoulder = 0.85f;
      p.arm2_elbow = 1.3f;
      p.head_pitch = -0.35f;
      break;
    case 19: {
      const float s = std::max(std::sin(0.6f * t) - 0.7f, 0.0f) / 0.3f;
      p.arm1_shoulder = 0.85f + 0.35f * s;
      p.arm1_elbow = 1.3f + 0.4f * s;
      p.eyes_closed = s;
      break;
    }
    default:
      break;
  }
  return p;
}

HeldPropValue shown_prop(const Holding& h, const ShownPropInputs& in) {
  // In other states nothing is shown, though the Holding keeps its prop.
  if (in.state != 0 && in.state != 1 && in.state != 25) return {};
  if (in.state == 25) {
    if (in.timer < 0.85f) return {};
    // At home the life ring outranks even a held prop, and a home that gives no prop hides the
    // held one too.
    if (in.home_gives_life_ring) return {3, 0};
    if (!in.home_gives_prop) return {};
    if (!h.held.none()) return h.held;
  } else {
    if (!h.held.none()) return h.held;
    // Deep flood skips the weather prop: state 1 shows kind 3, state 0 falls back to the carried
    // prop.
    if (!in.on_window_top && in.flood_level > 35) {
      if (in.state == 1) return {3, 0};
      return in.carried;
    }
  }
  if (!in.weather_prop.none()) return in.weather_prop;
  return in.carried;
}

}  // namespace zeppik::life
