/*
 * Handles the sticky notes, the window spotlight and the hourglass, from the spoken answers to the
 * painting. The spotlight commands only record which window is wanted; spotlight_target looks it
 * up in the current window list, update_desk_items moves the shown rectangle towards it, and
 * paint_desk_items draws that rectangle, so the update belongs before the painting in each frame.
 * A sticky's place in the list is the number the user sees, so removing one renumbers those after
 * it.
 */
#include "src/tools/desk_items.h"

#include <algorithm>
#include <cmath>

#include "src/base/text.h"

namespace zeppik::tools {

namespace {

std::string lower(std::string_view s) { return base::to_lower(s); }

// The result views the caller's text. The casts matter because std::isspace is undefined for
// negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Eases from 0 to 1 with a level start and end; meant for p within 0 to 1.
float smooth(float p) { return p * p * (3 - 2 * p); }

// Greedy word wrap to a width.
std::vector<std::string> wrap(std::string_view text, float width, float size,
                              const std::function<float(std::string_view, float)>& measure) {
  std::vector<std::string> lines;
  std::string cur;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    std::string word(text.substr(i, j - i));
    i = j + 1;
    if (word.empty()) continue;
    std::string next = cur.empty() ? word : cur + " " + word;
    // A word wider than the line still gets a line of its own, because an empty line accepts
    // anything. Without a measure the whole text stays on one line.
    if (!cur.empty() && measure && measure(next, size) > width) {
      lines.push_back(cur);
      cur = word;
    } else {
      cur = next;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The first window in list order that the process owns; the pointer is good only as long as the
// list.
const WindowInfo* window_of(const WindowList& w, uint32_t pid) {
  for (const auto& i : w)
    if (static_cast<uint32_t>(i.owner_pid) == pid) return &i;
  return nullptr;
}

}  // namespace

StickyAnswer add_sticky(std::vector<std::string>& stickies, std::string_view text) {
  std::string_view t = trim(text);
  while (!t.empty() && (t.back() == '.' || t.back() == '!')) t.remove_suffix(1);
  // Trimmed again because dropping the end marks can bare a space: "call the bank !" becomes "call
  // the bank". Text of marks alone ends up empty and gets the question.
  t = trim(t);
  if (t.empty()) return {"What should the sticky say? Try \"stick a note: call the bank\".", false};
  if (stickies.size() >= kMaxStickies)
    return {"The screen's full of stickies! Take one down first (\"remove sticky 1\").", false};
  stickies.emplace_back(t);
  // Taken after the insertion, so it is the note's one-based number, as sticky_selector expects
  // it.
  const std::string n = std::to_string(stickies.size());
  return {"Slapped it up there! (Sticky " + n + ": say \u201Cremove sticky " + n + "\u201D when it's done.)", true};
}

// Reads the selector as a number, then as an ordinal word, then as words to look for. The answer
// holds zero-based positions in rising order, which remove_stickies relies on.
std::vector<std::size_t> sticky_selector(const std::vector<std::string>& stickies, std::string_view selector) {
  const std::string s = lower(trim(selector));
  std::string_view digits = s;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  std::optional<std::size_t> number;
  // At most nine digits, so the conversion cannot overflow; anything longer is looked up as text.
  if (!digits.empty() && digits.size() < 10 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    number = std::stoul(std::string(digits));
  static const char* ordinals[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth"};
  for (std::size_t i = 0; i < 8; ++i)
    if (s == ordinals[i]) number = i + 1;
  // A number outside the list, 0 included, picks nothing and does not fall through to the word
  // search.
  if (number) {
    if (*number >= 1 && *number - 1 < stickies.size()) return {*number - 1};
    return {};
  }
  std::vector<std::string> words;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = s.find_first_of(" \t", i);
    if (j == std::string::npos) j = s.size();
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  std::vector<std::size_t> out;
  // Without this a blank selector would match each note, since all_of holds for an empty list.
  if (words.empty()) return out;
  for (std::size_t k = 0; k < stickies.size(); ++k) {
    const std::string l = lower(stickies[k]);
    // All the words must occur, in any order and also inside longer words: "bank call" finds "call
    // the bank".
    if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return l.find(w) != std::string::npos; }))
      out.push_back(k);
  }
  return out;
}

StickyAnswer remove_stickies(std::vector<std::string>& stickies, const std::optional<std::string>& selector) {
  if (stickies.empty()) return {"There aren't any stickies up!", false};
  std::size_t count = 0;
  if (!selector) {
    count = stickies.size();
    stickies.clear();
  } else {
    const auto picked = sticky_selector(stickies, *selector);
    if (picked.empty())
      return {"Hmm, I can't find that sticky. Say \"remove sticky 1\", or \"clear the stickies\".", false};
    // Erased from the last to the first, so the positions still to come stay right: taking 0 out
    // before 2 would shift the third note to 1.
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) stickies.erase(stickies.begin() + static_cast<std::ptrdiff_t>(*it));
    count = picked.size();
  }
  return {count == 1 ? "Peeled it off! Nice work." : "Peeled off " + std::to_string(count) + " stickies!", true};
}

std::string hourglass_text(float remaining) {
  // Rounded up, so 0:00 appears only when the time is over: 59.2 seconds reads 1:00. Negative time
  // also reads 0:00.
  const long s = remaining > 0 ? static_cast<long>(std::ceil(static_cast<double>(remaining))) : 0;
  char buf[32];
  if (s < 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::string spotlight_on(DeskItemsState& s, const WindowList& windows, std::string_view word) {
  const std::string w = lower(trim(word));
  // The first window whose owner's name contains the word wins, whatever the case. Without a match
  // the state is left alone, so a spotlight already on stays where it was.
  for (const auto& win : windows) {
    const std::string name = lower(win.owner_name);
    if (!w.empty() && (name == w || name.find(w) != std::string::npos)) {
      s.target_pid = static_cast<uint32_t>(win.owner_pid);
      s.target_app = win.owner_name;
      // Following must go off, as spotlight_target looks at it before the chosen window.
      s.follow = false;
      return "Lights, camera... " + win.owner_name + "! Say \"spotlight off\" when you're done.";
    }
  }
  return "I can't see a " + std::string(trim(word)) + " window to put the spotlight on.";
}

std::string spotlight_follow(DeskItemsState& s, const WindowList& windows) {
  if (windows.empty()) return "I can't see a window to follow with the spotlight.";
  s.target_app.reset();
  s.follow = true;
  return "The spotlight follows whichever window you're using. (Dimmed windows can still be read when you share "
         "your screen: sharing just one window is safest.) Say \"spotlight off\" when you're done.";
}

std::string spotlight_off(DeskItemsState& s) {
  // Read before the clearing below, to tell whether there was anything to switch off.
  const bool was = s.target_app.has_value() || s.follow;
  s.target_app.reset();
  s.follow = false;
  return was ? "House lights up!" : "The spotlight's not on!";
}

std::optional<std::array<float, 4>> spotlight_target(const DeskItemsState& s, const WindowList& windows) {
  const WindowInfo* w = nullptr;
  // Following lights the first window in the list.
  if (s.follow) w = windows.empty() ? nullptr : &windows.front();
  else if (s.target_app) w = window_of(windows, s.target_pid);
  if (!w) return std::nullopt;
  return std::array<float, 4>{w->x, w->y, w->width, w->height};
}

std::optional<std::string> update_desk_items(DeskItemsState& s, const WindowList& windows, float dt) {
  std::optional<std::string> line;
  // An empty window list does not count as the window having gone: the target is kept, and the
  // light hides until the list fills again.
  if (s.target_app && !windows.empty() && !window_of(windows, s.target_pid)) {
    line = *s.target_app + "'s window went away: house lights up!";
    s.target_app.reset();
  }
  const auto target = spotlight_target(s, windows);
  if (target) {
    if (s.spot_visible) {
      // An exponential step, so the glide takes the same time at any frame rate: 0.1 seconds
      // covers about 63 percent of the distance.
      const float k = 1 - std::exp(-10 * dt);
      for (int i = 0; i < 4; ++i) {
        s.spot[i] += ((*target)[i] - s.spot[i]) * k;
        // The easing alone would only creep closer, so the last half point is jumped.
        if (std::fabs((*target)[i] - s.spot[i]) < 0.5f) s.spot[i] = (*target)[i];
      }
    } else {
      // A light just coming on starts at its window instead of sliding in from an old place.
      std::copy(target->begin(), target->end(), s.spot);
    }
  }
  // Set last, because the branch above needs the value from the previous update.
  s.spot_visible = target.has_value();
  return line;
}

bool desk_items_visible(const DeskPaint& in) {
  return in.target || (in.stickies && !in.stickies->empty()) || in.timer || (in.state && in.state->spot_visible);
}

// in.state must be set here, unlike in desk_items_visible. Coordinates are those of the desktop
// until L takes off the overlay's origin.
void paint_desk_items(Painter& p, Vec2 o, const ScreenRect& d, const DeskPaint& in) {
  auto L = [&](float x, float y) { return Vec2{x - o.x, y - o.y}; };
  const DeskItemsState& s = *in.state;
  // 1. The spotlight.
  std::optional<std::array<float, 4>> spot;
  // The eased rectangle comes first; the raw target serves only when no eased one is showing.
  if (s.spot_visible) spot = std::array<float, 4>{s.spot[0], s.spot[1], s.spot[2], s.spot[3]};
  else if (in.target) spot = in.target;
  if (spot) {
    const float hl = (*spot)[0] - 6, ht = (*spot)[1] - 6, hr = (*spot)[0] + (*spot)[2] + 6, hb = (*spot)[1] + (*spot)[3] + 6;
    const Color32 dim = Color32::rgba_premultiplied(0, 0, 0, 165);
    auto band = [&](float x0, float y0, float x1, float y1) {
      x0 = std::max(x0, d.left), x1 = std::min(x1, d.right), y0 = std::max(y0, d.top), y1 = std::min(y1, d.bottom);
      if (x1 > x0 && y1 > y0) p.rect_filled(L(x0, y0), L(x1, y1), 0, dim);
    };
    // Four bands leave the hole clear. The side bands run only between the top and bottom ones,
    // since overlapping translucent bands would darken twice. Clipping to the display means a
    // window wholly on another one leaves this one fully dimmed.
    band(d.left, d.top, d.right, ht);
    band(d.left, hb, d.right, d.bottom);
    band(d.left, std::max(ht, d.top), hl, std::min(hb, d.bottom));
    band(hr, std::max(ht, d.top), d.right, std::min(hb, d.bottom));
    // 2. The lamp on the floor.
    if (d.left + 30 <= d.right - 30 && hb < d.usable_bottom - 20) {
      const float lx = std::min(d.right - 30, std::max(d.left + 30, hl + 40));
      const float fy = d.usable_bottom;
      // The beam widens from 10 points to at most 240 at the hole's lower edge and is cut off at
      // the hole's sides.
      p.convex_polygon({L(lx - 5, fy - 22), L(lx + 5, fy - 22), L(std::min(hr, lx + 120), hb), L(std::max(hl, lx - 120), hb)},
                       Color32::rgba_premultiplied(45, 43, 35, 45), {});
      p.line_segment(L(lx, fy), L(lx, fy - 16), {3, Color32::rgb(60, 60, 66)});
      p.rect_filled(L(lx - 11, fy - 30), L(lx + 11, fy - 16), 3, Color32::rgb(40, 40, 46));
      p.circle_filled(L(lx, fy - 23), 5, Color32::rgb(255, 245, 200));
      if (s.follow) {
        p.rect_filled(L(lx - 17, fy - 9), L(lx + 17, fy - 4), 2, Color32::rgb(150, 105, 60));
        for (float side : {-11.0f, 11.0f}) {
          const Vec2 c = L(lx + side, fy - 4);
          p.circle_filled(c, 4, Color32::rgb(40, 40, 46));
          // The spoke's angle comes from the lit window's left edge, so the wheels turn as the
          // light glides.
          const float a = -0.25f * (*spot)[0];
          p.line_segment(c, c + Vec2{std::cos(a), std::sin(a)} * 3.2f, {1.2f, Color32::rgb(170, 170, 170)});
        }
      }
    }
  }
  // 3. The hourglass.
  if (in.timer && in.character_display) {
    const float ub = d.usable_bottom;
    const Vec2 c{d.left + 60, ub - 32};
    // The share of time gone, with the span held to at least one second so that equal start and
    // due times do not divide by zero.
    const float prog = std::clamp((in.now - in.timer->start) / std::max(in.timer->due - in.timer->start, 1.0f), 0.0f, 1.0f);
    const Color32 glass = Color32::rgba_premultiplied(121, 129, 135, 140), sand = Color32::rgb(232, 196, 120);
    p.convex_polygon({L(c.x - 17, ub - 58), L(c.x + 17, ub - 58), L(c.x + 3, c.y), L(c.x - 3, c.y)}, glass, {});
    p.convex_polygon({L(c.x - 3, c.y), L(c.x + 3, c.y), L(c.x + 17, ub - 6), L(c.x - 17, ub - 6)}, glass, {});
    const float h = 24 * (1 - prog);
    if (h > 0.5f) {
      // Half the sand's width at its surface, following the glass wall from 3 at the neck to 17 at
      // the rim, 26 points up. Halfway through, h is 12 and q about 9.5.
      const float q = 14 * h / 26 + 3;
      p.convex_polygon({L(c.x - q, c.y - h), L(c.x + q, c.y - h), L(c.x + 3, c.y), L(c.x - 3, c.y)}, sand, {});
      p.line_segment(L(c.x, c.y), L(c.x, c.y + 24), {1.2f, sand});
    }
    if (22 * prog > 0.5f)
      p.convex_polygon({L(c.x - 15, ub - 6), L(c.x + 15, ub - 6), L(c.x, ub - 6 - 22 * prog)}, sand, {});
    p.rect_filled(L(c.x - 21, ub - 64), L(c.x + 21, ub - 58), 2, Color32::rgb(140, 95, 50));
    p.rect_filled(L(c.x - 21, ub - 6), L(c.x + 21, ub), 2, Color32::rgb(140, 95, 50));
    p.text(L(c.x, ub - 78), TextAlign::CenterCenter, hourglass_text(in.timer->due - in.now), 13,
           Color32::rgb(40, 40, 45));
  }
  // 4. The sticky notes.
  if (in.first_display && in.stickies) {
    // Each note takes 134 points of height: 1000 usable points give 7 rows. At least one row is
    // kept, as the column is found by dividing by this.
    const int rows = std::max(1, static_cast<int>(std::floor((d.usable_bottom - d.usable_top - 40) / 134)));
    for (std::size_t k = 0; k < in.stickies->size(); ++k) {
      const std::string& text = (*in.stickies)[k];
      auto it = s.sticky_shown_at.find(text);
      // Pop-in times are kept by text, so notes with equal words share one. A note without a time
      // is drawn settled.
      const float tau = it == s.sticky_shown_at.end() ? 1.0f : (in.now - it->second) / 0.35f;
      if (tau <= 0) continue;
      float sc = 1, dx = 0;
      if (tau < 1) {
        // Shrinks from 1.4 times the size to 1 with a small wobble, while sliding in from 40
        // points to the right.
        sc = 1.4f - 0.4f * smooth(tau) + 0.06f * std::sin(3 * 3.14159265f * tau);
        dx = 40 * (1 - smooth(tau));
      }
      // Columns fill downwards and the next one starts to the left: with 7 rows, the eighth note
      // heads the second column.
      const int col = static_cast<int>(k) / rows, row = static_cast<int>(k) % rows;
      Vec2 c{d.right - 190 - 174.0f * col + 80 + dx, d.usable_top + 24 + 134.0f * row + 60};
      if (in.place_note) {
        // Placed by the note's full size, so that popping in does not move it.
        const Vec2 at = in.place_note(Vec2{c.x - dx - 80 - 4, c.y - 60 - 4}, Vec2{168, 128});
        // Takes the 4-point margin and half the note's size back off the placed corner, and adds
        // the slide only now.
        c = Vec2{at.x + 4 + 80 + dx, at.y + 4 + 60};
      }
      const float w = 160 * sc, hgt = 120 * sc;
      const float x0 = c.x - w / 2, y0 = c.y - hgt / 2;
      p.rect_filled(L(x0 + 3, y0 + 4), L(x0 + w + 3, y0 + hgt + 4), 2, Color32::rgba_premultiplied(0, 0, 0, 45));
      p.rect_filled(L(x0, y0), L(x0 + w, y0 + hgt), 2, Color32::rgb(255, 238, 130));
      p.rect_filled(L(x0, y0), L(x0 + w, y0 + 14), 2, Color32::rgb(250, 225, 100));
      p.text(L(x0 + w - 8, y0 + 7), TextAlign::RightCenter, std::to_string(k + 1), 10, Color32::rgb(150, 120, 40));
      const float size = std::max(1.0f, std::round(14 * sc));
      float y = y0 + 22;
      for (const std::string& line : wrap(text, w - 20, size, in.text_width)) {
        // Lines that would pass the lower edge are left out: a settled note has room for five.
        if (y + size > y0 + hgt) break;
        p.text(L(x0 + 10, y), TextAlign::LeftTop, line, size, Color32::rgb(55, 45, 25));
        y += size * 1.25f;
      }
    }
  }
}

}  // namespace zeppik::tools
