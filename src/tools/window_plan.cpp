/*
 * Turns a window request and a snapshot of the windows and displays into either a plan or a line
 * to say, without touching any window. run_window_plan first asks back when a name fits two
 * programs equally, then hands over to the planner for the request's kind. A planner finds its
 * windows by name, picks the display they stand on, works out target frames and packs them into
 * jobs with a closing line. The jobs carry their own copy of each window's identity and frame, and
 * planned_window turns that copy back into a WindowInfo when the job runs. The matching and tiling
 * helpers below are shared by the planners.
 */
#include "src/tools/window_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/mathx.h"
#include "platform/window_moves.h"
#include "src/acts/stage.h"
#include "src/base/text.h"
#include "src/tools/window_setups.h"

namespace zeppik::tools {

namespace {

using chat::TileLayout;
using chat::WindowKind;

// A chosen window's name carries ids after a mark and would read badly aloud, so it gets the fixed
// line instead.
std::string can_not_see(std::string_view name) {
  if (is_chosen_window_name(name)) return kWindowGoneLine;
  return "I can't see a " + std::string(name) + " window.";
}

// A control character that doesn't turn up in ordinary names. Its presence alone tells a chosen
// window from a spoken name.
constexpr char kChosenMark = '\x1f';

// The three values that must all agree before a listed window counts as the chosen one.
struct ChosenWindow {
  uint64_t window_id = 0;
  int32_t pid = 0;
  std::string wm_class;
};

// Reads back what chosen_window_name wrote. After the last mark, "42 900 Text Editor" gives window
// id 42, process id 900 and class "Text Editor". Text that doesn't have this form gives nothing.
std::optional<ChosenWindow> parse_chosen(std::string_view name) {
  const auto mark = name.rfind(kChosenMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = name.substr(mark + 1);
  ChosenWindow c;
  const auto a = rest.find(' ');
  // When the first space is missing, b is missing too, so the one test below covers both.
  const auto b = a == std::string_view::npos ? a : rest.find(' ', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  try {
    c.window_id = std::stoull(std::string(rest.substr(0, a)));
    // Text that isn't a number, or is out of range, makes the conversion throw, which ends as
    // "nothing".
    c.pid = static_cast<int32_t>(std::stol(std::string(rest.substr(a + 1, b - a - 1))));
  } catch (...) {
    return std::nullopt;
  }
  // The class is everything after the second space, so it may hold spaces itself or be empty.
  c.wm_class = std::string(rest.substr(b + 1));
  return c;
}

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& name_or_empty(const std::optional<std::string>& n) {
  static const std::string kEmpty;
  return n ? *n : kEmpty;
}

WindowJob job_for(const WindowInfo& w, JobKind kind, uint8_t flag = 0, Frame target = {}) {
  return window_job_for(w, kind, flag, target);
}

WindowPlan one_job(WindowJob job, std::string closing) {
  WindowPlan p;
  p.jobs.push_back(std::move(job));
  p.closing_line = std::move(closing);
  return p;
}

// Two windows at the start of a line: "Firefox and gedit", "Firefox and that window", or "Both windows".
std::string two_windows(std::string_view a, std::string_view b) {
  if (!base::is_readable_name(a) && !base::is_readable_name(b)) return "Both windows";
  return base::window_name_first(a) + " and " + base::window_name(b);
}

// Rounds the edges and takes the size from them, so neighbouring tiles meet without a gap. Three
// columns in 1000 points get edges 0, 333, 667 and 1000, and so widths 333, 334 and 333; rounding
// the widths would give 333 each and lose a point.
Frame snapped(Frame f) {
  const float l = std::round(f.x), t = std::round(f.y);
  return {l, t, std::round(f.x + f.width) - l, std::round(f.y + f.height) - t};
}

PlanAnswer plan_reel_in(const PlanInputs& in, const WindowRequest& r) {
  auto w = find_app_window(in.windows, name_or_empty(r.app));
  if (!w) return r.app && !r.app->empty() ? can_not_see(*r.app) : std::string("There's no window to reel in!");
  return one_job(job_for(*w, JobKind::reel), "Reeled in " + base::window_name(w->owner_name) + "!");
}

PlanAnswer plan_clear_screen(const PlanInputs& in) {
  if (in.windows.empty()) return std::string("Your screen's already clear!");
  WindowPlan p;
  // At most ten jobs, taken from the start of the list; the closing line counts these jobs.
  for (std::size_t i = 0; i < in.windows.size() && i < 10; ++i) p.jobs.push_back(job_for(in.windows[i], JobKind::reel));
  p.closing_line = p.jobs.size() == 1 ? "All clear!"
                                      : "What a catch: " + std::to_string(p.jobs.size()) + " windows! All clear.";
  return p;
}

PlanAnswer plan_side_by_side(const PlanInputs& in, const WindowRequest& r) {
  std::vector<WindowInfo> found;
  const std::size_t names = std::min<std::size_t>(r.apps.size(), 2);
  // Runs at least once and at most twice: names after the second are ignored.
  for (std::size_t i = 0; i < std::max<std::size_t>(names, 1); ++i) {
    const std::string name = i < r.apps.size() ? r.apps[i] : std::string();
    auto w = find_app_window(in.windows, name);
    if (!w) return name.empty() ? std::string("There's no window to snap!") : can_not_see(name);
    // Two names can lead to the same window. It is kept once, and the request is then treated as
    // one for a single window.
    if (found.empty() || !same_window(found.front(), *w)) found.push_back(*w);
  }
  // The first window's display is used for both, so the second may come over from another display.
  const ScreenRect d = screen_for_window(in.displays, found[0].x, found[0].width);
  const float half = (d.right - d.left) * 0.5f;
  const float y = d.usable_top, h = d.usable_bottom - d.usable_top;
  const uint8_t flag = static_cast<uint8_t>(r.side);
  if (found.size() == 1) {
    // Flag 1 is the left half and 0 the right. 2 asks for a pair, which a single window can't
    // make.
    if (flag == 2) return std::string("Side by side with what? Name two windows!");
    const Frame t{flag == 1 ? d.left : d.left + half, y, half, h};
    return one_job(job_for(found[0], JobKind::shove, flag, t), base::window_name_first(found[0].owner_name) + ", snapped into place!");
  }
  WindowPlan p;
  // With two windows the order of the names decides: the first goes left and the second right,
  // whatever side was asked for.
  p.jobs.push_back(job_for(found[0], JobKind::shove, 1, {d.left, y, half, h}));
  p.jobs.push_back(job_for(found[1], JobKind::shove, 0, {d.left + half, y, half, h}));
  p.closing_line = two_windows(found[0].owner_name, found[1].owner_name) + ", side by side!";
  return p;
}

PlanAnswer plan_resize(const PlanInputs& in, const WindowRequest& r) {
  auto w = find_app_window(in.windows, name_or_empty(r.app));
  if (!w) return r.app && !r.app->empty() ? can_not_see(*r.app) : std::string("There's no window to pump up!");
  const ScreenRect d = screen_for_window(in.displays, w->x, w->width);
  const Frame area = usable_area(d);
  // Flag 1 sends the job to the stroke by stroke growth, and the target is the whole usable area.
  if (r.bigger) return one_job(job_for(*w, JobKind::pump, 1, area), base::window_name_first(w->owner_name) + ", all pumped up!");
  // The floor of 420 by 300 never makes the window larger than its display's usable area.
  const float nw = std::min(std::max(0.66f * w->width, 420.0f), std::max(area.width, 1.0f));
  // A window of 900 by 600 becomes 594 by 396. One of 500 by 400 would be 330 by 264 and is held
  // at 420 by 300.
  const float nh = std::min(std::max(0.66f * w->height, 300.0f), std::max(area.height, 1.0f));
  // Shrinks about the window's centre: at x 100 and 900 wide the centre is 550, so a width of 594
  // starts at 253. The clamps then bring the frame back inside the usable area.
  float x = w->x + w->width / 2 - nw / 2, y = w->y + w->height / 2 - nh / 2;
  x = clamp_safe(x, d.left, d.right - nw);
  y = clamp_safe(y, d.usable_top, d.usable_bottom - nh);
  return one_job(job_for(*w, JobKind::pump, 0, {x, y, nw, nh}), "Pssss... " + base::window_name_first(w->owner_name) + "'s a bit smaller now.");
}

PlanAnswer plan_to_front(const PlanInputs& in, const WindowRequest& r) {
  auto w = find_app_window(in.windows, name_or_empty(r.app));
  if (!w) return r.app && !r.app->empty() ? can_not_see(*r.app) : std::string("There's no window to bring up!");
  return one_job(job_for(*w, JobKind::lasso), "Yee-haw! Here's " + base::window_name(w->owner_name) + "!");
}

PlanAnswer plan_just_one(const PlanInputs& in, const WindowRequest& r) {
  auto w = find_app_window(in.windows, name_or_empty(r.app));
  if (!w) return r.app && !r.app->empty() ? can_not_see(*r.app) : std::string("There's no window to keep!");
  const std::size_t home = screen_index_for(in.displays, w->x, w->width);
  std::vector<WindowInfo> others;
  // Only other programs' windows on the same display are put away, ten at most. Further windows of
  // the kept program stay.
  for (const auto& o : in.windows) {
    if (others.size() >= 10) break;
    if (!same_program(o, *w) && screen_index_for(in.displays, o.x, o.width) == home) others.push_back(o);
  }
  const ScreenRect d = screen_for_window(in.displays, w->x, w->width);
  const Frame a = usable_area(d);
  // A window within 4 points of the area on all four measures counts as filling it, so small
  // differences don't cause a pointless resize.
  const bool fills = std::fabs(w->x - a.x) <= 4 && std::fabs(w->y - a.y) <= 4 && std::fabs(w->width - a.width) <= 4 &&
                     std::fabs(w->height - a.height) <= 4;
  if (fills && others.empty()) return "It's just " + base::window_name(w->owner_name) + " already!";
  WindowPlan p;
  // The others come first in the plan and the kept window's growth last.
  for (const auto& o : others) p.jobs.push_back(job_for(o, JobKind::reel));
  if (!fills) p.jobs.push_back(job_for(*w, JobKind::pump, 1, a));
  p.closing_line = "Just " + base::window_name(w->owner_name) + " now!";
  return p;
}

PlanAnswer plan_tidy(const PlanInputs& in, const WindowRequest& r) {
  WindowList ws;
  if (r.layout == TileLayout::MainWithRest) {
    auto m = find_app_window(in.windows, name_or_empty(r.app));
    if (!m) return can_not_see(name_or_empty(r.app));
    const std::size_t home = screen_index_for(in.displays, m->x, m->width);
    // The main window must be first, because tile_frames gives its large tile to index 0. It is
    // taken even when it isn't a large window; the four that may join it must be large and on its
    // display.
    ws.push_back(*m);
    for (const auto& o : in.windows) {
      if (ws.size() >= 5) break;
      if (!same_window(o, *m) && large_window(o) && screen_index_for(in.displays, o.x, o.width) == home) ws.push_back(o);
    }
  } else {
    // A grid takes up to nine windows, columns and rows up to four.
    ws = list_screen_windows(in.windows, in.displays, r.layout == TileLayout::Grid ? 9 : 4);
  }
  if (ws.empty()) return std::string("There aren't any windows to tidy!");
  const ScreenRect d = screen_for_window(in.displays, ws[0].x, ws[0].width);
  const std::vector<Frame> frames = tile_frames(r.layout, ws.size(), usable_area(d));
  const std::string n = std::to_string(ws.size());
  std::string message;
  if (ws.size() == 1) {
    message = "Just " + base::window_name(ws[0].owner_name) + " here: it's got the whole screen now!";
  } else {
    switch (r.layout) {
      case TileLayout::Grid: message = "Tidied: " + n + " windows in a grid!"; break;
      case TileLayout::Columns: message = n + " windows in columns!"; break;
      case TileLayout::Rows: message = n + " windows in rows!"; break;
      case TileLayout::MainWithRest: message = base::window_name_first(ws[0].owner_name) + " up front, the rest beside it!"; break;
    }
  }
  WindowPlan p;
  // One lever job stands for the whole tidy, and its window is just the first. The real work is in
  // `moves`, which run_hand_job gives to move_windows_together.
  p.jobs.push_back(job_for(ws[0], JobKind::lever, 1));
  // Windows and frames are paired by index, so `ws` must keep its order from the tiling on.
  for (std::size_t i = 0; i < ws.size(); ++i) p.moves.push_back(WindowMove{ws[i], frames[i]});
  p.closing_line = message + " (Say \"put my windows back\" to undo.)";
  return p;
}

PlanAnswer plan_put_back(const PlanInputs& in) {
  if (!in.tidy || in.tidy->moves.empty()) return std::string("There's no window tidy to put back!");
  WindowPlan p;
  p.jobs.push_back(job_for(in.tidy->moves.front().window, JobKind::lever, 0));
  // The stored moves are used as they are: each must already name the window where it now stands
  // and have its old frame as the target.
  p.moves = in.tidy->moves;
  p.closing_line = "Windows put back where they were!";
  return p;
}

}  // namespace

// Copies everything needed to find the window again, because the list it came from may be gone
// when the job runs. The values follow the order of WindowJob's fields and must change along with
// them.
WindowJob window_job_for(const WindowInfo& w, JobKind kind, uint8_t flag, Frame target) {
  return WindowJob{w.owner_name, w.owner_pid, frame_of(w), target, kind, flag, w.window_id, w.wm_class};
}

// The reverse of window_job_for: the window as it was when planned, at its frame of that time.
WindowInfo planned_window(const WindowJob& j) {
  WindowInfo w{j.app, j.pid, j.frame.x, j.frame.y, j.frame.width, j.frame.height};
  w.window_id = j.window_id;
  w.wm_class = j.wm_class;
  return w;
}

Frame usable_area(const ScreenRect& d) {
  return {d.left, d.usable_top, d.right - d.left, d.usable_bottom - d.usable_top};
}

// The horizontal centre decides the display: a window at 1300 that is 400 wide is judged by 1500.
// All displays are candidates under their own index, so the result can index `displays`.
std::size_t screen_index_for(const std::vector<ScreenRect>& displays, float x, float width) {
  std::vector<std::size_t> all(displays.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  return acts::nearest_screen_in_list(displays, all, x + width / 2, 0);
}

ScreenRect screen_for_window(const std::vector<ScreenRect>& displays, float x, float width) {
  // With no display known, a fixed one is used, so the planners still get an area to work in and
  // the empty list isn't indexed.
  if (displays.empty()) return ScreenRect{0, 1440, 0, 25, 900, 900};
  return displays[screen_index_for(displays, x, width)];
}

WindowList list_screen_windows(const WindowList& windows, const std::vector<ScreenRect>& displays, std::size_t limit) {
  WindowList out;
  if (windows.empty()) return out;
  // The first window sets the display even when it isn't large and so is left out of the result
  // itself.
  const std::size_t home = screen_index_for(displays, windows[0].x, windows[0].width);
  for (const auto& w : windows) {
    if (out.size() >= limit) break;
    if (large_window(w) && screen_index_for(displays, w.x, w.width) == home) out.push_back(w);
  }
  return out;
}

// Gives n frames in window order, and an empty list for none. The tiles cover the whole area,
// without gaps between them.
std::vector<Frame> tile_frames(TileLayout layout, std::size_t n, Frame a) {
  std::vector<Frame> out;
  if (n == 0) return out;
  const float fn = static_cast<float>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    Frame f;
    switch (layout) {
      case TileLayout::Grid: {
        // As many columns as the square root rounded up, then as many rows as needed. Five windows
        // give 3 columns and (5 + 2) / 3 = 2 rows.
        const std::size_t c = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(std::sqrt(fn))));
        const std::size_t r = (n + c - 1) / c;
        const std::size_t row = i / c, col = i % c;
        // The last row shares its width among the windows it has: with five, the second row holds
        // two, each half the width. With seven, the last one fills its row alone.
        const std::size_t k = row == r - 1 ? n - c * row : c;
        f = {a.x + a.width * static_cast<float>(col) / static_cast<float>(k),
             a.y + a.height * static_cast<float>(row) / static_cast<float>(r), a.width / static_cast<float>(k),
             a.height / static_cast<float>(r)};
        break;
      }
      case TileLayout::Columns: f = {a.x + fi * a.width / fn, a.y, a.width / fn, a.height}; break;
      case TileLayout::Rows: f = {a.x, a.y + fi * a.height / fn, a.width, a.height / fn}; break;
      case TileLayout::MainWithRest: {
        // A lone window takes the whole area, not two thirds with an empty strip beside it.
        if (n < 2) {
          f = a;
          break;
        }
        // On 1440 points the main tile is 960 wide. The others stack in the remaining 480, each
        // with an equal share of the height. Rounding here lets both sides meet on a whole point.
        const float u = std::round(a.width * 2 / 3);
        if (i == 0) {
          f = {a.x, a.y, u, a.height};
        } else {
          const float rest = fn - 1;
          f = {a.x + u, a.y + (fi - 1) * a.height / rest, a.width - u, a.height / rest};
        }
        break;
      }
    }
    out.push_back(snapped(f));
  }
  return out;
}

namespace {

// The words of a name, case-folded: runs of letters and digits (any byte beyond ASCII counts as a letter).
std::vector<std::string> name_words(std::string_view s) {
  const std::string f = base::fold_case(s);
  std::vector<std::string> out;
  std::string w;
  for (char c : f) {
    // isalnum is undefined for negative values, which a plain char may have beyond ASCII.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u)) {
      w += c;
    } else if (!w.empty()) {
      out.push_back(std::move(w));
      // A moved-from string has no certain content, so it is cleared before the next word.
      w.clear();
    }
  }
  if (!w.empty()) out.push_back(std::move(w));
  return out;
}

// `part` stands in `whole` as whole words, one after another.
bool has_words(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
  // An empty part would otherwise match everywhere. Whole words count: "chrome" stands in "google
  // chrome" but not in "chromium".
  if (part.empty() || part.size() > whole.size()) return false;
  for (std::size_t i = 0; i + part.size() <= whole.size(); ++i)
    if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(i))) return true;
  return false;
}

