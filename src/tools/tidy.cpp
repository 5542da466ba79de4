#include "src/tools/tidy.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/file_moves.h"

namespace zeppik::tools {

namespace fs = std::filesystem;

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends_with(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }

std::string plural(uint32_t n) { return n == 1 ? "" : "s"; }

void escape_into(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
}

std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char n = s[++i];
    out.push_back(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
  }
  return out;
}

bool plain_name(const fs::path& p) {
  const std::string n = p.filename().string();
  return !n.empty() && n != "." && n != "..";
}

Result<std::vector<fs::path>> list_folder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return err(ec.message());
  std::vector<fs::path> out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return err(ec.message());
    out.push_back(it->path());
  }
  return out;
}

BroomResult tidy(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now) {
  BroomResult r;
  r.job = job;
  const bool desktop = job == BroomJob::tidy_desktop;
  const fs::path folder = desktop ? places.desktop : places.downloads;
  auto entries = list_folder(folder);
  if (!entries) {
    r.failure = entries.error();
    return r;
  }
  std::vector<fs::path> take;
  const auto cutoff = now - std::chrono::seconds(2592000);
  for (const fs::path& p : *entries) {
    const std::string name = p.filename().string();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec) continue;
    if (desktop) {
      if (st.type() == fs::file_type::regular && is_screenshot_name(name)) take.push_back(p);
      continue;
    }
    if (starts_with(name, ".") || name == kOldDownloadsFolder || ends_with(name, ".crdownload") ||
        ends_with(name, ".download") || ends_with(name, ".part"))
      continue;
    // The time of the entry itself (a link is not followed).
    struct stat meta {};
    if (::lstat(p.c_str(), &meta) != 0) continue;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(meta.st_mtim.tv_sec) +
                                                                        std::chrono::nanoseconds(meta.st_mtim.tv_nsec)));
    if (changed < cutoff) take.push_back(p);
  }
  std::sort(take.begin(), take.end());
  auto moved = move_into(folder / (desktop ? kScreenshotsFolder : kOldDownloadsFolder), take);
  if (!moved) {
    r.failure = moved.error();
    return r;
  }
  r.moves = std::move(*moved);
  if (!r.moves.empty()) (void)write_last_tidy(places.log_file, r.moves);
  return r;
}

BroomResult put_back(const TidyPlaces& places) {
  BroomResult r;
  r.job = BroomJob::put_back;
  const std::vector<TidyMove> entries = read_last_tidy(places.log_file);
  if (entries.empty()) return r;
  for (const TidyMove& m : entries) {
    std::error_code ec;
    if (!move_is_confined(m, places) || !fs::exists(fs::symlink_status(m.to, ec))) {
      ++r.failed;
      continue;
    }
    // Never over something that took the old spot, even one that appears during the move.
    if (rename_no_replace(m.to, m.from) == MoveAnswer::moved) ++r.put_back;
    else ++r.failed;
  }
  std::error_code ec;
  if (move_is_confined(entries.front(), places)) fs::remove(entries.front().to.parent_path(), ec);  // only when empty
  fs::remove(places.log_file, ec);
  return r;
}

}  // namespace

bool is_screenshot_name(std::string_view name) {
  if (name.size() <= 10) return false;
  for (std::string_view p : {"Screenshot ", "Screen Shot ", "Screen Recording ", "Zeppik Screenshot "})
    if (starts_with(name, p)) return true;
  return false;
}

std::string numbered_name(std::string_view name, int n) {
  const std::size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string_view::npos && dot > 0;
  std::string out(has_ext ? name.substr(0, dot) : name);
  out += " " + std::to_string(n);
  if (has_ext) out += name.substr(dot);
  return out;
}

Result<std::vector<TidyMove>> move_into(const fs::path& destination, const std::vector<fs::path>& paths) {
  std::vector<TidyMove> out;
  if (paths.empty()) return out;
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return err(ec.message());
  for (const fs::path& p : paths) {
    if (!plain_name(p)) continue;
    const std::string name = p.filename().string();
    // The rename itself is the check: it refuses a name that exists, so a file that appears meanwhile stays.
    for (int n = 1; n <= 999; ++n) {
      const fs::path target = destination / (n == 1 ? name : numbered_name(name, n));
      const MoveAnswer a = rename_no_replace(p, target);
      if (a == MoveAnswer::moved) {
        out.push_back({p, target});
        break;
      }
      if (a == MoveAnswer::failed) break;
    }
  }
  return out;
}

std::string tidy_log_text(const std::vector<TidyMove>& moves) {
  std::string out;
  for (const TidyMove& m : moves) {
    escape_into(out, m.from.string());
    out.push_back('\t');
    escape_into(out, m.to.string());
    out.push_back('\n');
  }
  return out;
}

