/*
 * Runs the gadgets' behaviour: it builds and parses what the outside tools need, does the slow
 * work, and moves a run along its timeline. drive_gadgets is called each frame; it adds the
 * frame's time to elapsed, takes in a result that has arrived, fires the steps that are due and
 * finishes the run. Screenshots, the colour patch and the volume go through start_gadget_job,
 * which answers over a channel polled by later frames, so a frame does not wait for them. Lines
 * and files from a result are kept in the run until its end. Keeping the computer awake is
 * separate: spawn_keep_awake and end_keep_awake form a pair.
 */
#include "src/tools/gadgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/file_moves.h"
#include "platform/mathx.h"
#include "platform/png_write.h"
#include "platform/job_runner.h"
#include "src/desktop/files.h"

namespace zeppik::tools {

namespace fs = std::filesystem;

namespace {

// Given to each amixer call by itself, so a change with its reading may be allowed twice this.
constexpr auto kVolumeLimit = std::chrono::milliseconds(3000);

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t round_away(float v) { return sat_cast<int32_t>(std::round(static_cast<double>(v))); }

std::optional<std::time_t> parse_iso_time(std::string_view s) {
  int y, mo, d, h, mi, sec;
  std::string t(s);
  // All six numbers must be read before any is used. What follows the seconds, such as a fraction
  // or a Z, is not looked at.
  if (std::sscanf(t.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &sec) != 6) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = sec;
  // Reads the fields as UTC, so the computer's own time zone does not move the result.
  return timegm(&tm);
}

// The value of a double-quoted attribute as written, still escaped. A missing attribute and one
// without a closing quote both give an empty string, which parse_iso_time and file_path_of_uri
// then refuse.
std::string attribute(std::string_view tag, std::string_view name) {
  // The space in front keeps a name from matching the tail of a longer one.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return "";
  const std::size_t start = at + key.size(), end = tag.find('"', start);
  if (end == std::string_view::npos) return "";
  return std::string(tag.substr(start, end - start));
}

// Decodes the five named entities in one pass and does not look at its own output again, so an
// escaped ampersand followed by "lt;" stays text. Other entities, numeric ones included, pass
// through unchanged.
std::string unescape_xml(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      for (auto [ent, ch] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}) {
        std::string_view e(ent);
        if (s.substr(i, e.size()) == e) {
          out.push_back(ch);
          // One less than the entity's length, because the loop's own step adds the last one; the
          // jump then skips copying the ampersand itself.
          i += e.size() - 1;
          goto next;
        }
      }
    }
    out.push_back(s[i]);
  next:;
  }
  return out;
}

std::optional<std::string> file_path_of_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return std::nullopt;
  uri.remove_prefix(scheme.size());
  std::string out;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    // Needs both digits to be there. "%20" becomes 2 * 16 + 0 = 32, a space; a percent sign
    // without two hex digits is kept as it stands.
    if (uri[i] == '%' && i + 2 < uri.size()) {
      auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
      int a = hex(uri[i + 1]), b = hex(uri[i + 2]);
      if (a >= 0 && b >= 0) {
        out.push_back(static_cast<char>(a * 16 + b));
        i += 2;
        continue;
      }
    }
    out.push_back(uri[i]);
  }
  // Only absolute paths are taken, so a URI with a host name between the scheme and the path is
  // refused.
  if (out.empty() || out[0] != '/') return std::nullopt;
  return out;
}

}  // namespace

std::string colour_hex(uint8_t r, uint8_t g, uint8_t b) {
  // Exactly the sign, six digits and the closing zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
  return buf;
}

// Starts with a space because it is joined straight onto a sentence. Whole hours are told in hours
// and the rest in minutes, rounded down: 7200 gives " for 2 hours", 5400 gives " for 90 minutes".
std::string awake_duration_phrase(uint32_t s) {
  if (s < 3600 || s % 3600 != 0) {
    const uint32_t m = s / 60;
    return " for " + std::to_string(m) + " minute" + (m == 1 ? "" : "s");
  }
  return " for " + std::to_string(s / 3600) + " hour" + (s == 3600 ? "" : "s");
}