// How well a window answers to a spoken name: 3 the owner's or class's very name, 2 the one's words within the
// other's, 1 an everyday name of the program; 0 no match.
int name_rank(const WindowInfo& w, std::string_view name) {
  const auto n = name_words(name);
  if (n.empty()) return 3;
  const auto o = name_words(w.owner_name), c = name_words(w.wm_class);
  if ((!o.empty() && o == n) || (!c.empty() && c == n)) return 3;
  // Both directions count: "editor" finds "Text Editor", and "the firefox window" finds "Firefox".
  if (has_words(o, n) || has_words(n, o) || has_words(c, n) || has_words(n, c)) return 2;
  // A few everyday names for the programs that answer to them.
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> kAliases = {
      {"terminal", {"xterm", "uxterm", "konsole", "gnome-terminal", "terminator", "alacritty", "kitty", "tilix"}},
      {"browser", {"firefox", "chromium", "chrome", "epiphany", "web"}},
      {"chrome", {"chromium", "google-chrome"}},
      {"code", {"vscodium", "visual studio code"}},
      {"files", {"nautilus", "thunar", "dolphin", "nemo", "pcmanfm"}},
      {"finder", {"nautilus", "thunar", "dolphin", "nemo", "pcmanfm", "files"}},
      {"notes", {"gedit", "text editor", "mousepad", "kate"}},
  };
  // An everyday name must be the whole of what was said: "browser" finds Firefox with rank 1,
  // while "my browser" doesn't.
  const std::string spoken = base::fold_case(base::trim_unicode(name));
  for (const auto& [alias, programs] : kAliases) {
    if (spoken != alias) continue;
    for (auto p : programs) {
      // Compared word by word like the names themselves, so "gnome-terminal" also fits an owner
      // written "Gnome Terminal".
      const auto pw = name_words(p);
      if (has_words(o, pw) || has_words(c, pw)) return 1;
    }
  }
  return 0;
}

}  // namespace