std::vector<TidyMove> parse_tidy_log(std::string_view text) {
  std::vector<TidyMove> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    out.push_back({fs::path(unescape(line.substr(0, tab))), fs::path(unescape(line.substr(tab + 1)))});
  }
  return out;
}

std::vector<TidyMove> read_last_tidy(const fs::path& log_file) {
  std::ifstream f(log_file, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return parse_tidy_log(s.str());
}

Result<void> write_last_tidy(const fs::path& log_file, const std::vector<TidyMove>& moves) {
  std::error_code ec;
  fs::create_directories(log_file.parent_path(), ec);
  return write_file_atomically(log_file, tidy_log_text(moves));
}

bool move_is_confined(const TidyMove& m, const TidyPlaces& places) {
  if (!plain_name(m.from) || !plain_name(m.to)) return false;
  const fs::path from_dir = m.from.lexically_normal().parent_path(), to_dir = m.to.lexically_normal().parent_path();
  const fs::path desk = places.desktop.lexically_normal(), down = places.downloads.lexically_normal();
  return (from_dir == desk && to_dir == desk / kScreenshotsFolder) ||
         (from_dir == down && to_dir == down / kOldDownloadsFolder);
}

BroomResult broom_job(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now) {
  switch (job) {
    case BroomJob::tidy_desktop:
    case BroomJob::tidy_downloads: return tidy(job, places, now);
    case BroomJob::put_back: return put_back(places);
    default: {
      BroomResult r;
      r.job = job;
      r.failure = "not available";
      return r;
    }
  }
}

BroomResult presentation_job(Platform& platform, BroomJob job, const std::optional<std::string>& kept) {
  BroomResult r;
  r.job = job;
  if (job == BroomJob::start_presentation) {
    Result<std::string> setting = platform.desktop_icons_setting();
    if (!setting) {
      r.failure = setting.error();
      r.not_available = setting.not_available();
      return r;
    }
    if (Result<void> hidden = platform.set_desktop_icons(*setting, true); !hidden) {
      r.failure = hidden.error();
      return r;
    }
    r.icons_kept = *setting;
    return r;
  }
  if (!kept) {
    r.failure = "no kept setting";
    return r;
  }
  if (Result<void> back = platform.set_desktop_icons(*kept, false); !back) r.failure = back.error();
  return r;
}

std::string broom_result_line(const BroomResult& r) {
  const auto n = static_cast<uint32_t>(r.moves.size());
  switch (r.job) {
    case BroomJob::start_presentation:
      if (r.failure && r.not_available)
        return "I can't hide the desktop icons here: " + *r.failure +
               ". I can dim everything else: say \"spotlight my window\".";
      if (r.failure) return "Hmm, the desktop wouldn't listen. Nothing changed.";
      return "All clean for your presentation! Say \"done presenting\" to bring your icons back. (Want the rest "
             "dimmed too? Say \"spotlight my window\".)";
    case BroomJob::end_presentation:
      if (r.failure) return "Hmm, the desktop wouldn't listen. Nothing changed.";
      return "Your icons are back. Great presentation!";
    case BroomJob::tidy_desktop:
    case BroomJob::tidy_downloads:
      if (r.failure) {
        if (r.failure->find("not permitted") != std::string::npos || r.failure->find("ermission denied") != std::string::npos)
          return "Linux won't let me into that folder: check its permissions, then ask me again.";
        return "Hmm, my broom got stuck. Nothing was moved.";
      }
      if (r.job == BroomJob::tidy_desktop)
        return n == 0 ? "Your Desktop's already spotless: no screenshots lying around!"
                      : "Swept " + std::to_string(n) + " screenshot" + plural(n) +
                            " into the Screenshots folder on your Desktop. Say \"put it back\" to undo.";
      return n == 0 ? "Nothing in Downloads older than a month. Tidy already!"
                    : "Moved " + std::to_string(n) + " thing" + plural(n) +
                          " older than a month into Old Downloads (in your Downloads). Say \"put it back\" to undo.";
    case BroomJob::put_back:
      if (r.failed > 0)
        return "Put " + std::to_string(r.put_back) + " thing" + plural(r.put_back) + " back. " +
               std::to_string(r.failed) + " couldn't go back: something's in their old spot now, or they've moved.";
      if (r.put_back > 0) return "Put " + std::to_string(r.put_back) + " thing" + plural(r.put_back) + " back where they were.";
      return "Nothing to put back!";
    default: return "";
  }
}

}  // namespace zeppik::tools