// Takes the first line that holds a level in square brackets and ignores the other channels:
// "[52%] [off]" gives 52 and muted. Lines of another form are passed over, and empty is returned
// when none fits.
std::optional<VolumeReading> parse_amixer(std::string_view out) {
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string_view::npos) end = out.size();
    std::string_view line = out.substr(at, end - at);
    // May go one past the end after a last line without a newline, which ends the loop.
    at = end + 1;
    const std::size_t pct = line.find("%]");
    if (pct == std::string_view::npos) continue;
    // Searching backwards from the percent sign finds the nearest bracket, whatever brackets come
    // earlier in the line.
    const std::size_t open = line.rfind('[', pct);
    if (open == std::string_view::npos) continue;
    std::string_view digits = line.substr(open + 1, pct - open - 1);
    // At most three digits, all of them checked, so stoi below can neither fail nor overflow.
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    VolumeReading r;
    r.percent = static_cast<uint8_t>(std::min(100, std::stoi(std::string(digits))));
    r.muted = line.find("[off]", pct) != std::string_view::npos;
    return r;
  }
  return std::nullopt;
}

// One string for each argument. The steps of 10 percent are assumed again by volume_line and by
// the dial's needle, so change them together.
std::vector<std::string> amixer_change_args(VolumeChange mode, uint8_t value) {
  std::vector<std::string> a{"amixer", "-q", "sset", "Master"};
  switch (mode) {
    case VolumeChange::down: a.push_back("10%-"); break;
    case VolumeChange::mute: a.push_back("mute"); break;
    case VolumeChange::unmute: a.push_back("unmute"); break;
    case VolumeChange::set: a.push_back(std::to_string(std::min<int>(value, 100)) + "%"); break;
    default: a.push_back("10%+"); break;
  }
  return a;
}

std::array<int32_t, 4> colour_patch_rect(float x, float y) {
  const int32_t px = round_away(x), py = round_away(y);
  // A 3 by 3 patch with the point in its middle: (100.4, 50.6) rounds to (100, 51) and gives 99,
  // 50. The lowest integer is left as it is, since taking 1 from it would overflow.
  return {px == INT32_MIN ? px : px - 1, py == INT32_MIN ? py : py - 1, 3, 3};
}

// Width and height are at least 1, as the caller turns them into unsigned numbers, where a
// negative size would become a huge one.
std::array<int64_t, 4> capture_rect(float x, float y, float width, float height) {
  return {round_away(x), round_away(y), std::max<int64_t>(1, round_away(width)), std::max<int64_t>(1, round_away(height))};
}

std::string screenshot_date_text(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // Fills a struct of its own instead of the shared one of localtime, which matters because this
  // runs inside a job.
  localtime_r(&tt, &tm);
  char buf[64];
  // Dots between hours, minutes and seconds, as in 14.07.09, keep colons out of the file names
  // made from this.
  std::strftime(buf, sizeof buf, "%Y-%m-%d at %H.%M.%S", &tm);
  return buf;
}

GadgetResult take_screenshots(Platform& p, const std::vector<ScreenRect>& displays, const fs::path& folder,
                              std::chrono::system_clock::time_point now) {
  GadgetResult r;
  r.kind = GadgetResult::Kind::screenshots;
  std::error_code ec;
  // Errors go into ec instead of being thrown. If the folder cannot be made, nothing can be
  // written into it and the result ends up not ok.
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  // With no displays listed, one default rectangle is still tried.
  const std::vector<ScreenRect> shots = displays.empty() ? std::vector<ScreenRect>{ScreenRect{}} : displays;
  // One path for each shot in the same order, since paths[i] is used with the index of the shot.
  // All share one time.
  const auto paths = desktop::screenshot_paths(folder, screenshot_date_text(now), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const ScreenRect& d = shots[i];
    const auto rect = capture_rect(d.left, d.top, d.right - d.left, d.bottom - d.top);
    // Each picture is captured, encoded and written from memory: no temporary file on the way.
    auto pic = p.capture_region(static_cast<int32_t>(rect[0]), static_cast<int32_t>(rect[1]),
                                static_cast<uint32_t>(rect[2]), static_cast<uint32_t>(rect[3]));
    // A display that fails is skipped and the others still go on: with three displays and one
    // failure, saved is 2 and the result is ok.
    if (!pic) continue;
    auto png = encode_png(*pic);
    if (!png) continue;
    if (create_new_file(paths[i], *png) == MoveAnswer::moved) ++r.saved;
  }
  r.ok = r.saved > 0;
  // A folder path that ends in a slash has an empty last part; the spoken line then says
  // "Pictures".
  r.folder_name = folder.filename().empty() ? "Pictures" : folder.filename().string();
  return r;
}