bool app_name_matches(std::string_view owner, std::string_view name) {
  WindowInfo w;
  w.owner_name = std::string(owner);
  // Tested before the owner, so an empty name matches even a window without an owner name. Only
  // the owner counts here, as no class is set.
  if (base::trim_unicode(name).empty()) return true;
  return !owner.empty() && name_rank(w, name) > 0;
}

// parse_chosen depends on this exact order. The class comes last because it may hold spaces.
std::string chosen_window_name(const WindowInfo& w) {
  return w.owner_name + kChosenMark + std::to_string(w.window_id) + ' ' + std::to_string(w.owner_pid) + ' ' +
         w.wm_class;
}

bool is_chosen_window_name(std::string_view name) { return name.find(kChosenMark) != std::string_view::npos; }

// Without a mark rfind gives npos, and the whole name is returned.
std::string shown_window_name(std::string_view name) { return std::string(name.substr(0, name.rfind(kChosenMark))); }

AppWindowMatch match_app_window(const WindowList& windows, std::string_view name) {
  AppWindowMatch m;
  if (is_chosen_window_name(name)) {
    // The very window chosen, by its identity; never another at its place or of its name.
    const auto c = parse_chosen(name);
    // An id of 0 can't tell one window from another, so nothing matches.
    if (!c || c->window_id == 0) return m;
    for (const auto& w : windows)
      if (w.window_id == c->window_id && w.owner_pid == c->pid && w.wm_class == c->wm_class) {
        m.window = w;
        break;
      }
    return m;
  }
  int best = 0;
  for (const auto& w : windows) {
    const int r = name_rank(w, name);
    // A weaker match than the best so far is dropped; among equals, the earlier window in the list
    // is kept.
    if (r == 0 || r < best) continue;
    if (r > best) {
      best = r;
      m.window = w;
      // A doubt between weaker matches no longer counts once a better one is found: ranks 2, 2 and
      // 3 leave the third window alone.
      m.other.reset();
    } else if (!m.other && !same_program(*m.window, w) && base::fold_case(w.owner_name) != base::fold_case(m.window->owner_name)) {
      // Only a second program under a different name makes the request unclear. Two windows of one
      // program don't, and the earlier one stands.
      m.other = w;
    }
  }
  return m;
}

