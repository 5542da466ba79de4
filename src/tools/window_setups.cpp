/*
 * Answers requests to save, apply, list and delete window setups, and works out where saved
 * windows go on the displays present now. plan_setup chooses the branch: saving plans a camera
 * job, applying plans a wave job and perhaps reel jobs, and the rest give a line of text. Planning
 * leaves the list of setups as it is; store_setup and delete_setup change it through the reference
 * they are given. fit_saved_frame serves both the closing line of an apply plan and the frames in
 * apply_payload, so for the same displays the words and the moves agree.
 */
#include "src/tools/window_setups.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/base/text.h"

namespace zeppik::tools {

namespace {

using SK = chat::SetupOrder::Kind;

// The limit of nine characters keeps the value below 1,000,000,000, so the sum can't overflow even
// a 32-bit size_t. One leading plus is dropped: "+3" gives 3, while "+" and "3a" give nothing.
std::optional<std::size_t> parse_number(std::string_view key) {
  if (!key.empty() && key[0] == '+') key.remove_prefix(1);
  if (key.empty() || key.size() > 9) return std::nullopt;
  std::size_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

std::string joined(const std::vector<std::string>& names, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += sep;
    out += names[i];
  }
  return out;
}

// Three names become "A, B and C". The early return also keeps `end() - 1` valid, since an empty
// list has no last element.
std::string app_list(const std::vector<std::string>& names) {
  if (names.size() <= 1) return names.empty() ? std::string() : names[0];
  std::vector<std::string> head(names.begin(), names.end() - 1);
  return joined(head, ", ") + " and " + names.back();
}

// build_setup saves the display's usable area, not its full height, so the comparison uses
// usable_top and usable_bottom. Each of the four values may differ by up to 2 and still count as
// the same display.
bool screen_matches(const SetupWindow& w, const ScreenRect& d) {
  return std::fabs(d.left - w.display_x) <= 2 && std::fabs(d.usable_top - w.display_y) <= 2 &&
         std::fabs((d.right - d.left) - w.display_width) <= 2 &&
         std::fabs((d.usable_bottom - d.usable_top) - w.display_height) <= 2;
}

// The checks run in order (name, reserved word, room, windows) and the first to fail gives the
// refusal. Nothing is stored here: the plan only carries the camera job and the closing line.
PlanAnswer plan_save(const PlanInputs& in, const chat::SetupOrder& o) {
  auto name = chat::normalize_window_name(o.name);
  if (!name) return std::string("What should I call it? Say \"save my windows as coding\".");
  // Whole words are compared, so "deep focus" is refused, but a longer word that merely contains
  // "focus" is not.
  for (auto w : base::split_white_space(*name))
    if (w == "focus")
      return std::string(
          "\"Focus\" already starts focus time: pick another name, like \"deep work\".");
  // Saving under an existing name replaces that setup, so the limit doesn't apply: with nine
  // setups saved, one of the nine can be saved again but a tenth name is refused.
  bool updating = false;
  for (const auto& s : in.setups) updating = updating || s.name == *name;
  if (!updating && in.setups.size() >= kMostSetups)
    return "That's " + std::to_string(kMostSetups) + " setups already! Delete one first (\"delete my " +
           in.setups.front().name + " setup\").";
  // The camera job needs a window to point at. Passing this check also means build_setup, which
  // uses the same size test, finds at least one window, so the closing line has an application to
  // name.
  const auto first = std::find_if(in.windows.begin(), in.windows.end(), large_window);
  if (first == in.windows.end()) return std::string("There aren't any windows to save!");
  // This copy only supplies the application names for the closing line and is then dropped, so no
  // program lookup is passed in.
  const WindowSetup s = build_setup(in.windows, in.displays, *name, {});
  WindowPlan p;
  p.jobs.push_back(window_job_for(*first, JobKind::camera));
  p.closing_line = std::string(updating ? "Updated" : "Saved") + " \"" + base::capitalize_first(*name) +
                   "\": " + app_list(distinct_app_names(s)) + ". Say \"set up for " + *name +
                   "\" to get it all back.";
  return p;
}

PlanAnswer plan_apply(const PlanInputs& in, const chat::SetupOrder& o) {
  auto found = find_setup(in.setups, o.name);
  if (!found) {
    // When the name normalizes to nothing, the user's own trimmed words are quoted back instead.
    std::string n = chat::normalize_window_name(o.name).value_or(std::string(base::trim_unicode(o.name)));
    if (!in.setups.empty())
      return "I don't have a setup called \"" + n + "\". Say \"my setups\" to see them, or \"save my windows as " + n +
             "\" to make one.";
    return "I don't have any setups yet! Set your windows out and say \"save my windows as " + n + "\".";
  }
  const WindowSetup& s = in.setups[*found];
  WindowPlan p;
  if (in.windows.empty()) {
    // With no window to wave at, the job gets a 1 by 1 frame at the character's top middle: 75 is
    // half of its width of 150.
    p.jobs.push_back(WindowJob{"", 0, {in.character_x + 75, in.character_y, 1, 1}, {}, JobKind::wave, 0});
  } else {
    const WindowInfo& w = in.windows.front();
    p.jobs.push_back(window_job_for(w, JobKind::wave));
  }
  if (o.minimise_others) {
    const auto apps = distinct_app_names(s);
    std::size_t taken = 0;
    for (std::size_t i = 0; i < in.windows.size() && taken < 10; ++i, ++taken) {
      const WindowInfo& w = in.windows[i];
      // Owner names are compared exactly, which works because build_setup saved them from the same
      // field. Windows of the setup's own applications are not reeled in.
      if (std::find(apps.begin(), apps.end(), w.owner_name) != apps.end()) continue;
      p.jobs.push_back(window_job_for(w, JobKind::reel));
    }
  }
  bool moved = false;
  for (const auto& w : s.windows) moved = moved || fit_saved_frame(w, in.displays).moved;
  std::string name = "\"";
  name += base::capitalize_first(s.name);
  name += '"';
  p.closing_line = moved ? name + " is set up! (Its other screen isn't here, so those windows are on this one.)"
                         : name + " is all set up!";
  return p;
}

}  // namespace

// A number wins over a name: with three setups, "2" is the second one even if another is called
// "2", while "12" is out of range and goes on to the name search.
std::optional<std::size_t> find_setup(const std::vector<WindowSetup>& setups, std::string_view text) {
  auto key = chat::normalize_window_name(text);
  if (!key) return std::nullopt;
  if (auto n = parse_number(*key); n && *n >= 1 && *n <= setups.size()) return *n - 1;
  for (std::size_t i = 0; i < setups.size(); ++i)
    if (setups[i].name == *key) return i;
  // Containment counts in either direction: "review" finds "code review", and so does "code review
  // two". The first in list order wins, which is why exact names had their own pass before this
  // one.
  for (std::size_t i = 0; i < setups.size(); ++i)
    if (setups[i].name.find(*key) != std::string::npos || key->find(setups[i].name) != std::string::npos) return i;
  return std::nullopt;
}

WindowSetup build_setup(const WindowList& windows, const std::vector<ScreenRect>& displays, std::string name,
                        const std::function<std::optional<std::string>(int32_t)>& program_for_pid) {
  WindowSetup s;
  s.name = std::move(name);
  // Small windows are skipped without using up a place, so the limit counts saved windows and not
  // list entries.
  for (const auto& w : windows) {
    if (s.windows.size() >= kMostSetupWindows) break;
    if (!large_window(w)) continue;
    const Frame a = usable_area(screen_for_window(displays, w.x, w.width));
    SetupWindow sw;
    sw.app = w.owner_name;
    if (program_for_pid)
      if (auto p = program_for_pid(w.owner_pid)) sw.path = *p;
    sw.x = w.x, sw.y = w.y, sw.width = w.width, sw.height = w.height;
    // The display's usable area is kept beside the frame so that fit_saved_frame can later
    // recognise the display, or scale from it when it is gone.
    sw.display_x = a.x, sw.display_y = a.y, sw.display_width = a.width, sw.display_height = a.height;
    s.windows.push_back(std::move(sw));
  }
  return s;
}

// A replaced setup keeps its place in the list, so the number the user knows it by stays the same.
// The limit on the count is checked in plan_save, not here.
void store_setup(std::vector<WindowSetup>& setups, WindowSetup setup) {
  for (auto& s : setups)
    if (s.name == setup.name) {
      s = std::move(setup);
      return;
    }
  setups.push_back(std::move(setup));
}

// On a matching display the frame comes back untouched. Otherwise offset and size are scaled: x
// 960 and width 960, saved on a 1920-wide display at 0, become x 720 and width 720 on a 1440-wide
// one.
FittedFrame fit_saved_frame(const SetupWindow& w, const std::vector<ScreenRect>& displays) {
  const Frame saved{static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.width),
                    static_cast<float>(w.height)};
  for (const auto& d : displays)
    if (screen_matches(w, d)) return {saved, false};
  const Frame a = usable_area(displays.empty() ? ScreenRect{0, 1440, 0, 25, 900, 900} : displays.front());
  // A saved display size of zero would mean dividing by zero, so such a setup keeps its sizes
  // unscaled.
  const double sx = w.display_width > 0 ? a.width / w.display_width : 1.0;
  const double sy = w.display_height > 0 ? a.height / w.display_height : 1.0;
  // A first display smaller than 100 by 80 leaves no room: the window starts at its corner.
  const double x = clamp_safe(std::round(a.x + (w.x - w.display_x) * sx), double(a.x), double(a.x) + a.width - 100);
  const double y = clamp_safe(std::round(a.y + (w.y - w.display_y) * sy), double(a.y), double(a.y) + a.height - 80);
  // Sizes are cut to the room left beyond the clamped corner, and never fall below 1. On a
  // 1440-wide area at 0, a scaled x of 1400 is pulled back to 1340, leaving a width of at most
  // 100.
  const double width = std::max(1.0, std::min(std::round(w.width * sx), a.x + a.width - x));
  const double height = std::max(1.0, std::min(std::round(w.height * sy), a.y + a.height - y));
  return {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)}, true};
}