GadgetResult capture_colour_patch(Platform& p, PointF at) {
  GadgetResult r;
  r.kind = GadgetResult::Kind::colour;
  r.point = at;
  const auto rect = colour_patch_rect(at.x, at.y);
  auto pic = p.capture_region(rect[0], rect[1], static_cast<uint32_t>(rect[2]), static_cast<uint32_t>(rect[3]));
  // Here and at the bounds check below, ok is left false, which drive_gadgets answers with its
  // line for an unclear colour.
  if (!pic) return r;
  // The patch is asked for in points and comes in the screen's pixels, several to a point on a dense screen, and
  // may be clipped at a screen edge: the pixel in the middle of the point.
  const double k = std::max(1.0, static_cast<double>(std::max(pic->width, pic->height)) / rect[2]);
  auto pixel = [&](float p, int32_t start, uint32_t size) {
    // A patch that would start at -1 is taken to begin at the screen edge, so its start counts as
    // 0. For x = 100 the start is 99 and the distance 1; for x = 0 the distance is 0.
    const double from_edge = static_cast<double>(round_away(p)) - static_cast<double>(std::max<int32_t>(start, 0));
    // The half moves to the middle of the point: with k = 2, a distance of 1 gives pixel 3 and a
    // distance of 0 gives pixel 1.
    return std::clamp<int64_t>(sat_cast<int64_t>(std::floor((from_edge + 0.5) * k)), 0, int64_t{size} - 1);
  };
  const int64_t cx = pixel(at.x, rect[0], pic->width);
  const int64_t cy = pixel(at.y, rect[1], pic->height);
  // Four bytes to a pixel with rows packed one after another; the first three are taken as the
  // colour.
  const std::size_t i = (static_cast<std::size_t>(cy) * pic->width + static_cast<std::size_t>(cx)) * 4;
  if (i + 2 >= pic->pixels.size()) return r;
  std::copy_n(pic->pixels.begin() + static_cast<std::ptrdiff_t>(i), 3, r.rgb);
  r.ok = true;
  return r;
}

// Without a mode it only reads the level. The change and the reading run one after the other in
// the same job, so the level read is the one after the change.
GadgetResult change_and_read_volume(Platform& p, std::optional<VolumeChange> mode, uint8_t value) {
  GadgetResult r;
  r.kind = GadgetResult::Kind::volume;
  if (mode) {
    ToolRequest change;
    change.argv = amixer_change_args(*mode, value);
    change.time_limit = kVolumeLimit;
    auto done = p.run_tool(change);
    if (!done) {
      r.volume_tool_missing = true;
      return r;
    }
  }
  ToolRequest read;
  read.argv = {"amixer", "sget", "Master"};
  read.time_limit = kVolumeLimit;
  auto out = p.run_tool(read);
  if (!out) {
    r.volume_tool_missing = true;
    return r;
  }
  // A reading that fails leaves the volume empty without marking the tool as missing, so
  // volume_line can still name the expected level.
  if (out->exit_code == 0) r.volume = parse_amixer(out->out);
  r.ok = r.volume.has_value();
  return r;
}

std::vector<std::string> recent_files_from_xbel(std::string_view xbel, std::chrono::system_clock::time_point now,
                                                std::size_t limit) {
  // 1209600 seconds are 14 days.
  const std::time_t cutoff = std::chrono::system_clock::to_time_t(now) - 1209600;
  std::vector<std::pair<std::time_t, std::string>> found;
  std::size_t at = 0;
  // The space keeps longer element names that begin the same way from matching.
  while ((at = xbel.find("<bookmark ", at)) != std::string_view::npos) {
    const std::size_t end = xbel.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = xbel.substr(at, end - at);
    // The search goes on behind this tag, so each pass moves forward and the loop ends.
    at = end;
    auto path = file_path_of_uri(unescape_xml(attribute(tag, "href")));
    if (!path) continue;
    bool skip = false;
    // A slash and a dot catch hidden files as well as anything below a hidden folder.
    for (std::string_view bad : {"/.", "/node_modules/", "/target/"})
      if (path->find(bad) != std::string::npos) skip = true;
    if (skip) continue;
    std::time_t when = 0;
    // The latest of the three times counts. Missing or unreadable ones are ignored, and with none
    // at all the time stays 0 and the entry is dropped as too old.
    for (const char* a : {"modified", "visited", "added"})
      if (auto t = parse_iso_time(attribute(tag, a))) when = std::max(when, *t);
    if (when < cutoff) continue;
    std::error_code ec;
    // The disk is asked last, after the cheap checks on the text; files deleted since they were
    // listed drop out here.
    if (!fs::is_regular_file(*path, ec)) continue;
    found.emplace_back(when, *path);
  }
  // Newest first; entries with the same time keep the order they had in the list.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (auto& [t, p] : found) {
    if (out.size() >= limit) break;
    // After sorting, the first copy of a path is its newest, so later ones are dropped. They do
    // not count towards the limit.
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return out;
}