// Two equal matches give nothing here, so run_window_plan has to ask its question before a planner
// runs.
std::optional<WindowInfo> find_app_window(const WindowList& windows, std::string_view name) {
  auto m = match_app_window(windows, name);
  if (m.other) return std::nullopt;
  return m.window;
}

std::optional<std::string> which_one_line(const WindowList& windows, std::string_view name) {
  auto m = match_app_window(windows, name);
  if (!m.other) return std::nullopt;
  return "Which one: " + base::window_name(m.window->owner_name) + " or " + base::window_name(m.other->owner_name) + "?";
}

PlanAnswer run_window_plan(const PlanInputs& in, const WindowRequest& r) {
  // A name two programs answer to equally is asked about, never guessed.
  if (r.kind != WindowKind::ClearScreen && r.kind != WindowKind::PutBack && r.kind != WindowKind::Setups) {
    // The single name and the list of names are both checked, and the first unclear one is the
    // only question asked.
    if (r.app && !r.app->empty())
      if (auto q = which_one_line(in.windows, *r.app)) return *q;
    for (const auto& a : r.apps)
      if (auto q = which_one_line(in.windows, a)) return *q;
  }
  switch (r.kind) {
    case WindowKind::Minimise: return plan_reel_in(in, r);
    case WindowKind::ClearScreen: return plan_clear_screen(in);
    case WindowKind::SideBySide: return plan_side_by_side(in, r);
    case WindowKind::Resize: return plan_resize(in, r);
    case WindowKind::BringToFront: return plan_to_front(in, r);
    case WindowKind::MinimiseAllBut: return plan_just_one(in, r);
    case WindowKind::Tile: return plan_tidy(in, r);
    case WindowKind::PutBack: return plan_put_back(in);
    case WindowKind::Setups:
      if (!r.setup) return std::string("What should I call it? Say \"save my windows as coding\".");
      return plan_setup(in, *r.setup);
  }
  // Reached only by a kind that none of the cases names.
  return std::string("Hmm, that one wouldn't budge.");
}

}  // namespace zeppik::tools