// Names keep the order in which they first appear, which is the order the user reads in the lines
// built from them.
std::vector<std::string> distinct_app_names(const WindowSetup& s) {
  std::vector<std::string> out;
  for (const auto& w : s.windows)
    if (std::find(out.begin(), out.end(), w.app) == out.end()) out.push_back(w.app);
  return out;
}

std::string setups_list_line(const std::vector<WindowSetup>& setups) {
  if (setups.empty())
    return "No setups yet! Set your windows out how you like them and say \"save my windows as coding\".";
  std::string items;
  // Numbering starts at 1 to agree with find_setup, which takes 1 as the first entry.
  for (std::size_t i = 0; i < setups.size(); ++i) {
    if (i) items += "; ";
    items += std::to_string(i + 1) + ". " + base::capitalize_first(setups[i].name) + " (" +
             joined(distinct_app_names(setups[i]), ", ") + ")";
  }
  return "Your setups: " + items + ". Say \"set up for " + setups.front().name + "\" (or \"set up 1\").";
}

DeleteAnswer delete_setup(std::vector<WindowSetup>& setups, std::string_view text) {
  auto found = find_setup(setups, text);
  if (!found)
    return {"I don't have a setup called \"" + std::string(base::trim_unicode(text)) +
                "\". Say \"my setups\" to see them.",
            false};
  // The name is copied because erase_if moves and destroys elements while it compares; a reference
  // into the vector could change halfway through.
  const std::string name = setups[*found].name;
  std::erase_if(setups, [&](const WindowSetup& s) { return s.name == name; });
  return {"Tossed \"" + base::capitalize_first(name) + "\" over my shoulder: it's gone.", true};
}