ChannelPtr<GadgetResult> start_gadget_job(std::function<GadgetResult()> work) {
  auto ch = make_channel<GadgetResult>();
  try {
    // The job holds the channel too, so it can still send its answer after the run that asked has
    // been dropped.
    program_jobs().start([ch, work = std::move(work)] { ch->send(work()); });
  } catch (const std::system_error&) {
    // If no job can be started, a default result is sent in its place, so whoever polls the
    // channel gets an answer instead of waiting for good.
    ch->send(GadgetResult{});
  }
  return ch;
}

// Builds the inhibitor's command line with the command it has to wait for at the end. The hold on
// idle and sleep lasts as long as that command runs.
std::vector<std::string> keep_awake_args(int32_t own_pid, std::optional<uint32_t> seconds) {
  std::vector<std::string> a{"systemd-inhibit", "--what=idle:sleep", "--who=Zeppik", "--why=Coffee break",
                             "--mode=block"};
  if (seconds) {
    // Goes in front of tail, so timeout ends tail after the given seconds and the inhibitor goes
    // with it.
    a.push_back("timeout");
    a.push_back(std::to_string(*seconds));
  }
  // tail ends as soon as this program does, so the computer never stays awake after Zeppik is gone.
  for (const char* s : {"tail", "-f", "/dev/null"}) a.push_back(s);
  // Two places before the end is right behind "tail", which gives tail, --pid, -f, /dev/null.
  a.insert(a.end() - 2, "--pid=" + std::to_string(own_pid));
  return a;
}

std::optional<KeepAwake> spawn_keep_awake(Platform& p, std::optional<uint32_t> seconds) {
  KeepAwake k;
  ToolRequest r;
  r.argv = keep_awake_args(p.own_pid(), seconds);
  r.capture_out = false;
  r.capture_err = false;
  if (auto child = p.start_tool(r)) k.child = std::move(*child);
  // Without a duration the screen saver is held off too; with one, only the inhibitor knows when to stop.
  if (!seconds || !k.child) k.saver_held = p.suspend_screen_saver(true).ok();
  // One of the two is enough. The caller has to keep the returned value and hand it to
  // end_keep_awake, which releases whatever is held.
  if (!k.child && !k.saver_held) return std::nullopt;
  return k;
}

// Undoes just what spawn_keep_awake recorded as held. Both marks are cleared, so a second call
// does nothing more.
void end_keep_awake(Platform& p, KeepAwake& k) {
  if (k.child) k.child->stop();
  k.child.reset();
  if (k.saver_held) (void)p.suspend_screen_saver(false);
  k.saver_held = false;
}

// Built on first use and kept for the life of the program, so the reference stays valid. Users
// must allow for the empty names and for the volume dial, which has no request of its own.
const std::array<GadgetEntry, kGadgetKinds>& gadget_catalogue() {
  using C = chat::GadgetKind;
  static const std::array<GadgetEntry, kGadgetKinds> c{{
      {GadgetKind::camera, "camera", C::Screenshot},
      {GadgetKind::coffee, "coffee", C::KeepAwake},
      {GadgetKind::let_sleep, "", C::LetSleep},
      {GadgetKind::stepping_away, "", C::SteppingAway},
      {GadgetKind::flashlight, "flashlight", C::FindCursor},
      {GadgetKind::volume, "volume dial", std::nullopt},
      {GadgetKind::filing_cabinet, "filing cabinet", C::RecentFiles},
      {GadgetKind::magnifying_glass, "magnifying glass", C::PickColour},
  }};
  return c;
}

