/*
 * Plans and times a scene in which the character looks out over the displays with a flashlight, a
 * telescope or binoculars. The plan makes its random choices once; lens, beam and facing are then
 * worked out afresh from the seconds since started_at, so no position is carried from frame to
 * frame. A worker captures the planned strips and answers over a channel, which the tick polls
 * without waiting. The tick stores that answer, says the one line and reports the end.
 */
#include "src/tools/lookout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>

#include "platform/mathx.h"
#include "platform/job_runner.h"
#include "src/tools/gadgets.h"

namespace zeppik::tools {

namespace {

// Half a cosine wave from 0 to 1, slow at both ends. The clamp gives 0 for a negative u, which
// lookout_target_at passes during the first 1.3 s; u = 1.05 of 4.2 gives about 0.15.
float ease_cos(float u, float len) {
  return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * clamp_safe(u / len, 0.0f, 1.0f));
}

Vec2 lerp(Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }

float smooth01(float x) {
  x = clamp_safe(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

}  // namespace

std::string_view lookout_animal_line(uint8_t animal) {
  switch (animal) {
    case 0: return "A JAGUAR?! ...It's just sitting there. Nice kitty... nice kitty.";
    case 1: return "Oh! A squirrel. Hi, little guy! Got any nuts?";
    case 2: return "Hoo's there? Oh, an owl! Sorry for the bright light!";
    case 3: return "A raccoon! Hey, put that sandwich back!";
    // Every number from 4 up lands here. draw_lookout_animal numbers its animals the same way, so
    // the two switches must change together.
    default: return "A fox! Sneaky, sneaky...";
  }
}

std::string_view lookout_reading_line(bool binoculars, uint8_t index) {
  static constexpr std::array<std::string_view, 3> kBinoculars = {
      "Ooh, crystal clear!", "Binoculars: great for reading across the room.", "I can see every letter from here!"};
  static constexpr std::array<std::string_view, 3> kTelescope = {
      "Fascinating reading!", "So much tiny text. Now it's big text!", "Ooh, I can read every letter!"};
  const std::size_t i = std::min<std::size_t>(index, 2);
  return binoculars ? kBinoculars[i] : kTelescope[i];
}

std::string_view lookout_start_line(const LookoutState& l) {
  if (!l.telescope) return "Let's see what's out there...";
  return l.binoculars ? "Time for the binoculars..." : "Let me take a closer look...";
}

float lookout_hold_end(std::size_t n) {
  const float k = static_cast<float>(n);
  // Two strips end at 1.3 + 8.4 + 1.2 = 10.9 s. The max keeps zero strips from subtracting a
  // journey.
  return 1.3f + 4.2f * k + 1.2f * std::max(k - 1, 0.0f);
}

float lookout_duration(const LookoutState& l) {
  if (!l.telescope) return 11.85f;
  return lookout_hold_end(l.targets.size()) + 1.3f;
}

std::optional<LensAt> lookout_target_at(const LookoutState& l, float t) {
  if (l.targets.empty()) return std::nullopt;
  // With two strips the lens pans from 1.3 to 5.5 s, travels until 6.7 s and pans again until 10.9
  // s, then rests at the last end point. The spans taken off u must match those in
  // lookout_hold_end.
  float u = t - 1.3f;
  if (u < 4.2f) return LensAt{lerp(l.targets[0].start, l.targets[0].end, ease_cos(u, 4.2f)), 0};
  for (std::size_t i = 1; i < l.targets.size(); ++i) {
    u -= 4.2f;
    if (u < 1.2f) return LensAt{lerp(l.targets[i - 1].end, l.targets[i].start, ease_cos(u, 1.2f)), std::nullopt};
    u -= 1.2f;
    if (u < 4.2f) return LensAt{lerp(l.targets[i].start, l.targets[i].end, ease_cos(u, 4.2f)), i};
  }
  return LensAt{l.targets.back().end, l.targets.size() - 1};
}

std::optional<BeamAt> flashlight_beam_at(const LookoutState& l, float t) {
  const std::size_t m = l.beam_points.size();
  if (m == 0) return std::nullopt;
  const float last = static_cast<float>(m - 1);
  // The whole part of a is the leg and the fraction the way along it: t = 2.1 gives 1.2, just past
  // point 1. Six points are used up at 0.6 + 5 × 1.25 = 6.85 s, and the branch for a >= last keeps
  // i + 1 inside the list.
  const float a = clamp_safe((t - 0.6f) / 1.25f, 0.0f, last);
  Vec2 p;
  if (a >= last) {
    p = l.beam_points.back();
  } else {
    const std::size_t i = static_cast<std::size_t>(std::floor(a));
    p = lerp(l.beam_points[i], l.beam_points[i + 1], smooth01(a - std::floor(a)));
  }
  return BeamAt{p, p.y + 400 * smooth01((t - 9.85f) / 0.9f)};
}

std::optional<float> lookout_facing(bool keep, const std::optional<LookoutState>& l, float character_x, float facing,
                                    float now) {
  if (keep) return facing;
  if (!l) return std::nullopt;
  if (l->telescope && !l->targets.empty()) {
    if (auto lens = lookout_target_at(*l, now - l->started_at)) {
      const float dx = lens->point.x - (character_x + 75);
      if (std::fabs(dx) > 24) return dx > 0 ? 1.0f : -1.0f;
    }
  }
  return l->facing;
}

LookoutTarget pick_lookout_target(const WindowList& windows, const ScreenRect& d, bool second_pick) {
  const WindowInfo* best = nullptr;
  for (const WindowInfo& w : windows) {
    const float cx = w.x + w.width / 2;
    if (!(cx > d.left && cx < d.right) || !(w.width > 255) || !(w.height > 212.5f)) continue;
    if (!best || w.width * w.height >= best->width * best->height) best = &w;
  }
  float y, from, to;
  if (best) {
    // A window at y 100 and 600 high puts the first strip at 100 + 180 = 280 and the second at
    // 441.5. In a low window the second is held 85 points above the bottom edge.
    const float yl = best->y + clamp_safe(0.3f * best->height, 115.0f, 220.0f);
    y = second_pick ? std::min(yl + 161.5f, best->y + best->height - 85) : yl;
    from = best->x + 95;
    to = best->x + best->width - 95;
  } else {
    y = d.usable_top + (second_pick ? 0.55f : 0.35f) * (d.usable_bottom - d.usable_top);
    from = d.left + 160;
    to = d.right - 160;
  }
  LookoutTarget t;
  t.start = {std::max(from, d.left + 85), y};
  // A window hanging off the display can leave its end left of its start; the outer max then makes
  // both points equal, and the lens stands still instead of panning backwards.
  t.end = {std::max(std::min(to, d.right - 85), t.start.x), y};
  // The 46.5 points above and below exceed the 85 / 2 = 42.5 that the full-size telescope lens
  // shows, so its image stays inside the capture.
  t.region = {t.start.x - 95, y - 46.5f, t.end.x + 95, y + 46.5f};
  return t;
}

LookoutState plan_lookout(bool telescope, Vec2 tool, const std::vector<ScreenRect>& row, const WindowList& windows,
                          const std::function<float()>& roll) {
  LookoutState l;
  l.telescope = telescope;
  // An empty row gets one substitute display, because the modulo and displays[0] below need at
  // least one.
  const std::vector<ScreenRect> displays = row.empty() ? std::vector<ScreenRect>{ScreenRect{0, 1440, 0, 0, 900, 900}} : row;
  if (telescope) l.binoculars = roll() < 0.5f;
  // Drawn for the telescope too, though only the flashlight shows an animal. The min keeps a roll
  // of exactly 1 at animal 4.
  l.animal = static_cast<uint8_t>(std::min(static_cast<int>(std::floor(5 * roll())), 4));
  if (!telescope) {
    l.beam_points.push_back({tool.x, tool.y - 40});
    for (std::size_t k = 1; k <= 5; ++k) {
      // Counting from 1 starts the beam's journey on the second display if there is one: two
      // displays are visited as 1, 0, 1, 0, 1.
      const ScreenRect& d = displays[k % displays.size()];
      const float r1 = roll(), r2 = roll();
      const Vec2 lo{d.left + 140, d.usable_top + 140}, hi{d.right - 140, d.usable_bottom - 220};
      l.beam_points.push_back({lo.x + (hi.x - lo.x) * r1, lo.y + (hi.y - lo.y) * r2});
    }
    l.facing = l.beam_points[1].x > tool.x ? 1.0f : -1.0f;
  } else {
    l.targets.push_back(pick_lookout_target(windows, displays[0], false));
    l.targets.push_back(displays.size() == 1 ? pick_lookout_target(windows, displays[0], true)
                                             : pick_lookout_target(windows, displays[1], false));
    l.facing = l.targets[0].start.x > tool.x ? 1.0f : -1.0f;
  }
  // Captures and textures share the index of targets, so all three must keep the same length.
  l.captures.resize(l.targets.size());
  l.textures.assign(l.targets.size(), 0);
  return l;
}

LookoutCaptures capture_lookout_regions(Platform& p, const std::vector<LookoutTarget>& targets) {
  LookoutCaptures out;
  for (const LookoutTarget& t : targets) {
    const auto r = capture_rect(t.region[0], t.region[1], t.region[2] - t.region[0], t.region[3] - t.region[1]);
    auto pic = p.capture_region(static_cast<int32_t>(clamp_safe<int64_t>(r[0], INT32_MIN, INT32_MAX)),
                                static_cast<int32_t>(clamp_safe<int64_t>(r[1], INT32_MIN, INT32_MAX)),
                                static_cast<uint32_t>(clamp_safe<int64_t>(r[2], 1, UINT32_MAX)),
                                static_cast<uint32_t>(clamp_safe<int64_t>(r[3], 1, UINT32_MAX)));
    // A failed, empty or wrongly sized picture (not four bytes per pixel) still takes a slot, so
    // that later captures stay with their own targets.
    if (pic && pic->width > 0 && pic->height > 0 &&
        pic->pixels.size() == static_cast<std::size_t>(pic->width) * pic->height * 4)
      out.push_back(std::move(*pic));
    else
      out.push_back(std::nullopt);
  }
  return out;
}

ChannelPtr<LookoutCaptures> start_lookout_capture(std::shared_ptr<Platform> p, std::vector<LookoutTarget> targets) {
  auto ch = make_channel<LookoutCaptures>();
  if (!p) {
    ch->send(LookoutCaptures(targets.size()));
    return ch;
  }
  try {
    // The worker owns its copy of the regions; a lookout that ended before the answer simply drops the channel.
    program_jobs().start([ch, p = std::move(p), targets = std::move(targets)] {
      ch->send(capture_lookout_regions(*p, targets));
    });
  } catch (const std::system_error&) {
    // An empty list counts as no image in lookout_tick, just like a list of empty slots.
    ch->send(LookoutCaptures{});
  }
  return ch;
}

LookoutTick lookout_tick(LookoutState& l, float now, bool still_doing, const std::function<float()>& roll) {
  LookoutTick r;
  if (l.capture_job) {
    if (auto answer = l.capture_job->try_recv()) {
      l.capture_job.reset();
      l.captures_arrived = true;
      const bool any = std::any_of(answer->begin(), answer->end(), [](const auto& c) { return c.has_value(); });
      if (!any) {
        // Moving the start back by a whole duration makes the end test below fire in this same
        // call.
        l.started_at -= lookout_duration(l);
      } else {
        // Padding or cutting the answer to one slot per target keeps the shared index valid.
        answer->resize(l.targets.size());
        l.captures = std::move(*answer);
      }
    }
  }
  const float t = now - l.started_at;
  // The end is tested before the line, so a lookout that ends in this frame says nothing more.
  if (!(t < lookout_duration(l)) || !still_doing) {
    r.ended = true;
    return r;
  }
  if (l.line_said) return r;
  if (!l.telescope) {
    // By 7.05 s the beam has come to rest (6.85 s) and the scene has been drawing the animal since
    // 6.75 s.
    if (t >= 7.05f) {
      r.line = lookout_animal_line(l.animal);
      r.startle = true;
      l.line_said = true;
    }
  } else if (t >= lookout_hold_end(l.targets.size()) - 1) {
    // The roll is drawn only in the frame that says the line, since line_said returns early
    // afterwards.
    const uint8_t i = static_cast<uint8_t>(std::min(static_cast<int>(std::floor(3 * roll())), 2));
    r.line = lookout_reading_line(l.binoculars, i);
    r.casual = true;
    l.line_said = true;
  }
  return r;
}

}  // namespace zeppik::tools