// The list comes back as the text alternative of PlanAnswer, just as a refusal does, so it brings
// no jobs with it.
PlanAnswer plan_setup(const PlanInputs& in, const chat::SetupOrder& o) {
  switch (o.kind) {
    case SK::SaveSetup: return plan_save(in, o);
    case SK::ApplySetup: return plan_apply(in, o);
    case SK::ListSetups: return setups_list_line(in.setups);
    case SK::DeleteSetup: break;
  }
  // Deleting is answered by the entry before any planning; a plan of it changes nothing.
  return std::string("I don't have a setup called \"" + std::string(base::trim_unicode(o.name)) +
                     "\". Say \"my setups\" to see them.");
}

std::vector<AppToOpen> setup_apps_to_open(const WindowSetup& s, const WindowList& windows) {
  std::vector<AppToOpen> out;
  for (auto& name : distinct_app_names(s)) {
    const bool open = std::any_of(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.owner_name == name; });
    if (open) continue;
    std::string program;
    // The first window of the application with a remembered program supplies the hint; if none has
    // one, the hint stays empty.
    for (const auto& w : s.windows)
      if (w.app == name && !w.path.empty()) {
        program = w.path;
        break;
      }
    out.push_back(AppToOpen{std::move(name), std::move(program)});
  }
  return out;
}

ApplyPayload apply_payload(const WindowSetup& s, const std::vector<ScreenRect>& displays) {
  ApplyPayload p;
  for (const auto& w : s.windows) {
    auto g = std::find_if(p.groups.begin(), p.groups.end(), [&](const SetupGroup& x) { return x.app == w.app; });
    if (g == p.groups.end()) {
      p.groups.push_back(SetupGroup{w.app, {}});
      // push_back may reallocate the vector and invalidate `g`, so the iterator is taken afresh.
      g = p.groups.end() - 1;
    }
    g->frames.push_back(fit_saved_frame(w, displays).frame);
  }
  // The empty window list makes every application count as not open.
  p.open = setup_apps_to_open(s, {});
  return p;
}

}  // namespace zeppik::tools