// The volume and let_sleep kinds have no opening and give an empty string.
std::string gadget_opening(const GadgetRequest& r) {
  switch (r.kind) {
    case GadgetKind::camera: return "Say cheese!";
    case GadgetKind::coffee:
      return "Brewing a fresh pot! Your computer stays awake" + (r.seconds ? awake_duration_phrase(*r.seconds) : "") +
             ". Say \"let my computer sleep\" when you're done.";
    case GadgetKind::stepping_away: return "See you soon! I'll keep an eye on things.";
    case GadgetKind::flashlight: return "Hold on, let me shine a light...";
    case GadgetKind::filing_cabinet: return "Let me check the filing cabinet...";
    case GadgetKind::magnifying_glass: return "Point your mouse at the colour you want! 3...";
    default: return "";
  }
}

std::string volume_line(VolumeChange mode, uint8_t value, const std::optional<VolumeReading>& after, uint8_t before) {
  if (mode == VolumeChange::mute) return "Shhh! Muted.";
  if (mode == VolumeChange::unmute) return "And we're back on the air!";
  int n;
  // The level read back wins. Without one it is worked out from the level before, with the same
  // step and limits as the change: up from 95 gives 100.
  if (after) n = after->percent;
  else if (mode == VolumeChange::up) n = std::min(before + 10, 100);
  else if (mode == VolumeChange::down) n = std::max(before - 10, 0);
  else n = std::min<int>(value, 100);
  return "Volume at " + std::to_string(n) + "%.";
}

// The end on the run's elapsed clock, asked again each frame because a result still on its way
// moves it.
float gadget_end_time(const GadgetRun& run, float now) {
  const float t = run.elapsed;
  switch (run.request.kind) {
    case GadgetKind::camera:
      // result_at is on the now clock, so it is carried over to elapsed. A result that came at now
      // 10.0 and elapsed 2.0 gives 3.4, and half a second later still 10.0 - 10.5 + 2.5 + 1.4 =
      // 3.4.
      if (run.result_in) return std::max(2.6f, run.result_at - now + t + 1.4f);
      // While the picture is awaited the end stays 0.1 seconds ahead of the present, so the run
      // cannot finish before its line is there.
      if (run.step_done && !run.line) return std::max(2.6f, t + 0.1f);
      return 2.6f;
    case GadgetKind::coffee:
    case GadgetKind::let_sleep: return 3.4f;
    case GadgetKind::stepping_away: return 2.6f;
    case GadgetKind::flashlight: return 4.2f;
    case GadgetKind::volume: return run.step_done && run.job ? std::max(2.4f, t + 0.1f) : 2.4f;
    // Waits for the files themselves. drive_gadgets starts no job for the cabinet, so the job has
    // to be in the run already.
    case GadgetKind::filing_cabinet: return run.files ? 2.4f : std::max(2.4f, t + 0.1f);
    // Waits for a line, which both a found and an unclear colour set.
    case GadgetKind::magnifying_glass: return run.step_done && !run.line ? std::max(4.6f, t + 0.1f) : 4.6f;
  }
  return 2.4f;
}

// Call once a frame with the time since the last call; it returns true only on the frame in which
// the run finishes. Results are taken in before the timeline and the end check, so one that
// arrives now already counts for both.
bool drive_gadgets(GadgetRun& run, GadgetHost& h, float dt) {
  run.elapsed += dt;
  const float t = run.elapsed, now = h.now;
  // True on the single frame that crosses x. A long frame can cross several marks, and then each
  // of them fires.
  auto passing = [&](float x) { return t >= x && t - dt < x; };
  // 2. Results.
  if (run.job) {
    if (auto m = run.job->try_recv()) {
      // Cleared before the result is handled, since gadget_end_time takes a volume job that is
      // still set as one to wait for.
      run.job.reset();
      switch (m->kind) {
        case GadgetResult::Kind::screenshots:
          run.hidden = false;
          run.result_in = true;
          run.result_at = now;
          if (!m->ok) run.line = kCameraJammedLine;
          else if (m->saved == 1) run.line = "Got it! Saved to your " + m->folder_name + ".";
          else
            run.line = "Got it! " + std::to_string(m->saved) + " screenshots, one for each screen, saved to your " +
                       m->folder_name + ".";
          break;
        case GadgetResult::Kind::volume: {
          const VolumeChange mode = run.request.volume;
          // The line is made before run.volume is replaced below, because it needs the old level
          // if nothing could be read.
          if (m->volume_tool_missing) run.line = kNoVolumeLine;
          else run.line = volume_line(mode, run.request.value, m->volume, run.volume.percent);
          if (m->volume) {
            run.volume = *m->volume;
            run.volume_read = true;
          }
          break;
        }
        case GadgetResult::Kind::recent_files: run.files = m->files; break;
        case GadgetResult::Kind::colour:
          run.hidden = false;
          if (m->ok) {
            const std::string code = colour_hex(m->rgb[0], m->rgb[1], m->rgb[2]);
            run.colour_known = true;
            run.pick_point = m->point;
            std::copy_n(m->rgb, 3, run.colour);
            // Starts the growth of the swatch in paint_magnifier.
            run.colour_at = now;
            run.line = h.copy(code) ? "That's " + code + ": copied to your clipboard!"
                                    : "That's " + code + ", but the clipboard wouldn't take it.";
          } else {
            run.line = kColourUnclearLine;
          }
          break;
      }
    }
  }
  // Facing the pointer.
  auto face_pointer = [&] {
    if (!h.pointer || !h.facing) return;
    // Within 24 points of the centre line the facing is left alone, so a pointer close to the
    // character does not make it flip back and forth.
    const float dx = h.pointer->x - (h.character_x + 75);
    if (std::fabs(dx) > 24) *h.facing = dx > 0 ? 1 : -1;
  };
  // 3. The timelines.
  auto platform = h.platform;
  switch (run.request.kind) {
    case GadgetKind::camera:
      // Hiding comes 0.15 seconds before the capture, which gives the frames in between time to
      // clear the screen. The magnifying glass does the same at 2.75 and 2.9.
      if (t >= 0.7f && !run.hidden && !run.step_done) run.hidden = true;
      if (t >= 0.85f && run.hidden && !run.step_done) {
        run.step_done = true;
        h.shutter();
        auto displays = h.displays;
        auto folder = h.pictures;
        run.job = start_gadget_job([platform, displays, folder] {
          return take_screenshots(*platform, displays, folder, std::chrono::system_clock::now());
        });
      }
      break;
    case GadgetKind::coffee:
      // Just ahead of the two sips in gadgets_pose, which peak at 1.0 and 2.2.
      if (passing(0.95f) || passing(2.15f)) h.effect("Bottle", 0.1f);
      break;
    case GadgetKind::stepping_away:
      // Waits until the blinds are fully down, at 1.8.
      if (t >= 2.0f && !run.step_done) {
        run.step_done = true;
        h.sleep_display();
      }
      break;
    case GadgetKind::flashlight:
      if (t >= 0.5f && !run.said_a) {
        run.said_a = true;
        h.say("There it is!");
      }
      face_pointer();
      break;
    case GadgetKind::volume:
      // step_done keeps the change from being sent again on the next frame. The speaker's waves
      // and cross switch at the same second.
      if (t >= 1.0f && !run.step_done) {
        run.step_done = true;
        const VolumeChange mode = run.request.volume;
        const uint8_t value = run.request.value;
        h.effect(mode == VolumeChange::mute ? "Bottle" : "Tink", 0.25f);
        run.job = start_gadget_job([platform, mode, value] { return change_and_read_volume(*platform, mode, value); });
      }
      break;
    case GadgetKind::filing_cabinet: break;
    case GadgetKind::magnifying_glass:
      // The opening line has already said "3...", so the count goes on here and the pick follows
      // at 2.9.
      if (passing(1.0f)) h.say_casually("2...");
      if (passing(2.0f)) h.say_casually("1...");
      face_pointer();
      if (t >= 2.75f && !run.hidden && !run.step_done) run.hidden = true;
      if (t >= 2.9f && run.hidden && !run.job && !run.line && !run.step_done) {
        run.step_done = true;
        // The pointer is read now, in the frame, so moving the mouse while the job runs does not
        // change the point picked.
        const PointF at = h.pointer.value_or(PointF{});
        run.job = start_gadget_job([platform, at] { return capture_colour_patch(*platform, at); });
      }
      break;
    default: break;
  }
  // 4. The end.
  if (t >= gadget_end_time(run, now) && !run.finished) {
    run.finished = true;
    run.finished_at = now;
    // Lifted again here, so nothing stays hidden whichever way the run went.
    run.hidden = false;
    if (run.files) {
      h.offer_files(std::move(*run.files));
      // A moved-from optional still counts as set, so it is emptied by hand; the same goes for the
      // line below.
      run.files.reset();
    }
    if (run.line) {
      h.say(std::move(*run.line));
      run.line.reset();
    }
    return true;
  }
  return false;
}

}  // namespace zeppik::tools
